-- Date periods (MMC 515): one row per entry (from 0); year minus 2000, start and end
-- month and day; 255 = unset (all five 255 = an empty entry).
CREATE TABLE "515" (
  entry       TINYINT,
  year        TINYINT,
  from_month  TINYINT,
  from_day    TINYINT,
  to_month    TINYINT,
  to_day      TINYINT
);
