-- Digital trunk tenant record (MMC 420): one row per tenant (tenant_no 0 and 1).
-- station_port -32768 = no station; entry codes (item codes of MMC 420) and numbers
-- 255 = unset; the entry texts two characters, "" = unset. Every two-byte field but
-- station_port travels as a two-character text.
CREATE TABLE "420" (
  station_port    SMALLINT,
  tenant_no       TINYINT,
  entry_1_text    VARCHAR(2),
  entry_1_code    TINYINT,
  entry_1_number  TINYINT,
  entry_2_text    VARCHAR(2),
  entry_2_code    TINYINT,
  entry_2_number  TINYINT,
  entry_3_text    VARCHAR(2)
);
