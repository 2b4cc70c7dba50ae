-- Station timers (MMC 502): one row per station port (both tenants), six numeric
-- settings; 255 = unset.
CREATE TABLE "502" (
  port_no    SMALLINT,
  setting_1  TINYINT,
  setting_2  TINYINT,
  setting_3  TINYINT,
  setting_4  TINYINT,
  setting_5  TINYINT,
  setting_6  TINYINT
);
