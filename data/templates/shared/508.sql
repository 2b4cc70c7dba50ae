-- System values 2 (MMC 508): one row per tenant (tenant_no 0 and 1); setting_1 a
-- byte, setting_2 a word, both default 100 (255 / -32768 = unset).
CREATE TABLE "508" (
  tenant_no  TINYINT,
  setting_1  TINYINT,
  setting_2  SMALLINT
);
