-- Trunk port options E (MMC 415): at most one row per trunk port, port_no the
-- key; option_1 an item code of MMC 415, 255 = unset.
CREATE TABLE "415" (
  port_no   SMALLINT,
  option_1  TINYINT
);
