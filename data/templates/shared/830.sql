-- System IP addresses (MMC 830), one row: four IPv4 addresses, octets from the left;
-- reset_request 1 after a confirmed on-line save. A new file holds 0.0.0.0, which the
-- sheet also shows for an address never written.
CREATE TABLE "830" (
  addr1_octet1   TINYINT,
  addr1_octet2   TINYINT,
  addr1_octet3   TINYINT,
  addr1_octet4   TINYINT,
  addr2_octet1   TINYINT,
  addr2_octet2   TINYINT,
  addr2_octet3   TINYINT,
  addr2_octet4   TINYINT,
  addr3_octet1   TINYINT,
  addr3_octet2   TINYINT,
  addr3_octet3   TINYINT,
  addr3_octet4   TINYINT,
  addr4_octet1   TINYINT,
  addr4_octet2   TINYINT,
  addr4_octet3   TINYINT,
  addr4_octet4   TINYINT,
  reset_request  TINYINT
);
