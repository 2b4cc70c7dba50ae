-- Trunk display (MMC 432): rows as the system sends them, shown only, no key;
-- value_0-4 shown as stored, code_5 an item code of MMC 432; 255 = unset.
CREATE TABLE "432" (
  value_0  TINYINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT,
  value_4  TINYINT,
  code_5   TINYINT
);
