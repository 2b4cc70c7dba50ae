-- Authorisation codes per tenant: one row per entry and tenant (tenant_no 0 and 1),
-- entry_no from 0 (-32768 = not an entry); code at most 10 bytes; value_3 the number
-- beside the code, stored as shown - 1 (255 = unset).
CREATE TABLE "707" (
  entry_no   SMALLINT,
  tenant_no  TINYINT,
  auth_code  VARCHAR(10),
  value_3    TINYINT
);
