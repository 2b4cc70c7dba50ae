-- Group settings (MMC 607): one row per tenant and type-2 station group (grp_no as in
-- 601); numbers and item codes 255 = unset; dest_value read by dest_type, second_port
-- a port (2000 = the special entry); -32768 = none.
CREATE TABLE "607" (
  tenant_no    TINYINT,
  grp_no       TINYINT,
  value_2      TINYINT,
  value_3      TINYINT,
  value_4      TINYINT,
  dial_key     TINYINT,
  dest_value   SMALLINT,
  dest_type    TINYINT,
  value_8      TINYINT,
  value_9      TINYINT,
  value_10     TINYINT,
  option_11    TINYINT,
  option_12    TINYINT,
  second_port  SMALLINT,
  time_code_1  TINYINT,
  hour_1       TINYINT,
  minute_1     TINYINT,
  time_code_2  TINYINT,
  hour_2       TINYINT,
  minute_2     TINYINT,
  option_20    TINYINT,
  option_21    TINYINT,
  value_22     TINYINT
);
