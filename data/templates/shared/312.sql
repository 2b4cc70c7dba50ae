-- Station setting F (MMC 312): one row per port; two item codes of MMC 312 and a third
-- (item code minus 10) that only some system kinds use; 255 = unset.
CREATE TABLE "312" (
  port_no   SMALLINT,
  choice_1  TINYINT,
  choice_2  TINYINT,
  choice_3  TINYINT
);
