-- Port setting D (MMC 320): one row per port; the number minus 1, 255 = none.
CREATE TABLE "320" (
  port_no       SMALLINT,
  number_index  TINYINT
);
