-- Account codes per tenant: one row per entry and tenant (tenant_no 0 and 1), entry_no
-- from 0 (-32768 = not an entry); code at most 12 bytes, Null = empty entry.
CREATE TABLE "708" (
  entry_no   SMALLINT,
  tenant_no  TINYINT,
  code       VARCHAR(12)
);
