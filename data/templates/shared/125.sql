-- Settings of the ports listed in table 303 (MMC 125): one row per port; code_1 an item
-- code, code_2 an item code - 20, 255 = unset; two texts of at most 16 bytes, Null = none.
CREATE TABLE "125" (
  port_no  SMALLINT,
  code_1   TINYINT,
  code_2   TINYINT,
  text_3   VARCHAR(16),
  text_4   VARCHAR(16)
);
