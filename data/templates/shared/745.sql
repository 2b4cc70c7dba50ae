-- Single station: one row; value_0 the station's port, -32768 = none.
CREATE TABLE "745" (
  value_0  SMALLINT
);
