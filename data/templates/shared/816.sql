-- Packed code pairs (MMC 816), one row: group_choice 0 or 1 (the entry of the group
-- combo); row_r the two codes of sheet row r, low four bits and high four bits;
-- 255 = unset. A new file selects the second group entry, as an empty table does.
CREATE TABLE "816" (
  group_choice  TINYINT,
  row_1         TINYINT,
  row_2         TINYINT,
  row_3         TINYINT,
  row_4         TINYINT,
  row_5         TINYINT,
  row_6         TINYINT,
  row_7         TINYINT,
  row_8         TINYINT,
  row_9         TINYINT,
  row_10        TINYINT,
  row_11        TINYINT,
  row_12        TINYINT,
  row_13        TINYINT,
  row_14        TINYINT,
  row_15        TINYINT
);
