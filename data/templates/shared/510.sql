-- Ring cadences (MMC 510): one row per saved cadence (ring_no = the cadence's id in
-- item_info), times in 100 ms units; 255 = unset. A cadence without a row shows its
-- default from item_info.
CREATE TABLE "510" (
  ring_no     TINYINT,
  first_on    TINYINT,
  first_off   TINYINT,
  second_on   TINYINT,
  second_off  TINYINT
);
