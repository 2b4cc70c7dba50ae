-- Trunk line kinds (MMC 411): at most one row per trunk port, port_no the key; line an
-- item code of MMC 411, line_option its sub-value (item code less 10 or 20); 255 = unset.
CREATE TABLE "411" (
  port_no      SMALLINT,
  line         TINYINT,
  line_option  TINYINT
);
