#pragma once
// The table rebuild of a database conversion: a customer table takes the layout of the
// same-named table of the current template, keeping its rows over a range of column
// positions.
//
// Columns are matched by position: every later layout keeps the columns of the older ones
// at their positions and appends its new ones. The rebuild
//  - copies table n of the file to a temporary table "n_old" and drops it from the file
//    (no rename: that would have SQLite parse the whole schema again),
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
//  - checks that the new table holds as many rows as the old one and drops "n_old".
// A table the file doesn't have is created with the template's rows, if it has any; a
// table that existed never gets a template row.
//
// The rebuild runs in one transaction of the file's connection: when it fails, the file's
// table n is as it was. A table "n_old" that is already there (left from an earlier,
// broken conversion) is never touched: the rebuild fails on it.

#include "platform/Database.h"

#include <QString>
#include <QStringList>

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

// file: the customer database to change (not inside a transaction); templateDb: the
// current template, only read.
RebuildResult RebuildTableFromTemplate(Database& file, Database& templateDb, long table, int first,
                                       int last);

// The columns of a table as "name type" in column order; empty when there is no such
// table.
QStringList TableLayout(Database& db, const QString& table);

}  // namespace tlm
