// MMC 121 and 122: one value per station, in column 1 of their tables and column 2 of the
// sheet.
//
//   121  item_code: the item text of the code (code = item id). Unset (Null or 255) shows
//        item 8 for the country with id 18 and item 1 elsewhere; the print file always
//        shows item 1. A blank cell stores 0.
//   122  value_1: a number. Unset shows and prints 3 ("03"), a blank cell stores 3; the
//        print file writes at least two digits.
//
// Print file: entries of the station label and the value, three to a line for 121 (value
// filled to 17), six for 122 (to 5); the preview four (15) and eight (4).

#include "mmc/110/Options119.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kValueCol = 2;
constexpr int kValuePosition = 1;
constexpr int kUnsetItem121 = 1;
constexpr int kUnsetItem121Country18 = 8;
constexpr int kCountryWithOwnDefault = 18;
constexpr int kUnsetValue122 = 3;

struct Layout {
    int printWidth;
    int printPerLine;
    int previewWidth;
    int previewPerLine;
};

Layout LayoutOf(int mmc)
{
    return mmc == 121 ? Layout{17, 3, 15, 4} : Layout{5, 6, 4, 8};
}

// What 122 prints for a stored value: "03" when unset, at least two digits otherwise.
QString PrintedValue122(const QVariant& stored)
{
    return TwoDigits(StoredByteNumber(stored).value_or(kUnsetValue122));
}

}  // namespace

void LoadValues121(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (grid.Cols() <= kValueCol)
        return;
    LoadStationRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        const QVariant stored = record ? record->Value(kValuePosition) : QVariant();
        if (mmc == 121) {
            const int unsetItem = gCountryId == kCountryWithOwnDefault ? kUnsetItem121Country18 : kUnsetItem121;
            grid.SetTextMatrix(r, kValueCol,
                               GetTextById(gLoadItemRs, StoredByteNumber(stored).value_or(unsetItem)));
            return;
        }
        grid.SetTextMatrix(r, kValueCol,
                           QString::number(StoredByteNumber(stored).value_or(kUnsetValue122)));
    });
}

bool SaveValues121(FlexGrid& grid, std::int16_t mmc)
{
    if (grid.Cols() <= kValueCol)
        return true;
    return SaveStationRows(grid, mmc, kValuePosition, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        const std::optional<QVariant> value =
            mmc == 121 ? CodeToStore(grid, r, kValueCol, 0, 0, stored[kValuePosition])
                       : std::optional<QVariant>(
                             NumberToStore(grid.TextMatrix(r, kValueCol), kUnsetValue122, stored[kValuePosition]));
        return value && record.SetValue(kValuePosition, *value);
    });
}

void PrintValues121(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    const Layout layout = LayoutOf(mmc);
    QString line;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        const QVariant stored = rows.Value(kValuePosition);
        const QString value = mmc == 121 ? GetTextById(texts.items, StoredByteNumber(stored).value_or(kUnsetItem121))
                                         : PrintedValue122(stored);
        line += StationLabel(number) + FillTo(value, layout.printWidth);
        if (gPrintI % layout.printPerLine == 0) {
            PrintLine(line);
            line.clear();
        }
        ++gPrintI;
    }
    if (!line.isEmpty())
        PrintLine(line);
}

void PreviewValues121(PreviewPage& p, std::int16_t mmc)
{
    const Layout layout = LayoutOf(mmc);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(StationLabel(p.Cell(r, 1)) + FillTo(p.Cell(r, kValueCol), layout.previewWidth), layout.previewPerLine);
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

}  // namespace tlm
