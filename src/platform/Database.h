#pragma once
// Database and Recordset: the thin layer over SQLite through which every table of the
// program is read and written (reference databases, language and link databases,
// customer files, the work database).
//
// Habits of the layer:
//  - A value from outside (a cell, a file, a setting, a typed text) reaches SQL only as a
//    bound parameter; identifiers are quoted with QuoteIdentifier ("724" stays a name).
//  - Null is an invalid QVariant and is kept apart from 0 and "".
//  - "Table order" is rowid order; a table recordset walks rows in that order.
//  - Nothing throws. A failed step returns false (or an empty recordset) and leaves the
//    reason in LastError().
//  - Values read back: INTEGER -> qlonglong, REAL -> double, TEXT -> QString, BLOB ->
//    QByteArray, NULL -> invalid QVariant. Bound values: bool -> 0/1, integers -> int64,
//    double, QString (a null QString too) -> text, QByteArray -> blob, invalid -> NULL.
//  - Text comparison in SQL is case-sensitive by default in SQLite; where the program
//    compares texts without regard to case, the where clause says so:
//    "name = ? COLLATE NOCASE". Table names are looked up without regard to case.
//  - A single Long key column (ColumnDef::primaryKey on a Type::Long) becomes the table's
//    rowid, so such a table walks in key order.
//  - A connection that may write overwrites deleted content with zeros (secure_delete),
//    whatever SQLite's compiled default.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace tlm {

struct DatabaseLink;
struct TextHeads;

// A text or blob of a table read through OpenTable or OpenQuery's "SELECT * FROM <table>"
// on a file not read as immutable is read as its first this many bytes when it is longer
// (a text cut on a character boundary): more than any column of the program's files shows,
// where a damaged or hostile file may hold megabytes in one. An Update leaves such a value
// whole unless it is set to another value.
inline constexpr int kLongestTextRead = 16384;

// Binds a value to parameter index of a compiled statement as every query of Database does:
// Null or an invalid value as Null, whole numbers and booleans as integers, floating point
// as real, byte arrays as blobs, anything else as its text (an empty text stays "", never
// Null). SQLITE_MISUSE for a value that has no text form; otherwise SQLite's result code.
int BindStatementValue(sqlite3_stmt* stmt, int index, const QVariant& value);

namespace detail {
class Statement;
class StatementCache;
struct SchemaLookups;
}

using SqlParams = QVector<QVariant>;

// One column of a table definition.
struct ColumnDef {
    enum class Type { Integer, Byte, Boolean, Long, Double, Text, Memo, Blob };
    QString name;
    Type type = Type::Text;
    int size = 0;            // characters for Text, 0 for the others
    QVariant defaultValue;   // invalid = no default
    bool primaryKey = false;
};

// A mark of what an open database holds, to tell later whether anything was changed in
// between. Two marks of the same Database are equal only when no row and no table of the
// file was changed between them, through this connection or any other: the connection is
// the same one (every Open or Create makes a new one), no row was written and no write was
// rolled back through it, and no other connection committed. A mark of a closed database,
// or one whose file could not be read, equals no mark.
struct DataMark {
    quint64 connection = 0;    // 0 = not known
    qint64 ownChanges = 0;     // rows written through the connection (sqlite3_total_changes64)
    quint64 rollbacks = 0;     // rollbacks of the connection
    qint64 otherCommits = 0;   // PRAGMA data_version: commits of other connections
    qint64 schema = 0;         // PRAGMA schema_version
    bool operator==(const DataMark& other) const
    {
        return connection != 0 && connection == other.connection && ownChanges == other.ownChanges
               && rollbacks == other.rollbacks && otherCommits == other.otherCommits
               && schema == other.schema;
    }
    bool operator!=(const DataMark& other) const { return !(*this == other); }
};

