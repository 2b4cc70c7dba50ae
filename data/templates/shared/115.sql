-- Program messages (MMC 115): one row per station port; pgm_msg 0 = cancel, m >= 1 = message
-- m - 1 of table 715, 255 = unset; five time or date entries of six characters, Null = none.
CREATE TABLE "115" (
  port_no      SMALLINT,
  pgm_msg      TINYINT,
  time_date_1  VARCHAR(6),
  time_date_2  VARCHAR(6),
  time_date_3  VARCHAR(6),
  time_date_4  VARCHAR(6),
  time_date_5  VARCHAR(6)
);
