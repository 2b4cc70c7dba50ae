// Classes of service (823): 30 classes of 54 byte items each (255 unset). The sheet shows
// one class, or, on the all-classes entry of the group combo, the defaults that a save
// gives every class. Items 0-47 store item id - 10, item 50 the item id, the others a number.

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kClasses = 30;
constexpr int kItems = 54;
constexpr int kFirstNumberItem = 48;
constexpr int kCodedItem = 50;
constexpr int kOffset = 10;
constexpr int kUnset = 255;
constexpr int kValueCol = 2;
constexpr int kTextAll = 8612;
constexpr int kTextNoData = 2247;

bool AllClasses(frmChild& sheet)
{
    return sheet.cboGroup && TrimBlanks(sheet.cboGroup->currentText()) == GetLangText(kTextAll);
}

QString DefaultOfItem(int k)
{
    return k < kFirstNumberItem ? GetTextById(gLoadItemRs, 11) : GetDefaultText(gLoadDefaultRs, k, 1, 0, false);
}

QString ValueText(int k, const QVariant& v)
{
    // A number beyond its byte column shows as an unset one.
    const std::optional<int> number = StoredByteNumber(v);
    if (!number)
        return DefaultOfItem(k);
    const qint64 value = *number;
    if (k < kFirstNumberItem)
        return GetTextById(gLoadItemRs, int(value) + kOffset);
    if (k == kCodedItem)
        return GetTextById(gLoadItemRs, int(value));
    return QString::number(value);
}

// The item rows of item_info that apply to the open country and system kind, in id order.
QVector<QPair<int, QString>> PrintedItems()
{
    QVector<QPair<int, QString>> items;
    gSql = QStringLiteral("SELECT id, name, country, \"System\" FROM item_info WHERE mmc_no = 823 ORDER BY id, rowid");
    Recordset rows = gSheetInfoDb.OpenQuery(gSql);
    if (!rows.IsOpen())
        throw PrintStop{};
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString country = rows.Text(2);
        const QString system = rows.Text(3);
        if (country.mid(gCountryId, 1) != QLatin1String("1") || system.mid(gSystemKind - 1, 1) != QLatin1String("1"))
            continue;
        items.append({int(NumberAt(rows, 0).value_or(0)), TrimBlanks(rows.Text(1))});
    }
    return items;
}

// line += the value of item k, filled to width.
void AppendPrintedValue(QString& line, TextsById& items, int k, const QVariant& v, int width)
{
    // A number beyond its byte column prints as an unset one.
    const qint64 value = StoredByteNumber(v).value_or(0);
    if (k < kFirstNumberItem) {
        AppendFilled(line, items.Of(int(value) + kOffset), width);
    } else if (k == kCodedItem) {
        AppendFilled(line, items.Of(int(value)), width);
    } else {
        const qsizetype start = line.size();
        AppendNumber(line, value);
        FillFrom(line, start, width);
    }
}

// On the all-classes entry every cell is given to every class as it shows: the code of
// its item text (255 when blank); nothing for a text that is no item text (reported).
std::optional<QVariant> ShownCode(FlexGrid& grid, int row, int offset)
{
    const std::optional<int> id = CodedCellId(grid, row, kValueCol, offset, offset + 254);
    if (!id)
        return std::nullopt;
    return QVariant(*id == kBlankCodedCell ? kUnset : *id - offset);
}

}  // namespace

void LoadClassSheet823(frmChild& sheet, int groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const QVector<TableRow> classes = ReadTableRows(QStringLiteral("SELECT * FROM \"823\" ORDER BY rowid"));
    if (classes.isEmpty() && gOnLine) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const bool all = AllClasses(sheet);
    const QHash<qint64, TableRow> byClass = RecordsByKey(classes, 0);
    const auto found = byClass.constFind(groupIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int k = int(CellWholeNumber(grid.TextMatrix(r, 0)));
        const bool stored = !all && found != byClass.constEnd();
        grid.SetTextMatrix(r, kValueCol, stored ? ValueText(k, ValueAt(*found, k + 1)) : DefaultOfItem(k));
    }
}

