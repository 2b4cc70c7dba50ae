-- System halt (MMC 810): the rows of the level saved last (the system row, one row per
-- cabinet or one per card); type 1 system, 2 cabinet, 3 card halted, 0 not halted;
-- cabinet_no and slot_no from 0, 255 where the level has none. The template holds no
-- row: nothing is halted.
CREATE TABLE "810" (
  type        TINYINT,
  cabinet_no  TINYINT,
  slot_no     TINYINT
);
