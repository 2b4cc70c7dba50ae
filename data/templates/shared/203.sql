-- The tenant's station (MMC 203), one row per tenant; the tenant is column 1.
-- station_port -32768 = none.
CREATE TABLE "203" (
  station_port  SMALLINT,
  tenant_no     SMALLINT
);
