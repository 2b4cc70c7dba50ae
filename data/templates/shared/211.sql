-- Six destination stations of MMC 211 per station port, one row per port (both
-- tenants); -32768 = none.
CREATE TABLE "211" (
  port_no      SMALLINT,
  dest_port_1  SMALLINT,
  dest_port_2  SMALLINT,
  dest_port_3  SMALLINT,
  dest_port_4  SMALLINT,
  dest_port_5  SMALLINT,
  dest_port_6  SMALLINT
);
