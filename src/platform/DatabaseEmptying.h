#pragma once
// Emptying a whole table at once.

#include <QString>

namespace tlm {

class Database;

// Deletes every row of a table of db at once: SQLite frees the table's pages whole instead
// of visiting each row, as a plain DELETE of every row does on a Database. The rows are
// counted as written (TableWrites, the data mark) as that DELETE counts them; *rows (when
// given) receives their number. False when the table can't be emptied (SQLite's reason from
// sqlite3_errmsg of db.Handle(); the table as it was).
bool DeleteAllRowsAtOnce(Database& db, const QString& table, int* rows = nullptr);

}  // namespace tlm
