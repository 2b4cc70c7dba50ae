-- Numeric station setting of MMC 111: one row per station port; value_1 the shown number
-- - 1, 255 = unset.
CREATE TABLE "111" (
  port_no  SMALLINT,
  value_1  TINYINT
);
