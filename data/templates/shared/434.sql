-- Trunk port values A (MMC 434): one row per port, port_no the key; port_value a
-- number, 255 = unset.
CREATE TABLE "434" (
  port_no     SMALLINT,
  port_value  TINYINT
);
