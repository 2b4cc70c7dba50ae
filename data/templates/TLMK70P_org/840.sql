-- Wireless and IP phone settings per port (MMC 840), one row per station port, keyed by
-- port_no: an IPv4 address (Null octets = none), a MAC address (255 = unset byte), two texts
-- and three coded options (255 = unset). spare_16-spare_24 fill the 48-byte record of data
-- versions before 2.06 and hold no setting of this layout.
CREATE TABLE "840" (
  port_no    SMALLINT,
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
  text16     VARCHAR(16),
  text8      VARCHAR(8),
  option_13  TINYINT,
  option_14  TINYINT,
  option_15  TINYINT,
  spare_16   TINYINT,
  spare_17   TINYINT,
  spare_18   TINYINT,
  spare_19   TINYINT,
  spare_20   TINYINT,
  spare_21   TINYINT,
  spare_22   TINYINT,
  spare_23   TINYINT,
  spare_24   TINYINT
);
