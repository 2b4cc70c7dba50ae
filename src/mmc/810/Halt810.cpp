// The halt sheet (810): the whole system, each cabinet or each card marked halted, one level
// at a time. Table 810 holds the rows of the level saved last: (1, 255, 255) for a halted
// system, (2 or 0, cabinet, 255) per cabinet, (3 or 0, cabinet, slot) per card; cabinets and
// slots from 0. Item 1 marks a halt, item 0 its absence.

#include "mmc/810/Sheets810.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/SystemKinds.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QHash>
#include <QSet>

#include <utility>

namespace tlm {

namespace {

constexpr int kHaltedSystem = 1;
constexpr int kHaltedCabinet = 2;
constexpr int kHaltedCard = 3;
constexpr int kNone = 255;
constexpr int kCabinets = 3;
constexpr int kSlotsPerCabinet = 12;
constexpr int kCardRowHeight = 400;

// The cabinet and slot (both from 1) a card-level row stands for: twelve slot rows per
// cabinet under the heading row.
std::pair<int, int> CabinetAndSlotOfRow(int r)
{
    const int cabinet = r <= kSlotsPerCabinet ? 1 : (r <= 2 * kSlotsPerCabinet ? 2 : 3);
    return {cabinet, r - (cabinet - 1) * kSlotsPerCabinet};
}

// The card names of the open system's family by card id, the first row of an id winning.
QHash<qint64, QString> FamilyCardNames()
{
    QHash<qint64, QString> names;
    gSql = QStringLiteral("SELECT card_id, card_name FROM card_define WHERE syskind = ? ORDER BY rowid");
    Recordset cards = gSheetInfoDb.OpenQuery(gSql, {CardFamilyOfSystemKind(gSystemKind)});
    if (!cards.IsOpen())
        return names;
    for (cards.MoveFirst(); !cards.Eof(); cards.MoveNext()) {
        const std::optional<qint64> id = NumberAt(cards, 0);
        if (id && !names.contains(*id))
            names.insert(*id, TrimBlanks(cards.Text(1)));
    }
    return names;
}

// Geometry of the card level from the applicable sheet_draw row of 810.
void DrawCardLevel(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM sheet_draw WHERE mmc_no = 810 ORDER BY rowid");
    Recordset layout = gSheetInfoDb.OpenQuery(gSql);
    if (!layout.IsOpen())
        return;
    for (layout.MoveFirst(); !layout.Eof(); layout.MoveNext()) {
        if (!CurrentRowApplies(layout))
            continue;
        grid.SetRows(int(NumberFromValue(layout.Value(QStringLiteral("rows"))).value_or(1)));
        grid.SetCols(int(NumberFromValue(layout.Value(QStringLiteral("cols"))).value_or(4)));
        grid.SetFixedRows(int(NumberFromValue(layout.Value(QStringLiteral("fixed_rows"))).value_or(1)));
        grid.SetFixedCols(int(NumberFromValue(layout.Value(QStringLiteral("fixed_cols"))).value_or(0)));
        for (int c = 0; c < grid.Cols() && c <= 20; ++c) {
            const std::optional<qint64> width = NumberFromValue(layout.Value(QStringLiteral("col_width_%1").arg(c)));
            if (width)
                grid.SetColWidth(c, int(*width));
            grid.SetColAlignment(c, 4);
        }
        return;
    }
}

void SetGroupEnabled(frmChild& sheet, bool enabled)
{
    if (sheet.cboGroup)
        sheet.cboGroup->setEnabled(enabled);
}

// The two-column grid of the system and cabinet levels: one fixed column.
void ShapeTwoColumns(FlexGrid& grid, int rows, int fixedRows, int firstWidth)
{
    grid.SetRows(rows);
    grid.SetCols(2);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedCols(1);
    grid.SetColWidth(0, firstWidth);
    grid.SetColWidth(1, 1500);
}

void LoadSystemLevel(frmChild& sheet, FlexGrid& grid, const QVector<TableRow>& halts)
{
    ShapeTwoColumns(grid, 1, 0, 2000);
    grid.SetTextMatrix(0, 0, QStringLiteral("System Halt"));
    SetGroupEnabled(sheet, true);
    const std::optional<qint64> type = halts.isEmpty() ? std::nullopt : NumberFromValue(ValueAt(halts.first(), 0));
    const bool halted = type && *type == kHaltedSystem;
    grid.SetTextMatrix(0, 1, GetTextById(gLoadItemRs, halted ? 1 : 0));
    if (halted)
        SetGroupEnabled(sheet, false);
}

void LoadCabinetLevel(FlexGrid& grid, const QVector<TableRow>& halts)
{
    ShapeTwoColumns(grid, kCabinets + 1, 1, 1500);
    grid.SetTextMatrix(0, 0, QStringLiteral("Cabinet No"));
    grid.SetTextMatrix(0, 1, QStringLiteral("Status"));
    QSet<qint64> halted;
    for (const TableRow& row : halts) {
        if (NumberFromValue(ValueAt(row, 0)) == kHaltedCabinet)
            if (const std::optional<qint64> cabinet = NumberFromValue(ValueAt(row, 1)))
                halted.insert(*cabinet);
    }
    for (int r = 1; r <= kCabinets; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        grid.SetTextMatrix(r, 1, GetTextById(gLoadItemRs, halted.contains(r - 1) ? 1 : 0));
    }
}

void LoadCardLevel(FlexGrid& grid, const QVector<TableRow>& halts)
{
    DrawCardLevel(grid);
    const QStringList captions{QStringLiteral("Cabinet No"), QStringLiteral("Slot No"), QStringLiteral("Card Name"),
                               QStringLiteral("Status")};
    for (int c = 0; c < captions.size() && c < grid.Cols(); ++c)
        grid.SetTextMatrix(0, c, captions.at(c));
    grid.SetRowHeightMin(0);
    const QHash<qint64, QString> names = FamilyCardNames();
    QHash<qint64, qint64> cards;
    for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT * FROM \"999\" ORDER BY rowid"))) {
        const std::optional<CardPlace> place = CardPlaceOf(row);
        if (place && !cards.contains(place->Key()))
            cards.insert(place->Key(), NumberFromValue(ValueAt(row, 2)).value_or(kNone));
    }
    // The halt rows hold their type before the place.
    QHash<qint64, qint64> types;
    for (const TableRow& row : halts) {
        const std::optional<CardPlace> place = CardPlaceOf(row.mid(1));
        if (place && !types.contains(place->Key()))
            types.insert(place->Key(), NumberFromValue(ValueAt(row, 0)).value_or(kNone));
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const auto [cabinet, slot] = CabinetAndSlotOfRow(r);
        grid.SetTextMatrix(r, 0, QString::number(cabinet));
        grid.SetTextMatrix(r, 1, QString::number(slot));
        if (grid.Cols() > 3)
            grid.SetTextMatrix(r, 3, GetTextById(gLoadItemRs, 0));
        const qint64 key = CardPlace{cabinet - 1, slot - 1}.Key();
        const auto card = cards.constFind(key);
        if (card == cards.constEnd() || !names.contains(*card)) {
            grid.SetRowHeight(r, 0);
            continue;
        }
        grid.SetRowHeight(r, kCardRowHeight);
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, names.value(*card));
        if (grid.Cols() > 3 && types.value(key, kNone) == kHaltedCard)
            grid.SetTextMatrix(r, 3, GetTextById(gLoadItemRs, 1));
    }
}

