-- Tenant station codes: one row per entry and tenant (tenant_no 0 and 1, the last
-- column), entry_no from 0 (-32768 = not an entry); value_1 the station's port (-32768 =
-- none), text_2 the entry's text (Null = none).
CREATE TABLE "718" (
  entry_no   SMALLINT,
  value_1    SMALLINT,
  text_2     VARCHAR(12),
  tenant_no  SMALLINT
);
