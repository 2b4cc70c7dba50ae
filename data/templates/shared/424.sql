-- Chosen cards (MMC 424): one row per chosen card, cabinet and slot counted from 0.
CREATE TABLE "424" (
  card_cabinet  TINYINT,
  card_slot     TINYINT
);
