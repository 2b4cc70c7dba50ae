-- Station groups of system kinds 17 and 18 (MMC 6011), in place of 601: one row per
-- tenant and group saved (grp_no = pilot port minus 32). type an item code,
-- grp_option the text id minus 10, grp_value_1 and grp_value_2 numbers (255 = unset);
-- grp_dest and 8 member ports in their own positions (-32768 = none); grp_name at
-- most 11 bytes.
CREATE TABLE "6011" (
  tenant_no      TINYINT,
  grp_no         TINYINT,
  type           TINYINT,
  grp_option     TINYINT,
  grp_value_1    TINYINT,
  grp_value_2    TINYINT,
  grp_dest       SMALLINT,
  member_port_1  SMALLINT,
  member_port_2  SMALLINT,
  member_port_3  SMALLINT,
  member_port_4  SMALLINT,
  member_port_5  SMALLINT,
  member_port_6  SMALLINT,
  member_port_7  SMALLINT,
  member_port_8  SMALLINT,
  grp_name       VARCHAR(11)
);
