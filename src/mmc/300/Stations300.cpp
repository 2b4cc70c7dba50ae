// MMC 300, 301, 302, 305 and 306: one record a station port (port_no, column 0), one sheet
// row a station numbered in the sheet's tenant. Records are per port: a station numbered in
// both tenants shows and saves the same record on both tenants' sheets.
//
//   300  every column after port_no an item code, grid column c showing position c - 1;
//        unset (or no record) shows the column's default text
//   301  six numbers (positions 1-6) stored as the shown number - 1; unset shows "1"
//   302  the pickup group, stored as the shown number - 1; -32768 = none (empty cell)
//   305  one item code; unset shows the text of code 0
//   306  a destination station (position 1, a port) and dialled digits (position 2, at
//        most 18 bytes)

#include "mmc/300/Stations300.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kValueColumn = 2;
constexpr int kDigitsColumn = 3;
constexpr int kLastNumberColumn = 7;  // 301: grid columns 2-7
constexpr int kDigitsBytes = 18;
constexpr int kNoValueText = 10000;

// A shown number of 301 and 302 (stored minus 1) back into the column: a blank cell
// stores blank; a number from first to last its value - 1; anything else keeps what is
// stored (nothing when the record is new).
std::optional<QVariant> ShownNumberToStore(const QString& cell, int first, int last, const QVariant& blank)
{
    if (TrimBlanks(cell).isEmpty())
        return blank;
    const std::optional<int> shown = TypedNumber(cell);
    if (!shown || *shown < first || *shown > last)
        return std::nullopt;
    return QVariant(*shown - 1);
}

QString ShownNumber(const QVariant& stored, bool unsetCode, const QString& unset)
{
    // A number beyond its column (a byte for a code, 16 bits for a port) shows as an unset one.
    const bool isUnset = unsetCode ? IsUnsetCode(stored) : IsUnsetPort(stored);
    const std::optional<qint64> number = isUnset ? std::nullopt : NumberFromValue(stored);
    return number && (unsetCode ? kByteColumn : kWordColumn).Holds(*number) ? QString::number(*number + 1) : unset;
}

// 306: the destination's number and the digits, joined by "-" when both are there.
QString DestinationEntry(Recordset& plan, const QVariant& port, const QVariant& digits)
{
    const QString text = TrimmedStoredText(digits, kDigitsBytes);
    if (IsUnsetPort(port))
        return text;
    const QString number = TenantOneNumber(plan, *NumberFromValue(port));
    if (text.isEmpty())
        return number;
    return number.isEmpty() ? text : number + QStringLiteral("-") + text;
}

}  // namespace

bool IsStationSetting300(int mmc)
{
    return mmc == 300 || mmc == 301 || mmc == 302 || mmc == 305 || mmc == 306;
}

void ApplyColumnGates300(FlexGrid& grid)
{
    const int country = gCountryId;
    std::vector<int> hidden;
    if (!gOption5)
        hidden.push_back(15);
    if (gDbVersion >= 214) {
        if (country != 0 && country != 1 && country != 13 && country != 23 && country != 38)
            hidden.push_back(16);
        if (country != 13)
            hidden.insert(hidden.end(), {17, 18, 19});
    }
    if (gDbVersion >= 304 && country != 0)
        hidden.push_back(20);
    for (int c : hidden)
        grid.SetColWidth(c, 0);
}

void LoadStationSettings300(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    const std::int16_t m = std::int16_t(mmc);
    TargetTexts targets(tenantIndex);
    // The cells of a station row from its stored values (invalid for a row without a record).
    const auto show = [&grid, mmc, &targets](int r, const auto& stored) {
        switch (mmc) {
        case 300:
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
                const QVariant code = stored(c - 1);
                // A code without an applicable item text shows an empty cell.
                grid.SetTextMatrix(r, c, IsUnsetCode(code) ? GetDefaultText(gLoadDefaultRs, c, 1, 1, false)
                                                           : GetTextById(gLoadItemRs, int(*NumberFromValue(code))));
            }
            break;
        case 301:
            for (int c = kValueColumn; c <= kLastNumberColumn; ++c)
                grid.SetTextMatrix(r, c, ShownNumber(stored(c - 1), true, QStringLiteral("1")));
            break;
        case 302:
            grid.SetTextMatrix(r, kValueColumn, ShownNumber(stored(1), false, QString()));
            break;
        case 305:
            grid.SetTextMatrix(r, kValueColumn, CodeText(gLoadItemRs, stored(1), 0));
            break;
        case 306:
            grid.SetTextMatrix(r, kValueColumn, targets.Of(stored(1)));
            grid.SetTextMatrix(r, kDigitsColumn, StoredText(stored(2), kDigitsBytes));
            break;
        default:
            break;
        }
    };
    ReadStationRows(
        grid, m, tenantIndex,
        [&show](int r, const QueryRow& record) { show(r, [&record](int position) { return record.Value(position); }); },
        [&show](int r) { show(r, [](int) { return QVariant(); }); });
    if (mmc == 300)
        ApplyColumnGates300(grid);
    // Kinds 17-29 label the first two numbers in the header row of the values (a layout
    // with one header row has a station in row 1, whose numbers stay).
    if (mmc == 301 && gSystemKind > 16 && gSystemKind < 30 && grid.FixedRows() > 1) {
        grid.SetRowHeightMin(0);
        grid.SetRowHeight(0, 0);
        grid.SetTextMatrix(1, 2, GetLangText(9222));
        grid.SetTextMatrix(1, 3, GetLangText(8342));
    }
}

