-- Conference groups (MMC 118): one row per station port and group (grp_no 0-4); a name of
-- at most 16 bytes and four members, each a port (-32768 = none) and a text of at most
-- 18 bytes. Column 2 is kept for the system.
CREATE TABLE "118" (
  port_no        SMALLINT,
  grp_no         SMALLINT,
  spare_2        TINYINT,
  grp_name       VARCHAR(16),
  member_port_1  SMALLINT,
  member_text_1  VARCHAR(18),
  member_port_2  SMALLINT,
  member_text_2  VARCHAR(18),
  member_port_3  SMALLINT,
  member_text_3  VARCHAR(18),
  member_port_4  SMALLINT,
  member_text_4  VARCHAR(18)
);
