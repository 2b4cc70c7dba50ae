-- Card settings: one row per listed card (cabinet_no, slot_no from 0); value_2 and
-- value_3 setting codes (item id = code, and code + 10), 255 = unset.
CREATE TABLE "751" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  value_2     TINYINT,
  value_3     TINYINT
);
