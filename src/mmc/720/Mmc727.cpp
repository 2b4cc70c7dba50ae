// MMC 727: the read-only view of the cards the system reports, one grid row per card
// position of table 727 (written only by the link decoder): position label, card name,
// date and version. Rows whose index is unset (Null or 255) are left out.

#include "mmc/720/Mmc720.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/mduSheet.h"

#include <limits>
#include <optional>
#include <vector>

namespace tlm {

namespace {

// Positions of table 727.
enum Column727 {
    kIndex = 0,
    kCardType = 1,
    kDateYear = 2,
    kDateMonth = 3,
    kDateDay = 4,
    kVerMajor = 5,
    kVerMinor = 6,
    kVerMark = 7,
};

// A byte column: its value, or nothing when it is Null, 255, not a number or a number beyond
// a byte.
std::optional<int> ByteValue(const QueryRow& row, int column)
{
    if (column >= row.FieldCount())
        return std::nullopt;
    bool ok = false;
    int number = 0;
    const bool isWhole = row.IsInteger(column);
    const qint64 whole = isWhole ? row.Integer(column) : 0;
    if (isWhole && whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()) {
        // A whole number as the table stores it: what toInt gives, without its conversion.
        number = int(whole);
        ok = true;
    } else if (!isWhole && row.IsNull(column)) {
        return std::nullopt;
    } else {
        const QVariant value = row.Value(column);
        number = value.typeId() == QMetaType::QString ? TrimBlanks(value.toString()).toInt(&ok) : value.toInt(&ok);
    }
    if (!ok || number == 255 || !kByteColumn.Holds(number))
        return std::nullopt;
    return number;
}

QString Dec(int number)
{
    return QString::number(number);
}

// Position label of column 0; sets plainMinor and the card cell for the two Orlek
// positions of kinds 17 and 18.
QString PositionLabel(int i, int kind, bool& plainMinor, QString& cardCell)
{
    if (i >= 21)
        return QStringLiteral("3 - ") + Dec(i - 20);
    if (i >= 11)
        return QStringLiteral("2 - ") + Dec(i - 10);
    if (kind >= 9 && kind <= 16) {
        switch (i) {
        case 0: return QStringLiteral("ROM");
        case 1: return QStringLiteral("Option SLI");
        case 2: return QStringLiteral("MISC");
        case 10: return QStringLiteral("LAN");
        default: return QStringLiteral("Expansion ") + Dec(i - 2);
        }
    }
    if (kind == 17 || kind == 18) {
        switch (i) {
        case 0: return QStringLiteral("ROM");
        case 1:
            cardCell = QStringLiteral("AP");
            plainMinor = true;
            return QStringLiteral("Orlek");
        case 2:
            cardCell = QStringLiteral("SP");
            plainMinor = true;
            return QStringLiteral("Orlek");
        default: return QString();
        }
    }
    if (kind >= 19 && kind <= 21) {
        switch (i) {
        case 0:
        case 1:
        case 2: return QStringLiteral("BASE");
        case 3: return QStringLiteral("MISC");
        case 4: return QStringLiteral("Exp. Slot");
        case 5: return QStringLiteral("Opt. Slot");
        default: return QString();
        }
    }
    return i == 0 ? QStringLiteral("1 - 12") : QStringLiteral("1 - ") + Dec(i);
}

// The card id of a card_define row (what Int reads of it, -1 for no number); nothing when
// it is Null or the rows have no such column.
std::optional<qint64> CardIdOfRow(const Recordset& rs)
{
    const int idColumn = rs.FieldIndex(QStringLiteral("card_id"));
    if (idColumn < 0 || rs.IsNull(idColumn))
        return std::nullopt;
    return rs.Int(idColumn, -1);
}

// Name of the first card_define row with that card id that applies to the open data.
std::optional<QString> LookUpCardName(Recordset& cards, int cardId)
{
    if (!cards.IsOpen())
        return std::nullopt;
    if (!cards.FindFirstKey(CardIdOfRow, cardId, [](const Recordset& rs) { return CurrentRowApplies(rs); }))
        return std::nullopt;
    return cards.Text(QStringLiteral("card_name"));
}

bool IsPlainMinorCard(int kind, int card)
{
    if (kind == 18)
        return card == 0;
    if (kind >= 9 && kind <= 16)
        return card == 16 || card == 17 || card == 22 || card == 23 || card == 28 || card == 29 ||
               card == 41;
    if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        return card == 13 || card == 21 || card == 24 || card == 29 || card == 52;
    return false;
}

// Card name of column 1: the cell is changed only when a name is found (or the id is unset).
void WriteCardName(Recordset& cards, const std::optional<int>& card, int kind, bool& plainMinor,
                   QString& cardCell)
{
    if (!card) {
        cardCell.clear();
        return;
    }
    const int c = *card;
    if (kind >= 17 && kind <= 21 && (c == 38 || c == 39 || c == 100 || c == 101)) {
        switch (c) {
        case 38: cardCell = QStringLiteral("AA"); break;
        case 39: cardCell = QStringLiteral("ROM"); break;
        case 100: cardCell = QStringLiteral("Orlek-AP"); plainMinor = true; break;
        default: cardCell = QStringLiteral("Orlek-SP"); plainMinor = true; break;
        }
    } else if (const std::optional<QString> name = LookUpCardName(cards, c)) {
        cardCell = *name;
    }
    if (!plainMinor)
        plainMinor = IsPlainMinorCard(kind, c);
}

// Two-digit years below 80 are 20xx, the others 19xx, on the sheet as in the print file.
qint64 CardYear(qint64 twoDigitYear)
{
    return twoDigitYear < 80 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QString CardDateText(std::optional<int> year, std::optional<int> month, std::optional<int> day)
{
    QString text = year ? QString::number(CardYear(*year)) + QStringLiteral(" - ") : QStringLiteral("- ");
    text += month ? Dec(*month) + QStringLiteral(" - ") : QStringLiteral("?? - ");
    text += day ? Dec(*day) : QStringLiteral("??");
    return text;
}

QString CardVersionText(const QString& mark, std::optional<int> major, std::optional<int> minor,
                        bool plainMinor)
{
    QString text = TrimBlanks(mark);
    if (major)
        text += QLatin1Char(' ') + Dec(*major);
    if (minor) {
        if (!plainMinor && *minor < 10)
            text += QStringLiteral(".0") + Dec(*minor);
        else
            text += QLatin1Char('.') + Dec(*minor);
    }
    return text;
}

// What one row of table 727 shows, as it was read.
struct CardRow {
    int index = 0;
    std::optional<int> cardType;
    std::optional<int> year, month, day;
    std::optional<int> major, minor;
    QString mark;
};

}  // namespace

void LoadCardViewSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return;
    FlexGrid& grid = *active;
    const int kind = gSystemKind;

    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
    Recordset cards = gSheetInfoDb.OpenQuery(gSql, {CardFamilyOfSystemKind(kind)});
    // The rows are read once, then the grid is sized once (each resize tells its view) and
    // filled. A read that fails part way shows no row.
    std::vector<CardRow> shown;
    gSql = QStringLiteral("SELECT * FROM \"727\" ORDER BY \"index\"");
    const int markWidth = StoredColumns(QStringLiteral("727")).Width(kVerMark);
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&shown, markWidth](const QueryRow& row) {
        const std::optional<int> index = ByteValue(row, kIndex);
        if (!index)
            return;
        shown.push_back({*index, ByteValue(row, kCardType), ByteValue(row, kDateYear),
                         ByteValue(row, kDateMonth), ByteValue(row, kDateDay), ByteValue(row, kVerMajor),
                         ByteValue(row, kVerMinor), kVerMark < row.FieldCount() ? ShownStoredText(row.Value(kVerMark), markWidth) : QString()});
    });
    if (!read)
        shown.clear();

    grid.Clear(FlexGrid::ClearScrollable);
    gLoadRow = grid.FixedRows();
    grid.SetRows(grid.FixedRows() + static_cast<int>(shown.size()));
    const int cols = grid.Cols();
    for (const CardRow& card : shown) {
        bool plainMinor = false;
        QString cardCell;
        const QString label = PositionLabel(card.index, kind, plainMinor, cardCell);
        WriteCardName(cards, card.cardType, kind, plainMinor, cardCell);
        const QString cells[4] = {label, cardCell, CardDateText(card.year, card.month, card.day),
                                  CardVersionText(card.mark, card.major, card.minor, plainMinor)};
        for (int c = 0; c < 4 && c < cols; ++c)
            grid.SetTextMatrix(gLoadRow, c, cells[c]);
        ++gLoadRow;
    }

    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        grid.SetColAlignment(c, FlexGrid::AlignLeftCenter);
    if (grid.FixedCols() < grid.Cols()) {
        grid.Select(0, grid.FixedCols(), 0, grid.Cols() - 1);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignCenterCenter);
        grid.SetFillStyle(FlexGrid::FillSingle);
    }
    grid.Select(0, 0);
    cards.Close();
}

}  // namespace tlm
