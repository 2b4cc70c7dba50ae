-- Alarm entries (MMC 112): one row per station port and entry (alarm_no 0-2); type an item
-- code, hour and minute numbers, 255 = unset; alarm_name at most 16 bytes, Null = none.
CREATE TABLE "112" (
  port_no       SMALLINT,
  alarm_no      SMALLINT,
  alarm_type    TINYINT,
  alarm_hour    TINYINT,
  alarm_minute  TINYINT,
  alarm_name    VARCHAR(16)
);
