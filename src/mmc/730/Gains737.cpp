// The two gains of every card of the system kind's card type (737), one row per card in
// table order (cabinet and slot from 1). A gain is an item code shown as its item text; a
// card without a row shows "+0.0 db". Data of country 1 on kinds up to 16 and 30-37 shows
// the codes as numbers one higher instead (1 for a card without a row). A save writes the
// rows of the cards the user changed only.

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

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

const QString kNoGainText = QStringLiteral("+0.0 db");
constexpr int kLastShownGain = 255;
constexpr int kFirstGainCol = 2;

int CardTypeOfKind()
{
    if ((gSystemKind >= 1 && gSystemKind <= 8) || (gSystemKind >= 30 && gSystemKind <= 37))
        return 5;
    if (gSystemKind >= 9 && gSystemKind <= 16)
        return 3;
    return 38;
}

bool NumericSheet()
{
    return gCountryId == 1 && (gSystemKind <= 16 || (gSystemKind >= 30 && gSystemKind <= 37));
}

QHash<QString, TableRow> StoredGains()
{
    QHash<QString, TableRow> gains;
    for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT * FROM \"737\" ORDER BY rowid"))) {
        const QString key = ValueAt(row, 0).toString() + QLatin1Char('/') + ValueAt(row, 1).toString();
        if (!gains.contains(key))
            gains.insert(key, row);
    }
    return gains;
}

QString GainKey(qint64 cabinet, qint64 slot)
{
    return QString::number(cabinet) + QLatin1Char('/') + QString::number(slot);
}

}  // namespace

void LoadGainSheet(FlexGrid& grid)
{
    const QVector<TableRow> cards =
        ReadTableRows(QStringLiteral("SELECT * FROM \"999\" WHERE card_id = ? ORDER BY rowid"), {CardTypeOfKind()});
    const QHash<QString, TableRow> gains = StoredGains();
    const bool numeric = NumericSheet();
    grid.Clear(FlexGrid::ClearScrollable);
    grid.SetRows(grid.FixedRows());
    for (const TableRow& card : cards) {
        const std::optional<CardPlace> place = CardPlaceOf(card);
        if (!place)
            continue;
        const int r = AppendCardRow(grid, *place);
        const auto found = gains.constFind(GainKey(place->cabinet, place->slot));
        for (int k = 0; k < 2; ++k) {
            QString text = numeric ? QStringLiteral("1") : kNoGainText;
            if (found != gains.constEnd()) {
                const QVariant gain = ValueAt(*found, 2 + k);
                text = numeric ? OneHigherText(gain)
                               : (IsUnsetCode(gain) ? QString() : GetTextById(gLoadItemRs, int(*NumberFromValue(gain))));
            }
            grid.SetTextMatrix(r, kFirstGainCol + k, text);
        }
    }
}

bool SaveGainSheet(FlexGrid& grid)
{
    const QHash<QString, TableRow> gains = StoredGains();
    const bool numeric = NumericSheet();
    QVector<SqlParams> rows;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<int> cabinet = TypedNumber(grid.TextMatrix(r, 0));
        const std::optional<int> slot = TypedNumber(grid.TextMatrix(r, 1));
        if (!cabinet || !slot || *cabinet < 1 || *slot < 1 || !RowEditedIn(grid, r, kFirstGainCol, kFirstGainCol + 1))
            continue;
        const TableRow stored = gains.value(GainKey(*cabinet - 1, *slot - 1));
        SqlParams values{*cabinet - 1, *slot - 1};
        for (int k = 0; k < 2; ++k) {
            const int col = kFirstGainCol + k;
            const QVariant old = ValueAt(stored, 2 + k);
            std::optional<QVariant> gain;
            if (!stored.isEmpty() && !grid.CellEdited(r, col)) {
                gain = old;  // left as loaded: the stored gain as it is
            } else if (numeric) {
                // An empty cell keeps a gain the sheet could not show; else it is the first gain.
                gain = NumberToStore(grid, r, col, 1, kLastShownGain, 1, IsUnsetCode(old) && !stored.isEmpty() ? old : QVariant(0));
            } else if (stored.isEmpty()) {
                // A card without a row stores the gain its cell shows (255 for none).
                const std::optional<int> id = CodedCellId(grid, r, col);
                if (id)
                    gain = *id == kBlankCodedCell ? QVariant(255) : QVariant(*id);
            } else {
                // An empty cell keeps the stored gain (255 when none).
                gain = CodeToStore(grid, r, col, 0, -1, old);
            }
            if (!gain)
                return false;
            values.append(*gain);
        }
        rows.append(values);
    }
    for (const SqlParams& row : rows) {
        gSql = QStringLiteral("UPDATE \"737\" SET value_2 = ?, value_3 = ? WHERE cabinet_no = ? AND slot_no = ?");
        if (!gCustomerDb.Execute(gSql, {row[2], row[3], row[0], row[1]}))
            return false;
        if (gCustomerDb.RowsAffected() == 0) {
            gSql = QStringLiteral("INSERT INTO \"737\" (cabinet_no, slot_no, value_2, value_3) VALUES (?, ?, ?, ?)");
            if (!gCustomerDb.Execute(gSql, row))
                return false;
        }
    }
    return true;
}

void PrintCardGains(PrintTexts& texts, Recordset& rows)
{
    const bool numeric = gCountryId == 1;
    const auto field = [&texts, &rows, numeric](int position) {
        QString text = QStringLiteral("(") + GetTextById(texts.captions, position) + QStringLiteral(") ");
        const QVariant gain = rows.Value(position);
        if (!IsUnsetCode(gain))
            text += numeric ? OneHigherText(gain) : GetTextById(texts.items, int(*NumberFromValue(gain)));
        return text;
    };
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        if (IsUnsetCode(rows.Value(0)) || IsUnsetCode(rows.Value(1)))
            continue;
        PrintLine(CardLabel(*NumberAt(rows, 0), *NumberAt(rows, 1)) + QStringLiteral(" : ")
                  + FillTo(field(2), numeric ? 14 : 20) + field(3));
    }
}

}  // namespace tlm
