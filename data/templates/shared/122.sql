-- Station value of MMC 122: one row per station port; value_1 a number, 255 = unset.
CREATE TABLE "122" (
  port_no  SMALLINT,
  value_1  TINYINT
);
