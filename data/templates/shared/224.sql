-- Tenant number and destinations (MMC 224), one row per tenant once saved;
-- number_index = the number shown - 1, 255 = none; ports -32768 = none; dest_port_2
-- 2000 = the special destination.
CREATE TABLE "224" (
  tenant_no     SMALLINT,
  number_index  TINYINT,
  dest_port     SMALLINT,
  dest_port_2   SMALLINT
);
