-- Station setting E (MMC 310): one row per port; the value 1-8 stored minus 1,
-- 255 = unset.
CREATE TABLE "310" (
  port_no     SMALLINT,
  setting_no  TINYINT
);
