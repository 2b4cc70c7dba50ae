-- DID translation: per tenant (tenant_no 0 and 1) one row per entry, entry_no from 0
-- without gaps (-32768 = not an entry); incom_digit at most 16 bytes, Null = empty entry.
-- dest_port -32768 = none, 2000 = the special destination; dest_value_k is read by
-- dest_type_k (0 = none); option_17 = item id - 19; did_name at most 11 bytes; 255 = unset.
-- priority, dgp_tone and slt_cadence join from data version 2.20.
CREATE TABLE "714" (
  entry_no      SMALLINT,
  tenant_no     TINYINT,
  option_2      TINYINT,
  incom_digit   VARCHAR(16),
  dest_port     SMALLINT,
  dest_value_1  SMALLINT,
  dest_value_2  SMALLINT,
  dest_value_3  SMALLINT,
  dest_value_4  SMALLINT,
  dest_value_5  SMALLINT,
  dest_value_6  SMALLINT,
  dest_type_1   TINYINT,
  dest_type_2   TINYINT,
  dest_type_3   TINYINT,
  dest_type_4   TINYINT,
  dest_type_5   TINYINT,
  dest_type_6   TINYINT,
  option_17     TINYINT,
  did_name      VARCHAR(11),
  option_19     TINYINT,
  priority      TINYINT,
  dgp_tone      TINYINT,
  slt_cadence   TINYINT
);
