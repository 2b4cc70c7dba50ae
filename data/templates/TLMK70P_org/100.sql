-- Station settings of MMC 100: one row per station port; setting1 an item code, 255 = unset.
-- Column 2 (setting2) joins from data version 2.14.
CREATE TABLE "100" (
  port_no   SMALLINT,
  setting1  TINYINT
);
