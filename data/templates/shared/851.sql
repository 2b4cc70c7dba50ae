-- Entry list (MMC 851), one row per entry received from the system, in entry_no order
-- (255 = no entry): five texts.
CREATE TABLE "851" (
  entry_no  TINYINT,
  text_1    VARCHAR(16),
  text_2    VARCHAR(16),
  text_3    VARCHAR(16),
  text_4    VARCHAR(16),
  text_5    VARCHAR(16)
);
