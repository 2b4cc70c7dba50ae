-- Trunk port options C (MMC 413): at most one row per trunk port, port_no the key;
-- four item codes of MMC 413, 255 = unset (the sheet shows the column's default).
CREATE TABLE "413" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT,
  option_3  TINYINT,
  option_4  TINYINT
);
