// 808: two settings for every installed card of one type (card 48 on system kinds 1-8 and
// 30-37, card 33 on kinds 9-16; on other kinds the rows of table 808 stand for the cards),
// one row per card with its cabinet and slot. Setting 1 shows the item text of its code,
// setting 2 that of its code plus 2. Saving writes the cards whose settings the user changed.
//
// 809: one setting, an item code; unset (or blank) counts as code 1. Its print line also
// serves 812, which has the same shape.

#include "mmc/800/Sheets800.h"

#include "mmc/800/KeptRows.h"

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

// (cabinet, slot) as one key.
qint64 CardKey(qint64 cabinet, qint64 slot)
{
    return cabinet * 256 + slot;
}

QHash<qint64, TableRow> SettingsByCard()
{
    QHash<qint64, TableRow> byCard;
    for (const TableRow& row : TableRecords(808)) {
        const std::optional<qint64> cabinet = NumberFromValue(ValueAt(row, 0));
        const std::optional<qint64> slot = NumberFromValue(ValueAt(row, 1));
        if (cabinet && slot && !byCard.contains(CardKey(*cabinet, *slot)))
            byCard.insert(CardKey(*cabinet, *slot), row);
    }
    return byCard;
}

// Each setting takes two codes: its item ids are offset and offset + 1.
constexpr int kCodesPerSetting = 2;

// The item id of a stored code of the setting whose code 0 is item offset; nothing for
// Null and for a code beyond the setting's own two ids.
std::optional<int> SettingItemId(const QVariant& stored, int offset)
{
    const std::optional<int> id = ItemIdOfCode(stored, offset);
    return id && *id < offset + kCodesPerSetting ? id : std::nullopt;
}

// The item text of a stored code plus offset; "" for Null and for a code the setting has no
// text for.
QString StoredCodeText(const QVariant& stored, int offset)
{
    const std::optional<int> id = SettingItemId(stored, offset);
    return id ? GetTextById(gLoadItemRs, *id) : QString();
}

// What setting cell (r, col) stores: a blank cell whose stored code shows no item text (255
// among them: the loader looks every code up) keeps that code; else as CodeToStore.
std::optional<QVariant> SettingToStore(FlexGrid& grid, int r, int col, int offset, const QVariant& stored)
{
    const std::optional<qint64> code = NumberFromValue(stored);
    const std::optional<int> id = SettingItemId(stored, offset);
    if (code && TrimBlanks(grid.TextMatrix(r, col)).isEmpty() && (!id || GetTextById(gSaveItemRs, *id).isEmpty()))
        return stored;
    return CodeToStore(grid, r, col, offset, 0, stored, offset + kCodesPerSetting - 1);
}

}  // namespace

// ---- 808 ----------------------------------------------------------------------------------

void LoadCardSettingSheet(FlexGrid& grid)
{
    grid.Clear(FlexGrid::ClearScrollable);
    const int kind = gSystemKind;
    QVector<TableRow> cards;
    if (kind >= 9 && kind <= 16)
        cards = ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 33"));
    else if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        cards = ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 48"));
    else
        cards = TableRecords(808);
    grid.SetRows(cards.size() + 1);
    if (grid.Cols() < 4)
        return;
    const QHash<qint64, TableRow> settings = SettingsByCard();
    for (int r = 1; r < grid.Rows(); ++r) {
        const TableRow& card = cards.at(r - 1);
        const qint64 cabinet = NumberFromValue(ValueAt(card, 0)).value_or(0);
        const qint64 slot = NumberFromValue(ValueAt(card, 1)).value_or(0);
        grid.SetTextMatrix(r, 0, QString::number(cabinet + 1));
        grid.SetTextMatrix(r, 1, QString::number(slot + 1));
        const auto found = settings.constFind(CardKey(cabinet, slot));
        if (found == settings.constEnd()) {
            grid.SetTextMatrix(r, 2, GetDefaultText(gLoadDefaultRs, 2, 1, 0, false));
            grid.SetTextMatrix(r, 3, GetDefaultText(gLoadDefaultRs, 3, 1, 0, false));
        } else {
            grid.SetTextMatrix(r, 2, StoredCodeText(ValueAt(*found, 2), 0));
            grid.SetTextMatrix(r, 3, StoredCodeText(ValueAt(*found, 3), 2));
        }
    }
}

