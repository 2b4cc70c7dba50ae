-- Per-station value of MMC 748: at most one row per station (port_no); value_1 a
-- number, 255 = unset.
CREATE TABLE "748" (
  port_no  SMALLINT,
  value_1  TINYINT
);
