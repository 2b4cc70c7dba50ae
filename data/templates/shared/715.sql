-- Messages: per tenant (tenant_no 0 and 1) one row per message number (msg_no from 0,
-- 255 = not a message); msg_text at most 16 bytes, Null = empty.
CREATE TABLE "715" (
  tenant_no  SMALLINT,
  msg_no     SMALLINT,
  msg_text   VARCHAR(16)
);
