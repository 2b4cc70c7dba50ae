-- Card gains: one row per card (cabinet_no, slot_no from 0); value_2 and value_3 the two
-- gains as codes, 255 = unset.
CREATE TABLE "737" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  value_2     TINYINT,
  value_3     TINYINT
);
