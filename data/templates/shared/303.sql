-- Station lists (MMC 303): one row per list of up to five station ports, no key;
-- -32768 = empty position.
CREATE TABLE "303" (
  port_no  SMALLINT,
  port_2   SMALLINT,
  port_3   SMALLINT,
  port_4   SMALLINT,
  port_5   SMALLINT
);
