-- Station settings B (MMC 301): one row per station port; six numbers, each stored as
-- the shown number minus 1; 255 = unset (shown as 1).
CREATE TABLE "301" (
  port_no  SMALLINT,
  rp_1     TINYINT,
  rp_2     TINYINT,
  rp_3     TINYINT,
  rp_4     TINYINT,
  rp_5     TINYINT,
  rp_6     TINYINT
);
