-- Setting of MMC 223 per station port, at most one row per port; item_code
-- 255 = unset.
CREATE TABLE "223" (
  port_no    SMALLINT,
  item_code  TINYINT
);
