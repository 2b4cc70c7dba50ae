-- Clock times (MMC 854), one row per time in table order: value_0 the hour, value_1 the
-- minute; 255 = unset.
CREATE TABLE "854" (
  value_0  TINYINT,
  value_1  TINYINT
);
