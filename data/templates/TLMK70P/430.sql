-- Device-30 trunk ports (MMC 430): one row per port, port_no the key; every other
-- column 0-255, 255 = unset. code_1-4 item codes less 0, 5, 10, 15; value_5-21 plain
-- numbers, value_22 shown - 1; code_23 an item code less 25; nibble_codes two 4-bit
-- codes (low + 30, high + 40); clir_flag an item code less 60.
CREATE TABLE "430" (
  port_no       SMALLINT,
  code_1        TINYINT,
  code_2        TINYINT,
  code_3        TINYINT,
  code_4        TINYINT,
  value_5       TINYINT,
  value_6       TINYINT,
  value_7       TINYINT,
  value_8       TINYINT,
  value_9       TINYINT,
  value_10      TINYINT,
  value_11      TINYINT,
  value_12      TINYINT,
  value_13      TINYINT,
  value_14      TINYINT,
  value_15      TINYINT,
  value_16      TINYINT,
  value_17      TINYINT,
  value_18      TINYINT,
  value_19      TINYINT,
  value_20      TINYINT,
  value_21      TINYINT,
  value_22      TINYINT,
  code_23       TINYINT,
  nibble_codes  TINYINT,
  clir_flag     TINYINT
);
