-- List of texts: one row per entry, entry_no from 0 without gaps; text_1 the text (Null
-- only in the placeholder row of an empty list).
CREATE TABLE "765" (
  entry_no  SMALLINT,
  text_1    VARCHAR(16)
);
