-- Station settings C (MMC 305): one row per station port; an item code of MMC 305,
-- 255 = unset.
CREATE TABLE "305" (
  port_no    SMALLINT,
  item_code  TINYINT
);
