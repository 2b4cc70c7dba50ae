-- Card values of card type 5: one row per card (cabinet_no, slot_no from 0); value_2 the
-- card's number 0-63 (shown + 1), 255 = no number.
CREATE TABLE "736" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  value_2     TINYINT
);
