-- I/O ports (MMC 804): one row per port, keyed by ioport (from 0). io_use, io_code2,
-- io_code4 and io_code7 are item codes, io_number3, io_number5 and io_number6 numbers;
-- 255 = unset; io_value8 a 16-bit number, -32768 = unset.
CREATE TABLE "804" (
  ioport      SMALLINT,
  io_use      TINYINT,
  io_code2    TINYINT,
  io_number3  TINYINT,
  io_code4    TINYINT,
  io_number5  TINYINT,
  io_number6  TINYINT,
  io_code7    TINYINT,
  io_value8   SMALLINT
);
