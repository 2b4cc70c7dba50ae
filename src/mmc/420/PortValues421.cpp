// MMC 421, 422, 434-437: one record a listed port (port_no, column 0); sheet column j shows
// table column j - 1. The ports are the LineType ports that have a number in the sheet's
// tenant (437 adds the ports of its cards and the trunks of line kind 2 or 3, each port
// once). The savers edit or add the record of every listed port; other records stay.
//
//   421   six numbers stored from 0, shown from 1 ("1" when unset); kinds 17-29 hide header
//         row 0 and name columns 2 and 3 in row 1
//   422   codes in the columns after the fixed ones, unset item 0
//   434   one number as stored, empty when unset (blank saves 255)
//   435   one code, unset item 4; item 4 and a blank cell save 255
//   436   seven codes, unset item 0; rows only while a card of type 38 is installed
//   437   a text of at most 4 bytes

#include "mmc/420/Trunks420.h"

#include "mmc/400/TrunkSheets.h"
#include "mmc/400/Trunks400.h"

#include "core/DialPlan.h"
#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/mduSheet.h"

#include <QSet>

namespace tlm {

namespace {

constexpr int kUnsetCode = 255;
constexpr int kDefault435 = 4;
constexpr int kCard436 = 38;
constexpr int kTextBytes437 = 4;
constexpr int kValues421 = 6;

QVariant At(Recordset* record, int col)
{
    return record && col < record->FieldCount() ? record->Value(col) : QVariant();
}

// 421: the value shown from 1; "1" when unset.
QString ShownFromOne(const QVariant& stored)
{
    return ByteNumberText(stored, QStringLiteral("1"), 1);
}

// A number cell: its number, or nothing (the user told) when its text is no number of
// first..last.
std::optional<int> NumberCell(FlexGrid& grid, int row, int col, int first, int last)
{
    const QString cell = TrimBlanks(grid.TextMatrix(row, col));
    bool ok = false;
    const int value = cell.toInt(&ok);
    if (!ok || value < first || value > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return value;
}

// 436: the sheet lists ports only while a card of type 38 is installed.
bool HasCard436()
{
    gSql = QStringLiteral("SELECT count(*) FROM \"999\" WHERE card_id = ?");
    return gCustomerDb.Scalar(gSql, {kCard436}).toInt() > 0;
}

// 437: the query of the cards whose ports are listed, by system kind; empty for a kind
// without one.
QString CardQuery437()
{
    const int k = gSystemKind;
    if ((k >= 1 && k <= 8) || (k >= 30 && k <= 37))
        return QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 22 ORDER BY rowid");
    if (k >= 9 && k <= 16)
        return QStringLiteral("SELECT * FROM \"999\" WHERE card_id = 26 ORDER BY rowid");
    if (k >= 17 && k <= 21)
        return QStringLiteral("SELECT * FROM \"999\" WHERE cabinet_no = 20 ORDER BY rowid");
    return {};
}

// 437: the rows of the card ports and of the trunks of line kind 2 or 3 after the LineType
// rows; a port already listed, or without a number in the tenant, gets no row.
void AddCardAndLinePorts(FlexGrid& grid, std::int16_t tenantIndex)
{
    QSet<qint64> listed;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0)))
            listed.insert(*port);
    const auto add = [&](qint64 port) {
        if (listed.contains(port) || port < INT16_MIN || port > INT16_MAX)
            return;
        const QString number = TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(port)));
        if (number.isEmpty())
            return;
        listed.insert(port);
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(port));
        grid.SetTextMatrix(r, 1, number);
    };

    const QString cards = CardQuery437();
    const int family = DialPlanFamily(gSystemKind);
    if (!cards.isEmpty() && family > 0) {
        // The first port row of each cabinet and slot.
        QHash<QPair<qint64, qint64>, QPair<qint64, qint64>> ranges;
        gSql = QStringLiteral("SELECT * FROM port_info WHERE syskind = ? ORDER BY rowid");
        Recordset rows = gSheetInfoDb.OpenQuery(gSql, {family});
        const int cabinet = rows.FieldIndex(QStringLiteral("cabinet"));
        const int slot = rows.FieldIndex(QStringLiteral("slot"));
        for (; rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
            const auto c = NumberAt(rows, cabinet), s = NumberAt(rows, slot);
            const auto first = NumberAt(rows, 4), last = NumberAt(rows, 5);
            if (c && s && first && last && !ranges.contains({*c, *s}))
                ranges.insert({*c, *s}, {*first, *last});
        }
        gSql = cards;
        for (Recordset card = gCustomerDb.OpenQuery(gSql); card.IsOpen() && !card.Eof(); card.MoveNext()) {
            const auto c = NumberAt(card, 0), s = NumberAt(card, 1);
            const auto range = c && s ? ranges.constFind({*c, *s}) : ranges.cend();
            if (range == ranges.cend())
                continue;
            for (qint64 p = range->first; p <= range->second; ++p)
                add(p);
        }
    }
    gSql = QStringLiteral("SELECT * FROM \"411\" WHERE line = 2 or line = 3 ORDER BY rowid");
    for (Recordset line = gCustomerDb.OpenQuery(gSql); line.IsOpen() && !line.Eof(); line.MoveNext())
        if (const std::optional<qint64> port = NumberAt(line, 0))
            add(*port);
}

