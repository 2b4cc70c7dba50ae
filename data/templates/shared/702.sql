-- Code list: one row per entry, entry_no from 0 without gaps; text_1 the code (at most
-- 12 bytes, Null = empty entry), 2-7 and 8-13 two groups of six settings (item text ids,
-- 255 = unset).
CREATE TABLE "702" (
  entry_no   SMALLINT,
  text_1     VARCHAR(12),
  option_2   TINYINT,
  option_3   TINYINT,
  option_4   TINYINT,
  option_5   TINYINT,
  option_6   TINYINT,
  option_7   TINYINT,
  option_8   TINYINT,
  option_9   TINYINT,
  option_10  TINYINT,
  option_11  TINYINT,
  option_12  TINYINT,
  option_13  TINYINT
);
