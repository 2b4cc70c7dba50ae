-- Trunk port values D (MMC 437): one row per port, port_no the key; code_text at most
-- 4 bytes, stored trimmed; Null or blank = unset.
CREATE TABLE "437" (
  port_no    SMALLINT,
  code_text  VARCHAR(4)
);
