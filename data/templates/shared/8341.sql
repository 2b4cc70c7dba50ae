-- VoIP settings (MMC 8341), one row: two texts, item codes and numbers 255 = unset;
-- rows 15 and 16 are 16-bit values in a high and a low byte column.
CREATE TABLE "8341" (
  row1_text     VARCHAR(16),
  row2_code     TINYINT,
  row3_code     TINYINT,
  row4_code     TINYINT,
  row5_code     TINYINT,
  row6_code     TINYINT,
  row7_code     TINYINT,
  row8_text     VARCHAR(16),
  row9_code     TINYINT,
  row10_number  TINYINT,
  row11_code    TINYINT,
  row12_code    TINYINT,
  row13_code    TINYINT,
  row14_code    TINYINT,
  row15_high    TINYINT,
  row15_low     TINYINT,
  row16_high    TINYINT,
  row16_low     TINYINT,
  row17_number  TINYINT,
  row18_number  TINYINT,
  row19_code    TINYINT,
  spare_21      TINYINT,
  row21_code    TINYINT
);
