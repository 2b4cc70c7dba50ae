-- System-wide wireless options (MMC 841), one row: version values major * 100 + minor
-- (-32768 = unset), an IPv4 address, two digit codes and coded options (255 = unset).
-- spare_20-spare_23 fill the 48-byte record of data versions before 2.06. The row holds
-- the values a new table gets.
CREATE TABLE "841" (
  version_1     SMALLINT,
  version_2     SMALLINT,
  version_3     SMALLINT,
  version_4     SMALLINT,
  version_5     SMALLINT,
  version_6     SMALLINT,
  version_7     SMALLINT,
  version_8     SMALLINT,
  version_9     SMALLINT,
  version_10    SMALLINT,
  ip_1          TINYINT,
  ip_2          TINYINT,
  ip_3          TINYINT,
  ip_4          TINYINT,
  option_14     TINYINT,
  option_15     TINYINT,
  digit_code_1  VARCHAR(8),
  digit_code_2  VARCHAR(8),
  option_18     TINYINT,
  option_19     TINYINT,
  spare_20      TINYINT,
  spare_21      TINYINT,
  spare_22      TINYINT,
  spare_23      TINYINT
);
