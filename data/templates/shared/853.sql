-- Port states by group (MMC 853), one row per port of a group type 0-8: port_no a port
-- (types 0-3 and 8) or a number shown plus one (-32768 = no entry), state 0 or 1 (2 is
-- kept by the sheet; 255 = unset).
CREATE TABLE "853" (
  port_no  SMALLINT,
  type     TINYINT,
  state    TINYINT
);
