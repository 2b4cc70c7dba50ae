-- Station settings A (MMC 300): one row per station port, port_no the key; every other
-- column an item code of MMC 300, 255 = unset.
-- cid_phone_1-4 join from data version 2.14, use_insert_digit from 3.04.
CREATE TABLE "300" (
  port_no           SMALLINT,
  setting_1         TINYINT,
  setting_2         TINYINT,
  setting_3         TINYINT,
  setting_4         TINYINT,
  setting_5         TINYINT,
  setting_6         TINYINT,
  setting_7         TINYINT,
  setting_8         TINYINT,
  setting_9         TINYINT,
  setting_10        TINYINT,
  setting_11        TINYINT,
  setting_12        TINYINT,
  setting_13        TINYINT,
  setting_14        TINYINT,
  cid_phone_1       TINYINT,
  cid_phone_2       TINYINT,
  cid_phone_3       TINYINT,
  cid_phone_4       TINYINT,
  use_insert_digit  TINYINT
);
