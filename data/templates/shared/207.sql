-- Item of MMC 207 per station port, one row per port; item_code 255 = unset.
CREATE TABLE "207" (
  port_no    SMALLINT,
  item_code  TINYINT
);
