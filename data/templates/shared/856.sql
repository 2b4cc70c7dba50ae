-- Entries with station and times (MMC 856), one row per entry received from the system,
-- in entry_no order (255 = no entry): port_0 the port of the entry's station, above the
-- system's last port the administration tool (-32768 = none); value_2-value_5 month,
-- day, hour and minute of the first date and time, value_6-value_9 of the second (255 =
-- unset).
CREATE TABLE "856" (
  port_0    SMALLINT,
  entry_no  TINYINT,
  value_2   TINYINT,
  value_3   TINYINT,
  value_4   TINYINT,
  value_5   TINYINT,
  value_6   TINYINT,
  value_7   TINYINT,
  value_8   TINYINT,
  value_9   TINYINT
);
