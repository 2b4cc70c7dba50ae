-- Coded station settings of MMC 110: one row per station port; every code an item code
-- (code_3 the item code - 5); 255 = unset.
-- Column 17 (code_17) joins from data version 2.08.
CREATE TABLE "110" (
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
