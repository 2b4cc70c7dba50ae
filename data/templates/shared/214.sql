-- Six destination stations of MMC 214 per tenant, one row per tenant (tenant_no 0
-- and 1); the tenant is the last column. -32768 = none.
CREATE TABLE "214" (
  dest_port_1  SMALLINT,
  dest_port_2  SMALLINT,
  dest_port_3  SMALLINT,
  dest_port_4  SMALLINT,
  dest_port_5  SMALLINT,
  dest_port_6  SMALLINT,
  tenant_no    SMALLINT
);
