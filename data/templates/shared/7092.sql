-- Third per-tenant short list: one row per entry and tenant (tenant_no 0 and 1),
-- entry_no from 0 without gaps (-32768 = not an entry); text_2 at most 14 bytes, Null = none.
CREATE TABLE "7092" (
  tenant_no  SMALLINT,
  entry_no   SMALLINT,
  text_2     VARCHAR(14)
);
