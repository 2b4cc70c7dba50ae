-- Weekly time table: per tenant (tenant_no 0 and 1) one row per day (week_no from 0) and
-- time slot (time_no 0-3); hour, minute and slot_setting (stored as shown - 1), 255 = unset.
CREATE TABLE "711" (
  tenant_no     SMALLINT,
  week_no       TINYINT,
  time_no       TINYINT,
  hour          TINYINT,
  minute        TINYINT,
  slot_setting  TINYINT
);
