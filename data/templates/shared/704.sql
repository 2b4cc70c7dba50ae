-- Keypad characters: one row per character position (char_no from 0); columns 1-10 the
-- character of keys 0-9, 11 of key *, 12 of key # (item text ids, 255 = unset).
CREATE TABLE "704" (
  char_no   TINYINT,
  value_1   TINYINT,
  value_2   TINYINT,
  value_3   TINYINT,
  value_4   TINYINT,
  value_5   TINYINT,
  value_6   TINYINT,
  value_7   TINYINT,
  value_8   TINYINT,
  value_9   TINYINT,
  value_10  TINYINT,
  value_11  TINYINT,
  value_12  TINYINT
);
