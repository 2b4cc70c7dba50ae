-- Port setting B (MMC 318): one row per port; an item code of MMC 318, 255 = unset.
CREATE TABLE "318" (
  port_no    SMALLINT,
  item_code  TINYINT
);
