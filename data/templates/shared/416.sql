-- Trunk ring options (MMC 416): one row per port, port_no the key; ring_option an item
-- code of MMC 416, ring_value its number; 255 = unset.
CREATE TABLE "416" (
  port_no      SMALLINT,
  ring_option  TINYINT,
  ring_value   TINYINT
);
