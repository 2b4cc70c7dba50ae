-- "Out" and "In" lists (MMC 8321): one row per entry, keyed by in_out (0 Out, 1 In) and
-- table_no (from 0); texts Null when blank, numbers and col8_code 255 = unset.
CREATE TABLE "8321" (
  table_no     TINYINT,
  in_out       TINYINT,
  col1_text    VARCHAR(8),
  col2_text    VARCHAR(8),
  col3_number  TINYINT,
  col4_number  TINYINT,
  col5_number  TINYINT,
  col6_number  TINYINT,
  col7_number  TINYINT,
  col8_code    TINYINT
);
