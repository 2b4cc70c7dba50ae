-- Alarm settings (MMC 852), one row per alarm: value_0 the alarm's number from 0 (255 =
-- no entry), value_1 and value_2 item codes of its two settings (255 = unset), the alarm
-- id by which the sheet finds the row, a text, and alarm_ring, the order of the print.
CREATE TABLE "852" (
  value_0     TINYINT,
  value_1     TINYINT,
  value_2     TINYINT,
  alarm_id    VARCHAR(12),
  text_4      VARCHAR(24),
  alarm_ring  TINYINT
);
