-- Card positions: one row per position; cabinet_no and slot_no from 0, 255 = not valid.
CREATE TABLE "731" (
  cabinet_no  TINYINT,
  slot_no     TINYINT
);
