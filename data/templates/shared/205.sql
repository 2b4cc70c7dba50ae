-- Destination station of MMC 205 per station port, one row per port;
-- dest_port -32768 = none.
CREATE TABLE "205" (
  port_no    SMALLINT,
  dest_port  SMALLINT
);
