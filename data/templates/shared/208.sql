-- Item of MMC 208 per station port, one row per port; spare is kept as it is by
-- the sheet. item_code 255 = unset.
CREATE TABLE "208" (
  port_no    SMALLINT,
  spare      TINYINT,
  item_code  TINYINT
);
