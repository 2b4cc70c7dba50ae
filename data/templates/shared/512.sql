-- Holiday schedule (MMC 512): one row per tenant and entry (entry_no from 0) plus the
-- group row entry_no 200 (month = group number - 1); 255 = unset.
CREATE TABLE "512" (
  tenant_no  TINYINT,
  entry_no   TINYINT,
  month      TINYINT,
  day        TINYINT
);
