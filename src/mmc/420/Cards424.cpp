// MMC 424, 429, 431: one row an installed card of the types the system kind names (table
// 999, cabinet and slot order): cabinet + 1, slot + 1, the card's name (card_define of the
// kind's family) and a coded setting in column 3. A save writes the edited settings only,
// one record a card edited in place or added (424: a record only for a card that shows
// item 1); records of cards the sheet does not list stay.
// MMC 432: every record of its table, display only, the data cells light grey.

#include "mmc/420/Trunks420.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QColor>
#include <QHash>
#include <QSet>

#include <array>
#include <vector>

namespace tlm {

namespace {

constexpr int kChosen424 = 1;
constexpr int kNoNumber = 10000;

using CardKey = QPair<qint64, qint64>;

// The card_define family of the kind and the cards of table 999 the MMC lists there; an
// empty condition lists none.
struct CardList {
    int family = 0;
    QString condition;
};

int CardFamily()
{
    const int k = gSystemKind;
    if ((k >= 1 && k <= 8) || (k >= 30 && k <= 37))
        return 1;
    if (k >= 9 && k <= 16)
        return 2;
    if (k == 17 || k == 18)
        return 3;
    if (k == 19 || k == 20)
        return 4;
    if (k == 21)
        return 5;
    return 0;
}

// The decimal text of a whole number; the texts of byte values are made once and shared.
QString NumberText(qint64 number)
{
    if (number < 0 || number > 255)
        return QString::number(number);
    static std::array<QString, 256> known;
    QString& text = known[std::size_t(number)];
    if (text.isNull())
        text = QString::number(number);
    return text;
}

CardList CardsOf(int mmc)
{
    const int family = CardFamily();
    QString condition;
    switch (mmc) {
    case 424:
        if (family == 1)
            condition = QStringLiteral("card_id IN (13, 18, 21, 47, 49, 51)");
        else if (family == 2)
            condition = QStringLiteral("card_id IN (16, 17, 20, 22) OR (card_id >= 34 AND card_id <= 38)");
        else if (family > 2)
            condition = QStringLiteral("card_id = 0");
        break;
    case 429:
        if (family == 1)
            condition = QStringLiteral("card_id = 18 OR (card_id >= 47 AND card_id <= 51)");
        else if (family == 2)
            condition = QStringLiteral("card_id >= 33 AND card_id <= 38");
        break;
    default:  // 431
        if (family == 1)
            condition = QStringLiteral("card_id = 48 OR card_id = 49");
        else if (family == 2)
            condition = QStringLiteral("card_id = 35 OR card_id = 36");
        break;
    }
    return {family, condition};
}

// The card names of the family by card type: the first row of each type (424: the first
// that applies to the open data).
QHash<qint64, QString> CardNames(int family, bool applicableOnly)
{
    QHash<qint64, QString> names;
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ? ORDER BY rowid");
    Recordset rows = gSheetInfoDb.OpenQuery(gSql, {family});
    const int id = rows.FieldIndex(QStringLiteral("card_id"));
    for (; rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> card = NumberAt(rows, id);
        if (card && !names.contains(*card) && (!applicableOnly || CurrentRowApplies(rows)))
            names.insert(*card, rows.Text(1));
    }
    return names;
}

// The settings the MMC's table holds by cabinet and slot (column 2; 424: every card listed).
QHash<CardKey, QVariant> StoredSettings(int mmc)
{
    QHash<CardKey, QVariant> settings;
    gSql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc);
    for (Recordset rows = gCustomerDb.OpenQuery(gSql); rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
        const auto cabinet = NumberAt(rows, 0), slot = NumberAt(rows, 1);
        if (cabinet && slot && !settings.contains({*cabinet, *slot}))
            settings.insert({*cabinet, *slot}, mmc == 424 ? QVariant(kChosen424) : rows.Value(2));
    }
    return settings;
}

QString SettingText(int mmc, const QVariant& stored)
{
    if (IsUnsetCode(stored))
        return mmc == 431 ? QStringLiteral("T1") : GetTextById(gLoadItemRs, 0);
    return GetTextById(gLoadItemRs, int(*NumberFromValue(stored)));
}

std::optional<CardKey> CardOfRow(FlexGrid& grid, int r)
{
    const std::optional<qint64> cabinet = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
    const std::optional<qint64> slot = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 1)));
    if (!cabinet || !slot || *cabinet < 1 || *slot < 1 || *cabinet > 255 || *slot > 255)
        return std::nullopt;
    return CardKey{*cabinet - 1, *slot - 1};
}

}  // namespace

void LoadCardSheet(FlexGrid& grid, std::int16_t mmc)
{
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    grid.SetRows(grid.FixedRows());
    const CardList list = CardsOf(mmc);
    if (list.condition.isEmpty())
        return;
    const QHash<qint64, QString> names = CardNames(list.family, mmc == 424);
    const QHash<CardKey, QVariant> settings = StoredSettings(mmc);
    gSql = QStringLiteral("SELECT * FROM \"999\" WHERE %1 ORDER BY cabinet_no, slot_no").arg(list.condition);
    Recordset cards = gCustomerDb.OpenQuery(gSql);
    for (; cards.IsOpen() && !cards.Eof(); cards.MoveNext()) {
        const auto cabinet = NumberAt(cards, 0), slot = NumberAt(cards, 1), card = NumberAt(cards, 2);
        if (!cabinet || !slot || !card)
            continue;
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(*cabinet + 1));
        grid.SetTextMatrix(r, 1, QString::number(*slot + 1));
        grid.SetTextMatrix(r, 2, names.value(*card));
        grid.SetTextMatrix(r, 3, SettingText(mmc, settings.value({*cabinet, *slot})));
    }
}

