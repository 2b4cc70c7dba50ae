-- Item of MMC 206 per tenant, one row per tenant (tenant_no 0 and 1);
-- item_code 255 = unset.
CREATE TABLE "206" (
  tenant_no  SMALLINT,
  item_code  TINYINT
);
