#pragma once
// The rows written in a table through a connection, one by one by rowid: for a reader that
// keeps a copy of the table and brings it up to date row by row instead of reading it whole
// after every write. What the connection's update hook tells: inserts, updates and deletes
// of rows by their rowid (an update that gives a row another rowid is told by its new rowid
// only); nothing of other connections, of rollbacks or of a table emptied at once, which the
// reader tells by the database's data mark and write counts.

#include <QString>
#include <QVector>

namespace tlm {

class Database;

struct RowWrite {
    enum Kind { Insert, Update, Delete };
    Kind kind = Update;
    qint64 rowid = 0;
};

// From now on the connection keeps the last few hundred rows written in the table, as
// Database::TableWrites counts them. Nothing when the database is not open.
void KeepRowWrites(Database& db, const QString& table);

// The rows of the table written through the connection since its count of writes
// (Database::TableWrites) was `since`, in the order written. False when they are not all
// kept: the table is not kept (KeepRowWrites), `since` lies before what is kept, or writes
// were counted that the update hook did not tell (a table emptied at once).
bool RowWritesSince(Database& db, const QString& table, quint64 since, QVector<RowWrite>* writes);

// More distinct rows written than this: a copy reads its table whole again.
inline constexpr qsizetype kMostRowWritesFollowed = 64;

// Applies the writes to the rowids a copy holds, in ascending order: an insert adds its
// rowid, a delete takes it away. The distinct rowids written go to *written, in the order
// first written. False when a write does not fit the rowids held (an insert of a rowid held,
// an update or a delete of one not held: a row was given another rowid) or more than
// kMostRowWritesFollowed rowids were written; the copy is then read whole.
bool ApplyRowWrites(QVector<qint64>& rowids, const QVector<RowWrite>& writes, QVector<qint64>* written);

}  // namespace tlm
