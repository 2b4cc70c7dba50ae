-- Pair entries of device-24 pairs (MMC 4261): one row per port and entry number
-- (port_no, entry_no); both ports of a pair carry the same values. Texts at most 20
-- bytes; code_a an item code, code_b an item code less 10, 255 = unset; dest_1 and
-- dest_2 ports, -32768 = none.
CREATE TABLE "4261" (
  port_no   SMALLINT,
  entry_no  TINYINT,
  text_a    VARCHAR(20),
  text_b    VARCHAR(20),
  code_a    TINYINT,
  dest_1    SMALLINT,
  dest_2    SMALLINT,
  code_b    TINYINT
);
