-- Single setting (MMC 809), one row: the item code of the setting; 255 = unset (read as
-- code 1).
CREATE TABLE "809" (
  setting_code  SMALLINT
);
