-- Member tables: per tenant (tenant_no 0 and 1) one row per table (table_no from 0, 255 =
-- not valid); members 1-5 in value_2 to value_6, stored as shown - 1 (255 = no member).
CREATE TABLE "734" (
  tenant_no  SMALLINT,
  table_no   TINYINT,
  value_2    TINYINT,
  value_3    TINYINT,
  value_4    TINYINT,
  value_5    TINYINT,
  value_6    TINYINT
);
