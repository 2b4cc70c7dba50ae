-- Device-24 port pairs (MMC 425): one row per port, port_no the key; both ports of a
-- pair carry the same values. code_1-4 item codes less 0, 2, 9, 19; value_5-20 plain
-- numbers, value_21 shown + 1; nibble_codes two 4-bit codes (low + 30, high + 40);
-- clir_flag an item code less 60. 255 = unset.
CREATE TABLE "425" (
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
  nibble_codes  TINYINT,
  clir_flag     TINYINT
);
