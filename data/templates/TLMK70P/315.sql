-- Station pair (MMC 315): no row or one; the ports of the two stations. The table
-- exists from data version 3.01.
CREATE TABLE "315" (
  port_a  SMALLINT,
  port_b  SMALLINT
);
