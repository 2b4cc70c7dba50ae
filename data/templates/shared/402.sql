-- Trunk options 3 (MMC 402): at most one row per trunk port, port_no the key;
-- option_1 an item code of MMC 402, 255 = unset.
CREATE TABLE "402" (
  port_no   SMALLINT,
  option_1  TINYINT
);
