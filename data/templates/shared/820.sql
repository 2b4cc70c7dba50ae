-- Entries (MMC 820): one row per entry, entry_no from 0; entry_text Null when blank.
CREATE TABLE "820" (
  entry_text  VARCHAR(16),
  entry_no    TINYINT
);
