-- Item of MMC 204 per station port, one row per port; item_code 255 = unset.
CREATE TABLE "204" (
  port_no    SMALLINT,
  item_code  TINYINT
);
