-- Per-type values (MMC 807): one row per type plus the FX row (type 11, or 3 on system
-- kinds 17 and 18); each value stored as shown minus one, 255 = unset.
CREATE TABLE "807" (
  type      TINYINT,
  value_1   TINYINT,
  value_2   TINYINT,
  value_3   TINYINT,
  value_4   TINYINT,
  value_5   TINYINT,
  value_6   TINYINT,
  value_7   TINYINT,
  value_8   TINYINT,
  value_9   TINYINT,
  value_10  TINYINT
);
