// Card options (821): one row per card of the system family's card types in table 999
// (cabinet and slot from 1), with the option of table 821 as its item text (item 0 when the
// card has no row or its option is unset). On kinds without such a family the sheet lists
// the rows of table 821 itself. Loading never writes; a save writes the option of each card
// the user changed, in its own record, and leaves the others.

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kOptionCol = 2;

// The cards of the family of the open system kind, in table order; for a kind without a
// family, the rows of table 821.
QVector<TableRow> FamilyCards()
{
    if (gSystemKind >= 9 && gSystemKind <= 16)
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE (card_id = 20 OR (card_id >= 34 AND "
                                            "card_id <= 38)) ORDER BY rowid"));
    if ((gSystemKind >= 1 && gSystemKind <= 8) || (gSystemKind >= 30 && gSystemKind <= 37))
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE (card_id = 18 OR (card_id >= 47 AND "
                                            "card_id <= 51)) ORDER BY rowid"));
    return ReadTableRows(QStringLiteral("SELECT * FROM \"821\" ORDER BY rowid"));
}

QHash<qint64, TableRow> StoredOptions()
{
    return RecordsByPlace(ReadTableRows(QStringLiteral("SELECT * FROM \"821\" ORDER BY rowid")));
}

}  // namespace

void LoadCardOptionSheet821(FlexGrid& grid)
{
    const QHash<qint64, TableRow> options = StoredOptions();
    if (options.isEmpty() && gOnLine) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const QVector<TableRow> cards = FamilyCards();
    grid.SetRows(grid.FixedRows());
    for (const TableRow& card : cards) {
        const std::optional<CardPlace> place = CardPlaceOf(card);
        if (!place)
            continue;
        const int r = AppendCardRow(grid, *place);
        const auto found = options.constFind(place->Key());
        grid.SetTextMatrix(r, kOptionCol,
                           CodeText(gLoadItemRs, found == options.constEnd() ? QVariant() : ValueAt(*found, 2), 0));
    }
}

bool SaveCardOptionSheet821(FlexGrid& grid)
{
    // Only the cards whose option the user changed are written, each into its own record
    // (added when the card has none).
    const QString table = QStringLiteral("821");
    const QVector<KeptRow> records = ReadKeptRows(table);
    QHash<qint64, const KeptRow*> byPlace;
    for (const KeptRow& row : records) {
        const std::optional<CardPlace> place = CardPlaceOf(row.values);
        if (place && !byPlace.contains(place->Key()))
            byPlace.insert(place->Key(), &row);
    }
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.CellEdited(r, kOptionCol))
            continue;
        const std::optional<int> cabinet = TypedNumber(grid.TextMatrix(r, 0));
        const std::optional<int> slot = TypedNumber(grid.TextMatrix(r, 1));
        if (!cabinet || !slot || *cabinet < 1 || *slot < 1)
            continue;
        const KeptRow* record = byPlace.value(CardPlace{*cabinet - 1, *slot - 1}.Key());
        const std::optional<QVariant> option = CodeToStore(grid, r, kOptionCol, 0, 0, KeptValue(record, 2));
        if (!option)
            return false;
        TableRow row = record ? record->values : TableRow{*cabinet - 1, *slot - 1, QVariant()};
        row.resize(std::max<int>(row.size(), 3));
        row[2] = *option;
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintCardOptions821(PrintTexts& texts)
{
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"821\" ORDER BY cabinet_no, slot_no, rowid"));
    const QString caption = GetTextById(texts.captions, 2) + QStringLiteral(": ");
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)) || IsUnsetCode(rows.Value(1)))
            continue;
        PrintLine(CardLabel(*NumberAt(rows, 0), *NumberAt(rows, 1)) + QStringLiteral(" : ") + caption
                  + CodeText(texts.items, rows.Value(2), 0));
    }
}

}  // namespace tlm
