-- Numbered IP tables (MMC 832): one row per table, table_no from 0; texts at most 8 bytes,
-- numbers and table_choice 255 = unset.
CREATE TABLE "832" (
  table_no       TINYINT,
  spare_1        TINYINT,
  table_text_1   VARCHAR(8),
  table_value_1  TINYINT,
  table_value_2  TINYINT,
  table_text_2   VARCHAR(8),
  table_value_3  TINYINT,
  table_value_4  TINYINT,
  table_value_5  TINYINT,
  table_choice   TINYINT
);
