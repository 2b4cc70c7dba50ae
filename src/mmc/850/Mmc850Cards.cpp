// MMC 850 and 859: read-only records of the system's cards, one table row shown down the
// sheet.
//
//   850  the resource map: plain values, card names, a bit mask and presence flags in
//        rows 1-26 (column 2), then two rows per UBJ card (one per channel) and one row
//        per GRUMT card, each reading the byte of its cabinet and slot.
//   859  card names (column 2, rows whose number leaves 0, 3 or 4 by 5) and software
//        versions (column 3) of twenty positions.

#include "mmc/850/Mmc850.h"
#include "sheet/SystemKinds.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

namespace tlm {

namespace {

constexpr int kEnabledText = 294;
constexpr int kDisabledText = 295;
constexpr int kNoneText = 10000;
// Rows 1-26 show fixed positions of the record; the rows for installed cards start right below
// them.
constexpr int kFirstCardRow850 = 27;

enum class Kind850 { Plain, Card, Mask, Flag };

// Positions count from 0 and are one less than the sheet row, so position 11, the mask, is shown
// in row 12.
Kind850 KindOfPosition850(int position)
{
    switch (position) {
    case 8: case 9: case 10: case 13: case 14: case 15: case 17: case 18: case 19:
    case 22: case 23: case 24:
        return Kind850::Card;
    case 11:
        return Kind850::Mask;
    case 12: case 16: case 20: case 21: case 25:
        return Kind850::Flag;
    default:
        return Kind850::Plain;
    }
}

// The "none" text covers both an unset byte and an id that the family's card rows don't contain.
QString CardCell(Recordset& cards, std::optional<int> cardId)
{
    if (!cardId)
        return GetLangText(kNoneText);
    return CardName(cards, *cardId).value_or(GetLangText(kNoneText));
}

void HideRow(FlexGrid& grid, int row)
{
    // The minimum height applies to the whole grid and goes to 0 first, so that it can't hold the
    // row open.
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(row, 0);
}

void HideRows(FlexGrid& grid, int first, int last)
{
    // A range that starts past its end or past the last row hides nothing, so callers needn't
    // check for leftover rows.
    for (int r = first; r <= last && r < grid.Rows(); ++r)
        HideRow(grid, r);
}

void AlignColumnLeft(FlexGrid& grid, int col)
{
    if (grid.Rows() < 2 || col >= grid.Cols())
        return;
    // With FillRepeat the alignment reaches every selected cell, not just the current one. The
    // earlier fill style is put back so that later cell formatting isn't spread by accident; the
    // selection stays on this column.
    const int fillStyle = grid.FillStyle();
    grid.Select(1, col, grid.Rows() - 1, col);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    grid.SetFillStyle(fillStyle);
}

// The cards of table 999 with one of the ids, in table order.
Recordset OpenCardsOf(const QVector<int>& ids)
{
    QString marks;
    SqlParams params;
    // One placeholder per id, in step with params: three ids give "?, ?, ?".
    for (int id : ids) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params.append(id);
    }
    gSql = QStringLiteral("SELECT * FROM \"999\" WHERE card_id IN (%1)").arg(marks);
    return gCustomerDb.OpenQuery(gSql, params);
}

void WriteCardRow(FlexGrid& grid, int row, const QString& place, const QString& name,
                  const QString& value)
{
    // Growing by one row is enough because callers advance the row number one at a time.
    if (row >= grid.Rows())
        grid.SetRows(row + 1);
    grid.SetTextMatrix(row, 0, place);
    grid.SetTextMatrix(row, 1, name);
    grid.SetTextMatrix(row, 2, value);
}

QString PlaceOf(const Recordset& card)
{
    // Stored cabinet and slot count from 0 and are shown from 1: 0 and 2 become "C1 - S3".
    return QStringLiteral("C%1 - S%2")
        .arg(NumberAt(card, 0).value_or(0) + 1)
        .arg(NumberAt(card, 1).value_or(0) + 1);
}

int SlotByteOf(const Recordset& map, const Recordset& card)
{
    const std::optional<qint64> cabinet = NumberAt(card, 0);
    const std::optional<qint64> slot = NumberAt(card, 1);
    // A card without a cabinet or slot gets no bits, rather than those of cabinet 0, slot 0.
    if (!cabinet || !slot)
        return 0;
    return BitMapByte(map, SlotBytePosition850(int(*cabinet), int(*slot)));
}

}  // namespace

