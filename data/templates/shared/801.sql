-- System password (MMC 801): only the first row is read; Null or blank = no password
-- stored. The template holds no row: a new file sends no password to the system.
CREATE TABLE "801" (
  system_password  VARCHAR(4)
);
