-- Port values of card type 5: one row per port (port_no); value_1 the port's number 0-63
-- (shown + 1), 255 = no number; value_2 and value_3 are not used by the sheet (255 =
-- unset). value_3 joins from data version 2.14.
CREATE TABLE "7361" (
  port_no  SMALLINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT
);
