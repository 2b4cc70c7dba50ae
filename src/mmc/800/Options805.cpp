// 805: the system option record, one row of table 805 shown as one sheet row per option:
// column c holds the option of sheet row c + 1, its captions in grid columns 0 and 1 and its
// value in column 2. Rows 65-73 and 76 are plain numbers, the others item codes. The sheet
// hides the options the layout marks "Reserved" and, by system kind and country, whole
// blocks of rows. System kinds 17 and 18 use four of the first 64 options, kept in other
// columns of the record (ownColumns below); their other rows of 1-64 are hidden and not
// written. Saving edits the one row in place (or adds it).

#include "mmc/800/Sheets800.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

const QString kReserved = QStringLiteral("Reserved");
constexpr int kLastCodedBlock = 64;  // rows 1-64: the coded options

bool IsNumberRow(int r)
{
    return (r >= 65 && r <= 73) || r == 76;
}

// On system kinds 17 and 18, the column that holds the option of row r (1-64); -1 for a
// row the kind doesn't use. On any other kind, r - 1.
int OptionColumn(int r)
{
    static const QHash<int, int> kind17{{10, 0}, {11, 1}, {18, 3}, {19, 4}};
    static const QHash<int, int> kind18{{10, 0}, {12, 2}, {26, 6}, {28, 8}};
    if (r > kLastCodedBlock)
        return r - 1;
    if (gSystemKind == 17)
        return kind17.value(r, -1);
    if (gSystemKind == 18)
        return kind18.value(r, -1);
    return r - 1;
}

bool IsSmallKind()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

// The rows the kind and country hide, besides the reserved ones.
bool HiddenByKind(int r, int lastRow)
{
    const int kind = gSystemKind;
    if (gCountryId == 1 && r >= 73 && r < lastRow)
        return true;
    if (IsSmallKind())
        return (r <= kLastCodedBlock && OptionColumn(r) < 0) || r >= 73;
    if (kind >= 9 && kind <= 29 && r == lastRow)
        return true;
    if (kind >= 19 && kind <= 29 && r <= kLastCodedBlock)
        return r != 10 && r != 11 && r != 18 && r != 19;
    return false;
}

}  // namespace

void LoadOptionRecordSheet(FlexGrid& grid)
{
    const QVector<TableRow> records = TableRecords(805);
    const int lastRow = grid.Rows() - 1;
    for (int r = 1; r <= lastRow && grid.Cols() > 2; ++r) {
        const QString fallback = GetDefaultText(gLoadDefaultRs, r, 1, 0, false);
        if (records.isEmpty()) {
            grid.SetTextMatrix(r, 2, fallback);
            continue;
        }
        const int c = OptionColumn(r);
        if (c < 0)
            continue;  // a row the small kinds don't use keeps the cell of the layout
        const QVariant v = ValueAt(records.first(), c);
        QString text;
        if (IsSmallKind() && r <= kLastCodedBlock)
            text = CodeText(gLoadItemRs, v, 0);  // unset: the text of code 0
        else if (!StoredByteNumber(v))
            text = fallback;  // unset, or a number beyond its byte
        else if (IsNumberRow(r))
            text = QString::number(*StoredByteNumber(v));
        else
            text = GetTextById(gLoadItemRs, *StoredByteNumber(v));
        grid.SetTextMatrix(r, 2, text);
    }
    grid.SetRowHeightMin(0);
    for (int r = 1; r <= lastRow; ++r) {
        const bool reserved = r <= kLastCodedBlock
            && (TrimBlanks(grid.TextMatrix(r, 0)) == kReserved || TrimBlanks(grid.TextMatrix(r, 1)) == kReserved);
        if (reserved || HiddenByKind(r, lastRow))
            grid.SetRowHeight(r, 0);
    }
}

bool SaveOptionRecordSheet(FlexGrid& grid)
{
    if (!grid.AnyEdited())
        return true;  // nothing changed: the record (or its lack) stays as it is
    Recordset record = gCustomerDb.OpenTable(QStringLiteral("805"));
    if (!record.IsOpen())
        return false;
    const bool add = record.Eof();
    if (add ? !record.AddNew() : (record.MoveFirst(), !record.Edit()))
        return false;
    for (int r = 1; r < grid.Rows() && grid.Cols() > 2; ++r) {
        const int c = OptionColumn(r);
        if (c < 0)
            continue;
        if (c >= record.FieldCount()) {
            record.CancelUpdate();
            return false;  // the file's table lacks the column of the row
        }
        std::optional<QVariant> value;
        if (!grid.CellEdited(r, 2)) {
            value = add ? QVariant() : record.Value(c);
        } else if (IsNumberRow(r)) {
            const QString text = TrimBlanks(grid.TextMatrix(r, 2));
            const std::int32_t number = CellWholeNumber(text);
            if (number < 0 || number > 254)
                ReportUnstorableCell(grid, r, 2);
            else
                value = number;
        } else {
            value = CodeToStore(grid, r, 2, 0, 0, add ? QVariant() : record.Value(c));
        }
        if (!value || !record.SetValue(c, *value)) {
            record.CancelUpdate();
            return false;
        }
    }
    return record.Update();
}

void PrintOptionRecord(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    const auto t = [&texts](int n) { return GetTextById(texts.captions, n); };
    const auto v = [&texts, &rows](int c) { return CodeText(texts.items, rows.Value(c), 0); };
    const auto number = [&rows](int c, const QString& unset) {
        const QVariant value = rows.Value(c);
        return ByteNumberText(value, unset);
    };
    const auto numbersLine = [&] {
        QString line = QStringLiteral(" ") + t(131) + QStringLiteral(" : ");
        for (int c = 64; c <= 71; ++c)
            line += FillTo(QString::number(c - 64) + QStringLiteral("(") + number(c, QString()), 3) + QStringLiteral(")   ");
        PrintLine(line);
    };
    const auto pairLines = [&](int heading, int label0, int label1, int c0, int c1) {
        const QString lead = QStringLiteral("(") + AlignRight(t(heading), 4) + QStringLiteral(") ");
        PrintLine(lead + FillTo(t(label0), 4) + QStringLiteral(": ") + v(c0));
        PrintLine(lead + FillTo(t(label1), 4) + QStringLiteral(": ") + v(c1));
    };
    if (gSystemKind == 17) {
        pairLines(21, 22, 24, 0, 1);
        pairLines(37, 38, 40, 3, 4);
        numbersLine();
        return;
    }
    if (gSystemKind == 18) {
        pairLines(21, 25, 26, 0, 2);
        pairLines(53, 54, 55, 6, 8);
        numbersLine();
        return;
    }
    for (int g = 0; g <= 6; ++g) {
        PrintLine(QStringLiteral("(") + t(4 + 2 * g) + QStringLiteral(")"));
        QString line;
        for (int i = 0; i <= 6; ++i)
            line += FillTo(t(4 + 2 * i), 4) + QStringLiteral(":") + FillTo(v(8 * g + i), 6);
        PrintLine(line);
    }
    numbersLine();
    QString last;
    for (int j = 0; j <= 3; ++j) {
        const QString label = j == 3 ? t(153) : t(147 + 2 * j) + QStringLiteral(" ") + t(148 + 2 * j);
        last += FillTo(label, 12) + QStringLiteral(":") + number(72 + j, QStringLiteral(" ")) + QStringLiteral("   ");
    }
    PrintLine(last);
}

}  // namespace tlm
