-- Tenant of each port of a card (MMC 803): one row per port saved, keyed by cabinet_no
-- and slot_no of the card and port_no (all from 0); port_tenant 0 = tenant 1, 1 = tenant 2,
-- 255 or Null = unset (read as tenant 1).
CREATE TABLE "803" (
  cabinet_no   SMALLINT,
  slot_no      TINYINT,
  port_no      SMALLINT,
  port_tenant  TINYINT
);
