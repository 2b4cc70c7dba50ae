-- External page zones (MMC 605): one row per tenant and zone (zone_no 5-8), eight
-- member ports packed from the first; -32768 = none.
CREATE TABLE "605" (
  tenant_no      TINYINT,
  zone_no        TINYINT,
  member_port_1  SMALLINT,
  member_port_2  SMALLINT,
  member_port_3  SMALLINT,
  member_port_4  SMALLINT,
  member_port_5  SMALLINT,
  member_port_6  SMALLINT,
  member_port_7  SMALLINT,
  member_port_8  SMALLINT
);
