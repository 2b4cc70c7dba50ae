-- Per-station value of MMC 749: at most one row per station (port_no); value_1 an item
-- code, 255 = unset.
CREATE TABLE "749" (
  port_no  SMALLINT,
  value_1  TINYINT
);
