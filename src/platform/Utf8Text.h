#pragma once
// Values as SQLite hands them over (texts as UTF-8 bytes), read the way the database layer
// reads them.

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace tlm::detail {

// The text of a column: plain ASCII (nearly every text the program stores) is widened
// directly, anything else goes through the UTF-8 decoder.
QString TextFromUtf8(const char* text, int bytes);

// True when the UTF-8 text is plain ASCII equal to the string.
bool SameAsciiText(const QString& string, const char* text, int bytes);

// A column of the row the statement stands on, as QueryRow::Value gives it: an integer as
// qlonglong, a real as double, a text as QString and a blob as QByteArray (empty ones
// neither null), Null as an invalid QVariant.
QVariant ColumnValue(sqlite3_stmt* stmt, int index);

}  // namespace tlm::detail
