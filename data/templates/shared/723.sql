-- Key layout per keyset type (keyset = item id - 320): one row per key, key_no from 0;
-- the argument comes before the feature here. feature_code 255 = no feature,
-- feature_arg -32768 = no argument.
CREATE TABLE "723" (
  keyset        SMALLINT,
  key_no        SMALLINT,
  feature_arg   SMALLINT,
  feature_code  TINYINT
);
