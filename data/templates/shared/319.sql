-- Port setting C (MMC 319): one row per port; an item code of MMC 319, 255 = unset.
CREATE TABLE "319" (
  port_no    SMALLINT,
  item_code  TINYINT
);
