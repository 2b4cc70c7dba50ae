-- Per-tenant value of MMC 747: one row per tenant (tenant_no 0 and 1); value_1 a number,
-- 255 = unset (shown as 80).
CREATE TABLE "747" (
  tenant_no  SMALLINT,
  value_1    TINYINT
);
