-- Two coded settings (MMC 8511): one record; item codes, 255 = unset.
CREATE TABLE "8511" (
  setting_1  TINYINT,
  setting_2  TINYINT
);
