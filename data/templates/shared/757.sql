-- Single record of MMC 757: choices 1-10 in value_0 to value_9, item codes; 255 = unset.
CREATE TABLE "757" (
  value_0  TINYINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT,
  value_4  TINYINT,
  value_5  TINYINT,
  value_6  TINYINT,
  value_7  TINYINT,
  value_8  TINYINT,
  value_9  TINYINT
);
