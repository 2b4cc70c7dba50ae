-- Text messages (MMC 117): one row per station port and message slot, msg_no from 0;
-- msg_text at most 16 bytes, Null = no message. Column 2 is kept for the system.
CREATE TABLE "117" (
  port_no   SMALLINT,
  msg_no    SMALLINT,
  spare_2   TINYINT,
  msg_text  VARCHAR(16)
);
