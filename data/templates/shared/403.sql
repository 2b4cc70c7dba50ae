-- Trunk options 4 (MMC 403): at most one row per trunk port, port_no the key; six item
-- codes of MMC 403, 255 = unset.
CREATE TABLE "403" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT,
  option_3  TINYINT,
  option_4  TINYINT,
  option_5  TINYINT,
  option_6  TINYINT
);
