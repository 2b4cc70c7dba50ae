-- Station timers (MMC 502): one row per station port (both tenants), numeric
-- settings; 255 = unset. setting_6 joins from data version 2.20.
CREATE TABLE "502" (
  port_no    SMALLINT,
  setting_1  TINYINT,
  setting_2  TINYINT,
  setting_3  TINYINT,
  setting_4  TINYINT,
  setting_5  TINYINT
);
