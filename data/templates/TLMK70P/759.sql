-- Entry table (from data version 2.20): one row per entry, entry_no from 0 without gaps;
-- text_1 the name (at most 16 characters); value_2 to value_7 destinations 1-6 (-32768 =
-- none), value_8 to value_13 their types (item id - 30), value_14 an item code, value_15
-- to value_17 item id - 10; 255 = unset.
CREATE TABLE "759" (
  entry_no  SMALLINT,
  text_1    VARCHAR(16),
  value_2   SMALLINT,
  value_3   SMALLINT,
  value_4   SMALLINT,
  value_5   SMALLINT,
  value_6   SMALLINT,
  value_7   SMALLINT,
  value_8   TINYINT,
  value_9   TINYINT,
  value_10  TINYINT,
  value_11  TINYINT,
  value_12  TINYINT,
  value_13  TINYINT,
  value_14  TINYINT,
  value_15  TINYINT,
  value_16  TINYINT,
  value_17  TINYINT
);
