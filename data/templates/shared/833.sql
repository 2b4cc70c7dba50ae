-- Address entries of the IP tables (MMC 833): one row per entry, keyed by table_no and
-- entry_no (from 0); an IPv4 address, Null octets = none.
CREATE TABLE "833" (
  table_no     TINYINT,
  entry_no     TINYINT,
  addr_octet1  TINYINT,
  addr_octet2  TINYINT,
  addr_octet3  TINYINT,
  addr_octet4  TINYINT
);