bool SaveCardSettingSheet(FlexGrid& grid)
{
    // Only the cards whose settings the user changed are written, each into its own record
    // (added when the card has none).
    const QString table = QStringLiteral("808");
    const QVector<KeptRow> records = ReadKeptRows(table);
    QHash<qint64, const KeptRow*> byCard;
    for (const KeptRow& row : records) {
        const std::optional<qint64> cabinet = NumberFromValue(ValueAt(row.values, 0));
        const std::optional<qint64> slot = NumberFromValue(ValueAt(row.values, 1));
        if (cabinet && slot && !byCard.contains(CardKey(*cabinet, *slot)))
            byCard.insert(CardKey(*cabinet, *slot), &row);
    }
    QVector<std::pair<const KeptRow*, TableRow>> writes;
    for (int r = 1; r < grid.Rows() && grid.Cols() >= 4; ++r) {
        if (!grid.RowEdited(r))
            continue;
        const qint64 cabinet = CellWholeNumber(grid.TextMatrix(r, 0)) - 1;
        const qint64 slot = CellWholeNumber(grid.TextMatrix(r, 1)) - 1;
        const KeptRow* record = byCard.value(CardKey(cabinet, slot));
        const std::optional<QVariant> setting1 = SettingToStore(grid, r, 2, 0, KeptValue(record, 2));
        if (!setting1)
            return false;
        const std::optional<QVariant> setting2 = SettingToStore(grid, r, 3, 2, KeptValue(record, 3));
        if (!setting2)
            return false;
        TableRow row = record ? record->values : TableRow{cabinet, slot, QVariant(), QVariant()};
        row.resize(std::max<int>(row.size(), 4));
        row[2] = *setting1;
        row[3] = *setting2;
        writes.append({record, row});
    }
    for (const auto& [record, row] : writes) {
        if (!PutKeptRow(table, record, row))
            return false;
    }
    return true;
}

void PrintCardSettings(PrintTexts& texts)
{
    Recordset cards = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM %1 ORDER BY cabinet_no,slot_no").arg(PrintTable(808)));
    const QString setting1 = GetTextById(texts.captions, 2);
    const QString setting2 = GetTextById(texts.captions, 3);
    // An unset code prints the text of code 0; a code beyond the setting's two items nothing.
    const auto code = [&texts](const QVariant& stored, int offset) {
        if (IsUnsetCode(stored))
            return CodeText(texts.items, stored, offset);
        const std::optional<int> id = SettingItemId(stored, offset);
        return id ? GetTextById(texts.items, *id) : QString();
    };
    for (; !cards.Eof(); cards.MoveNext()) {
        if (IsUnsetCode(cards.Value(0)) || IsUnsetCode(cards.Value(1)))
            continue;
        const qint64 slot = *NumberFromValue(cards.Value(1));
        PrintLine(GetLangText(227) + QString::number(*NumberFromValue(cards.Value(0)) + 1) + QStringLiteral(" - ")
                  + GetLangText(228) + (slot < 9 ? QStringLiteral("0") : QString()) + QString::number(slot + 1)
                  + QStringLiteral(" : ") + setting1 + QStringLiteral(": ") + code(cards.Value(2), 0)
                  + QStringLiteral("   ") + setting2 + QStringLiteral(": ") + code(cards.Value(3), 2));
    }
}

// ---- 809 ----------------------------------------------------------------------------------

void LoadSingleSettingSheet(FlexGrid& grid)
{
    grid.Clear(FlexGrid::ClearScrollable);
    if (grid.Rows() < 2 || grid.Cols() < 1)
        return;
    const QVector<TableRow> rows = TableRecords(809);
    const QVariant stored = rows.isEmpty() ? QVariant() : ValueAt(rows.first(), 0);
    grid.SetTextMatrix(1, 0, GetTextById(gLoadItemRs, StoredByteNumber(stored).value_or(1)));
}

bool SaveSingleSettingSheet(FlexGrid& grid)
{
    if (grid.Rows() < 2 || grid.Cols() < 1 || !grid.CellEdited(1, 0))
        return true;  // left as loaded: the stored setting (or its lack) stays
    const QVector<KeptRow> records = ReadKeptRows(QStringLiteral("809"));
    const KeptRow* record = records.isEmpty() ? nullptr : &records.first();
    const std::optional<QVariant> code = CodeToStore(grid, 1, 0, 0, 1, KeptValue(record, 0));
    if (!code)
        return false;
    TableRow row = record ? record->values : TableRow{QVariant()};
    row[0] = *code;
    return PutKeptRow(QStringLiteral("809"), record, row);
}

void PrintSingleSetting(PrintTexts& texts, Recordset& rows)
{
    rows.MoveFirst();
    const QVariant stored = rows.Value(0);
    PrintLine(QStringLiteral(" ") + GetTextById(texts.items, StoredByteNumber(stored).value_or(1)));
}

}  // namespace tlm
