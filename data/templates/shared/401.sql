-- Trunk options 2 (MMC 401): at most one row per trunk port, port_no the key;
-- option_1 an item code of MMC 401, 255 = unset.
CREATE TABLE "401" (
  port_no   SMALLINT,
  option_1  TINYINT
);
