-- Setting record (MMC 511): one row; mode_code an item code of MMC 511, value_1 and
-- value_2 numbers (10 when not set); 255 = unset.
CREATE TABLE "511" (
  mode_code  TINYINT,
  value_1    TINYINT,
  value_2    TINYINT
);