void LoadResourceMap(FlexGrid& grid, Recordset& cards)
{
    gSql = QStringLiteral("SELECT * FROM \"850\"");
    Recordset map = gCustomerDb.OpenQuery(gSql);
    // Without a record, only the heading row is left.
    if (!map.IsOpen() || map.IsEmpty()) {
        grid.SetRows(1);
        return;
    }
    map.MoveFirst();
    if (grid.Cols() < 3)
        grid.SetCols(3);

    for (int r = 1; r <= 26; ++r) {
        if (r >= grid.Rows())
            grid.SetRows(r + 1);
        const int position = r - 1;
        const std::optional<int> value = StoredByte(map, position);
        QString cell;
        switch (KindOfPosition850(position)) {
        case Kind850::Plain:
            cell = value ? QString::number(*value) : QString();
            break;
        case Kind850::Card:
            cell = CardCell(cards, value);
            break;
        case Kind850::Mask:
            // Read again through BitMapByte because StoredByte treats 255 as unset, while a mask
            // of 255 must show eight ones.
            cell = BitString(BitMapByte(map, position));
            break;
        case Kind850::Flag:
            cell = PresenceText(value);
            break;
        }
        grid.SetTextMatrix(r, 2, cell);
    }

    const int kind = gSystemKind;
    // row runs on through both card lists and ends one past the last row written, which the hiding
    // step below relies on.
    int row = kFirstCardRow850;
    Recordset ubj = OpenCardsOf(UbjCardIds(kind));
    for (; ubj.IsOpen() && !ubj.Eof(); ubj.MoveNext()) {
        const int channels = SlotByteOf(map, ubj);
        for (int j = 0; j < 2; ++j) {
            // Bit 0 belongs to channel 1 and bit 1 to channel 2: a byte of 2 shows UBJ 1 disabled
            // and UBJ 2 enabled.
            const bool on = (channels >> j) & 1;
            WriteCardRow(grid, row++, PlaceOf(ubj), QStringLiteral("UBJ %1").arg(j + 1),
                         GetLangText(on ? kEnabledText : kDisabledText));
        }
    }
    ubj.Close();
    Recordset grumt = OpenCardsOf(GrumtCardIds(kind));
    for (; grumt.IsOpen() && !grumt.Eof(); grumt.MoveNext()) {
        WriteCardRow(grid, row++, PlaceOf(grumt), QStringLiteral("GRUMT"),
                     BitString(SlotByteOf(map, grumt)));
    }
    grumt.Close();

    // The labels of column 1 left-aligned, the card rows added above included.
    AlignColumnLeft(grid, 1);
    // Rows beyond the last card are hidden, not removed. Two UBJ cards and one GRUMT card fill
    // rows 27-31, so hiding starts at row 32.
    HideRows(grid, row, grid.Rows() - 1);
    if ((kind >= 1 && kind <= 4) || (kind >= 30 && kind <= 33)) {
        HideRows(grid, 14, 26);
    } else if (kind >= 9 && kind <= 16) {
        // Of the fixed rows, these kinds keep 1, 2, 7 and 8; the card rows from 27 on are not
        // touched.
        HideRows(grid, 3, 6);
        HideRows(grid, 9, 26);
    }
    map.Close();
}

void LoadCardVersions(FlexGrid& grid, Recordset& cards)
{
    gSql = QStringLiteral("SELECT * FROM \"859\"");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    const int kind = gSystemKind;
    if (!rs.IsOpen() || rs.IsEmpty()) {
        // Only the version column is cleared; column 2 keeps the text it has.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetTextMatrix(r, 3, QString());
    } else {
        rs.MoveFirst();
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // Versions start at position 20, so row 1 reads 20 and row 6 reads 25. On
            // three-cabinet kinds the first row takes position 25 instead, and row 6, which reads
            // the same byte, is hidden at the end.
            const int versionPosition =
                r == grid.FixedRows() && IsThreeCabinetKind(kind) ? 25 : r + 19;
            const std::optional<int> version = StoredByte(rs, versionPosition);
            // Versions below 10 get a leading zero: 5 shows as "V05", 12 as "V12".
            QString versionText;
            if (!version)
                versionText = GetLangText(kNoneText);
            else
                versionText = (*version < 10 ? QStringLiteral("V0") : QStringLiteral("V")) +
                              QString::number(*version);
            grid.SetTextMatrix(r, 3, versionText);

            // Rows such as 1, 2, 6 and 7 skip the card name, so column 2 keeps its text there; the
            // version above is written for every row.
            const int remainder = r % 5;
            if (remainder == 1 || remainder == 2)
                continue;
            grid.SetTextMatrix(r, 2, CardCell(cards, StoredByte(rs, r - 1)));
        }
    }
    if (IsThreeCabinetKind(kind))
        HideRows(grid, 6, 6);
    rs.Close();
}

}  // namespace tlm
