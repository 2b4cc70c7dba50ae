#pragma once
// The table rebuild of a database conversion: a customer table takes the layout of the
// same-named table of the current template, keeping its rows over a range of column
// positions.
//
// Columns are matched by position: every later layout keeps the columns of the older ones
// at their positions and appends its new ones. The rebuild
//  - reads the rows of table n of the file (in table order, the positions it copies) and
//    drops the table (no rename to a table "n_old": that would have SQLite parse the whole
//    schema again),
//  - runs the template table's own CREATE TABLE statement on the file (names, types,
//    defaults and order as the template has them; the template's indexes of the table
//    follow once the rows are in),
//  - copies every old row, in table order, over positions first to last (the positions
//    both the old and the new table have, when the range reaches beyond either); the
//    other columns (the ones the conversion adds) take the values the template's row
//    holds there (a template of one row, a record, gives them to every row; one of several
//    rows to the row of the same place in table order), so that a converted file and a
//    new one agree where no user changed them; where the template has no such row or
//    holds Null, they take the new table's defaults,
//  - checks that the new table holds as many rows as the old one.
// A table the file doesn't have is created with the template's rows, if it has any; a
// table that existed never gets a template row.
//
// The rebuild runs in one transaction of the file's connection (a savepoint, when the
// caller has one open): when it fails, the file's table n is as it was. A table "n_old" that is already there (left from an earlier,
// broken conversion) is never touched: the rebuild fails on it.
//
// The rebuilds of one conversion share a RebuildSchema: the template's statements and the
// file's table names are read once, not for every table.

#include "platform/Database.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace tlm {

enum class RebuildOutcome {
    Rebuilt,          // the table existed and was rebuilt with its rows
    Created,          // the table was missing and was created from the template
    NoTemplateTable,  // the template has no table of that number
    LeftoverOld,      // a table "n_old" stands in the way
    Failed,           // a statement failed or the row count changed
};

struct RebuildResult {
    RebuildOutcome outcome = RebuildOutcome::Failed;
    QString error;  // what the database said, for Failed
    bool Ok() const { return outcome == RebuildOutcome::Rebuilt || outcome == RebuildOutcome::Created; }
};

// What the rebuilds read of the schemas of the template and of the file. The template's
// part is read once; the file's table names are read again whenever the file's schema
// changed other than by a rebuild through this object.
class RebuildSchema {
public:
    // file: the customer database to change; templateDb: the current template, only read.
    RebuildSchema(Database& file, Database& templateDb);

    Database& File() { return m_file; }
    Database& Template() { return m_template; }

    // The template's CREATE statement of the table, "" when it has none; its indexes'; its
    // column names in order (empty when it has no such table), read once when first asked
    // for. The template's rows are read where a rebuild uses them, straight into the file.
    QString TemplateCreate(const QString& table);
    QStringList TemplateIndexes(const QString& table);
    QStringList TemplateColumns(const QString& table);
    // The number of the template table's rows, counted once; -1 when it has no such table
    // or they can't be counted.
    qint64 TemplateRowCount(const QString& table);

    // The names of the file's tables, SQLite's own ("sqlite_...", in any case) left out.
    QStringList FileTableNames();
    // The column names of a table of the file in table order (empty when it has none): a
    // table made from the template has the template's; the others are read once, and again
    // after a change of the schema other than a rebuild of another table.
    QStringList FileColumns(const QString& table);
    // Whether the file has a table of exactly that name; of that name in any case.
    bool FileHasTable(const QString& name);
    bool FileHasTableAnyCase(const QString& name);
    // A table the file now has, made by the caller with the template's CREATE statement;
    // nothing else of the schema was changed.
    void TableMade(const QString& name);
    // Whether the file's table of that name is one TableMade told of, unchanged since.
    bool MadeFromTemplate(const QString& name);
    // A table the caller rebuilt from its old rows, copying positions first..lastCopied, or
    // from none (`empty`; TableMade is told as well); whether the table is that table still,
    // no row written since, so that a rebuild of it over first..last would make it again as
    // it is (any range for a table made empty; else from first over at least lastCopied).
    void TableRebuilt(const QString& name, int first, int lastCopied, bool empty = false);
    bool RebuildWouldKeep(const QString& name, int first, int last);

    // The caller runs every rebuild through this object inside one transaction of the file,
    // begun before the first (a conversion does): a table a rebuild made is then one this
    // transaction made, and its schema version changed with it.
    void SetOneTransaction(bool one) { m_oneTransaction = one; }
    bool OneTransaction() const { return m_oneTransaction; }

private:
    void ReadTemplate();
    void ReadFileIfChanged();
    qint64 FileSchemaVersion();

    Database& m_file;
    Database& m_template;
    bool m_templateRead = false;
    QHash<QString, QByteArray> m_creates;  // as stored (UTF-8)
    QHash<QString, QStringList> m_indexes;
    QHash<QString, QStringList> m_templateColumns;
    QHash<QString, qint64> m_templateRowCounts;
    qint64 m_fileVersion = -1;
    QSet<QString> m_fileTables;
    QSet<QString> m_fileTablesLower;
    QSet<QString> m_made;
    QHash<QString, QStringList> m_fileColumns;  // of tables not made from the template
    struct Rebuilt {
        int first = 0;
        int lastCopied = -1;
        quint64 writes = 0;
        bool empty = false;
    };
    QHash<QString, Rebuilt> m_rebuilt;
    bool m_oneTransaction = false;
};

// file: the customer database to change; templateDb: the current template, only read.
RebuildResult RebuildTableFromTemplate(Database& file, Database& templateDb, long table, int first,
                                       int last);
// laterRebuild: the caller rebuilds the table again before anything else reads it. A table an
// earlier rebuild made, unchanged since, that this one would make again as it is, is then left
// where it is (the checks for the template's table and a leftover "n_old" are made as ever,
// and the outcome is Rebuilt): only where a table is made last decides its place among the
// file's tables, and that place is the later rebuild's.
// Without a later rebuild, such a table is not made again when the schema is one
// transaction's (RebuildSchema::SetOneTransaction) and this rebuild is a savepoint of it: its
// entries in the schema move after the others, as the new table's would stand, and its pages,
// rows and statements stay as they are.
RebuildResult RebuildTableFromTemplate(RebuildSchema& schema, long table, int first, int last,
                                       bool laterRebuild = false);

// The columns of a table as "name type" in column order; empty when there is no such
// table.
QStringList TableLayout(Database& db, const QString& table);

}  // namespace tlm
