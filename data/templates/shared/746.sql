-- Per-tenant value of MMC 746: one row per tenant (tenant_no 0 and 1); value_1 an item
-- code, 255 = unset.
CREATE TABLE "746" (
  tenant_no  SMALLINT,
  value_1    TINYINT
);
