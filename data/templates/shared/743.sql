-- Station destinations: one row per station (port_no); value_1 and value_2 the ports of
-- two destination stations (-32768 = none), value_3 an item code (255 = unset).
CREATE TABLE "743" (
  port_no  SMALLINT,
  value_1  SMALLINT,
  value_2  SMALLINT,
  value_3  TINYINT
);
