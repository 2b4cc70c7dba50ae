#pragma once
// The index GetLangText finds a text by, built before the first lookup: the read ahead of the
// language recordset builds it on its own thread, so that the first text asked for finds it.

namespace tlm {

class Recordset;

// Builds in texts (the language recordset, as gLangRs holds it) the index of its rows by
// lang_id that GetLangText looks a text number up in. Whoever builds it must be the only one
// using texts meanwhile; the rows are left as they are, the current row may move (GetLangText
// finds its row each time).
void IndexLangTexts(Recordset& texts);

}  // namespace tlm
