-- Per-station speed dial (MMC 105): one row per entry of a station port, spd_no from 0;
-- spd_count is the port's number of entries, the same in every row of the port;
-- dest_port -32768 = no destination; texts Null when blank.
CREATE TABLE "105" (
  port_no     SMALLINT,
  spd_count   TINYINT,
  spd_no      TINYINT,
  spd_name    VARCHAR(11),
  dest_port   SMALLINT,
  spd_digits  VARCHAR(24)
);
