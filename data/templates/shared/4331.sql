-- Entry map of 200 x 200 bits (MMC 4331): one row per entry, port_no 300-499 (shown
-- 301-500); bit j of map_byte_k is the entry shown as 301 + (k - 1) x 8 + j. Null or
-- 255 = eight set bits.
CREATE TABLE "4331" (
  port_no      SMALLINT,
  map_byte_1   TINYINT,
  map_byte_2   TINYINT,
  map_byte_3   TINYINT,
  map_byte_4   TINYINT,
  map_byte_5   TINYINT,
  map_byte_6   TINYINT,
  map_byte_7   TINYINT,
  map_byte_8   TINYINT,
  map_byte_9   TINYINT,
  map_byte_10  TINYINT,
  map_byte_11  TINYINT,
  map_byte_12  TINYINT,
  map_byte_13  TINYINT,
  map_byte_14  TINYINT,
  map_byte_15  TINYINT,
  map_byte_16  TINYINT,
  map_byte_17  TINYINT,
  map_byte_18  TINYINT,
  map_byte_19  TINYINT,
  map_byte_20  TINYINT,
  map_byte_21  TINYINT,
  map_byte_22  TINYINT,
  map_byte_23  TINYINT,
  map_byte_24  TINYINT,
  map_byte_25  TINYINT
);
