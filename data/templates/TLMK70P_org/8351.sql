-- Gateway codec settings (MMC 8351), one row: byte columns 255 = unset, 16-bit columns
-- -32768 = unset. The template holds no row (the sheet adds it; a version step rebuilds
-- this table from the template and a template row would stand before the file's own).
-- Layout before data version 2.03: 30 columns, 27-29 one byte each.
CREATE TABLE "8351" (
  b0_codec_kind  TINYINT,
  b0_option_1    TINYINT,
  b0_option_2    TINYINT,
  b0_option_3    TINYINT,
  b0_option_4    TINYINT,
  b0_value_5     TINYINT,
  b0_value_6     TINYINT,
  b0_codec       TINYINT,
  b0_option_8    TINYINT,
  b0_value_9     TINYINT,
  b0_value_10    SMALLINT,
  b0_value_11    SMALLINT,
  b0_value_12    SMALLINT,
  b0_value_13    TINYINT,
  b0_value_14    TINYINT,
  b0_option_15   TINYINT,
  b0_option_16   TINYINT,
  b0_value_17    TINYINT,
  b1_codec_kind  TINYINT,
  b0_option_19   TINYINT,
  b1_codec       TINYINT,
  b2_codec       TINYINT,
  b1_zero        TINYINT,
  b2_zero        TINYINT,
  b0_flags       TINYINT,
  b1_flags       TINYINT,
  b2_flags       TINYINT,
  b1_number_1    TINYINT,
  b1_number_2    TINYINT,
  b2_number_1    TINYINT
);
