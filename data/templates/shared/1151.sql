-- Program messages with the station's own texts (MMC 1151): one row per station port;
-- pgm_msg and the time or date entries as in table 115; own_text_1..5 the texts of the
-- station's own message numbers (Null = none). Column 7 is kept for the system.
CREATE TABLE "1151" (
  port_no      SMALLINT,
  pgm_msg      TINYINT,
  time_date_1  VARCHAR(6),
  time_date_2  VARCHAR(6),
  time_date_3  VARCHAR(6),
  time_date_4  VARCHAR(6),
  time_date_5  VARCHAR(6),
  spare_7      TINYINT,
  own_text_1   VARCHAR(16),
  own_text_2   VARCHAR(16),
  own_text_3   VARCHAR(16),
  own_text_4   VARCHAR(16),
  own_text_5   VARCHAR(16)
);