// The halt mark of a cell: 1 or 0; nothing for a text that is no item text (reported).
std::optional<int> HaltMark(FlexGrid& grid, int row, int col)
{
    const std::optional<int> id = CodedCellId(grid, row, col, 0, 1);
    if (!id)
        return std::nullopt;
    return *id == 1 ? 1 : 0;
}

}  // namespace

int HaltLevel810(int groupIndex)
{
    return HaltLevelOfGroup(gSystemKind, groupIndex);
}

void LoadHaltSheet810(frmChild& sheet, int groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const QVector<TableRow> halts = ReadTableRows(QStringLiteral("SELECT * FROM \"810\" ORDER BY rowid"));
    grid.Clear(FlexGrid::ClearScrollable);
    switch (HaltLevel810(groupIndex)) {
    case 1: LoadCabinetLevel(grid, halts); break;
    case 2: LoadCardLevel(grid, halts); break;
    default: LoadSystemLevel(sheet, grid, halts); break;
    }
}

bool SaveHaltSheet810(frmChild& sheet, int groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    // A sheet left as loaded writes nothing: the table keeps the rows of the level saved last.
    if (!grid.AnyEdited())
        return true;
    const int level = HaltLevel810(groupIndex);
    QVector<TableRow> rows;
    if (level == 0) {
        const std::optional<int> mark = HaltMark(grid, 0, 1);
        if (!mark)
            return false;
        rows.append({*mark, kNone, kNone});
    } else {
        // The place of a row is where the load put it: the cabinet and slot cells are
        // captions, and a text put into one of them never moves or drops its row.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (level == 2 && grid.RowHeight(r) <= 0)
                continue;
            const auto [cabinet, slot] = level == 2 ? CabinetAndSlotOfRow(r) : std::pair<int, int>(r, kNone + 1);
            if (cabinet < 1 || cabinet > kCabinets)
                continue;
            const std::optional<int> mark = HaltMark(grid, r, level == 2 ? 3 : 1);
            if (!mark)
                return false;
            const int type = *mark == 1 ? (level == 2 ? kHaltedCard : kHaltedCabinet) : 0;
            rows.append({type, cabinet - 1, slot - 1});
        }
    }
    if (!ReplaceRows(QStringLiteral("810"), QString(), {}, rows))
        return false;
    if (level == 0)
        SetGroupEnabled(sheet, ValueAt(rows.first(), 0).toInt() != kHaltedSystem);
    return true;
}

}  // namespace tlm
