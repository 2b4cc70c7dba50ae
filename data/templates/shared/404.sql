-- Trunk names (MMC 404): at most one row per trunk port, port_no the key;
-- the name is at most 11 bytes, stored trimmed; Null or blank = no name.
CREATE TABLE "404" (
  port_no     SMALLINT,
  trunk_name  VARCHAR(11)
);
