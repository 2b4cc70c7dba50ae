-- Station overview of MMC 1081 and its group view, read only: one row per station port as
-- the system reports it. Bytes 255 and words -32768 are unset (Null too); bgm_port and
-- moh_port 2000 is a source that is no port. group_map1-10 hold groups 0-79, the most
-- significant bit first; Null counts as 0. stn_name is at most 11 bytes, the width of the
-- station names of MMC 104.
CREATE TABLE "1081" (
  port_no       SMALLINT,
  device        TINYINT,
  cabinet       TINYINT,
  slot          TINYINT,
  port          TINYINT,
  tenant_no     TINYINT,
  stn_name      VARCHAR(11),
  cos1          TINYINT,
  cos2          TINYINT,
  cos3          TINYINT,
  cos4          TINYINT,
  cos5          TINYINT,
  cos6          TINYINT,
  pickup_group  SMALLINT,
  pair_port     SMALLINT,
  bgm_port      SMALLINT,
  moh_port      SMALLINT,
  lcr_class     TINYINT,
  language      TINYINT,
  spd_block     TINYINT,
  cid_block     TINYINT,
  log_block     TINYINT,
  page_zone0    TINYINT,
  page_zone1    TINYINT,
  page_zone2    TINYINT,
  page_zone3    TINYINT,
  page_zone4    TINYINT,
  group_map1    TINYINT,
  group_map2    TINYINT,
  group_map3    TINYINT,
  group_map4    TINYINT,
  group_map5    TINYINT,
  group_map6    TINYINT,
  group_map7    TINYINT,
  group_map8    TINYINT,
  group_map9    TINYINT,
  group_map10   TINYINT
);
