-- Class of service: one row per class (cos_no from 0) and feature (feat_no = item id of
-- the feature); tenant_no always 0. feat_value is the item text id (the toll-type feature:
-- item id - 10); 255 = unset. An empty table is filled by the sheet when it opens.
CREATE TABLE "701" (
  tenant_no   TINYINT,
  cos_no      TINYINT,
  feat_no     TINYINT,
  feat_value  TINYINT
);
