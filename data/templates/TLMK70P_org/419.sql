-- Trunk settings D (MMC 419): one row per port, port_no the key; number_1 and number_2
-- stored one lower than shown; 255 = unset. Data version 2.20 adds priority.
CREATE TABLE "419" (
  port_no   SMALLINT,
  number_1  TINYINT,
  number_2  TINYINT
);
