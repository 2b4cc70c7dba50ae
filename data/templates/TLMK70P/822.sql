-- Device type per port (MMC 822, from data version 2.06): one row per port saved, keyed
-- by port_no; device_index 0-13 into the table of device ids.
CREATE TABLE "822" (
  port_no       SMALLINT,
  device_index  TINYINT
);
