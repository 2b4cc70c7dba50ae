-- Tenant record (MMC 500): one row per tenant (tenant_no 0 and 1), nine numeric
-- settings; 255 = unset. A tenant without a row shows the sheet's defaults, so a new
-- file holds no row.
CREATE TABLE "500" (
  tenant_no  TINYINT,
  setting_1  TINYINT,
  setting_2  TINYINT,
  setting_3  TINYINT,
  setting_4  TINYINT,
  setting_5  TINYINT,
  setting_6  TINYINT,
  setting_7  TINYINT,
  setting_8  TINYINT,
  setting_9  TINYINT
);
