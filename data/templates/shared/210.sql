-- Tenant options of MMC 210, one row per tenant and item (item_no = the item's id
-- in item_info); item_code 255 = unset (the sheet shows the country default). The
-- version steps add item rows with option_3 = 255, only for a tenant that has rows.
CREATE TABLE "210" (
  tenant_no  SMALLINT,
  item_no    TINYINT,
  item_code  TINYINT,
  option_3   TINYINT
);
