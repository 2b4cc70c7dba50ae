-- Station assignment (MMC 611): one row per station port; assigned an item code of
-- MMC 611, 1 = the station may have text messages; 255 = unset.
CREATE TABLE "611" (
  port_no   SMALLINT,
  assigned  TINYINT
);
