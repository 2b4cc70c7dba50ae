-- Six destination stations and a name of MMC 212 per station port, one row per
-- port (both tenants); -32768 = none; port_name at most 16 bytes.
CREATE TABLE "212" (
  port_no      SMALLINT,
  dest_port_1  SMALLINT,
  dest_port_2  SMALLINT,
  dest_port_3  SMALLINT,
  dest_port_4  SMALLINT,
  dest_port_5  SMALLINT,
  dest_port_6  SMALLINT,
  port_name    VARCHAR(16)
);
