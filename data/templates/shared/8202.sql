-- Names with one IPv4 address and an option (MMC 8202): one row per entry, entry_no
-- from 0; ip_1 to ip_4 most significant octet first, all four Null = no address;
-- entry_option an item code of MMC 8202 (255 = unset).
CREATE TABLE "8202" (
  entry_name    VARCHAR(16),
  entry_no      TINYINT,
  reserved_2    TINYINT,
  ip_1          TINYINT,
  ip_2          TINYINT,
  ip_3          TINYINT,
  ip_4          TINYINT,
  entry_option  TINYINT
);
