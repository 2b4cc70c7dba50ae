-- System values (MMC 504): one row for the system; pulse_value a number (default 33),
-- pulse_speed an item code of MMC 504 (255 = unset, shown as "10 pps").
CREATE TABLE "504" (
  pulse_value  TINYINT,
  pulse_speed  TINYINT
);
