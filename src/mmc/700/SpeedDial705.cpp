// 705: the system speed-dial list. Its length is spd_total of the table (equal in every row),
// or, for an empty table, ten entries per block of the 606 system row; grid row r shows the
// entry numbered base + r - 1 (base 500, or 50 on some kinds and versions) with its name, its
// destination as the port's number in the sheet's tenant, and its digits. A save writes the
// entries of the rows the user changed, each in its own row (a new one for a row without);
// a cell left as loaded keeps its stored value.

#include "mmc/700/Sheets700.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"

#include <QAction>
#include <QMessageBox>

#include <algorithm>
#include <map>

namespace tlm {

namespace {

constexpr int kMmc = 705;
constexpr int kUnsetRows = 201;
// The most blocks of ten entries the 606 system row holds (a byte, 255 being unset), and so
// the longest list; a stored count past these is taken as unset.
constexpr int kMostBlocks = 254;
constexpr int kMostEntries = 10 * kMostBlocks;
constexpr int kDigitsBytes = 24;
constexpr int kNameBytes = 11;
constexpr qint64 kNoPort = -32768;
constexpr int kHighBase = 500;
constexpr int kLowBase = 50;
constexpr int kTextNoList = 2342;
constexpr int kTextSetBlocks = 2343;
constexpr int kTextTitle = 2344;

// Positions of table 705.
constexpr int kTotal = 0;
constexpr int kNumber = 1;
constexpr int kPort = 2;
constexpr int kDigits = 3;
constexpr int kName = 4;

// The records that the sheet's entry rows show, in row order (Null records for rows without
// one). A table numbered from the other base (500 where the sheet counts from 50, or the
// other way round) is shown by position: its first entry in the first row, and so on.
QVector<Record> RecordsOfRows(const QVector<Record>& records, int base, int count)
{
    std::map<qint64, Record> byNumber;
    for (const Record& record : records) {
        const std::optional<qint64> number = NumberFromValue(ValueAt(record, kNumber));
        if (number && byNumber.find(*number) == byNumber.end())
            byNumber.emplace(*number, record);
    }
    QVector<Record> shown(std::max(0, count));
    if (byNumber.empty())
        return shown;
    const int tableBase = byNumber.begin()->first >= kHighBase ? kHighBase : kLowBase;
    if (tableBase == base) {
        for (int i = 0; i < count; ++i) {
            const auto found = byNumber.find(base + i);
            if (found != byNumber.end())
                shown[i] = found->second;
        }
        return shown;
    }
    int i = 0;
    for (auto it = byNumber.begin(); it != byNumber.end() && i < count; ++it, ++i)
        shown[i] = it->second;
    return shown;
}

// A stored count from 0 to most; nothing when it is unset or outside that range.
std::optional<int> StoredCount(const QVariant& stored, int most)
{
    if (IsUnsetCode(stored))
        return std::nullopt;
    const std::optional<qint64> count = NumberFromValue(stored);
    if (!count || *count < 0 || *count > most)
        return std::nullopt;
    return int(*count);
}

// The number of the 606 system row's blocks: nothing when the row is missing, -1 when unset
// or more than a list can have.
std::optional<int> SystemBlocks()
{
    const int port = SystemKindIn(30, 37) ? 9999 : 999;
    gSql = QStringLiteral("SELECT * FROM \"606\" WHERE port_no = ?");
    Recordset row = gCustomerDb.OpenQuery(gSql, {port});
    if (!row.IsOpen() || row.IsEmpty())
        return std::nullopt;
    return StoredCount(row.Value(1), kMostBlocks).value_or(-1);
}

// The destination text of the print file and the preview: the number and the digits
// joined by "-" when both are there, else whichever is.
QString DestinationText(const QString& number, const QString& digits)
{
    if (!number.isEmpty() && !digits.isEmpty())
        return number + QStringLiteral("-") + digits;
    return number.isEmpty() ? digits : number;
}

}  // namespace

int SpeedDialBase()
{
    if (SystemKindIn(5, 8))
        return gDbVersion >= 206 && gCountryId != 1 ? kLowBase : kHighBase;
    if (SystemKindIn(30, 37))
        return gDbVersion >= 206 && gOption25 ? kLowBase : kHighBase;
    return kHighBase;
}

void LoadSpeedDialSheet(frmChild& sheet, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const QVector<Record> records = TableRecords(kMmc);
    if (!records.isEmpty()) {
        // A length past the longest list (a damaged file) shows the list as unset.
        const std::optional<int> total = StoredCount(ValueAt(records.front(), kTotal), kMostEntries);
        grid.SetRows(total ? grid.FixedRows() + *total : kUnsetRows);
    } else if (const std::optional<int> blocks = SystemBlocks()) {
        grid.SetRows(*blocks < 0 ? kUnsetRows : grid.FixedRows() + 10 * *blocks);
    } else {
        ShowMessageBox(QMessageBox::Information,
                       GetLangText(kTextNoList) + QStringLiteral("\n\r") + GetLangText(kTextSetBlocks),
                       GetLangText(kTextTitle));
        grid.SetRows(grid.FixedRows());
        if (QAction* save = sheet.ToolButton(1))
            save->setEnabled(false);
        return;
    }
    const int base = SpeedDialBase();
    const QVector<Record> shown = RecordsOfRows(records, base, grid.Rows() - grid.FixedRows());
    const StoredColumns columns(QString::number(kMmc));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const Record& record = shown.at(r - grid.FixedRows());
        grid.SetTextMatrix(r, 0, QString::number(r - grid.FixedRows() + base));
        if (grid.Cols() < 4)
            continue;
        grid.SetTextMatrix(r, 1, columns.Text(kName, ValueAt(record, kName)));
        grid.SetTextMatrix(r, 2, TargetText(ValueAt(record, kPort), tenantIndex));
        grid.SetTextMatrix(r, 3, columns.Text(kDigits, ValueAt(record, kDigits)));
    }
}

