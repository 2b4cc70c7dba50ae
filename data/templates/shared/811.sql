-- System setting (MMC 811): at most one row, the item code chosen last. The template
-- holds no row, so a new file sends no setting to the system.
CREATE TABLE "811" (
  item_code  SMALLINT
);
