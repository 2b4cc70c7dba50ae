-- Single record of three system-wide values (value_2 is shown from data version 3.04 on
-- databases of country 0); 255 = unset. A new database has no record; saving the sheet
-- writes it.
CREATE TABLE "717" (
  value_0  TINYINT,
  value_1  TINYINT,
  value_2  TINYINT
);
