-- Port values (MMC 608): one row per port; port_value a small number, 255 = unset.
CREATE TABLE "608" (
  port_no     SMALLINT,
  port_value  TINYINT
);
