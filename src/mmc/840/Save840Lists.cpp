// The wireless tables saved as a whole or as a list of entries:
//   847   one record: the group combo's entry, eight requests (row 2) and eight status
//         values (row 1: language text 10000 is not set, anything else set)
//   848   one entry per row (index = row - 1): an item code and an address
//   8471  one record of flags, 1 where the row shows item text 1
//   8480  the IP Address page (item 0), one entry per row: the handset a station number
//         stands for (its port minus the first handset port; 255 none) and an address
// The lists replace the entries their rows show and keep the others; what no cell shows
// keeps what the record held.

#include "mmc/840/Save840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"
#include "sheet/SystemKinds.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kUnsetByte = 255;
constexpr int kTextNone = 10000;
// What the station cell of 8480 takes ("%1" the item text of no handset).
constexpr int kTextHandsetAllowed = 28480;

// The rows of a table (program-written query), each padded to the table's columns.
QVector<TableRow> StoredRows(const QString& table, const QString& where, const SqlParams& params, int* columns)
{
    *columns = gCustomerDb.ColumnNames(table).size();
    QVector<TableRow> rows = ReadTableRows(
        QStringLiteral("SELECT * FROM %1 %2 ORDER BY rowid").arg(Database::QuoteIdentifier(table), where), params);
    for (TableRow& row : rows)
        row.resize(*columns);
    return rows;
}

// The stored rows of a list with the rows the user edited put over the first row of their key
// (or added): a row given back as it is stored keeps its record.
struct KeyedList {
    QVector<TableRow> rows;
    QHash<qint64, int> placeOf;
    bool changed = false;

    KeyedList(const QVector<TableRow>& stored, int keyColumn) : rows(stored)
    {
        for (int i = 0; i < rows.size(); ++i) {
            const std::optional<qint64> key = NumberFromValue(ValueAt(rows.at(i), keyColumn));
            if (key && !placeOf.contains(*key))
                placeOf.insert(*key, i);
        }
    }
    bool Has(qint64 key) const { return placeOf.contains(key); }
    TableRow Stored(qint64 key, int columns) const
    {
        return Has(key) ? rows.at(placeOf.value(key)) : TableRow(columns);
    }
    void Put(qint64 key, const TableRow& row)
    {
        changed = true;
        if (Has(key))
            rows[placeOf.value(key)] = row;
        else
            rows.append(row);
    }
};

// True when cell (row, col) of a record that exists keeps its stored value.
bool Keeps(const FlexGrid& grid, int row, int col, bool found) { return found && !grid.CellEdited(row, col); }

}  // namespace

bool SaveStatus847(frmChild& sheet)
{
    FlexGrid& grid = *sheet.grdForm;
    int columns = 0;
    const QVector<TableRow> stored = StoredRows(QStringLiteral("847"), QString(), {}, &columns);
    if (columns < 18)
        return false;
    if (!grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const bool found = !stored.isEmpty();
    TableRow record = found ? stored.first() : TableRow(columns);
    const int choice = sheet.cboGroup ? sheet.cboGroup->currentIndex() : -1;
    if (choice >= 0)
        record[0] = choice;
    const QString none = GetLangText(kTextNone);
    const QString set = GetTextById(gSaveItemRs, 1);
    for (int c = 1; c <= 8; ++c) {
        const QString status = Cell840(grid, 1, c);
        if (Keeps(grid, 1, c, found)) {
            // a status left as loaded keeps its stored value
        } else if (!status.isEmpty() && status.compare(none, Qt::CaseInsensitive) != 0
            && status.compare(set, Qt::CaseInsensitive) != 0) {
            ReportUnstorableCell(grid, 1, c);
            return false;
        } else {
            record[9 + c] = status.compare(none, Qt::CaseInsensitive) == 0 ? 0 : 1;
        }
        // A request is sent once: the sheet shows every request as item 0, which stores 0,
        // and only the one picked stores its code.
        const std::optional<int> request = CodedCellId(grid, 2, c, 0, 254);
        if (!request)
            return false;
        record[1 + c] = *request == kBlankCodedCell ? 0 : *request;
    }
    return ReplaceRows(QStringLiteral("847"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM \"847\")"), {}, {record});
}

bool SaveAddresses848(FlexGrid& grid)
{
    int columns = 0;
    const int last = grid.Rows() - grid.FixedRows() - 1;
    KeyedList list(StoredRows(QStringLiteral("848"), QStringLiteral("WHERE \"index\" >= 0 AND \"index\" <= ?"), {last},
                              &columns),
                   0);
    if (columns < 6)
        return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // an entry left as loaded keeps its record, or stays without one
        const bool found = list.Has(r - 1);
        TableRow record = list.Stored(r - 1, columns);
        record.resize(columns);
        record[0] = r - 1;
        if (!Keeps(grid, r, 1, found)) {
            const std::optional<QVariant> code = CodeOrNoneCell840(grid, r, 1, 0, ValueAt(record, 1));
            if (!code)
                return false;
            record[1] = *code;
        }
        if (!Keeps(grid, r, 2, found)) {
            const std::optional<QVector<QVariant>> octets = AddressCell840(grid, r, 2, QVariant());
            if (!octets)
                return false;
            for (int k = 0; k < 4; ++k)
                record[2 + k] = octets->at(k);
        }
        list.Put(r - 1, record);
    }
    if (!list.changed)
        return true;
    return ReplaceRows(QStringLiteral("848"), QStringLiteral("\"index\" >= 0 AND \"index\" <= ?"), {last}, list.rows);
}

