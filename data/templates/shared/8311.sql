-- VoIP card network settings (MMC 8311): one row per card, keyed by cabinet_no and
-- slot_no (from 0); four IPv4 addresses (Null octets = none), options and card_version
-- 255 = unset.
CREATE TABLE "8311" (
  cabinet_no    TINYINT,
  slot_no       TINYINT,
  addr1_1       TINYINT,
  addr1_2       TINYINT,
  addr1_3       TINYINT,
  addr1_4       TINYINT,
  addr2_1       TINYINT,
  addr2_2       TINYINT,
  addr2_3       TINYINT,
  addr2_4       TINYINT,
  addr3_1       TINYINT,
  addr3_2       TINYINT,
  addr3_3       TINYINT,
  addr3_4       TINYINT,
  option1       TINYINT,
  card_version  TINYINT,
  option2       TINYINT,
  option3       TINYINT,
  addr4_1       TINYINT,
  addr4_2       TINYINT,
  addr4_3       TINYINT,
  addr4_4       TINYINT
);
