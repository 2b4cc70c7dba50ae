-- Station settings of MMC 109: at most one row per station port; setting1 the item id,
-- setting2 the item id - 2, setting3 the item id - 4; 255 = unset.
CREATE TABLE "109" (
  port_no   SMALLINT,
  setting1  TINYINT,
  setting2  TINYINT,
  setting3  TINYINT
);
