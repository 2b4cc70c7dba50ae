-- Key programming per station: one row per key of the station, key_no from 0;
-- feature_code 255 = no feature, feature_arg -32768 = no argument.
CREATE TABLE "722" (
  port_no       SMALLINT,
  key_no        SMALLINT,
  feature_code  TINYINT,
  feature_arg   SMALLINT
);
