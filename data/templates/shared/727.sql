-- Cards the system reports (MMC 727), written only by the link decoder: one row per card
-- position; 255 or Null = unset; ver_mark one character, "" when none.
CREATE TABLE "727" (
  "index"     TINYINT,
  card_type   TINYINT,
  date_year   TINYINT,
  date_month  TINYINT,
  date_day    TINYINT,
  ver_major   TINYINT,
  ver_minor   TINYINT,
  ver_mark    VARCHAR(1)
);
