-- Port pair type (MMC 427): one row per port of a listed pair, port_no the key; both
-- ports carry the same item code, 0 = device 32, any other = device 24; 255 = unset.
CREATE TABLE "427" (
  port_no    SMALLINT,
  pair_type  TINYINT
);
