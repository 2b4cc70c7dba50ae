-- Station setting of MMC 103: one row per station port; setting1 an item code, 255 = unset.
CREATE TABLE "103" (
  port_no   SMALLINT,
  setting1  TINYINT
);
