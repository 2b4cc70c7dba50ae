-- Target station and choice (MMC 316): one row per port; the assigned station's port
-- (-32768 = none) and an item code of MMC 316 (255 = unset).
CREATE TABLE "316" (
  port_no      SMALLINT,
  target_port  SMALLINT,
  choice       TINYINT
);
