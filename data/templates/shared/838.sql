-- IP address list (MMC 838): one row per entry, entry from 0; an IPv4 address, Null
-- octets = none.
CREATE TABLE "838" (
  entry        TINYINT,
  spare_1      TINYINT,
  addr_octet1  TINYINT,
  addr_octet2  TINYINT,
  addr_octet3  TINYINT,
  addr_octet4  TINYINT
);
