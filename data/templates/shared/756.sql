-- Single record of MMC 756: value_0 the choice, an item code; 255 = unset.
CREATE TABLE "756" (
  value_0  TINYINT
);
