-- Station passcodes (MMC 101): one row per station port; passcode Null or blank = none
-- (the sheet stores the default "6583" for an emptied cell).
CREATE TABLE "101" (
  port_no   SMALLINT,
  passcode  VARCHAR(4)
);
