-- Numbered texts, system-wide: one row per text (text_no from 0, 255 = not a text);
-- spare_1 is neither read nor written by the sheet; text_value Null = empty.
CREATE TABLE "719" (
  text_no     TINYINT,
  spare_1     TINYINT,
  text_value  VARCHAR(16)
);
