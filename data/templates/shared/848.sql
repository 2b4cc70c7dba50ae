-- Address list (MMC 848), one row per entry, keyed by index (from 0): an item code of
-- MMC 848 (255 = none) and an IPv4 address (Null octets = none).
CREATE TABLE "848" (
  "index"    TINYINT,
  item_code  TINYINT,
  ip_1       TINYINT,
  ip_2       TINYINT,
  ip_3       TINYINT,
  ip_4       TINYINT
);
