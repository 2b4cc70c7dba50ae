// IP addresses (8301): one record; rows 1-3 and 5 (rows 6-9 from data version 3.04) hold
// dotted addresses of four octet columns, row 4 a coded choice. A save made on-line asks
// whether the system is to take the addresses now; Yes marks the record and, once the save
// is committed, makes the sheet end the link after sending it.

#include "mmc/8300/Sheets8300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetDispatch.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kCodeRow = 4;
constexpr int kCodeColumn = 17;
constexpr int kResetColumn = 16;
constexpr int kQuestion = 2330;
constexpr int kQuestionTitle = 2331;
constexpr int kWideLayout = 304;

struct AddressRow {
    int row;
    int first;  // the first octet column
    int from;   // data version the row is read and written from
};
const AddressRow kAddressRows[] = {
    {1, 0, 0}, {2, 4, 0}, {3, 8, 0}, {5, 18, 0}, {6, 31, kWideLayout}, {7, 35, kWideLayout}, {8, 41, kWideLayout},
    {9, 45, kWideLayout},
};

const QString kTable = QStringLiteral("8301");

QVector<TableRow> StoredRecords()
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"8301\" ORDER BY rowid"));
}

}  // namespace

void LoadAddressSheet8301(FlexGrid& grid)
{
    const QVector<TableRow> rows = StoredRecords();
    AlignLabelColumn(grid, grid.FixedRows());
    if (grid.Cols() < 2)
        return;
    if (rows.isEmpty()) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetTextMatrix(r, 1, r == kCodeRow ? GetTextById(gLoadItemRs, 0) : QString());
        return;
    }
    const TableRow& record = rows.first();
    for (const AddressRow& a : kAddressRows) {
        if (a.row < grid.Rows() && gDbVersion >= a.from)
            grid.SetTextMatrix(a.row, 1, AddressAt(record, a.first));
    }
    if (kCodeRow < grid.Rows()) {
        const QVariant code = ValueAt(record, kCodeColumn);
        grid.SetTextMatrix(kCodeRow, 1, GetTextById(gLoadItemRs, StoredByteNumber(code).value_or(0)));
    }
}

bool SaveAddressSheet8301(FlexGrid& grid)
{
    gResetRequired = false;
    if (!grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    // The record keeps the columns the sheet doesn't show, and the cells left as loaded.
    const QVector<TableRow> stored = StoredRecords();
    const bool found = !stored.isEmpty();
    TableRow record = FirstRecord(stored, kTable);
    for (const AddressRow& a : kAddressRows) {
        if (a.row < grid.Rows() && gDbVersion >= a.from && a.first + 3 < record.size() &&
            !KeepsStored(grid, a.row, 1, found) && !PutAddress(grid, a.row, 1, record, a.first))
            return false;
    }
    if (kCodeRow < grid.Rows() && !KeepsStored(grid, kCodeRow, 1, found)) {
        const std::optional<QVariant> code = CodeOfCell(grid, kCodeRow, 1, 0, 0, ValueAt(record, kCodeColumn), -1, found);
        if (!code)
            return false;
        record[kCodeColumn] = *code;
    }
    // Asked once every cell can be stored, so that a refused save never ends the link.
    bool reset = false;
    if (gOnLine)
        reset = LangMessageBox(QMessageBox::Question, kQuestion, kQuestionTitle,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    record[kResetColumn] = reset ? 1 : 0;
    if (!ReplaceRows(kTable, FirstRowWhere(kTable), {}, {record}))
        return false;
    if (reset)
        AfterSaveCommit([] { gResetRequired = true; });
    return true;
}

}  // namespace tlm
