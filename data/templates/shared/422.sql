-- Digital trunk codes (MMC 422): one row per port, port_no the key; eight item codes of
-- MMC 422, 255 = unset.
CREATE TABLE "422" (
  port_no  SMALLINT,
  code_1   TINYINT,
  code_2   TINYINT,
  code_3   TINYINT,
  code_4   TINYINT,
  code_5   TINYINT,
  code_6   TINYINT,
  code_7   TINYINT,
  code_8   TINYINT
);
