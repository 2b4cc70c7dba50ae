-- Plan tables: per tenant (tenant_no 0 and 1) one row per plan (plan_no 0-11). Read and
-- written by position: 2-10, 13, 16, 19, 24, 26 numbers stored as shown - 1; four
-- destinations of a type (11, 14, 17, 20: item codes) and a value (12, 15, 18, 21: words,
-- -32768 = none); 22 and 25 numbers; 23 an item code - 20; 255 = unset.
CREATE TABLE "733" (
  tenant_no  SMALLINT,
  plan_no    SMALLINT,
  value_2    TINYINT,
  value_3    TINYINT,
  value_4    TINYINT,
  value_5    TINYINT,
  value_6    TINYINT,
  value_7    TINYINT,
  value_8    TINYINT,
  value_9    TINYINT,
  value_10   TINYINT,
  value_11   TINYINT,
  value_12   SMALLINT,
  value_13   TINYINT,
  value_14   TINYINT,
  value_15   SMALLINT,
  value_16   TINYINT,
  value_17   TINYINT,
  value_18   SMALLINT,
  value_19   TINYINT,
  value_20   TINYINT,
  value_21   SMALLINT,
  value_22   TINYINT,
  value_23   TINYINT,
  value_24   TINYINT,
  value_25   TINYINT,
  value_26   TINYINT
);
