-- Station options of MMC 120: one row per station port; codes are item codes within their
-- block of ten (code_1 from item 0, code_2 from 10, ... video_ring from 60), value_6 a
-- plain number; 255 = unset.
CREATE TABLE "120" (
  port_no          SMALLINT,
  code_1           TINYINT,
  code_2           TINYINT,
  code_3           TINYINT,
  screen_mode      TINYINT,
  station_display  TINYINT,
  value_6          TINYINT,
  video_mode       TINYINT,
  video_ring       TINYINT
);
