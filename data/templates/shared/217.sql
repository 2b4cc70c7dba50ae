-- Station pairs (MMC 217), one row per station port once saved (both tenants);
-- pair_port -32768 = no partner.
CREATE TABLE "217" (
  port_no    SMALLINT,
  pair_port  SMALLINT
);
