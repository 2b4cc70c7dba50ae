-- IP and MAC address pages (MMC 8480), keyed by item and index (from 0): item 0 the IP
-- Address page, entry_code (255 = none) and an IPv4 address in octet_1-octet_4 (Null
-- octets = none); item 1 the Mac Address page, a MAC address in octet_1-octet_6 (Null
-- reads FF). spare_3 travels in the record only.
CREATE TABLE "8480" (
  item        TINYINT,
  "index"     TINYINT,
  entry_code  TINYINT,
  spare_3     TINYINT,
  octet_1     TINYINT,
  octet_2     TINYINT,
  octet_3     TINYINT,
  octet_4     TINYINT,
  octet_5     TINYINT,
  octet_6     TINYINT
);
