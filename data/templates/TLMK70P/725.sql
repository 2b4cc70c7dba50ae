-- Per-tenant options of MMC 725, one row per tenant (tenant_no 0 and 1). Read and written
-- by position: 12 the tenant name (16 bytes), 2, 14, 21, 22 numbers, 20 an item code
-- minus 10, every other column an item code; 255 = unset.
CREATE TABLE "725" (
  tenant_no     SMALLINT,
  option_1      TINYINT,
  option_2      SMALLINT,
  option_3      TINYINT,
  option_4      TINYINT,
  option_5      TINYINT,
  option_6      TINYINT,
  option_7      TINYINT,
  option_8      TINYINT,
  option_9      TINYINT,
  option_10     TINYINT,
  option_11     TINYINT,
  tenant_name   VARCHAR(16),
  option_13     TINYINT,
  option_14     SMALLINT,
  option_15     TINYINT,
  option_16     TINYINT,
  option_17     TINYINT,
  option_18     TINYINT,
  option_19     TINYINT,
  option_20     SMALLINT,
  option_21     SMALLINT,
  option_22     SMALLINT,
  option_23     TINYINT,
  VYQ_REGIST    TINYINT,
  SET_RELOCATE  TINYINT
);
