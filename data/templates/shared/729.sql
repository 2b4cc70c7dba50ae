-- Rate table (MMC 729): per tenant (tenant_no 0 and 1) one row per rate (0 the first);
-- five values, -32768 = not set.
CREATE TABLE "729" (
  tenant_no  SMALLINT,
  rate       SMALLINT,
  value_1    SMALLINT,
  value_2    SMALLINT,
  value_3    SMALLINT,
  value_4    SMALLINT,
  value_5    SMALLINT
);
