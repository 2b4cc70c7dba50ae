-- Country of the system (MMC 812): at most one row, the item code of the country; 255 or
-- Null = unset. The template holds no row, so a new file sends no country to the system.
CREATE TABLE "812" (
  country_code  SMALLINT
);
