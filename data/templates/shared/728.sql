-- CLIP translation (MMC 728): entries 0, 1, 2 ... of a number (14 bytes) and a name (16
-- bytes), Null when blank. A saved table holds at least entry 0.
CREATE TABLE "728" (
  entry_no   SMALLINT,
  "number"   VARCHAR(14),
  clip_name  VARCHAR(16)
);
