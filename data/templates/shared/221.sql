-- Station type (MMC 221), at most one row per port (both tenants); type 255 = unset.
CREATE TABLE "221" (
  port_no  SMALLINT,
  type     TINYINT
);
