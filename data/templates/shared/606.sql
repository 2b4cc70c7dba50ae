-- Speed-dial allocation (MMC 606): one row per port, blocks of ten entries, then the
-- system row (port_no 9999 on kinds 30-37, 999 on the others); 255 = unset.
CREATE TABLE "606" (
  port_no    SMALLINT,
  spd_alloc  TINYINT
);
