-- Use of the fixed ports (MMC 218), one row per port the sheet shows; item_code
-- 0-2 = a use (device 12-14), any other code = no use, 255 = unset.
CREATE TABLE "218" (
  port_no    SMALLINT,
  item_code  TINYINT
);
