-- Second entry list (MMC 7131), the layout of 713: one row per entry and tenant
-- (tenant_no 0 and 1), entry_no from 0 (-32768 = not an entry); value_2 the entry's
-- number (255 = none), text_3 and text_4 two texts of at most 14 bytes ("" = none).
CREATE TABLE "7131" (
  entry_no   SMALLINT,
  tenant_no  SMALLINT,
  value_2    TINYINT,
  text_3     VARCHAR(14),
  text_4     VARCHAR(14)
);
