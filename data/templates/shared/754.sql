-- Display-only list, filled by transfers: any number of rows of two item codes, 255 =
-- unset.
CREATE TABLE "754" (
  value_0  TINYINT,
  value_1  TINYINT
);
