-- Routes: per tenant (tenant_no 0 and 1) and route one row per zone (from 0) and class
-- (lcr_class 0-7); dest_port -32768 = none, class_setting stored as shown - 1 (255 = unset).
CREATE TABLE "712" (
  tenant_no      SMALLINT,
  route_no       TINYINT,
  zone_no        TINYINT,
  lcr_class      TINYINT,
  dest_port      SMALLINT,
  class_setting  TINYINT
);
