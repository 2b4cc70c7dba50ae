-- Card options (MMC 821): one row per card, keyed by cabinet_no and slot_no (from 0);
-- card_option an item code, 255 = unset.
CREATE TABLE "821" (
  cabinet_no   TINYINT,
  slot_no      TINYINT,
  card_option  TINYINT
);
