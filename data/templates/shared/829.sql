-- Port settings (MMC 829): one row per port saved, keyed by prt_port (19 upward); item
-- codes and byte numbers 255 = unset, prt_number8 and prt_number9 -32768 = unset;
-- prt_addr4-7 an IPv4 address, Null = none.
CREATE TABLE "829" (
  prt_port      SMALLINT,
  prt_code1     TINYINT,
  prt_code2     TINYINT,
  prt_code3     TINYINT,
  prt_addr4     TINYINT,
  prt_addr5     TINYINT,
  prt_addr6     TINYINT,
  prt_addr7     TINYINT,
  prt_number8   SMALLINT,
  prt_number9   SMALLINT,
  prt_code10    TINYINT,
  prt_number11  TINYINT,
  prt_number12  TINYINT,
  prt_code13    TINYINT,
  prt_code14    TINYINT,
  prt_code15    TINYINT,
  prt_code16    TINYINT,
  prt_code17    TINYINT,
  prt_code18    TINYINT,
  prt_code19    TINYINT,
  prt_code20    TINYINT,
  prt_number21  TINYINT
);
