-- Key label texts per keyset type: keyset is the type's position in the key layout
-- sheet's selector (0 for the first), or 10 for the 14-key add-on strip; key_no as in
-- stn_key.
CREATE TABLE sys_key (
  keyset      TINYINT NOT NULL,
  key_no      SMALLINT NOT NULL,
  label_text  TEXT,
  PRIMARY KEY (keyset, key_no)
);
