-- Station assignment 2 (MMC 612): one row per station port; assigned an item code of
-- MMC 612, 1 = the station may have conference groups; 255 = unset.
CREATE TABLE "612" (
  port_no   SMALLINT,
  assigned  TINYINT
);
