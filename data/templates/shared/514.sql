-- Tone stations (MMC 514): one row per tenant (tenant_no 0 and 1) and tone (tone_no
-- 0-6); tone_port the station's port, 2000 = no station (-32768 read alike).
CREATE TABLE "514" (
  tenant_no  TINYINT,
  tone_no    TINYINT,
  tone_port  SMALLINT
);
