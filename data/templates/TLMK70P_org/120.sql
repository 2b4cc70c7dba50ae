-- Station options of MMC 120: one row per station port; codes are item codes within their
-- block of ten (code_1 from item 0, code_2 from 10, code_3 from 20); 255 = unset.
-- Later data versions add screen_mode (2.06), station_display and value_6 (2.10),
-- video_mode and video_ring (3.04).
CREATE TABLE "120" (
  port_no  SMALLINT,
  code_1   TINYINT,
  code_2   TINYINT,
  code_3   TINYINT
);
