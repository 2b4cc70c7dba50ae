-- Wireless IP phone settings (MMC 846), one row per station port, keyed by port_no: coded
-- options and numbers (255 = unset; number_3 and number_4 are stored one less than
-- shown), an IPv4 address (Null octets = none), a MAC address (255 = unset byte), three
-- texts, an unsigned 32-bit number in value_20-value_23 (most significant first) and a
-- choice (255 = none).
CREATE TABLE "846" (
  port_no    SMALLINT,
  option_1   TINYINT,
  option_2   TINYINT,
  number_3   TINYINT,
  number_4   TINYINT,
  option_5   TINYINT,
  number_6   TINYINT,
  ip_1       TINYINT,
  ip_2       TINYINT,
  ip_3       TINYINT,
  ip_4       TINYINT,
  mac_1      TINYINT,
  mac_2      TINYINT,
  mac_3      TINYINT,
  mac_4      TINYINT,
  mac_5      TINYINT,
  mac_6      TINYINT,
  text_17    VARCHAR(16),
  text_18    VARCHAR(16),
  text_19    VARCHAR(16),
  value_20   TINYINT,
  value_21   TINYINT,
  value_22   TINYINT,
  value_23   TINYINT,
  option_24  TINYINT
);
