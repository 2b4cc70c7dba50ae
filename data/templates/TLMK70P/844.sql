-- Wireless handsets (MMC 844), one row per handset port, keyed by port_no: the handset
-- code, an item id of MMC 844 (255 = unset). The table exists from data version 3.00.
CREATE TABLE "844" (
  port_no       SMALLINT,
  handset_code  TINYINT
);
