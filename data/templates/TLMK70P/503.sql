-- Station timers 2 (MMC 503): one row per station port (both tenants), fourteen
-- numeric settings; 255 = unset.
CREATE TABLE "503" (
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
