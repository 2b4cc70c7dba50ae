-- Destination station and item of MMC 209 per station port, one row per port;
-- dest_port -32768 = none, item_code 255 = unset.
CREATE TABLE "209" (
  port_no    SMALLINT,
  dest_port  SMALLINT,
  item_code  TINYINT
);
