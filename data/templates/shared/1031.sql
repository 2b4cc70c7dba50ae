-- Station settings of MMC 1031: one row per station port; setting1 and setting2 item
-- codes, 255 = unset.
CREATE TABLE "1031" (
  port_no   SMALLINT,
  setting1  TINYINT,
  setting2  TINYINT
);
