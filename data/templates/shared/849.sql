-- Port flags (MMC 849), one row per port, keyed by port_no: a one-shot request (item id)
-- and a setting 0 or 1 (255 or Null = 0); the row of port 0 holds the interface card's
-- setting.
CREATE TABLE "849" (
  port_no  SMALLINT,
  request  TINYINT,
  setting  TINYINT
);
