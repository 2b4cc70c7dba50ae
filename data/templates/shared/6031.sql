-- Device-103 groups of four members (MMC 6031): one row per tenant and group
-- (group_no = pilot port minus 48; 255 = row not used), four member ports packed from
-- the first (-32768 = none), group_option an item code of MMC 6031 (255 = unset).
CREATE TABLE "6031" (
  tenant_no      TINYINT,
  group_no       TINYINT,
  member_port_1  SMALLINT,
  member_port_2  SMALLINT,
  member_port_3  SMALLINT,
  member_port_4  SMALLINT,
  group_option   TINYINT
);