bool SaveCardSheet(FlexGrid& grid, std::int16_t mmc)
{
    const QHash<CardKey, QVariant> stored = StoredSettings(mmc);
    // Only an edited setting writes. Every edited cell is turned before the table is
    // touched, so a refused cell writes nothing. 424 keeps a record for a card that shows
    // the item chosen; 429 and 431 store the card's code.
    QHash<CardKey, QVariant> changed;
    QSet<CardKey> chosen;
    QSet<CardKey> dropped;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<CardKey> card = CardOfRow(grid, r);
        if (!card || !grid.CellEdited(r, 3))
            continue;
        if (mmc == 424) {
            const std::optional<int> id = CodedCellId(grid, r, 3, 0, kChosen424);
            if (!id)
                return false;
            if (*id == kChosen424)
                chosen.insert(*card);
            else
                dropped.insert(*card);
            continue;
        }
        const std::optional<QVariant> code = CodeToStore(grid, r, 3, 0, 0, stored.value(*card));
        if (!code)
            return false;
        changed.insert(*card, *code);
    }
    if (changed.isEmpty() && chosen.isEmpty() && dropped.isEmpty())
        return true;
    // The records of the edited cards are edited in place (424: deleted when the card no
    // longer shows the item chosen); a card without one gets it. Other records stay.
    Recordset table = gCustomerDb.OpenTable(QString::number(mmc));
    if (!table.IsOpen())
        return false;
    QSet<CardKey> present;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        const std::optional<qint64> cabinet = NumberAt(table, 0);
        const std::optional<qint64> slot = NumberAt(table, 1);
        if (!cabinet || !slot)
            continue;
        const CardKey card{*cabinet, *slot};
        if (dropped.contains(card)) {
            if (!table.Delete())
                return false;
            continue;
        }
        if (present.contains(card))
            continue;
        present.insert(card);
        if (const auto code = changed.constFind(card); code != changed.constEnd()) {
            if (!table.Edit() || !table.SetValue(2, *code) || !table.Update()) {
                table.CancelUpdate();
                return false;
            }
        }
    }
    const auto add = [&table, mmc](const CardKey& card, const QVariant& code) {
        if (!table.AddNew() || !table.SetValue(0, card.first) || !table.SetValue(1, card.second)
            || (mmc != 424 && !table.SetValue(2, code)) || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
        return true;
    };
    // In the sheet's row order.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<CardKey> card = CardOfRow(grid, r);
        if (!card || present.contains(*card))
            continue;
        if ((chosen.contains(*card) && !add(*card, QVariant())) || (changed.contains(*card) && !add(*card, changed.value(*card))))
            return false;
        if (chosen.contains(*card) || changed.contains(*card))
            present.insert(*card);
    }
    return true;
}

void LoadDisplaySheet432(FlexGrid& grid)
{
    // The rows are read once into plain texts and item ids, then the grid is sized once
    // (each resize tells its view) and filled. A read that fails part way shows nothing.
    struct Shown {
        QString texts[5];
        int code = 1;
    };
    std::vector<Shown> shown;
    int fields = 0;
    gSql = QStringLiteral("SELECT * FROM \"432\" ORDER BY rowid");
    const StoredColumns columns(QStringLiteral("432"));
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&shown, &fields, &columns](const QueryRow& row) {
        fields = row.FieldCount();
        Shown& entry = shown.emplace_back();
        // A field's number; one that reads as no number, or as a number beyond its column,
        // shows nothing.
        for (int k = 0; k <= 4 && k < fields; ++k) {
            const std::optional<qint64> number = StoredNumber(row, k);
            if (number && columns.Range(k).Holds(*number))
                entry.texts[k] = NumberText(*number);
        }
        if (fields > 5) {
            const QVariant code = row.Value(5);
            entry.code = StoredByteNumber(code).value_or(1);
        }
    });
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    if (!read || shown.empty())
        return;
    grid.SetRows(grid.FixedRows());
    const int first = grid.Rows();
    grid.SetRows(first + static_cast<int>(shown.size()));
    TextsById codeTexts(gLoadItemRs);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int r = first + static_cast<int>(i);
        for (int k = 0; k <= 4 && k < grid.Cols() && k < fields; ++k)
            grid.SetTextMatrix(r, k, shown[i].texts[k]);
        if (grid.Cols() > 5 && fields > 5)
            grid.SetTextMatrix(r, 5, codeTexts.Of(shown[i].code));
    }
    if (grid.Rows() > grid.FixedRows() && grid.Cols() > grid.FixedCols()) {
        grid.Select(grid.FixedRows(), grid.FixedCols(), grid.Rows() - 1, grid.Cols() - 1);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellBackColor(QColor(222, 222, 222));
        grid.SetFillStyle(FlexGrid::FillSingle);
    }
}

void PrintCardSection(PrintTexts& texts)
{
    gSql = QStringLiteral("SELECT * FROM \"429\" ORDER BY cabinet_no, slot_no");
    Recordset rows = PrintOpen(gCustomerDb, gSql);
    const auto place = [](const QVariant& v) {
        return FillTo(ByteNumberText(v, GetLangText(kNoNumber), 1), 6);
    };
    const auto title = [&texts](int n) {
        return QStringLiteral("(") + GetTextById(texts.captions, n) + QStringLiteral(") ");
    };
    for (; !rows.Eof(); rows.MoveNext()) {
        const QVariant setting = rows.Value(2);
        PrintLine(title(0) + place(rows.Value(0)) + title(1) + place(rows.Value(1)) + title(3)
                  + GetTextById(texts.items, StoredByteNumber(setting).value_or(0)));
    }
}

}  // namespace tlm
