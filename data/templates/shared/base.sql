-- Tables of the customer database templates that are the same in every table layout;
-- each template's own .sql file holds the tables whose layout differs.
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
CREATE INDEX "724_port_no" ON "724" (port_no);

-- MMC access list of the ADMIN mode: 1 = granted for the tenant.
CREATE TABLE "802" (
  mmc_no   TEXT,
  tenant1  SMALLINT,
  tenant2  SMALLINT
);

-- Device of every physical port; device 255 = none.
CREATE TABLE "9991" (
  port_no  SMALLINT,
  device   TINYINT,
  cabinet  TINYINT,
  slot     TINYINT,
  port     TINYINT
);
