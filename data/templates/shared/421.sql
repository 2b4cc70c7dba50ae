-- Digital trunk values (MMC 421): one row per port, port_no the key; six numbers
-- stored from 0 (shown + 1), 255 = unset.
CREATE TABLE "421" (
  port_no  SMALLINT,
  value_1  TINYINT,
  value_2  TINYINT,
  value_3  TINYINT,
  value_4  TINYINT,
  value_5  TINYINT,
  value_6  TINYINT
);