class Recordset;
class QueryRow;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;

    // Opens an existing file. A missing file is an error, never created here.
    bool Open(const QString& path, bool readOnly = false);
    // Opens an installed file that nothing changes while the program runs (the reference
    // databases) read only, as immutable: SQLite takes no file lock and makes no check for
    // changes on each statement, and nothing can be written through it. Should a connection
    // of this process open the same file for writing (or have it open so already), this
    // one reads the file the ordinary way again, from its next statement on (outside a
    // transaction), so that it sees what is written.
    bool OpenImmutable(const QString& path);
    // Creates a new empty file (an existing one is replaced) and opens it.
    bool Create(const QString& path);
    void Close();
    bool IsOpen() const;
    QString Path() const;
    bool IsReadOnly() const;
    // True while the connection reads its file as immutable (see OpenImmutable).
    bool IsImmutable() const;

    // Runs one statement that returns no rows (DELETE, INSERT, UPDATE, CREATE ...),
    // with its values bound to the ? placeholders in order. The number of values must
    // match the placeholders; a second statement in the text is refused.
    bool Execute(const QString& sql, const SqlParams& params = {});
    // Execute for a statement that the program runs again and again (a savepoint, its
    // release, one update for record after record): compiled once and kept, as the
    // statements of queries are.
    bool ExecuteKept(const QString& sql, const SqlParams& params = {});
    // Rows changed by the last Execute.
    int RowsAffected() const;

    // The whole table in table (rowid) order, editable.
    Recordset OpenTable(const QString& table);
    // The rows of a table that match a where clause (with ? placeholders), in table
    // order unless orderBy is given; editable. where and orderBy are SQL written by the
    // program, never text from outside: outside values go into params.
    Recordset OpenTable(const QString& table, const QString& where, const SqlParams& params = {},
                        const QString& orderBy = {});
    // Any SELECT. Editable when it reads one table with "SELECT * FROM <table>
    // [WHERE ...] [ORDER BY ...]" (the recordset then knows its table and rowids; without
    // ORDER BY the rows come in table order); read only otherwise.
    Recordset OpenQuery(const QString& sql, const SqlParams& params = {});
    // OpenQuery whose rows are taken when they are first used: the query is run up to its
    // first row at once (IsOpen, HasRows, LastError and Close answer without reading on),
    // the rest of its rows are read by the first other call. For a reader that may need
    // none of the rows; nothing may change what the query reads until they are taken.
    Recordset OpenQueryOnUse(const QString& sql, const SqlParams& params = {});

    // Runs a query and hands its rows one at a time, in query order, to `row`, without
    // keeping them: for reads of many rows that are copied elsewhere at once. The row is
    // valid only during the call. False (reason in LastError()) when the query fails.
    bool ReadRows(const QString& sql, const SqlParams& params,
                  const std::function<void(const QueryRow&)>& row);

    // First value of the first row of a query; an invalid QVariant when there is no row.
    QVariant Scalar(const QString& sql, const SqlParams& params = {});

    // The mark of what the database holds now (see DataMark). Reads the file's change
    // counters with one statement, none when the file is open as immutable.
    DataMark CurrentDataMark();
    // Rows of the table written through this connection since it was opened (inserted,
    // updated or deleted; rolled-back writes count too). Reads nothing.
    quint64 TableWrites(const QString& table) const;
    // Deletes every row of a table at once: SQLite frees the table's pages whole instead of
    // visiting each row, as a plain DELETE of every row does here. The rows are counted as
    // written (TableWrites, the data mark) as that DELETE counts them; *rows (when given)
    // receives their number. False when the table can't be emptied (SQLite's reason from
    // sqlite3_errmsg of Handle(); the table as it was).
    bool DeleteAllRowsAtOnce(const QString& table, int* rows = nullptr);
    // The part of the mark this connection knows without reading the file: the connection,
    // its own writes and rollbacks (otherCommits and schema are 0).
    DataMark OwnDataMark() const;

    // Schema.
    bool TableExists(const QString& table);
    QStringList TableNames();                       // in creation order
    // In table order. The table names OpenTable and OpenQuery look up and these column
    // lists are kept per connection and read again after any change of the schema (through
    // this connection or another) or a rollback.
    QStringList ColumnNames(const QString& table);
    bool CreateTable(const QString& table, const QVector<ColumnDef>& columns);
    bool AddColumn(const QString& table, const ColumnDef& column);
    bool DropColumn(const QString& table, const QString& column);
    bool DropTable(const QString& table);

    // Transactions (one saver = one transaction). No nesting: Begin inside an open
    // transaction fails.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction() const;

    QString LastError() const;
    sqlite3* Handle() const;

    static QString QuoteIdentifier(const QString& name);
    static QString SqlType(const ColumnDef& column);

