-- Station options per tenant: one row per listed station (port_no) and tenant (tenant_no
-- 0 and 1); value_2 an item code, 255 = unset.
CREATE TABLE "741" (
  port_no    SMALLINT,
  tenant_no  SMALLINT,
  value_2    TINYINT
);