void Load437(FlexGrid& grid, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"437\"");
    Recordset table = gCustomerDb.OpenQuery(gSql);
    std::int16_t mmc = 437;
    std::int16_t tenant = tenantIndex;
    FillRowsByLineType(mmc, tenant);
    AddCardAndLinePorts(grid, tenantIndex);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        const bool found = port && FindStationRecord(table, *port);
        grid.SetTextMatrix(r, 2, found ? TrimmedStoredText(table.ValueRef(1), kTextBytes437) : QString());
    }
}

}  // namespace

void LoadPortValueSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (mmc == 437) {
        Load437(grid, tenantIndex);
        return;
    }
    if (mmc == 436 && !HasCard436()) {
        grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
        grid.SetRows(grid.FixedRows());
        return;
    }
    LoadTrunkRows(grid, mmc, tenantIndex, [&grid, mmc](int r, Recordset* record) {
        switch (mmc) {
        case 421:
            for (int j = 2; j < 2 + kValues421 && j < grid.Cols(); ++j)
                grid.SetTextMatrix(r, j, ShownFromOne(At(record, j - 1)));
            break;
        case 434: {
            const QVariant v = At(record, 1);
            grid.SetTextMatrix(r, 2, ByteNumberText(v, QString()));
            break;
        }
        case 435:
            ShowOptionColumns(grid, r, record, 2, [](int) { return GetTextById(gLoadItemRs, kDefault435); });
            break;
        default:  // 422, 436
            ShowOptionColumns(grid, r, record, grid.FixedCols(), [](int) { return GetTextById(gLoadItemRs, 0); });
            break;
        }
    });
    if (mmc == 421)
        RelabelForSmallKinds(grid);
}

