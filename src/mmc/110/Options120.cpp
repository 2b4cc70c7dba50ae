// MMC 120: eight options per station. Table 120 after port_no:
//
//   position  column           grid  item id    shown when unset
//   1         code_1           2     code       0
//   2         code_2           3     10 + code  10
//   3         code_3           4     20 + code  20
//   4         screen_mode      5     30 + code  31
//   5         station_display  6     40 + code  40
//   6         value_6          7     a number   1
//   7         video_mode       8     50 + code  50   (data versions above 3.03)
//   8         video_ring       9     60 + code  60   (data versions above 3.03)
//
// Unset is Null or 255. A blank cell stores 1 for screen_mode and value_6, 0 otherwise.
// Up to data version 9.98 the video columns are filled but hidden as soon as one listed
// station has a record. Print file: code_1 on the label line, code_2 and code_3 on the
// next, 35 characters each.

#include "mmc/110/Options119.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr std::int16_t kMmc = 120;
constexpr int kLastPosition = 8;
constexpr int kNumberCol = 7;
constexpr int kNumberDefault = 1;
constexpr int kVideoModeCol = 8;
constexpr int kVideoRingCol = 9;
constexpr int kPrintEntryWidth = 35;
constexpr int kBlockSize = 10;

struct CodedOption {
    int col;        // grid column; table position col - 1
    int offset;     // item id = code + offset
    int unsetCode;  // code shown when unset, stored for a blank cell
};

constexpr CodedOption kCodedOptions[] = {{2, 0, 0},  {3, 10, 0}, {4, 20, 0},           {5, 30, 1},
                                         {6, 40, 0}, {kVideoModeCol, 50, 0}, {kVideoRingCol, 60, 0}};

bool HasVideoColumns()
{
    return gDbVersion > 303;
}

// Columns the sheet shows and saves in the open data version.
bool InUse(int col, const FlexGrid& grid)
{
    if (col >= grid.Cols())
        return false;
    return (col != kVideoModeCol && col != kVideoRingCol) || HasVideoColumns();
}

}  // namespace

void LoadOptions120(FlexGrid& grid, std::int16_t tenantIndex)
{
    bool anyRecord = false;
    const StoredColumns columns(QString::number(kMmc));
    LoadStationRows(grid, kMmc, tenantIndex, [&grid, &anyRecord, &columns](int r, Recordset* record) {
        // A value beyond its column shows as an unset one.
        for (const CodedOption& o : kCodedOptions) {
            if (!InUse(o.col, grid))
                continue;
            const QVariant stored = record ? record->Value(o.col - 1) : QVariant();
            const QString number = IsUnsetCode(stored) ? QString() : columns.NumberText(o.col - 1, stored);
            const int code = number.isEmpty() ? o.unsetCode : number.toInt();
            grid.SetTextMatrix(r, o.col, GetTextById(gLoadItemRs, code + o.offset));
        }
        if (InUse(kNumberCol, grid)) {
            const QVariant stored = record ? record->Value(kNumberCol - 1) : QVariant();
            const QString number = IsUnsetCode(stored) ? QString() : columns.NumberText(kNumberCol - 1, stored);
            grid.SetTextMatrix(r, kNumberCol, number.isEmpty() ? QString::number(kNumberDefault) : number);
        }
        anyRecord = anyRecord || record;
    });
    if (anyRecord && HasVideoColumns() && gDbVersion < 999) {
        for (int c : {kVideoModeCol, kVideoRingCol}) {
            if (c < grid.Cols())
                grid.SetColWidth(c, 0);
        }
    }
}

bool SaveOptions120(FlexGrid& grid)
{
    return SaveStationRows(grid, kMmc, kLastPosition, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        for (const CodedOption& o : kCodedOptions) {
            const int position = o.col - 1;
            if (!InUse(o.col, grid) || position >= record.FieldCount())
                continue;
            const std::optional<QVariant> value = CodeToStore(grid, r, o.col, o.offset, o.offset + o.unsetCode,
                                                              stored[position], o.offset + kBlockSize - 1);
            if (!value || !record.SetValue(position, *value))
                return false;
        }
        const int position = kNumberCol - 1;
        if (InUse(kNumberCol, grid) && position < record.FieldCount()
            && !record.SetValue(position, ValueToStore(grid, r, kNumberCol, stored[position], [&] {
                   return NumberToStore(grid.TextMatrix(r, kNumberCol), kNumberDefault, stored[position]);
               })))
            return false;
        return true;
    });
}

void PrintOptions120(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    const QString first = GetTextById(texts.captions, 2);
    const QString entries[] = {GetTextById(texts.captions, 3), GetTextById(texts.captions, 4)};
    const QString indent = QString(7, QLatin1Char(' '));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        PrintLine(StationLabel(number) + first + QStringLiteral(" : ") + CodeText(texts.items, rows.Value(1), 0));
        QString line = indent;
        for (int j = 1; j <= 2; ++j)
            line += FillTo(entries[j - 1] + QStringLiteral(" : ") + CodeText(texts.items, rows.Value(j + 1), 10 * j),
                           kPrintEntryWidth);
        PrintLine(line);
    }
}

void PreviewOptions120(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    QList<int> shown;
    qsizetype width = 0;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        if (g.ColWidth(c) == 0)
            continue;
        shown << c;
        width = std::max(width, p.Cell(0, c).size());
    }
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(StationLabel(p.Cell(r, 1)));
        for (int c : shown)
            p.Out(QStringLiteral("  ") + FillTo(p.Cell(0, c), int(width)) + QStringLiteral(" : ") + p.Cell(r, c));
    }
}

}  // namespace tlm