bool SaveSelection8471(FlexGrid& grid)
{
    constexpr int kFirstFlag = 6;
    constexpr int kLastFlag = 113;
    constexpr int kSpare = 9;
    int columns = 0;
    const QVector<TableRow> stored = StoredRows(QStringLiteral("8471"), QString(), {}, &columns);
    if (columns <= kLastFlag)
        return false;
    if (!grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const bool found = !stored.isEmpty();
    TableRow record = found ? stored.first() : TableRow(columns);
    if (!found) {
        for (int p = 0; p < kFirstFlag; ++p)
            record[p] = kUnsetByte;
        for (int p = kFirstFlag; p <= kLastFlag; ++p)
            record[p] = 0;
    }
    // Rows 1-3 flag positions 6-8; Combo WBS n (row n + 3) position n + 9; Basic WBS n (row
    // n + 27) position n + 33: row r at position r + 5 (r <= 3) or r + 6.
    for (int r = 1; r <= 107 && r < grid.Rows(); ++r) {
        if (Keeps(grid, r, 1, found))
            continue;  // a flag left as loaded keeps its stored value
        const std::optional<int> id = CodedCellId(grid, r, 1, 0, 1);
        if (!id)
            return false;
        const int p = r <= 3 ? r + 5 : r + 6;
        if (p != kSpare)
            record[p] = *id == 1 ? 1 : 0;
    }
    if (stored.isEmpty())
        return InsertRecord(QStringLiteral("8471"), record);
    // Only the first record is the sheet's: the others stay.
    gSql = QStringLiteral("SELECT rowid FROM \"8471\" ORDER BY rowid LIMIT 1");
    const QVariant first = gCustomerDb.Scalar(gSql);
    return ReplaceRows(QStringLiteral("8471"), QStringLiteral("rowid = ?"), {first}, {record});
}

bool SaveAddresses8480(FlexGrid& grid, int tenantIndex)
{
    const int firstPort = FirstHandsetPort(gSystemKind);
    const int lastPort = LastHandsetPort(gSystemKind);
    int columns = 0;
    const int last = grid.Rows() - grid.FixedRows() - 1;
    KeyedList list(StoredRows(QStringLiteral("8480"), QStringLiteral("WHERE item = 0 AND \"index\" >= 0 AND \"index\" <= ?"),
                              {last}, &columns),
                   1);
    if (columns < 8)
        return false;
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    const QString none = GetTextById(gSaveItemRs, 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;  // an entry left as loaded keeps its record, or stays without one
        const bool found = list.Has(r - 1);
        TableRow record = list.Stored(r - 1, columns);
        record.resize(columns);
        record[0] = 0;
        record[1] = r - 1;
        const QVariant code = record[2];
        const bool codeSet = !IsUnsetCode(code);
        const QString storedNumber =
            codeSet ? GetStationNumber(std::uint8_t(tenantIndex == 0 ? 0 : 1), std::int16_t(firstPort + code.toInt()))
                    : QString();
        const QString text = Cell840(grid, r, 1);
        if (Keeps(grid, r, 1, found)) {
            // the station left as loaded keeps its stored handset
        } else if (text.isEmpty()) {
            // A handset without a number in the tenant showed blank: it stays.
            record[2] = codeSet && storedNumber.isEmpty() ? code : QVariant(kUnsetByte);
        } else if (text.compare(none, Qt::CaseInsensitive) == 0) {
            record[2] = kUnsetByte;
        } else if (!(codeSet && text == storedNumber)) {
            const auto port = ports.constFind(text);
            if (port == ports.constEnd() || *port < firstPort || *port > lastPort || *port - firstPort >= kUnsetByte) {
                ReportUnstorableCell(grid, r, 1, GetLangText(kTextHandsetAllowed).arg(none));
                return false;
            }
            record[2] = *port - firstPort;
        }
        if (!Keeps(grid, r, 2, found)) {
            const std::optional<QVector<QVariant>> octets = AddressCell840(grid, r, 2, QVariant());
            if (!octets)
                return false;
            for (int k = 0; k < 4; ++k)
                record[4 + k] = octets->at(k);
        }
        list.Put(r - 1, record);
    }
    if (!list.changed)
        return true;
    return ReplaceRows(QStringLiteral("8480"), QStringLiteral("item = 0 AND \"index\" >= 0 AND \"index\" <= ?"), {last},
                       list.rows);
}

}  // namespace tlm
