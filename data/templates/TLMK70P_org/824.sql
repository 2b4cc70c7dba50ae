-- Port entries (MMC 824): one row per entry, entry_no from 0 (entry e belongs to the
-- port base + e + 1 of the system kind); entry_name at most 8 bytes; entry_code and
-- stn_disp item codes, 255 = unset.
CREATE TABLE "824" (
  entry_no     TINYINT,
  entry_name   VARCHAR(8),
  entry_code   TINYINT,
  wait_len     TINYINT,
  entry_value  TINYINT
);
