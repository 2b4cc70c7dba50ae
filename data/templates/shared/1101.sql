-- Coded station settings of MMC 1101, the shape of table 110: one row per station port;
-- every code an item code of MMC 1101, 255 = unset. No version step touches it, so
-- every layout has the same sixteen codes.
CREATE TABLE "1101" (
  port_no  SMALLINT,
  code_1   TINYINT,
  code_2   TINYINT,
  code_3   TINYINT,
  code_4   TINYINT,
  code_5   TINYINT,
  code_6   TINYINT,
  code_7   TINYINT,
  code_8   TINYINT,
  code_9   TINYINT,
  code_10  TINYINT,
  code_11  TINYINT,
  code_12  TINYINT,
  code_13  TINYINT,
  code_14  TINYINT,
  code_15  TINYINT,
  code_16  TINYINT
);
