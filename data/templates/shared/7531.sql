-- Slot flags (MMC 7531): one row per slot position, read in slot_no order. cabinet_no and
-- slot_no zero-based (255 = none); flag_mask bit j = flag j; all_marker 1 in every row
-- when every row marker was set; row_marker 0 or 1; flag_mask_copy a copy of the mask
-- that is written and never read.
CREATE TABLE "7531" (
  cabinet_no      TINYINT,
  slot_no         TINYINT,
  flag_mask       TINYINT,
  all_marker      TINYINT,
  row_marker      TINYINT,
  flag_mask_copy  TINYINT
);
