-- Settings and network operators (MMC 825), one row after a save. vm_sts is the coded
-- choice of sheet row 1; the cell rules take the dial number of the row whose vm_sts is 1
-- from station_port and setting_text. station_port a port of 724, -32768 = none; codes
-- 255 = unset.
-- The template holds no row: a version step rebuilds this table from the template and a
-- template row would stand before the file's own.
CREATE TABLE "825" (
  vm_sts          TINYINT,
  setting_code_1  TINYINT,
  station_port    SMALLINT,
  setting_text    VARCHAR(16),
  setting_code_4  TINYINT
);
