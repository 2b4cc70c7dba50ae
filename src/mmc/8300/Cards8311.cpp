// VoIP cards (8311): one row per VoIP card of the card table 999, keyed by its cabinet and
// slot, with four dotted addresses, option values and, for cards 56 and 57, the card's
// version (shown only: a save keeps the stored version byte).

#include "mmc/8300/Sheets8300.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QStringList>

namespace tlm {

namespace {

constexpr int kColumns = 22;
constexpr int kOption1 = 14;
constexpr int kVersion = 15;
constexpr int kOption2 = 16;
constexpr int kOption3 = 17;
constexpr int kOption3Offset = 10;
constexpr int kLastOption1 = 60;
constexpr int kCodedOption1From = 220;  // option1 is a code 0-2 shown in column 7
constexpr int kHiddenOption2From = 200;
constexpr int kLastOption1Code = 2;

struct AddressCell {
    int col;
    int first;
};
const AddressCell kAddresses[] = {{2, 2}, {3, 6}, {4, 10}, {9, 18}};

const QString kTable = QStringLiteral("8311");

// The VoIP cards of the system's family in table order; none on a kind without one.
QVector<TableRow> VoipCards()
{
    const int kind = gSystemKind;
    if (kind >= 9 && kind <= 16)
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 31 OR card_id = 32 ORDER BY rowid"));
    if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        return ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id IN (53, 54, 56, 57) ORDER BY rowid"));
    return {};
}

// "V" + the high four bits + "." + the low four bits, for cards 56 and 57 with a version.
QString VersionOfCard(const QVariant& cardId, const QVariant& version)
{
    const std::optional<qint64> card = NumberFromValue(cardId);
    if (!card || (*card != 56 && *card != 57) || IsUnsetCode(version))
        return {};
    const qint64 v = *NumberFromValue(version);
    return QStringLiteral("V%1.%2").arg(v >> 4).arg(v & 15);
}

void FillCardRow(FlexGrid& grid, int r, const TableRow* record, const QVariant& cardId)
{
    if (!record) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
        grid.SetTextMatrix(r, 7, GetTextById(gLoadItemRs, 0));
        grid.SetTextMatrix(r, 8, GetTextById(gLoadItemRs, kOption3Offset));
        return;
    }
    for (const AddressCell& a : kAddresses)
        grid.SetTextMatrix(r, a.col, AddressAt(*record, a.first));
    const QVariant option1 = ValueAt(*record, kOption1);
    // From the coded option 1 on, column 7 shows it and column 5 is hidden, not filled.
    if (gDbVersion < kCodedOption1From)
        grid.SetTextMatrix(r, 5, IsUnsetCode(option1) ? QString() : StoredNumberText(option1, kByteColumn));
    grid.SetTextMatrix(r, 6, VersionOfCard(cardId, ValueAt(*record, kVersion)));
    grid.SetTextMatrix(r, 7, CodeText(gLoadItemRs, ValueAt(*record, kOption2), 0));
    grid.SetTextMatrix(r, 8, CodeText(gLoadItemRs, ValueAt(*record, kOption3), kOption3Offset));
    if (gDbVersion >= kCodedOption1From) {
        const std::optional<qint64> code = NumberFromValue(option1);
        grid.SetTextMatrix(r, 7, GetTextById(gLoadItemRs, code && *code >= 0 && *code <= kLastOption1Code ? int(*code) : 0));
    }
}

}  // namespace

void LoadCardSheet8311(FlexGrid& grid)
{
    const QHash<qint64, TableRow> records = RecordsByPlace(ReadTableRows(QStringLiteral("SELECT * FROM \"8311\" ORDER BY rowid")));
    const QVector<TableRow> cards = VoipCards();
    if (!cards.isEmpty() && grid.Cols() >= 10) {
        grid.SetRows(int(cards.size()) + grid.FixedRows());
        for (int i = 0; i < cards.size(); ++i) {
            const int r = grid.FixedRows() + i;
            const std::optional<CardPlace> place = CardPlaceOf(cards.at(i));
            if (!place)
                continue;
            grid.SetTextMatrix(r, 0, QString::number(place->cabinet + 1));
            grid.SetTextMatrix(r, 1, QString::number(place->slot + 1));
            const auto found = records.constFind(place->Key());
            FillCardRow(grid, r, found == records.constEnd() ? nullptr : &found.value(), ValueAt(cards.at(i), 2));
        }
    }
    if (gDbVersion >= kHiddenOption2From)
        grid.SetColWidth(7, 0);
    if (gDbVersion >= kCodedOption1From) {
        grid.SetColWidth(5, 0);
        grid.SetColWidth(7, 2200);
    }
}

bool SaveCardSheet8311(FlexGrid& grid)
{
    if (grid.Cols() < 10)
        return true;
    const QHash<qint64, TableRow> records = RecordsByPlace(ReadTableRows(QStringLiteral("SELECT * FROM \"8311\" ORDER BY rowid")));
    QVector<TableRow> saved;
    QStringList places;
    SqlParams params;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const CardPlace place{CellWholeNumber(grid.TextMatrix(r, 0)) - 1, CellWholeNumber(grid.TextMatrix(r, 1)) - 1};
        if (place.cabinet < 0 || place.slot < 0)
            continue;  // a row of the layout without a card
        if (!grid.RowEdited(r))
            continue;  // a card left as loaded keeps its record, or stays without one
        const auto found = records.constFind(place.Key());
        const bool stored = found != records.constEnd();
        // A card's record keeps what the sheet doesn't show: its version byte among them.
        TableRow record = found == records.constEnd() ? TableRow(kColumns) : found.value();
        record.resize(std::max<int>(kColumns, int(record.size())));
        record[0] = place.cabinet;
        record[1] = place.slot;
        for (const AddressCell& a : kAddresses) {
            if (!KeepsStored(grid, r, a.col, stored) && !PutAddress(grid, r, a.col, record, a.first))
                return false;
        }
        const std::optional<QVariant> option2 = CodeOfCell(grid, r, 7, 0, 0, ValueAt(record, kOption2), 9, stored);
        if (!option2)
            return false;
        const std::optional<QVariant> option3 =
            CodeOfCell(grid, r, 8, kOption3Offset, kOption3Offset, ValueAt(record, kOption3), kOption3Offset + 9, stored);
        if (!option3)
            return false;
        record[kOption2] = *option2;
        record[kOption3] = *option3;
        if (gDbVersion >= kCodedOption1From) {
            record[kOption1] = *option2;
        } else if (!KeepsStored(grid, r, 5, stored)) {
            const std::optional<QVariant> option1 = NumberToStore(grid, r, 5, 0, kLastOption1, QVariant());
            if (!option1)
                return false;
            record[kOption1] = *option1;
        }
        saved.append(record);
        places << QStringLiteral("(cabinet_no = ? AND slot_no = ?)");
        params << place.cabinet << place.slot;
    }
    // The records of the cards the rows show give way to the rows; other records stay.
    if (saved.isEmpty())
        return true;
    return ReplaceRows(kTable, places.join(QStringLiteral(" OR ")), params, saved);
}

}  // namespace tlm
