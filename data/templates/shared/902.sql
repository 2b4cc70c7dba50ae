-- Time values (MMC 902), one row of nine values in seconds; a new file holds 0 in the
-- first eight and 5 in the ninth, the values of an empty sheet.
CREATE TABLE "902" (
  value_0  TINYINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT,
  value_4  TINYINT,
  value_5  TINYINT,
  value_6  TINYINT,
  value_7  TINYINT,
  value_8  TINYINT
);