bool SavePortValueSheet(FlexGrid& grid, std::int16_t mmc)
{
    const int last = std::max(1, grid.Cols() - 2);
    return SaveStationRows(grid, mmc, last, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        switch (mmc) {
        case 421:
            for (int j = 2; j < 2 + kValues421 && j < grid.Cols() && j - 1 < record.FieldCount(); ++j) {
                // Shown from 1: a blank cell stores 0, as "1" does. A cell left as loaded
                // keeps its stored value.
                const std::optional<QVariant> value = ValueToStore(grid, r, j, stored.value(j - 1), [&]() -> std::optional<QVariant> {
                    std::optional<int> shown = 1;
                    if (!TrimBlanks(grid.TextMatrix(r, j)).isEmpty())
                        shown = NumberCell(grid, r, j, 1, kUnsetCode);
                    return shown ? std::optional<QVariant>(*shown - 1) : std::nullopt;
                });
                if (!value || !record.SetValue(j - 1, *value))
                    return false;
            }
            return true;
        case 434: {
            const std::optional<QVariant> value = ValueToStore(grid, r, 2, stored.value(1), [&]() -> std::optional<QVariant> {
                std::optional<int> shown = kUnsetCode;
                if (!TrimBlanks(grid.TextMatrix(r, 2)).isEmpty())
                    shown = NumberCell(grid, r, 2, 0, kUnsetCode - 1);
                return shown ? std::optional<QVariant>(*shown) : std::nullopt;
            });
            return value && record.SetValue(1, *value);
        }
        case 435: {
            const std::optional<QVariant> value = ValueToStore(grid, r, 2, stored.value(1), [&]() -> std::optional<QVariant> {
                const std::optional<int> id = CodedCellId(grid, r, 2);
                if (!id)
                    return std::nullopt;
                return QVariant(*id == kBlankCodedCell || *id == kDefault435 ? kUnsetCode : *id);
            });
            return value && record.SetValue(1, *value);
        }
        case 437:
            return record.SetValue(1, ValueToStore(grid, r, 2, stored.value(1), [&] {
                return QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, 2)), kTextBytes437));
            }));
        default:  // 422, 436
            return StoreOptionColumns(grid, record, r, stored, grid.FixedCols());
        }
    });
}

void PrintPortValueSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    const auto value = [&rows](int col) { return col < rows.FieldCount() ? rows.Value(col) : QVariant(); };
    // OptionText(texts.items, stored) with each item text looked up once.
    TextsById items(texts.items);
    const auto option = [&items](const QVariant& stored) -> const QString& {
        return items.Of(StoredByteNumber(stored).value_or(0));
    };
    QString line;
    QString text;  // an entry, kept from entry to entry
    switch (mmc) {
    case 421:
    case 422: {
        const int count = mmc == 422 ? 8 : PrintedOptionCount();
        QStringList tags;
        for (int i = 1; i <= count; ++i)
            tags << QStringLiteral("(%1)").arg(i);
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            StartLine(text);
            AppendStationTag(text, number);
            text += QLatin1Char(' ');
            for (int i = 1; i <= count; ++i) {
                const qsizetype start = text.size();
                text += tags.at(i - 1);
                if (mmc == 421)
                    text += ShownFromOne(value(i));
                else
                    text += option(value(i));
                FillFrom(text, start, 8);
            }
            PrintLine(text);
        });
        return;
    }
    case 434:
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            const QVariant v = value(1);
            StartLine(text);
            AppendStationTag(text, number);
            text += QLatin1Char(' ');
            if (const std::optional<int> n = StoredByteNumber(v))
                AppendNumber(text, *n);
            FillFrom(text, 0, 10);
            AddPrintEntry(line, text, 7);
        });
        break;
    case 435:
    case 437:
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            const QVariant v = value(1);
            const QString shown = mmc == 437 ? TrimmedStoredText(v, kTextBytes437)
                                             : items.Of(StoredByteNumber(v).value_or(kDefault435));
            StartLine(text);
            AppendStationTag(text, number);
            text += QLatin1Char(' ');
            text += shown;
            FillFrom(text, 0, 14);
            AddPrintEntry(line, text, 5);
        });
        break;
    case 436: {
        // The labels, the same for every trunk.
        QStringList labels;
        for (int i = 1; i <= 7; ++i)
            labels << FillTo(GetTextById(texts.captions, i + 1), 13) + QStringLiteral(": ");
        ForEachPrintedPort(plan, rows, [&](const QString& number) {
            StartLine(text);
            AppendStationTag(text, number);
            text += QLatin1Char(' ');
            for (int i = 1; i <= 7; ++i) {
                const qsizetype start = text.size();
                text += labels.at(i - 1);
                text += option(value(i));
                FillFrom(text, start, 20);
                if (i == 3 || i == 6) {
                    PrintLine(text);
                    StartLine(text, 7);
                }
            }
            PrintLine(text);
        });
        return;
    }
    default:
        return;
    }
    if (!TrimBlanks(line).isEmpty())
        PrintLine(line);
}

}  // namespace tlm