bool SaveStationSettings300(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    const int last = mmc == 300 ? grid.Cols() - 1 : mmc == 301 ? 6 : mmc == 306 ? 2 : 1;
    const std::int16_t m = std::int16_t(mmc);
    return SaveStationRows(grid, m, last, [&grid, mmc, tenantIndex](Recordset& record, int r,
                                                                 const QVector<QVariant>& stored) {
        const auto set = [&record](int position, const std::optional<QVariant>& value) {
            // Nothing to store keeps the stored value.
            return !value || record.SetValue(position, *value);
        };
        switch (mmc) {
        case 300:
            // A column the data's table lacks is not written.
            for (int c = grid.FixedCols(); c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
                const std::optional<QVariant> code = CodeToStore(grid, r, c, 0, 0, stored[c - 1]);
                if (!code || !record.SetValue(c - 1, *code))
                    return false;
            }
            return true;
        case 301:
            for (int c = kValueColumn; c <= kLastNumberColumn; ++c) {
                if (!set(c - 1, ValueToStore(grid, r, c, stored[c - 1], [&] {
                        return ShownNumberToStore(grid.TextMatrix(r, c), 1, 30, 0);
                    })))
                    return false;
            }
            return true;
        case 302:
            return set(1, ValueToStore(grid, r, kValueColumn, stored[1], [&] {
                return ShownNumberToStore(grid.TextMatrix(r, kValueColumn), 1, 9999, -32768);
            }));
        case 305: {
            const std::optional<QVariant> code = CodeToStore(grid, r, kValueColumn, 0, 0, stored[1]);
            return code && record.SetValue(1, *code);
        }
        case 306:
            return record.SetValue(1, ValueToStore(grid, r, kValueColumn, stored[1], [&] {
                       return StationPortToStore(grid.TextMatrix(r, kValueColumn), tenantIndex, stored[1]);
                   }))
                && record.SetValue(2, ValueToStore(grid, r, kDigitsColumn, stored[2], [&] {
                       return QVariant(CutToByteLength(TrimBlanks(grid.TextMatrix(r, kDigitsColumn)), kDigitsBytes));
                   }));
        default:
            return true;
        }
    });
}

void PrintStationSettings300(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc)
{
    QString line;
    const QStringList heads = mmc == 300 ? LabelPairHeads(texts.captions, rows.FieldCount()) : QStringList();
    // CodeText(texts.items, ...) with each item text looked up once.
    TextsById items(texts.items);
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        const QString prefix = StationTag(number) + QStringLiteral(" ");
        switch (mmc) {
        case 300:
            PrintLine(prefix);
            PrintLabelPairs(heads, rows, [&items, &rows](int k) {
                const QVariant stored = rows.Value(k);
                return items.Of(StoredByteNumber(stored).value_or(0));
            });
            break;
        case 301: {
            line = prefix;
            for (int j = 1; j <= 6; ++j) {
                const qsizetype start = line.size();
                line += QLatin1Char('(');
                line += QLatin1Char(char('0' + j));
                line += QLatin1String(") ");
                const QVariant stored = rows.Value(j);
                const std::optional<qint64> number = IsUnsetCode(stored) ? std::nullopt : NumberFromValue(stored);
                if (number && kByteColumn.Holds(*number))
                    AppendNumber(line, *number + 1);
                else
                    line += QLatin1Char('1');
                FillFrom(line, start, 8);
            }
            PrintLine(line);
            line.resize(0);
            break;
        }
        case 302:
            AddPrintEntry(line, prefix + FillTo(ShownNumber(rows.Value(1), false, GetLangText(kNoValueText)), 8), 5);
            break;
        case 305:
            AddPrintEntry(line, prefix + FillTo(items.Of(StoredByteNumber(rows.Value(1)).value_or(0)), 18), 3);
            break;
        case 306:
            AddPrintEntry(line, prefix + FillTo(DestinationEntry(plan, rows.Value(1), rows.Value(2)), 35), 2);
            break;
        default:
            break;
        }
    });
    if (!line.isEmpty())
        PrintLine(line);
}

void PreviewStationSettings300(PreviewPage& p, int mmc)
{
    const FlexGrid& g = p.grid;
    switch (mmc) {
    case 300: {
        gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
        Recordset captions = gSheetInfoDb.OpenQuery(gSql, {mmc});
        p.LabelledColumns(captions, 17, 26);
        break;
    }
    case 301:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (p.Shown(r))
                p.Out(p.StationRowOfShownColumns(
                    r, [&](int c) { return g.TextMatrix(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 6); }));
        }
        break;
    case 302:
        p.StationEntries(5, 7);
        break;
    case 305:
        p.StationEntries(22, 3);
        break;
    case 306:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            if (!p.Shown(r))
                continue;
            const QString number = p.Cell(r, 2);
            const QString digits = p.Cell(r, 3);
            const QString range = !number.isEmpty() && !digits.isEmpty() ? number + QStringLiteral("-") + digits
                                                                           : number + digits;
            p.Append(PreviewPage::StationLead(p.Cell(r, 1)) + FillTo(range, 35), 2);
        }
        p.Flush();
        break;
    default:
        break;
    }
}

}  // namespace tlm
