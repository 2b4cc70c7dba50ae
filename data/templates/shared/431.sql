-- Trunk card mode (MMC 431): one row per trunk card (cabinet_no, slot_no as in 999);
-- card_mode an item code of MMC 431, 255 = unset.
CREATE TABLE "431" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  card_mode   TINYINT
);
