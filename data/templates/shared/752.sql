-- First slot list: one row per listed position; cabinet_no and slot_no from 0, 255 = none.
CREATE TABLE "752" (
  cabinet_no  TINYINT,
  slot_no     TINYINT
);
