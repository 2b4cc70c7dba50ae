-- Code and PIN pages per tenant (tenant_no 0 and 1), item_no the page 0-3: page 0 one
-- row (entry_data the option code), pages 1 and 2 one row per entry (entry_data 0-15 /
-- 0-3, code_text the code, use_pin the Use-PIN code on page 1), page 3 one row per station
-- (port_no, entry_data the PIN number - 1). port_no -32768 = none, 255 = unset.
CREATE TABLE "716" (
  tenant_no   SMALLINT,
  item_no     TINYINT,
  port_no     SMALLINT,
  entry_data  SMALLINT,
  code_text   VARCHAR(14),
  use_pin     SMALLINT
);
