-- Tenant times (MMC 219), at most one row per tenant (tenant_no 0 and 1);
-- item_code 255 = unset; times are four digits HHMM (older rows HMM), set_value two
-- digits; Null = not set. Every two-byte field travels as a two-character text.
CREATE TABLE "219" (
  tenant_no    TINYINT,
  item_code    TINYINT,
  set_time     VARCHAR(4),
  set_value    VARCHAR(2),
  time1_start  VARCHAR(4),
  time1_end    VARCHAR(4),
  time2_start  VARCHAR(4),
  time2_end    VARCHAR(4),
  time3_start  VARCHAR(4),
  time3_end    VARCHAR(4)
);
