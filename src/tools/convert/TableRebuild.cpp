#include "tools/convert/TableRebuild.h"

#include <algorithm>

namespace tlm {

namespace {

QString Quoted(const QString& name)
{
    return Database::QuoteIdentifier(name);
}

// The CREATE statement of a table or of the indexes of a table, as the database keeps it.
QString CreateStatement(Database& db, const QString& table)
{
    const QVariant sql = db.Scalar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return sql.isValid() ? sql.toString() : QString();
}

QStringList IndexStatements(Database& db, const QString& table)
{
    QStringList statements;
    db.ReadRows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                               "AND sql IS NOT NULL ORDER BY rowid"),
                {table}, [&statements](const QueryRow& row) { statements << row.Text(0); });
    return statements;
}

qint64 RowCount(Database& db, const QString& table)
{
    const QVariant count = db.Scalar(QStringLiteral("SELECT count(*) FROM ") + Quoted(table));
    return count.isValid() ? count.toLongLong() : -1;
}

// The quoted names of columns first to last, joined by commas.
QString ColumnList(const QStringList& names, int first, int last)
{
    QStringList quoted;
    for (int i = first; i <= last; ++i)
        quoted << Quoted(names.at(i));
    return quoted.join(QLatin1Char(','));
}

// The columns outside first..lastCopied of the rebuilt table take the non-Null values of the
// template table's rows: the one row of a one-row template (a record) in every row, else
// row by row in table order.
bool FillFromTemplateRows(Database& file, Database& templateDb, const QString& table, const QStringList& columns,
                          int first, int lastCopied)
{
    QVector<SqlParams> templateRows;
    const bool read = templateDb.ReadRows(QStringLiteral("SELECT * FROM ") + Quoted(table) + QStringLiteral(" ORDER BY rowid"),
                                          {}, [&templateRows](const QueryRow& row) {
                                              SqlParams values;
                                              for (int i = 0; i < row.FieldCount(); ++i)
                                                  values << row.Value(i);
                                              templateRows << values;
                                          });
    if (!read)
        return false;
    for (qsizetype r = 0; r < templateRows.size(); ++r) {
        QStringList sets;
        SqlParams values;
        for (int c = 0; c < columns.size() && c < templateRows.at(r).size(); ++c) {
            const QVariant value = templateRows.at(r).at(c);
            if ((c >= first && c <= lastCopied) || !value.isValid() || value.isNull())
                continue;
            sets << Quoted(columns.at(c)) + QStringLiteral(" = ?");
            values << value;
        }
        if (sets.isEmpty())
            continue;
        QString update = QStringLiteral("UPDATE ") + Quoted(table) + QStringLiteral(" SET ") + sets.join(QLatin1Char(','));
        if (templateRows.size() > 1) {
            update += QStringLiteral(" WHERE rowid = (SELECT rowid FROM ") + Quoted(table) +
                      QStringLiteral(" ORDER BY rowid LIMIT 1 OFFSET ?)");
            values << qlonglong(r);
        }
        if (!file.Execute(update, values))
            return false;
    }
    return true;
}

}  // namespace

QStringList TableLayout(Database& db, const QString& table)
{
    QStringList layout;
    db.ReadRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table},
                [&layout](const QueryRow& row) { layout << row.Text(0) + QLatin1Char(' ') + row.Text(1); });
    return layout;
}

RebuildResult RebuildTableFromTemplate(Database& file, Database& templateDb, long table, int first,
                                       int last)
{
    const QString name = QString::number(table);
    const QString oldName = name + QStringLiteral("_old");
    RebuildResult result;

    const QString create = CreateStatement(templateDb, name);
    if (create.isEmpty() || !create.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
        result.outcome = RebuildOutcome::NoTemplateTable;
        return result;
    }
    if (file.TableExists(oldName)) {
        result.outcome = RebuildOutcome::LeftoverOld;
        return result;
    }
    // Only a table of exactly that name is the one to rebuild.
    const bool existed = !CreateStatement(file, name).isEmpty();

    const auto fail = [&file, &result](const QString& error) {
        result.outcome = RebuildOutcome::Failed;
        result.error = error.isEmpty() ? file.LastError() : error;
        file.Rollback();
        return result;
    };
    if (!file.BeginTransaction())
        return fail({});

    // The old rows wait in a temporary table while the table is made again: a rename in the
    // file would make SQLite parse the whole schema again, twice, for every table rebuilt.
    const QString oldCopy = QStringLiteral("temp.") + Quoted(oldName);
    qint64 oldRows = 0;
    QStringList oldColumns;
    if (existed) {
        oldRows = RowCount(file, name);
        oldColumns = file.ColumnNames(name);
        if (oldRows < 0 || oldColumns.isEmpty()
            || !file.Execute(QStringLiteral("CREATE TEMP TABLE ") + Quoted(oldName) + QStringLiteral(" AS SELECT * FROM main.")
                             + Quoted(name) + QStringLiteral(" ORDER BY rowid"))
            || !file.Execute(QStringLiteral("DROP TABLE main.") + Quoted(name)))
            return fail({});
    }
    if (!file.Execute(create))
        return fail({});
    const QStringList newColumns = file.ColumnNames(name);
    if (newColumns.isEmpty())
        return fail(QStringLiteral("no columns"));

    if (existed) {
        // The positions both layouts have.
        const int lastCopied = std::min({last, int(oldColumns.size()) - 1, int(newColumns.size()) - 1});
        bool copied = true;
        if (first >= 0 && first <= lastCopied) {
            copied = file.Execute(QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" (") +
                                  ColumnList(newColumns, first, lastCopied) + QStringLiteral(") SELECT ") +
                                  ColumnList(oldColumns, first, lastCopied) + QStringLiteral(" FROM ") +
                                  oldCopy + QStringLiteral(" ORDER BY rowid"));
        } else {
            for (qint64 i = 0; copied && i < oldRows; ++i)
                copied = file.Execute(QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" DEFAULT VALUES"));
        }
        if (!copied)
            return fail({});
        if (RowCount(file, name) != oldRows)
            return fail(QStringLiteral("row count"));
        if (!FillFromTemplateRows(file, templateDb, name, newColumns, first, lastCopied))
            return fail({});
        if (!file.Execute(QStringLiteral("DROP TABLE ") + oldCopy))
            return fail({});
    } else {
        // A new table starts with the template's rows.
        QStringList marks;
        for (int i = 0; i < newColumns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" VALUES (") +
                               marks.join(QLatin1Char(',')) + QLatin1Char(')');
        QVector<SqlParams> rows;
        const bool read = templateDb.ReadRows(
            QStringLiteral("SELECT * FROM ") + Quoted(name) + QStringLiteral(" ORDER BY rowid"), {},
            [&rows](const QueryRow& row) {
                SqlParams values;
                for (int i = 0; i < row.FieldCount(); ++i)
                    values << row.Value(i);
                rows << values;
            });
        if (!read)
            return fail(templateDb.LastError());
        for (const SqlParams& values : rows) {
            if (values.size() != newColumns.size() || !file.Execute(insert, values))
                return fail({});
        }
    }
    for (const QString& index : IndexStatements(templateDb, name)) {
        if (!file.Execute(index))
            return fail({});
    }
    if (!file.Commit())
        return fail({});
    result.outcome = existed ? RebuildOutcome::Rebuilt : RebuildOutcome::Created;
    return result;
}

}  // namespace tlm
