-- Pair entries (MMC 426): one row per port of a device-24/32 pair and entry number
-- (port_no, entry_no). Texts at most 20 bytes; code_a and code_b item codes less 20
-- and 30, 255 = unset; dest_1-6 ports (a group number when its type is 2), -32768 =
-- none; dest_type_1-6 item codes of MMC 426, 0 or 255 = none.
CREATE TABLE "426" (
  port_no      SMALLINT,
  entry_no     TINYINT,
  text_a       VARCHAR(20),
  text_b       VARCHAR(20),
  code_a       TINYINT,
  dest_1       SMALLINT,
  dest_2       SMALLINT,
  dest_3       SMALLINT,
  dest_4       SMALLINT,
  dest_5       SMALLINT,
  dest_6       SMALLINT,
  dest_type_1  TINYINT,
  dest_type_2  TINYINT,
  dest_type_3  TINYINT,
  dest_type_4  TINYINT,
  dest_type_5  TINYINT,
  dest_type_6  TINYINT,
  code_b       TINYINT
);
