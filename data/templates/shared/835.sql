-- Options record (MMC 835), one row; column c shows in sheet row c + 1: item codes and
-- numbers, 255 = unset; opt_0 defaults to code 2; opt_18 a mask of eight flags (none set
-- in a new file).
CREATE TABLE "835" (
  opt_0   TINYINT,
  opt_1   TINYINT,
  opt_2   TINYINT,
  opt_3   TINYINT,
  opt_4   TINYINT,
  opt_5   TINYINT,
  opt_6   TINYINT,
  opt_7   TINYINT,
  opt_8   TINYINT,
  opt_9   TINYINT,
  opt_10  TINYINT,
  opt_11  TINYINT,
  opt_12  TINYINT,
  opt_13  TINYINT,
  opt_14  TINYINT,
  opt_15  TINYINT,
  opt_16  TINYINT,
  opt_17  TINYINT,
  opt_18  TINYINT,
  opt_19  TINYINT
);
