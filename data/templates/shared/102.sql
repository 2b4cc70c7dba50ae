-- Target stations of MMC 102: one row per station port; nine target ports (-32768 = none),
-- targets 6-9 with a text of at most 18 bytes; choice_code an item code, 255 = unset.
CREATE TABLE "102" (
  port_no       SMALLINT,
  target_port1  SMALLINT,
  target_port2  SMALLINT,
  target_port3  SMALLINT,
  target_port4  SMALLINT,
  target_port5  SMALLINT,
  target_port6  SMALLINT,
  target_text6  VARCHAR(18),
  target_port7  SMALLINT,
  target_text7  VARCHAR(18),
  target_port8  SMALLINT,
  target_text8  VARCHAR(18),
  target_port9  SMALLINT,
  target_text9  VARCHAR(18),
  choice_code   TINYINT
);
