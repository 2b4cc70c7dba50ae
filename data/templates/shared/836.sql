-- IP settings per card (MMC 836): one row per card, keyed by cabinet_no and slot_no (from
-- 0); item codes 255 = unset, two IPv4 addresses (Null octets = none), three texts of at
-- most 16 bytes, card_value_11 -32768 = unset.
CREATE TABLE "836" (
  cabinet_no     TINYINT,
  slot_no        TINYINT,
  card_opt_2     TINYINT,
  card_opt_3     TINYINT,
  addr1_octet1   TINYINT,
  addr1_octet2   TINYINT,
  addr1_octet3   TINYINT,
  addr1_octet4   TINYINT,
  card_text_8    VARCHAR(16),
  card_text_9    VARCHAR(16),
  card_text_10   VARCHAR(16),
  card_value_11  SMALLINT,
  addr2_octet1   TINYINT,
  addr2_octet2   TINYINT,
  addr2_octet3   TINYINT,
  addr2_octet4   TINYINT,
  card_opt_16    TINYINT,
  card_opt_17    TINYINT,
  spare_18       TINYINT,
  spare_19       TINYINT,
  card_opt_20    TINYINT,
  card_opt_21    TINYINT
);
