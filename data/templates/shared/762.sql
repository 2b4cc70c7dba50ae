-- Numbered entries: one row per entry (entry_no); spare_1 is neither read nor written by
-- the sheet; value_2 the entry's number (-32768 = unset, shown as 100).
CREATE TABLE "762" (
  entry_no  SMALLINT,
  spare_1   TINYINT,
  value_2   SMALLINT
);
