-- Tenant option record (MMC 2101): one row per tenant (tenant_no 0 and 1); item_code_r
-- the item code of sheet row r, one column per item row of the sheet's fixed list;
-- 255 = unset.
CREATE TABLE "2101" (
  tenant_no     SMALLINT,
  item_code_1   TINYINT,
  item_code_2   TINYINT,
  item_code_3   TINYINT,
  item_code_4   TINYINT,
  item_code_5   TINYINT,
  item_code_6   TINYINT,
  item_code_7   TINYINT,
  item_code_8   TINYINT,
  item_code_9   TINYINT,
  item_code_10  TINYINT,
  item_code_11  TINYINT,
  item_code_12  TINYINT,
  item_code_13  TINYINT,
  item_code_14  TINYINT,
  item_code_15  TINYINT,
  item_code_16  TINYINT,
  item_code_17  TINYINT,
  item_code_18  TINYINT,
  item_code_19  TINYINT,
  item_code_20  TINYINT
);
