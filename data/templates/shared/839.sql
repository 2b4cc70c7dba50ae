-- Entry list with texts (MMC 839): one row per entry, "table" = entry from 0; texts Null
-- when blank, entry_value -32768 = unset, two item codes 255 = unset.
CREATE TABLE "839" (
  "table"         TINYINT,
  spare_1         TINYINT,
  entry_text_1    VARCHAR(16),
  entry_text_2    VARCHAR(16),
  entry_value     SMALLINT,
  entry_choice_1  TINYINT,
  entry_choice_2  TINYINT
);
