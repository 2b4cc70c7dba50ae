-- Station settings A (MMC 300): one row per station port, port_no the key; every other
-- column an item code of MMC 300, 255 = unset.
-- Later data versions add cid_phone_1-4 (2.14) and use_insert_digit (3.04).
CREATE TABLE "300" (
  port_no     SMALLINT,
  setting_1   TINYINT,
  setting_2   TINYINT,
  setting_3   TINYINT,
  setting_4   TINYINT,
  setting_5   TINYINT,
  setting_6   TINYINT,
  setting_7   TINYINT,
  setting_8   TINYINT,
  setting_9   TINYINT,
  setting_10  TINYINT,
  setting_11  TINYINT,
  setting_12  TINYINT,
  setting_13  TINYINT,
  setting_14  TINYINT
);
