-- Numeric station settings of MMC 114: one row per station port; six values, each the
-- shown number - 1, 255 = unset.
CREATE TABLE "114" (
  port_no  SMALLINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT,
  value_4  TINYINT,
  value_5  TINYINT,
  value_6  TINYINT
);
