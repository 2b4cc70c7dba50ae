-- Trunk settings C (MMC 418): one row per port, port_no the key; two item codes
-- of MMC 418, 255 = unset.
CREATE TABLE "418" (
  port_no   SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT
);