private:
    friend class Recordset;
    void SetError(const QString& what);
    // COMMIT or ROLLBACK of the open transaction; an error when none is open.
    bool EndTransaction(const QString& statement);
    bool OpenHandle(const QString& path, int flags, bool immutable = false);
    // An immutable connection whose file another connection of the process writes is
    // opened again the ordinary way (outside a transaction only).
    void ReadFileOrdinarilyIfWritten();
    // The kept table names and column lists, emptied first when the schema may have
    // changed since they were read; null when the schema can't be read.
    detail::SchemaLookups* CurrentLookups();
    // The name under which a table is stored (looked up without regard to case) and its
    // columns, from the kept lookups when lookups is given.
    QString StoredTableName(const QString& table, detail::SchemaLookups* lookups);
    // texts (when given) receives, by column, whether the column has text affinity.
    QStringList TableColumns(const QString& table, detail::SchemaLookups* lookups,
                             QVector<bool>* texts = nullptr);
    // True when the file's texts are UTF-8 (asked once per schema, with lookups).
    bool TextIsUtf8(detail::SchemaLookups* lookups);
    // How a read of the table (its rowid selected as alias) takes its text columns; null when
    // it reads them whole (none, or a UTF-16 file). Made once per schema, with lookups.
    std::shared_ptr<const TextHeads> TextHeadsOf(const QString& table, const QString& alias,
                                                 const QStringList& columns, const QVector<bool>& texts,
                                                 detail::SchemaLookups* lookups);
    Recordset Select(const QString& table, const QString& from, const QString& tail,
                     bool hasOrderBy, const SqlParams& params, detail::SchemaLookups* lookups,
                     bool onUse = false);
    // Compiles sql (through the kept statements) and reads its rows without rowids; a
    // closed recordset holding the reason (also in LastError()) when it doesn't compile.
    Recordset PrepareAndRead(const QString& sql, const SqlParams& params, bool onUse);
    // onUse: the rows after the first are read on first use (OpenQueryOnUse).
    // heads: the read selects the table's columns with its text columns by their heads.
    Recordset Read(detail::Statement& stmt, const SqlParams& params, bool withRowid, bool onUse = false,
                   std::shared_ptr<const TextHeads> heads = {});
    Recordset Query(const QString& sql, const SqlParams& params, bool onUse);
    bool ColumnDefinition(const ColumnDef& column, QString* definition);

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;
    bool m_immutable = false;
    QString m_canonicalPath;  // the file, as the register of open files knows it
    quint64 m_connection = 0;
    int m_rowsAffected = 0;
    QString m_lastError;
    // Shared with the recordsets; cut when the database is closed.
    std::shared_ptr<DatabaseLink> m_link;
    // Prepared statements kept for reuse by their SQL text; finalized on Close.
    std::unique_ptr<detail::StatementCache> m_statements;
    std::unique_ptr<detail::SchemaLookups> m_lookups;
};

// The current row of Database::ReadRows. Values as a Recordset gives them.
class QueryRow {
public:
    int FieldCount() const;
    QVariant Value(int index) const;  // invalid QVariant = Null
    bool IsNull(int index) const;
    bool IsInteger(int index) const;  // stored as a whole number
    qint64 Integer(int index) const;  // the whole number of an IsInteger value
    QString Text(int index) const;    // as Recordset::Text

private:
    friend class Database;
    explicit QueryRow(const detail::Statement& stmt) : m_stmt(stmt) {}
    const detail::Statement& m_stmt;
};

