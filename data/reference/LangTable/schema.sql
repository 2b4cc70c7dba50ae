-- LangTable.mdb: the user-interface texts (read only at run time).

-- One row per text number; positions 1-10 hold the text in language code 0-9. A language
-- column left empty in the rows takes the English text when the database is built.
CREATE TABLE lang_table (
  lang_id     INTEGER,
  english     TEXT,
  korean      TEXT,
  german      TEXT,
  portugal    TEXT,
  norsk       TEXT,
  danish      TEXT,
  dutch       TEXT,
  italian     TEXT,
  spanish     TEXT,
  swedish     TEXT
);
CREATE INDEX lang_table_lang_id ON lang_table (lang_id);

-- Version history: nindex (version 0-20), bindex (category 1-3), 2 text_english,
-- 3 text_korean.
CREATE TABLE ver_details (
  nindex        INTEGER,
  bindex        INTEGER,
  text_english  TEXT,
  text_korean   TEXT
);
