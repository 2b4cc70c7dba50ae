-- Trunk settings B (MMC 417): one row per port, port_no the key; two item codes
-- of MMC 417, 255 = unset.
CREATE TABLE "417" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT
);
