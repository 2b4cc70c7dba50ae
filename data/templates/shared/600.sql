-- Tenant station entries (MMC 600): one row per tenant, six station ports (-32768 =
-- none; kinds 17 and 18 use the first two). group3 picks the record on kinds 17 and
-- 18; it is not on the wire.
CREATE TABLE "600" (
  stn_port_1  SMALLINT,
  stn_port_2  SMALLINT,
  stn_port_3  SMALLINT,
  stn_port_4  SMALLINT,
  stn_port_5  SMALLINT,
  stn_port_6  SMALLINT,
  tenant_no   SMALLINT,
  group3      TINYINT
);
