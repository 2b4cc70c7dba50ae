-- Coded station settings of MMC 119: one row per station port; every setting an item code,
-- 255 = unset.
CREATE TABLE "119" (
  port_no      SMALLINT,
  item_code_1  TINYINT,
  item_code_2  TINYINT,
  item_code_3  TINYINT
);
