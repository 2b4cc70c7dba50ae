-- System speed dial: one row per entry, keyed by spd_no (the number as shown); spd_total
-- the number of entries, equal in every row. dest_port -32768 = no destination; digits
-- at most 24 bytes, name at most 11.
CREATE TABLE "705" (
  spd_total   SMALLINT,
  spd_no      SMALLINT,
  dest_port   SMALLINT,
  spd_digits  VARCHAR(24),
  spd_name    VARCHAR(11)
);
