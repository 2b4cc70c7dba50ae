-- Tenant code table: one row per entry and tenant (tenant_no 0 and 1), entry_no from 0
-- without gaps (-32768 = not an entry); text_2 the code (at most 10 bytes), value_3 and
-- value_4 two numbers (value_4 stored as shown - 1); 255 = none.
CREATE TABLE "710" (
  entry_no   SMALLINT,
  tenant_no  SMALLINT,
  text_2     VARCHAR(10),
  value_3    TINYINT,
  value_4    TINYINT
);
