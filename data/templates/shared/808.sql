-- Card settings (MMC 808): one row per card, keyed by cabinet_no and slot_no (from 0);
-- two item codes, 255 = unset.
CREATE TABLE "808" (
  cabinet_no     TINYINT,
  slot_no        TINYINT,
  card_setting1  TINYINT,
  card_setting2  TINYINT
);