// A set of rows read from one query, held in memory, walked with a current row (DAO
// style). An editable recordset writes every Update and Delete through to its table at
// once, by rowid.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;     // false when the query failed
    void Close();
    QString LastError() const;
    bool IsEditable() const;
    QString TableName() const;

    // Navigation.
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // True when the recordset has a row; rows still to be read (OpenQueryOnUse) stay so.
    bool HasRows() const;
    // Every move and find drops a pending AddNew/Edit. Moves past the ends stop at Eof/Bof.
    bool Eof() const;        // past the last row (or no rows)
    bool Bof() const;        // before the first row (or no rows)
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int AbsolutePosition() const;          // 0-based current row, -1 at Eof/Bof
    void SetAbsolutePosition(int row);

    // Find: searches from the first row (FindFirst) or from the row after the current
    // one (FindNext) for a row the predicate accepts; the current row moves there.
    // NoMatch() is true when none was found, and the current row is then unchanged.
    using Predicate = std::function<bool(const Recordset&)>;
    bool FindFirst(const Predicate& match);
    bool FindNext(const Predicate& match);
    bool FindLast(const Predicate& match);
    bool FindPrevious(const Predicate& match);
    bool NoMatch() const;

    // Keyed finds: FindFirst and FindNext for the rows whose key (what `key` reads of a
    // row; nothing = no key) equals `value` and that `also` accepts (when given), without a
    // walk of the whole recordset per find. The rows of each key function are indexed by
    // one walk on its first use; an Update keeps it in step with the row written, a Delete
    // drops it. A key function must read the same thing every time it is
    // called (it tells the indexes apart).
    using RowKey = std::optional<qint64> (*)(const Recordset&);
    bool FindFirstKey(RowKey key, qint64 value, const Predicate& also = {});
    bool FindNextKey(RowKey key, qint64 value, const Predicate& also = {});

    // Fields of the current row (or of the pending new row between AddNew and Update).
    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;   // case-insensitive; -1 when missing
    QVariant Value(int index) const;             // invalid QVariant = Null
    QVariant Value(const QString& name) const;
    // Value without a copy: the value held for the field (an invalid QVariant for Null or
    // a field that doesn't exist). Valid until the recordset next moves, changes a row or
    // is closed.
    const QVariant& ValueRef(int index) const;
    bool IsNull(int index) const;
    bool IsNull(const QString& name) const;
    // Convenience readers: Null and non-numbers give the fallback; text is not trimmed.
    // Int reads numeric text (blanks around it allowed) and rounds reals half to even; a
    // number beyond 32 bits (no column of the program's files is wider), a real beyond any
    // integer and a blob give the fallback, so what it returns can be computed with.
    QString Text(int index) const;
    QString Text(const QString& name) const;
    qint64 Int(int index, qint64 fallback = 0) const;
    qint64 Int(const QString& name, qint64 fallback = 0) const;

    // Editing (editable recordsets only): AddNew or Edit, set values, then Update.
    // CancelUpdate drops a pending AddNew/Edit. Update of an Edit writes the changed
    // fields only; Update of an AddNew inserts the row, appends it at the end of the
    // recordset and leaves the current row where it was. Both read the stored row back.
    // Delete removes the current row from the table and the recordset; the current row
    // then stays on the deleted position (no values, neither Eof nor Bof) until the next
    // move, and MoveNext goes on to the row that followed it.
    bool AddNew();
    bool Edit();
    bool SetValue(int index, const QVariant& value);
    bool SetValue(const QString& name, const QVariant& value);
    bool Update();
    void CancelUpdate();
    bool Delete();
    bool EditPending() const;

private:
    friend class Database;
    // Walks from row start by step until the predicate accepts a row; the position is
    // restored when none does.
    bool Search(const Predicate& match, int start, int step);
    // The rows with the key value, in table order (built on first use of the key).
    const QVector<int>& RowsWithKey(RowKey key, qint64 value);
    // Moves to the first of rows at or after position start that `also` accepts; false
    // (position kept) when none.
    bool MoveToFirstFrom(const QVector<int>& rows, int start, const Predicate& also);
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tlm
