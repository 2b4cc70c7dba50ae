-- Kind and value entries: per tenant (tenant_no 0 and 1) one row per entry (entry_no
-- 0-7); value_1 the kind (item code, 255 = unset), value_3 the value in hundredths
-- (-32768 = unset), text_4 the name (at most 10 bytes).
CREATE TABLE "761" (
  tenant_no  SMALLINT,
  value_1    TINYINT,
  entry_no   SMALLINT,
  value_3    SMALLINT,
  text_4     VARCHAR(10)
);
