-- SheetInfo.mdb: the reference tables (read only at run time).
-- Column order matters: much code reads columns by position (counted from 0).
-- Most tables end in the applicability columns country, System and Version:
--   country  mask, character n + 1 stands for country id n;
--   System   mask, character n stands for system kind n;
--   Version  characters 1-5 the lowest, 6-10 the highest data version (e.g. "0020000305").
-- Columns named spare_<position> are read neither by name nor by position; they keep the
-- columns after them at their fixed positions.

-- Item texts of coded cells, one table per language: 1 text_id (the stored code),
-- 2 text (shown), 3 value (read as a number).
CREATE TABLE item_english (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_korea (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_danish (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_dutch (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_italy (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_spanish (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE item_swedish (
  mmc_no     INTEGER,
  text_id    INTEGER,
  text       TEXT COLLATE NOCASE,
  value      INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Default texts of cells: keys mmc_no, mmc_field_index, mmc_field_other, option;
-- 3 default_text; applicability at 5, 6, 7.
CREATE TABLE default_english (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_korea (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_danish (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_dutch (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_italy (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_spanish (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE default_swedish (
  mmc_no           INTEGER,
  mmc_field_index  INTEGER,
  mmc_field_other  INTEGER,
  default_text     TEXT,
  "option"         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Named items of an MMC (features, keyset types, reserved-port names): 1 id, 2 name,
-- 3 country, 4 System, 5 country_default, 6 Version.
CREATE TABLE item_info (
  mmc_no           INTEGER,
  id               INTEGER,
  name             TEXT COLLATE NOCASE,
  country          TEXT,
  "System"         TEXT,
  country_default  TEXT,
  "Version"        TEXT
);
CREATE INDEX item_info_mmc_no ON item_info (mmc_no);

-- Header and selector-label texts of a sheet: 1 text_id (0.. header cells, 300 tenant
-- label, 301 group label), 2 caption_text, 3 caption_lang_id (a lang_table number or Null).
-- lang_id is a second name of caption_lang_id.
CREATE TABLE mmc_text (
  mmc_no           INTEGER,
  text_id          INTEGER,
  caption_text     TEXT,
  caption_lang_id  INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT,
  lang_id          INTEGER GENERATED ALWAYS AS (caption_lang_id) VIRTUAL
);
CREATE INDEX mmc_text_mmc_no ON mmc_text (mmc_no);

-- Grid geometry of a sheet: positions 1-8, 10-30 col_width_0..20, 31-35 row_height_0..4.
CREATE TABLE sheet_draw (
  mmc_no        INTEGER,
  combo_flags   TEXT,
  fixed_cols    INTEGER,
  fixed_rows    INTEGER,
  cols          INTEGER,
  rows          INTEGER,
  col_width     INTEGER,
  row_height    INTEGER,
  merge_flag    TEXT,
  spare_9       TEXT,
  col_width_0  INTEGER,
  col_width_1  INTEGER,
  col_width_2  INTEGER,
  col_width_3  INTEGER,
  col_width_4  INTEGER,
  col_width_5  INTEGER,
  col_width_6  INTEGER,
  col_width_7  INTEGER,
  col_width_8  INTEGER,
  col_width_9  INTEGER,
  col_width_10 INTEGER,
  col_width_11 INTEGER,
  col_width_12 INTEGER,
  col_width_13 INTEGER,
  col_width_14 INTEGER,
  col_width_15 INTEGER,
  col_width_16 INTEGER,
  col_width_17 INTEGER,
  col_width_18 INTEGER,
  col_width_19 INTEGER,
  col_width_20 INTEGER,
  row_height_0 INTEGER,
  row_height_1 INTEGER,
  row_height_2 INTEGER,
  row_height_3 INTEGER,
  row_height_4 INTEGER,
  MergeCells    TEXT,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- MMC items of the tree and the transfer lists: 0 msg_id, 9 string_id (lang_table number
-- of the item's name); flag bits 1 tree, 2 print, 4 upload, 8 download, 16 marked.
-- msg_id_origin (after the columns read by position; the program never reads it) says
-- where the row's message id comes from:
--   fixed   an id the link itself names: a log-in or link-on read, a leading or companion
--           id of a transfer or of a sheet, a fixed item of the ADMIN list (which table it
--           carries is named with it where the list line or item says so);
--   ours    assigned by this installation; not confirmed against a real system;
--   shared  ours as well: the id of the table this one stands in for on other system
--           kinds or data versions, the way 845 and 8455 share 155;
--   empty   msg_id 0: the table works on the file only.
CREATE TABLE TREE_TEXT (
  msg_id      TINYINT,
  mmc_no      SMALLINT,
  mmc_name    TEXT COLLATE NOCASE,
  mmc_group   TINYINT,
  flag        INTEGER,
  spare_5     TEXT,
  spare_6     TEXT,
  spare_7     TEXT,
  spare_8     TEXT,
  string_id   SMALLINT,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT,
  msg_id_origin TEXT
);

-- Port ranges per system family (syskind 1-8): card rows (slot <> 255) and numbering-plan
-- port groups (cabinet >= 200). 3 type, 4 start, 5 end, 7 system (the group name).
-- The rows carry no system-kind mask (system holds the group name); readers test them
-- with an all-"1" mask in its place.
CREATE TABLE port_info (
  syskind     TINYINT,
  cabinet     INTEGER,
  slot        INTEGER,
  type        INTEGER,
  start       INTEGER,
  "end"       INTEGER,
  spare_6     TEXT,
  system      TEXT COLLATE NOCASE,
  country     TEXT,
  "Version"   TEXT
);

-- Card types: 0 card_id, 1 card_name, 2 port_count, 5 port_device; syskind (family 1-5),
-- kind and kind1 select the card lists. name is a second name of card_name.
CREATE TABLE card_define (
  card_id      INTEGER,
  card_name    TEXT COLLATE NOCASE,
  port_count   INTEGER,
  syskind      TINYINT,
  kind         INTEGER,
  port_device  INTEGER,
  kind1        INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT,
  name         TEXT COLLATE NOCASE GENERATED ALWAYS AS (card_name) VIRTUAL
);

-- Device types: 0 device_id, 1 device_name, 2 kind, 5 port (number of keys of the device
-- type). kind: 0 groups and internal ports, 1 the sets a digital station port carries (the
-- device list of the card configuration's digital station cards), 2 trunks, 3 service
-- ports, 4 wireless ports, 5 single-line sets. name is a second name of device_name.
CREATE TABLE device_define (
  device_id    INTEGER,
  device_name  TEXT COLLATE NOCASE,
  kind         INTEGER,
  spare_3      TEXT,
  spare_4      TEXT,
  port         INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT,
  name         TEXT COLLATE NOCASE GENERATED ALWAYS AS (device_name) VIRTUAL
);

-- Data versions a customer database can be brought to: 0 current (major * 100 + minor),
-- 1 version_text, 2 rwq (key of an entry), 3 version_label.
CREATE TABLE version_info (
  current        INTEGER,
  version_text   TEXT,
  rwq            TEXT COLLATE NOCASE,
  version_label  TEXT
);

-- Value lists of sheets: 1 list_kind (0-4), 2 list_range (chars 1-3 first, 4-6 last value).
CREATE TABLE excep_info (
  mmc_no      INTEGER,
  list_kind   INTEGER,
  list_range  TEXT,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Cell edit rules: 1 by_row, 2 edit_flags (one rule character per grid index), then the
-- parameter of grid index i in column 3 + i.
CREATE TABLE KeyPressEdit (
  mmc_no      INTEGER,
  by_row      INTEGER,
  edit_flags  TEXT,
  max_len_0 INTEGER,
  max_len_1 INTEGER,
  max_len_2 INTEGER,
  max_len_3 INTEGER,
  max_len_4 INTEGER,
  max_len_5 INTEGER,
  max_len_6 INTEGER,
  max_len_7 INTEGER,
  max_len_8 INTEGER,
  max_len_9 INTEGER,
  max_len_10 INTEGER,
  max_len_11 INTEGER,
  max_len_12 INTEGER,
  max_len_13 INTEGER,
  max_len_14 INTEGER,
  max_len_15 INTEGER,
  max_len_16 INTEGER,
  max_len_17 INTEGER,
  max_len_18 INTEGER,
  max_len_19 INTEGER,
  max_len_20 INTEGER,
  max_len_21 INTEGER,
  max_len_22 INTEGER,
  max_len_23 INTEGER,
  max_len_24 INTEGER,
  max_len_25 INTEGER,
  max_len_26 INTEGER,
  max_len_27 INTEGER,
  max_len_28 INTEGER,
  max_len_29 INTEGER,
  max_len_30 INTEGER,
  max_len_31 INTEGER,
  max_len_32 INTEGER,
  max_len_33 INTEGER,
  max_len_34 INTEGER,
  max_len_35 INTEGER,
  max_len_36 INTEGER,
  max_len_37 INTEGER,
  max_len_38 INTEGER,
  max_len_39 INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE BeforeEdit (
  mmc_no      INTEGER,
  by_row      INTEGER,
  edit_flags  TEXT,
  list_param_0 TEXT,
  list_param_1 TEXT,
  list_param_2 TEXT,
  list_param_3 TEXT,
  list_param_4 TEXT,
  list_param_5 TEXT,
  list_param_6 TEXT,
  list_param_7 TEXT,
  list_param_8 TEXT,
  list_param_9 TEXT,
  list_param_10 TEXT,
  list_param_11 TEXT,
  list_param_12 TEXT,
  list_param_13 TEXT,
  list_param_14 TEXT,
  list_param_15 TEXT,
  list_param_16 TEXT,
  list_param_17 TEXT,
  list_param_18 TEXT,
  list_param_19 TEXT,
  list_param_20 TEXT,
  list_param_21 TEXT,
  list_param_22 TEXT,
  list_param_23 TEXT,
  list_param_24 TEXT,
  list_param_25 TEXT,
  list_param_26 TEXT,
  list_param_27 TEXT,
  list_param_28 TEXT,
  list_param_29 TEXT,
  list_param_30 TEXT,
  list_param_31 TEXT,
  list_param_32 TEXT,
  list_param_33 TEXT,
  list_param_34 TEXT,
  list_param_35 TEXT,
  list_param_36 TEXT,
  list_param_37 TEXT,
  list_param_38 TEXT,
  list_param_39 TEXT,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

CREATE TABLE AfterEdit (
  mmc_no      INTEGER,
  by_row      INTEGER,
  edit_flags  TEXT,
  check_param_0 TEXT,
  check_param_1 TEXT,
  check_param_2 TEXT,
  check_param_3 TEXT,
  check_param_4 TEXT,
  check_param_5 TEXT,
  check_param_6 TEXT,
  check_param_7 TEXT,
  check_param_8 TEXT,
  check_param_9 TEXT,
  check_param_10 TEXT,
  check_param_11 TEXT,
  check_param_12 TEXT,
  check_param_13 TEXT,
  check_param_14 TEXT,
  check_param_15 TEXT,
  check_param_16 TEXT,
  check_param_17 TEXT,
  check_param_18 TEXT,
  check_param_19 TEXT,
  check_param_20 TEXT,
  check_param_21 TEXT,
  check_param_22 TEXT,
  check_param_23 TEXT,
  check_param_24 TEXT,
  check_param_25 TEXT,
  check_param_26 TEXT,
  check_param_27 TEXT,
  check_param_28 TEXT,
  check_param_29 TEXT,
  check_param_30 TEXT,
  check_param_31 TEXT,
  check_param_32 TEXT,
  check_param_33 TEXT,
  check_param_34 TEXT,
  check_param_35 TEXT,
  check_param_36 TEXT,
  check_param_37 TEXT,
  check_param_38 TEXT,
  check_param_39 TEXT,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Device-type domains: 1 type_cnt, 2 .. type_cnt + 1 the device type ids.
CREATE TABLE LineType (
  mmc_no    INTEGER,
  type_cnt  INTEGER,
  type_1 INTEGER,
  type_2 INTEGER,
  type_3 INTEGER,
  type_4 INTEGER,
  type_5 INTEGER,
  type_6 INTEGER,
  type_7 INTEGER,
  type_8 INTEGER,
  type_9 INTEGER,
  type_10 INTEGER,
  type_11 INTEGER,
  type_12 INTEGER,
  type_13 INTEGER,
  type_14 INTEGER,
  type_15 INTEGER,
  type_16 INTEGER,
  type_17 INTEGER,
  type_18 INTEGER,
  type_19 INTEGER,
  type_20 INTEGER,
  type_21 INTEGER,
  type_22 INTEGER,
  type_23 INTEGER,
  type_24 INTEGER,
  type_25 INTEGER,
  type_26 INTEGER,
  type_27 INTEGER,
  type_28 INTEGER,
  type_29 INTEGER,
  type_30 INTEGER,
  type_31 INTEGER,
  type_32 INTEGER,
  type_33 INTEGER,
  type_34 INTEGER,
  type_35 INTEGER,
  type_36 INTEGER,
  type_37 INTEGER,
  type_38 INTEGER,
  type_39 INTEGER,
  type_40 INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Record dictionary of the link codec: 0 msg_id, 1 mmc_no, 2 fields_cnt, 3 rec_len,
-- 4 + i field_size_i (wire size of field i; Null counts as 1).
CREATE TABLE db_info (
  msg_id      INTEGER,
  mmc_no      SMALLINT,
  fields_cnt  INTEGER,
  rec_len     INTEGER,
  field_size_0 INTEGER,
  field_size_1 INTEGER,
  field_size_2 INTEGER,
  field_size_3 INTEGER,
  field_size_4 INTEGER,
  field_size_5 INTEGER,
  field_size_6 INTEGER,
  field_size_7 INTEGER,
  field_size_8 INTEGER,
  field_size_9 INTEGER,
  field_size_10 INTEGER,
  field_size_11 INTEGER,
  field_size_12 INTEGER,
  field_size_13 INTEGER,
  field_size_14 INTEGER,
  field_size_15 INTEGER,
  field_size_16 INTEGER,
  field_size_17 INTEGER,
  field_size_18 INTEGER,
  field_size_19 INTEGER,
  field_size_20 INTEGER,
  field_size_21 INTEGER,
  field_size_22 INTEGER,
  field_size_23 INTEGER,
  field_size_24 INTEGER,
  field_size_25 INTEGER,
  field_size_26 INTEGER,
  field_size_27 INTEGER,
  field_size_28 INTEGER,
  field_size_29 INTEGER,
  field_size_30 INTEGER,
  field_size_31 INTEGER,
  field_size_32 INTEGER,
  field_size_33 INTEGER,
  field_size_34 INTEGER,
  field_size_35 INTEGER,
  field_size_36 INTEGER,
  field_size_37 INTEGER,
  field_size_38 INTEGER,
  field_size_39 INTEGER,
  field_size_40 INTEGER,
  field_size_41 INTEGER,
  field_size_42 INTEGER,
  field_size_43 INTEGER,
  field_size_44 INTEGER,
  field_size_45 INTEGER,
  field_size_46 INTEGER,
  field_size_47 INTEGER,
  field_size_48 INTEGER,
  field_size_49 INTEGER,
  field_size_50 INTEGER,
  field_size_51 INTEGER,
  field_size_52 INTEGER,
  field_size_53 INTEGER,
  field_size_54 INTEGER,
  field_size_55 INTEGER,
  field_size_56 INTEGER,
  field_size_57 INTEGER,
  field_size_58 INTEGER,
  field_size_59 INTEGER,
  field_size_60 INTEGER,
  field_size_61 INTEGER,
  field_size_62 INTEGER,
  field_size_63 INTEGER,
  field_size_64 INTEGER,
  field_size_65 INTEGER,
  field_size_66 INTEGER,
  field_size_67 INTEGER,
  field_size_68 INTEGER,
  field_size_69 INTEGER,
  field_size_70 INTEGER,
  field_size_71 INTEGER,
  field_size_72 INTEGER,
  field_size_73 INTEGER,
  field_size_74 INTEGER,
  field_size_75 INTEGER,
  field_size_76 INTEGER,
  field_size_77 INTEGER,
  field_size_78 INTEGER,
  field_size_79 INTEGER,
  field_size_80 INTEGER,
  field_size_81 INTEGER,
  field_size_82 INTEGER,
  field_size_83 INTEGER,
  field_size_84 INTEGER,
  field_size_85 INTEGER,
  field_size_86 INTEGER,
  field_size_87 INTEGER,
  field_size_88 INTEGER,
  field_size_89 INTEGER,
  field_size_90 INTEGER,
  field_size_91 INTEGER,
  field_size_92 INTEGER,
  field_size_93 INTEGER,
  field_size_94 INTEGER,
  field_size_95 INTEGER,
  field_size_96 INTEGER,
  field_size_97 INTEGER,
  field_size_98 INTEGER,
  field_size_99 INTEGER,
  field_size_100 INTEGER,
  field_size_101 INTEGER,
  field_size_102 INTEGER,
  field_size_103 INTEGER,
  field_size_104 INTEGER,
  field_size_105 INTEGER,
  field_size_106 INTEGER,
  field_size_107 INTEGER,
  field_size_108 INTEGER,
  field_size_109 INTEGER,
  field_size_110 INTEGER,
  field_size_111 INTEGER,
  field_size_112 INTEGER,
  field_size_113 INTEGER,
  field_size_114 INTEGER,
  field_size_115 INTEGER,
  field_size_116 INTEGER,
  field_size_117 INTEGER,
  field_size_118 INTEGER,
  field_size_119 INTEGER,
  field_size_120 INTEGER,
  field_size_121 INTEGER,
  field_size_122 INTEGER,
  field_size_123 INTEGER,
  field_size_124 INTEGER,
  field_size_125 INTEGER,
  field_size_126 INTEGER,
  field_size_127 INTEGER,
  field_size_128 INTEGER,
  field_size_129 INTEGER,
  field_size_130 INTEGER,
  field_size_131 INTEGER,
  field_size_132 INTEGER,
  field_size_133 INTEGER,
  field_size_134 INTEGER,
  field_size_135 INTEGER,
  field_size_136 INTEGER,
  field_size_137 INTEGER,
  field_size_138 INTEGER,
  field_size_139 INTEGER,
  field_size_140 INTEGER,
  field_size_141 INTEGER,
  field_size_142 INTEGER,
  field_size_143 INTEGER,
  field_size_144 INTEGER,
  field_size_145 INTEGER,
  field_size_146 INTEGER,
  field_size_147 INTEGER,
  field_size_148 INTEGER,
  field_size_149 INTEGER,
  field_size_150 INTEGER,
  field_size_151 INTEGER,
  field_size_152 INTEGER,
  field_size_153 INTEGER,
  field_size_154 INTEGER,
  field_size_155 INTEGER,
  field_size_156 INTEGER,
  field_size_157 INTEGER,
  field_size_158 INTEGER,
  field_size_159 INTEGER,
  field_size_160 INTEGER,
  field_size_161 INTEGER,
  field_size_162 INTEGER,
  field_size_163 INTEGER,
  field_size_164 INTEGER,
  field_size_165 INTEGER,
  field_size_166 INTEGER,
  field_size_167 INTEGER,
  field_size_168 INTEGER,
  field_size_169 INTEGER,
  field_size_170 INTEGER,
  field_size_171 INTEGER,
  field_size_172 INTEGER,
  field_size_173 INTEGER,
  field_size_174 INTEGER,
  field_size_175 INTEGER,
  field_size_176 INTEGER,
  field_size_177 INTEGER,
  field_size_178 INTEGER,
  field_size_179 INTEGER,
  field_size_180 INTEGER,
  field_size_181 INTEGER,
  field_size_182 INTEGER,
  field_size_183 INTEGER,
  field_size_184 INTEGER,
  field_size_185 INTEGER,
  field_size_186 INTEGER,
  field_size_187 INTEGER,
  field_size_188 INTEGER,
  field_size_189 INTEGER,
  field_size_190 INTEGER,
  field_size_191 INTEGER,
  field_size_192 INTEGER,
  field_size_193 INTEGER,
  field_size_194 INTEGER,
  field_size_195 INTEGER,
  field_size_196 INTEGER,
  field_size_197 INTEGER,
  field_size_198 INTEGER,
  field_size_199 INTEGER,
  field_size_200 INTEGER,
  field_size_201 INTEGER,
  field_size_202 INTEGER,
  field_size_203 INTEGER,
  field_size_204 INTEGER,
  field_size_205 INTEGER,
  field_size_206 INTEGER,
  field_size_207 INTEGER,
  field_size_208 INTEGER,
  field_size_209 INTEGER,
  field_size_210 INTEGER,
  field_size_211 INTEGER,
  field_size_212 INTEGER,
  field_size_213 INTEGER,
  field_size_214 INTEGER,
  field_size_215 INTEGER,
  field_size_216 INTEGER,
  field_size_217 INTEGER,
  field_size_218 INTEGER,
  field_size_219 INTEGER,
  field_size_220 INTEGER,
  field_size_221 INTEGER,
  field_size_222 INTEGER,
  field_size_223 INTEGER,
  field_size_224 INTEGER,
  field_size_225 INTEGER,
  field_size_226 INTEGER,
  field_size_227 INTEGER,
  field_size_228 INTEGER,
  field_size_229 INTEGER,
  field_size_230 INTEGER,
  field_size_231 INTEGER,
  field_size_232 INTEGER,
  field_size_233 INTEGER,
  field_size_234 INTEGER,
  field_size_235 INTEGER,
  field_size_236 INTEGER,
  field_size_237 INTEGER,
  field_size_238 INTEGER,
  field_size_239 INTEGER,
  field_size_240 INTEGER,
  field_size_241 INTEGER,
  field_size_242 INTEGER,
  field_size_243 INTEGER,
  field_size_244 INTEGER,
  field_size_245 INTEGER,
  field_size_246 INTEGER,
  field_size_247 INTEGER,
  field_size_248 INTEGER,
  field_size_249 INTEGER,
  field_size_250 INTEGER,
  field_size_251 INTEGER,
  field_size_252 INTEGER,
  field_size_253 INTEGER,
  field_size_254 INTEGER,
  country    TEXT,
  "System"   TEXT,
  "Version"  TEXT
);

-- Seed of a new site book: 0 address, 1 port, 2 kind (1 LAN, 2 modem).
CREATE TABLE comm_info (
  address  VARCHAR(255),
  port     VARCHAR(21),
  kind     TINYINT
);
