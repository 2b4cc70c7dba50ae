-- Trunk options (MMC 400): at most one row per trunk port, port_no the key; every
-- option an item code of MMC 400, 255 = unset (the sheet shows the column's default).
CREATE TABLE "400" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT,
  option_3  TINYINT,
  option_4  TINYINT,
  option_5  TINYINT,
  option_6  TINYINT,
  option_7  TINYINT,
  option_8  TINYINT,
  option_9  TINYINT
);
