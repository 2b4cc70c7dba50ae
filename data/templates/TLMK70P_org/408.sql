-- Trunk destinations with a default port (MMC 408): at most one row per trunk port,
-- port_no the key; a destination is a port, 2000 the special destination, -32768 =
-- none (the default port is shown). Data version 3.05 adds destination_2.
CREATE TABLE "408" (
  port_no        SMALLINT,
  destination_1  SMALLINT
);
