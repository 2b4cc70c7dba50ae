-- Target stations of MMC 1022: one row per station port; five target ports (-32768 =
-- none), target 5 with a text of at most 18 bytes; choice_code an item code, 255 = unset.
CREATE TABLE "1022" (
  port_no       SMALLINT,
  target_port1  SMALLINT,
  target_port2  SMALLINT,
  target_port3  SMALLINT,
  target_port4  SMALLINT,
  target_port5  SMALLINT,
  target_text5  VARCHAR(18),
  choice_code   TINYINT
);
