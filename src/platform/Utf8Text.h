#pragma once
// Texts as SQLite hands them over, UTF-8 bytes, read the way the database layer reads them.

#include <QString>

namespace tlm::detail {

// The text of a column: plain ASCII (nearly every text the program stores) is widened
// directly, anything else goes through the UTF-8 decoder.
QString TextFromUtf8(const char* text, int bytes);

// True when the UTF-8 text is plain ASCII equal to the string.
bool SameAsciiText(const QString& string, const char* text, int bytes);

}  // namespace tlm::detail
