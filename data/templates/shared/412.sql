-- Trunk port options B (MMC 412): at most one row per trunk port, port_no the
-- key; option_1 an item code of MMC 412, 255 = unset.
CREATE TABLE "412" (
  port_no   SMALLINT,
  option_1  TINYINT
);
