-- VoIP IP addresses (MMC 8301), one row after a save: IPv4 addresses (Null octets =
-- none), reset_flag 1 after a confirmed on-line save, row4_code an item code (255 =
-- unset). The template holds no row: a version step rebuilds this table from the
-- template and a template row would stand before the file's own.
CREATE TABLE "8301" (
  addr1_1     TINYINT,
  addr1_2     TINYINT,
  addr1_3     TINYINT,
  addr1_4     TINYINT,
  addr2_1     TINYINT,
  addr2_2     TINYINT,
  addr2_3     TINYINT,
  addr2_4     TINYINT,
  addr3_1     TINYINT,
  addr3_2     TINYINT,
  addr3_3     TINYINT,
  addr3_4     TINYINT,
  spare_12    TINYINT,
  spare_13    TINYINT,
  spare_14    TINYINT,
  spare_15    TINYINT,
  reset_flag  TINYINT,
  row4_code   TINYINT,
  addr4_1     TINYINT,
  addr4_2     TINYINT,
  addr4_3     TINYINT,
  addr4_4     TINYINT
);
