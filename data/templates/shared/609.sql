-- Port values 2 (MMC 609): one row per port; port_value a small number, 255 = unset.
CREATE TABLE "609" (
  port_no     SMALLINT,
  port_value  TINYINT
);
