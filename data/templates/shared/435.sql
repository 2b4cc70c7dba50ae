-- Trunk port values B (MMC 435): one row per port, port_no the key; port_setting an
-- item code of MMC 435, 255 = unset (the default code 4 is stored as 255).
CREATE TABLE "435" (
  port_no       SMALLINT,
  port_setting  TINYINT
);
