-- Station names (MMC 104): one row per station port; stn_text at most 11 bytes, Null or
-- blank = none.
CREATE TABLE "104" (
  port_no   SMALLINT,
  stn_text  VARCHAR(11)
);
