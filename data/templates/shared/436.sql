-- Trunk port values C (MMC 436): one row per port, port_no the key; seven item codes
-- of MMC 436, 255 = unset.
CREATE TABLE "436" (
  port_no    SMALLINT,
  setting_1  TINYINT,
  setting_2  TINYINT,
  setting_3  TINYINT,
  setting_4  TINYINT,
  setting_5  TINYINT,
  setting_6  TINYINT,
  setting_7  TINYINT
);
