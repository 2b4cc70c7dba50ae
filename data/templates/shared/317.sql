-- Port setting A (MMC 317): one row per port; an item code of MMC 317, 255 = unset.
CREATE TABLE "317" (
  port_no    SMALLINT,
  item_code  TINYINT
);
