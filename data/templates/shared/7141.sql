-- DID translation of system kind 18 (MMC 7141), in place of 714: per tenant (tenant_no 0
-- and 1) one row per used entry, entry_no from 0 without gaps (-32768 = not an entry);
-- option_2 a number (255 = unset); incom_digit at most 16 bytes, Null or blank = entry not
-- in use; ring_dest_1 and ring_dest_2 ports (-32768 = none, 137 = the destination "B");
-- option_6 an item code of MMC 7141 (255 = unset); did_name at most 11 bytes.
CREATE TABLE "7141" (
  entry_no     SMALLINT,
  tenant_no    SMALLINT,
  option_2     TINYINT,
  incom_digit  VARCHAR(16),
  ring_dest_1  SMALLINT,
  ring_dest_2  SMALLINT,
  option_6     TINYINT,
  did_name     VARCHAR(11)
);
