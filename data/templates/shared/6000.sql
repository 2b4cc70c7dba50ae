-- Station group 0 of system kinds 17-21 (MMC 6000): one record, tenant_no 0 and
-- grp_no 0; type always 0; grp_option an item code; grp_value_1 and grp_value_2
-- numbers (255 = unset); grp_dest and 16 member ports in their own positions
-- (-32768 = none).
CREATE TABLE "6000" (
  tenant_no       TINYINT,
  grp_no          TINYINT,
  type            TINYINT,
  grp_option      TINYINT,
  grp_value_1     TINYINT,
  grp_value_2     TINYINT,
  grp_dest        SMALLINT,
  member_port_1   SMALLINT,
  member_port_2   SMALLINT,
  member_port_3   SMALLINT,
  member_port_4   SMALLINT,
  member_port_5   SMALLINT,
  member_port_6   SMALLINT,
  member_port_7   SMALLINT,
  member_port_8   SMALLINT,
  member_port_9   SMALLINT,
  member_port_10  SMALLINT,
  member_port_11  SMALLINT,
  member_port_12  SMALLINT,
  member_port_13  SMALLINT,
  member_port_14  SMALLINT,
  member_port_15  SMALLINT,
  member_port_16  SMALLINT
);
