-- System value of MMC 740: no row, or one row whose value_0 is 1.
CREATE TABLE "740" (
  value_0  TINYINT
);
