-- Trunk port options A (MMC 410): at most one row per trunk port, port_no the key;
-- item codes of MMC 410, 255 = unset. On kinds 17 and 18 option_1 holds two flags.
CREATE TABLE "410" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT,
  option_3  TINYINT,
  option_4  TINYINT,
  option_5  TINYINT,
  option_6  TINYINT
);
