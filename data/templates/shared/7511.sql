-- Station option list (MMC 7511): one row per station port; code_1 an item code,
-- code_2 an item code less 10; 255 = unset.
CREATE TABLE "7511" (
  port_no  SMALLINT,
  code_1   TINYINT,
  code_2   TINYINT
);
