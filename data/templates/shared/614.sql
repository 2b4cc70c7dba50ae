-- Port number (MMC 614): one row per port; index_value the zero-based number
-- (shown + 1), -32768 = none.
CREATE TABLE "614" (
  port_no      SMALLINT,
  index_value  SMALLINT
);
