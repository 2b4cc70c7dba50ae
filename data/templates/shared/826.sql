-- Card position list (MMC 826): one row per entry, entry_no from 0; cabinet and slot
-- stored from 0, 255 = no card position ("SELF").
CREATE TABLE "826" (
  entry_no       TINYINT,
  entry_cabinet  TINYINT,
  entry_slot     TINYINT
);
