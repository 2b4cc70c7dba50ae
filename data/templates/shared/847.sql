-- Wireless status and requests (MMC 847), one row: the entry of the sheet's group
-- selector, eight one-shot requests (item ids) and eight status values (1 set, 0, 255 or
-- Null not set). spare_1 travels in the record only. A new file holds the row unset.
CREATE TABLE "847" (
  group_index  TINYINT,
  spare_1      TINYINT,
  request_1    TINYINT,
  request_2    TINYINT,
  request_3    TINYINT,
  request_4    TINYINT,
  request_5    TINYINT,
  request_6    TINYINT,
  request_7    TINYINT,
  request_8    TINYINT,
  status_1     TINYINT,
  status_2     TINYINT,
  status_3     TINYINT,
  status_4     TINYINT,
  status_5     TINYINT,
  status_6     TINYINT,
  status_7     TINYINT,
  status_8     TINYINT
);
