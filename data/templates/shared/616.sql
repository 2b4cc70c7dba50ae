-- Station reference (MMC 616): one row per station port; ref_port the port of the
-- station referred to, -32768 = none.
CREATE TABLE "616" (
  port_no   SMALLINT,
  ref_port  SMALLINT
);
