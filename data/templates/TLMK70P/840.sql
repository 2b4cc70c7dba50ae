-- Wireless and IP phone settings per port (MMC 840), one row per station port, keyed by
-- port_no: two IPv4 addresses (Null octets = none), a MAC address (255 = unset byte), two
-- texts, coded options (255 = unset), eight flags in bits_18, two 16-bit numbers and the
-- unit's version as high and low bytes (255 = none). spare_35-spare_40 travel in the record
-- only. Columns 16-24 join from data version 2.06, 25 from 2.20, 26-27 from 3.03, 28-29 from
-- 3.04, 30-40 from 3.05.
CREATE TABLE "840" (
  port_no     SMALLINT,
  ip_1        TINYINT,
  ip_2        TINYINT,
  ip_3        TINYINT,
  ip_4        TINYINT,
  mac_1       TINYINT,
  mac_2       TINYINT,
  mac_3       TINYINT,
  mac_4       TINYINT,
  mac_5       TINYINT,
  mac_6       TINYINT,
  text16      VARCHAR(16),
  text8       VARCHAR(8),
  option_13   TINYINT,
  option_14   TINYINT,
  option_15   TINYINT,
  option_16   TINYINT,
  option_17   TINYINT,
  bits_18     TINYINT,
  word1_hi    TINYINT,
  word1_lo    TINYINT,
  word2_hi    TINYINT,
  word2_lo    TINYINT,
  version_hi  TINYINT,
  version_lo  TINYINT,
  option_25   TINYINT,
  option_26   TINYINT,
  option_27   TINYINT,
  option_28   TINYINT,
  option_29   TINYINT,
  ip2_1       TINYINT,
  ip2_2       TINYINT,
  ip2_3       TINYINT,
  ip2_4       TINYINT,
  option_34   TINYINT,
  spare_35    TINYINT,
  spare_36    TINYINT,
  spare_37    TINYINT,
  spare_38    TINYINT,
  spare_39    TINYINT,
  spare_40    TINYINT
);
