-- System date and time (MMC 505): at most one row (year minus 2000, day_of_week 0 =
-- Sunday); 255 = unset. A new file holds none: the sheet then shows the PC's clock.
CREATE TABLE "505" (
  year         TINYINT,
  month        TINYINT,
  day          TINYINT,
  day_of_week  TINYINT,
  hour         TINYINT,
  minute       TINYINT
);
