-- Device-32 port pairs (MMC 4251): one row per port, port_no the key; both ports of a
-- pair carry the same values. code_1 and code_2 item codes, code_3 an item code less
-- 10; value_4-19 plain numbers; nibble_codes two 4-bit codes (low + 20, high + 30).
-- 255 = unset.
CREATE TABLE "4251" (
  port_no       SMALLINT,
  code_1        TINYINT,
  code_2        TINYINT,
  code_3        TINYINT,
  value_4       TINYINT,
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
  nibble_codes  TINYINT
);
