-- Second tenant settings record (MMC 2021), the layout of 202: one row per tenant once
-- saved (tenant_no 0 and 1); seven values as typed, Null when empty. A tenant without a
-- row shows the sheet's defaults.
CREATE TABLE "2021" (
  tenant_no  SMALLINT,
  value_1    VARCHAR(8),
  value_2    VARCHAR(8),
  value_3    VARCHAR(8),
  value_4    VARCHAR(8),
  value_5    VARCHAR(8),
  value_6    VARCHAR(8),
  value_7    VARCHAR(8)
);
