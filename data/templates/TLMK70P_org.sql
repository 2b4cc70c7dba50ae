-- Template of a customer database in the table layout of data version 2.00.
-- The tables every layout shares are in shared/*.sql; this file holds the tables of
-- this layout.

-- System options, one row (positions 0-7).
CREATE TABLE "860" (
  spare_0 TINYINT,
  spare_1 TINYINT,
  spare_2 TINYINT,
  spare_3 TINYINT,
  spare_4 TINYINT,
  option_5 TINYINT,
  spare_6 TINYINT,
  spare_7 TINYINT
);

-- Card per cabinet and slot; card_id 255 = empty slot.
CREATE TABLE "999" (
  cabinet_no  TINYINT,
  slot_no     TINYINT,
  card_id     TINYINT,
  card_flag   TINYINT
);
