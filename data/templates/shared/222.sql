-- Destination of the type 1 and 2 stations (MMC 222), at most one row per port;
-- dest_port -32768 = none.
CREATE TABLE "222" (
  port_no    SMALLINT,
  dest_port  SMALLINT
);
