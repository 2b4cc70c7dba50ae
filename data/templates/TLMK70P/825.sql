-- Settings and network operators (MMC 825), one row after a save. vm_sts is the coded
-- choice of sheet row 1; the cell rules take the dial number of the row whose vm_sts is 1
-- from station_port and setting_text. station_port a port of 724, -32768 = none; codes
-- 255 = unset.
-- The template holds no row: a version step rebuilds this table from the template and a
-- template row would stand before the file's own.
-- Columns 5-23 (the six network operator entries) join from data version 2.20.
CREATE TABLE "825" (
  vm_sts           TINYINT,
  setting_code_1   TINYINT,
  station_port     SMALLINT,
  setting_text     VARCHAR(16),
  setting_code_4   TINYINT,
  reserved_5       TINYINT,
  operator_port_1  SMALLINT,
  operator_text_1  VARCHAR(16),
  operator_port_2  SMALLINT,
  operator_text_2  VARCHAR(16),
  operator_port_3  SMALLINT,
  operator_text_3  VARCHAR(16),
  operator_port_4  SMALLINT,
  operator_text_4  VARCHAR(16),
  operator_port_5  SMALLINT,
  operator_text_5  VARCHAR(16),
  operator_port_6  SMALLINT,
  operator_text_6  VARCHAR(16),
  operator_code_1  TINYINT,
  operator_code_2  TINYINT,
  operator_code_3  TINYINT,
  operator_code_4  TINYINT,
  operator_code_5  TINYINT,
  operator_code_6  TINYINT
);
