-- Trunk destination per tenant (MMC 428): one row per listed port and tenant
-- (port_no, tenant_no 0 or 1); dest_port a port, -32768 = no destination.
CREATE TABLE "428" (
  port_no    SMALLINT,
  dest_port  SMALLINT,
  tenant_no  TINYINT
);
