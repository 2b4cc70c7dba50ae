-- Tenant options: one row per tenant (tenant_no 0 and 1); options 1-6 in value_1 to
-- value_6, item codes, 255 = unset.
CREATE TABLE "744" (
  tenant_no  SMALLINT,
  value_1    TINYINT,
  value_2    TINYINT,
  value_3    TINYINT,
  value_4    TINYINT,
  value_5    TINYINT,
  value_6    TINYINT
);
