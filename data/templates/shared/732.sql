-- Destination tables: per tenant (tenant_no 0 and 1) and table (table_no from 0) one row
-- per entry, entry_no from 0 without gaps; entry_code at most 4 bytes; dest_type an item
-- code (255 = none), dest_value read by the type (-32768 = no value).
CREATE TABLE "732" (
  tenant_no   SMALLINT,
  table_no    TINYINT,
  entry_no    SMALLINT,
  entry_code  VARCHAR(4),
  dest_type   SMALLINT,
  dest_value  SMALLINT
);
