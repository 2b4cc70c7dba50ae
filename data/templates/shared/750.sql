-- One record of MMC 750: value_0 and value_1 the two values of the sheet; value_2 to
-- value_22 are hidden and filled on save where Null (2-17 with 255, 18 with 16, 19 with 1,
-- 20 with 224, 21 and 22 with 0). A new database has no record; saving the sheet writes it.
CREATE TABLE "750" (
  value_0   TINYINT,
  value_1   TINYINT,
  value_2   TINYINT,
  value_3   TINYINT,
  value_4   TINYINT,
  value_5   TINYINT,
  value_6   TINYINT,
  value_7   TINYINT,
  value_8   TINYINT,
  value_9   TINYINT,
  value_10  TINYINT,
  value_11  TINYINT,
  value_12  TINYINT,
  value_13  TINYINT,
  value_14  TINYINT,
  value_15  TINYINT,
  value_16  TINYINT,
  value_17  TINYINT,
  value_18  TINYINT,
  value_19  TINYINT,
  value_20  TINYINT,
  value_21  TINYINT,
  value_22  TINYINT
);
