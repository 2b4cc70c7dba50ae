-- Named entries: per tenant (tenant_no 0 and 1) one row per named entry, entry_no the
-- position of its sheet row (-32768 = not an entry); spare_1 is neither read nor written
-- by the sheet; text_3 the name (at most 10 bytes); value_4 to value_11 eight item codes,
-- 255 = unset.
CREATE TABLE "760" (
  tenant_no  SMALLINT,
  spare_1    TINYINT,
  entry_no   SMALLINT,
  text_3     VARCHAR(10),
  value_4    TINYINT,
  value_5    TINYINT,
  value_6    TINYINT,
  value_7    TINYINT,
  value_8    TINYINT,
  value_9    TINYINT,
  value_10   TINYINT,
  value_11   TINYINT
);
