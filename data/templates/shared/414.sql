-- Trunk port options D (MMC 414): at most one row per trunk port, port_no the
-- key; option_1 an item code of MMC 414, 255 = unset.
CREATE TABLE "414" (
  port_no   SMALLINT,
  option_1  TINYINT
);
