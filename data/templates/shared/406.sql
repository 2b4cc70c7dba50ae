-- Trunk destinations (MMC 406): at most one row per trunk port, port_no the key; a
-- destination 0-4096 is a port, below 0 or above 4096 a packed dial string;
-- -32768 (or 32767) = none.
CREATE TABLE "406" (
  port_no        SMALLINT,
  destination_1  SMALLINT,
  destination_2  SMALLINT,
  destination_3  SMALLINT,
  destination_4  SMALLINT,
  destination_5  SMALLINT,
  destination_6  SMALLINT
);
