// The list sheets of the wireless range: status (847), base-station selection (8471) and the
// indexed address lists (848, and 8480 with its IP and MAC address pages).

#include "mmc/840/Load840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/ValueForms.h"

#include <QColor>

namespace tlm {

namespace {

constexpr int kStatusCols = 8;

// Chooses the smaller layout in this file: the first handset port, the row counts of 8480 and the
// rows hidden in 8471 all follow from it.
bool IsSmallKind840()
{
    return gSystemKind >= 30 && gSystemKind <= 33;
}

// The first handset port: a handset number in a table is its port minus this.
int FirstHandsetPort()
{
    // Stored handset number 5 is port 269 on a small kind and port 725 on the others.
    return IsSmallKind840() ? 264 : 720;
}

}  // namespace

void LoadStatus847(FlexGrid& grid)
{
    // Only the first record is used; with an empty table each column falls to the unset text.
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"847\""));
    ItemTexts840 item;
    for (int c = 1; c <= kStatusCols; ++c)
        grid.SetTextMatrix(2, c, item(0));
    for (int c = 1; c <= kStatusCols; ++c) {
        // Columns 1 to 8 read fields 10 to 17. Null, 0 and 255 all count as no status.
        const std::optional<qint64> status = rows.isEmpty() ? std::nullopt : NumberFromValue(ValueAt(rows.first(), c + 9));
        grid.SetTextMatrix(1, c, status && *status != 0 && *status != 255 ? item(1) : GetLangText(10000));
    }
    if (grid.Rows() > 1 && grid.Cols() > 1) {
        // The shaded range is cut to the columns the grid has, so a narrower grid is not selected
        // past its edge.
        grid.Select(1, 1, 1, std::min(kStatusCols, grid.Cols() - 1));
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellBackColor(QColor(240, 240, 240));
    }
}

void LoadStationSelection8471(FlexGrid& grid)
{
    // The saved marks are never shown: every row opens as item text 0.
    ItemTexts840 item;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 1, item(0));
    // Combo stations fill rows 4 to 27 and the Basic ones below fill rows 28 to 107. The hidden
    // ranges further down rest on these offsets, so the two must change together.
    for (int i = 1; i <= 24; ++i)
        grid.SetTextMatrix(i + 3, 0, QStringLiteral("Combo WBS %1").arg(i));
    for (int i = 1; i <= 80; ++i)
        grid.SetTextMatrix(i + 27, 0, QStringLiteral("Basic WBS %1").arg(i));
    AlignLeft840(grid, 0, 0);
    grid.SetRowHeightMin(0);
    const auto hide = [&grid](int first, int last) {
        for (int r = first; r <= last; ++r)
            grid.SetRowHeight(r, 0);
    };
    const bool small = IsSmallKind840();
    // Type 1 keeps the Combo rows and hides all Basic ones; a small kind then keeps only Combo 1
    // to 8 (rows 4 to 11). Another type hides the Combo rows, and a small kind keeps Basic 1 to 40
    // (rows 28 to 67).
    if (gWbsType == 1) {
        if (small) {
            hide(2, 3);
            hide(12, 27);
        }
        hide(28, 107);
    } else {
        hide(4, 27);
        if (small) {
            hide(2, 3);
            hide(68, 107);
        }
    }
}

void LoadAddressList848(FlexGrid& grid)
{
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"848\"")), 0);
    ItemTexts840 item;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Keys count from 0 and rows from 1, so row 1 shows the record with key 0.
        const auto entry = entries.constFind(r - 1);
        if (entry == entries.constEnd()) {
            grid.SetTextMatrix(r, 1, item(0));
            grid.SetTextMatrix(r, 2, QString());
            continue;
        }
        grid.SetTextMatrix(r, 1, item.Code(ValueAt(*entry, 1), 0, 0));
        grid.SetTextMatrix(r, 2, DottedAddressText(ValuesAt(*entry, 2, 4)));
    }
}

void LoadAddressPages8480(FlexGrid& grid, int tenantIndex, int groupIndex)
{
    // The query narrows the table to one page, so field 1 alone is enough as the key within it.
    const QHash<qint64, TableRow> entries =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"8480\" WHERE item = ?"), {groupIndex}), 1);
    const bool macPage = groupIndex == 1;
    const bool small = IsSmallKind840();
    // The row count is set before the fill because the loop runs to grid.Rows(). The last row is
    // 20 or 40 on the MAC page and 120 or 240 on the IP page.
    if (macPage) {
        grid.SetRows(small ? 21 : 41);
        grid.SetColWidth(1, 0);
        grid.SetColWidth(2, 0);
        grid.SetColWidth(3, 2000);
    } else {
        grid.SetRows(small ? 121 : 241);
        grid.SetColWidth(1, 1000);
        grid.SetColWidth(2, 2000);
        grid.SetColWidth(3, 0);
    }
    ItemTexts840 item;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto entry = entries.constFind(r - 1);
        if (entry == entries.constEnd()) {
            grid.SetTextMatrix(r, 1, item(0));
            grid.SetTextMatrix(r, 2, QString());
            grid.SetTextMatrix(r, 3, QString());
            continue;
        }
        const std::optional<qint64> handset = NumberFromValue(ValueAt(*entry, 2));
        grid.SetTextMatrix(r, 1, !handset || *handset == 255
                                     ? item(0)
                                     : GetStationNumber(std::uint8_t(tenantIndex),
                                                        std::int16_t(*handset + FirstHandsetPort())));
        // The other page's column is hidden; it is emptied so that no text of that page stays.
        grid.SetTextMatrix(r, 2, macPage ? QString() : DottedAddressText(ValuesAt(*entry, 4, 4)));
        // Both pages read from field 4 on: a MAC address takes six fields (4 to 9), an IP address
        // four (4 to 7).
        grid.SetTextMatrix(r, 3, macPage ? HexByteText(ValuesAt(*entry, 4, 6)) : QString());
    }
}

}  // namespace tlm
