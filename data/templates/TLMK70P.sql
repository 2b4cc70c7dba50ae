-- Template of a customer database in the table layout of data version 3.05.
-- Column order matters: much code reads columns by position (counted from 0). Columns
-- named spare_<position> keep the named columns after them at their fixed positions.
-- Tables named by MMC numbers are quoted identifiers.

-- Header of the file, exactly one row: system kind, country, data version (major * 100 +
-- minor), version label, passcode (stored hashed; Null or "" accepts an empty entry).
CREATE TABLE db_info (
  system_id   TINYINT,
  country_id  TINYINT,
  country     VARCHAR(20),
  major       TINYINT,
  minor       TINYINT,
  "date"      VARCHAR(20),
  passcode    VARCHAR(4)
);

-- Information of the linked system, one row written from the link-on reply; 255 or Null
-- marks a value the system did not give.
CREATE TABLE "20000" (
  system_id      TINYINT,
  sys_major      TINYINT,
  sys_minor      TINYINT,
  country_id     TINYINT,
  passcode       VARCHAR(4),
  lockout_ticks  TINYINT,
  db_major       TINYINT,
  db_minor       TINYINT,
  mode_flag      TINYINT
);

-- Tenant passcodes, one row per tenant (tenant_no 0 and 1).
CREATE TABLE "201" (
  tenant_no        SMALLINT,
  tenant_passcode  VARCHAR(4)
);

-- Dial numbering plan, one row per port; device 255 = none.
CREATE TABLE "724" (
  port_no     SMALLINT,
  device      TINYINT,
  tenant1_no  TEXT,
  tenant2_no  TEXT
);

-- MMC access list of the ADMIN mode: 1 = granted for the tenant.
CREATE TABLE "802" (
  mmc_no   TEXT,
  tenant1  SMALLINT,
  tenant2  SMALLINT
);

-- System options, one row (positions 0-35).
CREATE TABLE "860" (
  spare_0 TINYINT,
  spare_1 TINYINT,
  spare_2 TINYINT,
  spare_3 TINYINT,
  spare_4 TINYINT,
  option_5 TINYINT,
  spare_6 TINYINT,
  spare_7 TINYINT,
  spare_8 TINYINT,
  spare_9 TINYINT,
  spare_10 TINYINT,
  spare_11 TINYINT,
  spare_12 TINYINT,
  spare_13 TINYINT,
  spare_14 TINYINT,
  spare_15 TINYINT,
  spare_16 TINYINT,
  spare_17 TINYINT,
  spare_18 TINYINT,
  spare_19 TINYINT,
  spare_20 TINYINT,
  spare_21 TINYINT,
  spare_22 TINYINT,
  spare_23 TINYINT,
  spare_24 TINYINT,
  option_25 TINYINT,
  spare_26 TINYINT,
  spare_27 TINYINT,
  spare_28 TINYINT,
  spare_29 TINYINT,
  spare_30 TINYINT,
  spare_31 TINYINT,
  spare_32 TINYINT,
  option_33 TINYINT,
  spare_34 TINYINT,
  spare_35 TINYINT
);

-- Base-station parameters, keyed by item_no and wbs_no; option_56 of record (0, 0) is
-- the base-station type.
CREATE TABLE "8455" (
  item_no TINYINT,
  wbs_no TINYINT,
  option_2 TINYINT,
  option_3 TINYINT,
  option_4 TINYINT,
  option_5 TINYINT,
  option_6 TINYINT,
  option_7 TINYINT,
  option_8 TINYINT,
  option_9 TINYINT,
  option_10 TINYINT,
  option_11 TINYINT,
  option_12 TINYINT,
  option_13 TINYINT,
  option_14 TINYINT,
  option_15 TINYINT,
  option_16 TINYINT,
  option_17 TINYINT,
  option_18 TINYINT,
  option_19 TINYINT,
  option_20 TINYINT,
  option_21 TINYINT,
  option_22 TINYINT,
  option_23 TINYINT,
  option_24 TINYINT,
  option_25 TINYINT,
  option_26 TINYINT,
  option_27 TINYINT,
  option_28 TINYINT,
  option_29 TINYINT,
  option_30 TINYINT,
  option_31 TINYINT,
  option_32 TINYINT,
  option_33 TINYINT,
  option_34 TINYINT,
  option_35 TINYINT,
  option_36 TINYINT,
  option_37 TINYINT,
  option_38 TINYINT,
  option_39 TINYINT,
  option_40 TINYINT,
  option_41 TINYINT,
  option_42 TINYINT,
  option_43 TINYINT,
  option_44 TINYINT,
  option_45 TINYINT,
  option_46 TINYINT,
  option_47 TINYINT,
  option_48 TINYINT,
  option_49 TINYINT,
  option_50 TINYINT,
  option_51 TINYINT,
  option_52 TINYINT,
  option_53 TINYINT,
  option_54 TINYINT,
  option_55 TINYINT,
  option_56 TINYINT,
  option_57 TINYINT,
  option_58 TINYINT,
  option_59 TINYINT,
  option_60 TINYINT,
  option_61 TINYINT,
  option_62 TINYINT,
  option_63 TINYINT,
  option_64 TINYINT,
  option_65 TINYINT
);

-- Card per cabinet and slot; card_id 255 = empty slot.
CREATE TABLE "999" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  card_id     TINYINT,
  card_flag   TINYINT,
  power_type  TINYINT,
  power_use   TINYINT
);

-- Device of every physical port; device 255 = none.
CREATE TABLE "9991" (
  port_no  SMALLINT,
  device   TINYINT,
  cabinet  TINYINT,
  slot     TINYINT,
  port     TINYINT
);
