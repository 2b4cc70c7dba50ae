-- Trunk card setting (MMC 429): one row per listed card (cabinet_no, slot_no counted
-- from 0); card_setting an item code of MMC 429, 255 = unset.
CREATE TABLE "429" (
  cabinet_no    TINYINT,
  slot_no       TINYINT,
  card_setting  TINYINT
);
