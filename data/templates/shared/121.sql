-- Station setting of MMC 121: one row per station port; item_code an item code, 255 = unset.
CREATE TABLE "121" (
  port_no    SMALLINT,
  item_code  TINYINT
);
