-- Port destination A (MMC 308): one row per port; the destination port, 2000 = the
-- fixed choice, -32768 = unset.
CREATE TABLE "308" (
  port_no    SMALLINT,
  dest_port  SMALLINT
);
