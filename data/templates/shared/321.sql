-- Port setting E (MMC 321): one row per port and entry (port_no, table_no), entry 0
-- the first text column of the sheet; "" = empty text.
CREATE TABLE "321" (
  port_no     SMALLINT,
  table_no    SMALLINT,
  entry_text  VARCHAR(16)
);
