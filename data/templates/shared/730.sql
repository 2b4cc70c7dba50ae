-- Digit entries: per tenant (tenant_no 0 and 1) one row per entry, entry_no from 0
-- without gaps (-32768 = not an entry); text_2 the digits (at most 10 bytes), value_3 a
-- number stored as shown - 1 (255 = none).
CREATE TABLE "730" (
  entry_no   SMALLINT,
  tenant_no  SMALLINT,
  text_2     VARCHAR(10),
  value_3    TINYINT
);
