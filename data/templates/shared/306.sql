-- Destination of each station (MMC 306): one row per station port; a destination port
-- (-32768 = none) and dialled digits ("" = none).
CREATE TABLE "306" (
  port_no      SMALLINT,
  dest_port    SMALLINT,
  dest_digits  VARCHAR(18)
);