bool SaveSpeedDialSheet(FlexGrid& grid, int tenantIndex)
{
    const int count = grid.Rows() - grid.FixedRows();
    const QVector<Record> shown = RecordsOfRows(TableRecords(kMmc), SpeedDialBase(), count);
    QHash<QString, qint64> ports;
    bool portsRead = false;
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const Record& record = shown.at(r - grid.FixedRows());
        const Record* stored = record.isEmpty() ? nullptr : &record;
        const QVariant storedPort = ValueAt(record, kPort);
        const QVariant port = CellToStore(grid, r, 2, stored, kPort, [&]() -> QVariant {
            const QString number = TrimBlanks(grid.TextMatrix(r, 2));
            if (!number.isEmpty()) {
                if (!portsRead) {
                    ports = StationPortsByNumber(tenantIndex);
                    portsRead = true;
                }
                const auto found = ports.constFind(number);
                // A number no port has in the tenant leaves the entry without a destination.
                return found != ports.constEnd() ? QVariant(*found) : QVariant();
            }
            if (!IsUnsetPort(storedPort) && TargetText(storedPort, tenantIndex).isEmpty())
                return storedPort;  // a port the sheet could not show stays
            return kNoPort;
        });
        const QVariant number = stored ? ValueAt(record, kNumber) : QVariant(CellWholeNumber(grid.TextMatrix(r, 0)));
        const Record values{stored ? ValueAt(record, kTotal) : QVariant(count), number, port,
                            CellToStore(grid, r, 3, stored, kDigits,
                                        [&] { return TextToStore(grid.TextMatrix(r, 3), kDigitsBytes); }),
                            CellToStore(grid, r, 1, stored, kName,
                                        [&] { return TextToStore(grid.TextMatrix(r, 1), kNameBytes); })};
        writes.append(EntryWrite{QStringLiteral("spd_no = ?"), {number}, values});
    }
    return WriteEntries(QString::number(kMmc), writes);
}

void PrintSpeedDials(PrintTexts& texts, Recordset& plan)
{
    const QString nameLabel = GetTextById(texts.captions, 1) + QStringLiteral("  : ");
    const QString destinationLabel = QString(6, QLatin1Char(' ')) + GetTextById(texts.captions, 3) + QStringLiteral(" : ");
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"705\" ORDER BY spd_no"));
    rows.MoveLast();
    rows.MoveFirst();
    const StoredColumns columns(QString::number(kMmc));
    for (; !rows.Eof(); rows.MoveNext()) {
        // An entry whose number reads as no number, or as one beyond its column, is left out,
        // as one without a number.
        const QString entry = columns.NumberText(kNumber, rows.Value(kNumber));
        if (entry.isEmpty())
            continue;
        PrintLine(QStringLiteral("(") + entry + QStringLiteral(") ") + nameLabel
                  + TrimmedStoredText(rows.Value(kName), columns.Width(kName)));
        const QString digits = TrimmedStoredText(rows.Value(kDigits), columns.Width(kDigits));
        const QVariant port = rows.Value(kPort);
        const QString number = IsUnsetPort(port) ? QString() : TenantOneNumber(plan, *NumberFromValue(port));
        PrintLine(destinationLabel + DestinationText(number, digits));
    }
}

void PreviewSpeedDials(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(PreviewRowTag(p.Cell(r, 0)) + p.Cell(0, 1) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 15) + p.Cell(0, 3)
              + QStringLiteral(": ") + DestinationText(p.Cell(r, 2), p.Cell(r, 3)));
    }
}

}  // namespace tlm
