-- Tenant times of day (MMC 513): one row per tenant (tenant_no 0 and 1), three times
-- of hour and minute; 255 = unset.
CREATE TABLE "513" (
  tenant_no  TINYINT,
  hour_1     TINYINT,
  minute_1   TINYINT,
  hour_2     TINYINT,
  minute_2   TINYINT,
  hour_3     TINYINT,
  minute_3   TINYINT
);
