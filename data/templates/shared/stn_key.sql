-- Key label texts per station: key_no 0, 1, 2 ... the labels of the station's keys,
-- 100-103 the four telephone number lines of the label sheet. port_no is the station's
-- port in table 724. A blank telephone number line may be stored as Null.
CREATE TABLE stn_key (
  port_no     SMALLINT NOT NULL,
  key_no      SMALLINT NOT NULL,
  label_text  TEXT,
  PRIMARY KEY (port_no, key_no)
);
