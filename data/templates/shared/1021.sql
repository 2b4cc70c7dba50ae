-- Target stations of MMC 1021: one row per station port; five target ports (-32768 = none),
-- targets 1-4 with a text of at most 18 bytes; choice_code an item code, 255 = unset.
CREATE TABLE "1021" (
  port_no       SMALLINT,
  target_port1  SMALLINT,
  target_text1  VARCHAR(18),
  target_port2  SMALLINT,
  target_text2  VARCHAR(18),
  target_port3  SMALLINT,
  target_text3  VARCHAR(18),
  target_port4  SMALLINT,
  target_text4  VARCHAR(18),
  target_port5  SMALLINT,
  choice_code   TINYINT
);
