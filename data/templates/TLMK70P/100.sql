-- Station settings of MMC 100: one row per station port; setting1 an item code, setting2
-- an item code - 10; 255 = unset.
CREATE TABLE "100" (
  port_no   SMALLINT,
  setting1  TINYINT,
  setting2  TINYINT
);
