-- Tenant entries (MMC 610): one row per tenant and entry (entry_no from 0);
-- entry_text at most 11 bytes (Null = none), entry_value 0-254 (255 = none).
CREATE TABLE "610" (
  tenant_no    SMALLINT,
  entry_no     SMALLINT,
  entry_text   VARCHAR(11),
  entry_value  TINYINT
);
