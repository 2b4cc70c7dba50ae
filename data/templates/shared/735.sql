-- Station values: per tenant (tenant_no 0 and 1) one row per listed station or pilot port
-- (port_no, -32768 = not valid); value_2 stored as shown - 1 (255 = none).
CREATE TABLE "735" (
  port_no    SMALLINT,
  tenant_no  SMALLINT,
  value_2    TINYINT
);
