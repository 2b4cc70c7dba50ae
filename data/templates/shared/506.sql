-- Tone cadences (MMC 506): one row per tone (tone_no = the tone's id in item_info);
-- tone_type an item code, times in 50 ms units; 255 = unset. A tone without a row
-- shows its default from item_info.
CREATE TABLE "506" (
  tone_no     TINYINT,
  tone_type   TINYINT,
  first_on    TINYINT,
  first_off   TINYINT,
  second_on   TINYINT,
  second_off  TINYINT
);
