-- Pickup group of each station (MMC 302): one row per station port; the group stored
-- as the shown number minus 1, -32768 = none.
CREATE TABLE "302" (
  port_no       SMALLINT,
  pickup_group  SMALLINT
);