bool SaveClassSheet823(frmChild& sheet, int groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    // A sheet left as loaded writes nothing.
    if (!grid.AnyEdited())
        return true;
    const bool all = AllClasses(sheet);
    if (!all && (groupIndex < 0 || groupIndex >= kClasses))
        return false;
    const QString table = QStringLiteral("823");
    QVector<KeptRow> records;
    const KeptRow* record = nullptr;
    if (!all) {
        records = ReadKeptRows(table, QStringLiteral("cos_no = ?"), {groupIndex});
        record = records.isEmpty() ? nullptr : &records.first();
    }
    // Every value is turned before the first write: a cell that can't be stored leaves the
    // table as it was. On one class, an item the user left as loaded (or the sheet doesn't
    // show) keeps its stored value.
    TableRow values(kItems + 1, kUnset);
    if (record) {
        for (int p = 0; p <= kItems; ++p)
            values[p] = ValueAt(record->values, p);
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!all && !grid.CellEdited(r, kValueCol))
            continue;
        const int k = int(CellWholeNumber(grid.TextMatrix(r, 0)));
        if (k < 0 || k >= kItems) {
            ReportUnstorableCell(grid, r, 0);
            return false;
        }
        const QVariant old = KeptValue(record, k + 1);
        std::optional<QVariant> value;
        if (all && (k < kFirstNumberItem || k == kCodedItem))
            value = ShownCode(grid, r, k < kFirstNumberItem ? kOffset : 0);
        else if (k < kFirstNumberItem)
            value = CodeOrUnsetToStore(grid, r, kValueCol, kOffset, old);
        else if (k == kCodedItem)
            value = CodeOrUnsetToStore(grid, r, kValueCol, 0, old);
        else
            // A number the user cleared stores 0; a blank cell left as loaded keeps its value.
            value = LeadingNumberToStore(grid, r, kValueCol, 0, kUnset - 1,
                                         grid.CellEdited(r, kValueCol) ? QVariant(0)
                                         : IsUnsetCode(old)            ? QVariant(kUnset)
                                                                       : old);
        if (!value)
            return false;
        values[k + 1] = *value;
    }
    if (!all) {
        values[0] = groupIndex;
        return PutKeptRow(table, record, values);
    }
    QVector<TableRow> rows;
    for (int c = 0; c < kClasses; ++c) {
        values[0] = c;
        rows.append(values);
    }
    return ReplaceRows(QStringLiteral("823"), QStringLiteral("cos_no >= 0 AND cos_no < ?"), {kClasses}, rows);
}

void PrintClasses823(PrintTexts& texts, Recordset& rows)
{
    (void)rows;
    const QVector<QPair<int, QString>> items = PrintedItems();
    const QHash<qint64, TableRow> byClass =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"823\" ORDER BY rowid")), 0);
    const QString label = GetTextById(texts.captions, 301);
    TextsById itemTexts(texts.items);
    QString line;  // kept from line to line
    for (int j = 1; j <= kClasses; ++j) {
        const QString heading = QStringLiteral("(") + label + QStringLiteral(" : ")
            + (j < 10 ? QStringLiteral("0") : QString()) + QString::number(j) + QStringLiteral(") ");
        const auto found = byClass.constFind(j - 1);
        if (found == byClass.constEnd()) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(heading);
        StartLine(line, 1);
        for (int n = 0; n < items.size(); ++n) {
            const int k = items.at(n).first;
            const QVariant v = k >= 0 && k < kItems ? ValueAt(*found, k + 1) : QVariant();
            AppendFilled(line, items.at(n).second, n % 2 == 0 ? 34 : 26);
            line += QLatin1String(": ");
            AppendPrintedValue(line, itemTexts, k, v, 6);
            if (n % 2 == 1) {
                PrintLine(line);
                StartLine(line, 1);
            }
        }
        if (!TrimBlanks(line).isEmpty())
            PrintLine(line);
    }
}

}  // namespace tlm
