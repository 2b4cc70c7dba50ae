/*
 * Routes the load and save of each sheet number to the function for that sheet, and holds the
 * table readings and card id lists those functions share. Loading starts from the active sheet,
 * opens the card_define rows of the system's family and passes them to the two sheets that show
 * card names. Saving needs only the active grid and returns the result of the sheet's saver. The
 * load path, the savers and the card queries share the global gSql, so its text lasts only until
 * the next statement is built.
 */
#include "mmc/850/Mmc850.h"

#include "mmc/850/Print850.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "rules/CellRules.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"
#include "sheet/StationRows.h"

#include <QComboBox>

namespace tlm {

void LoadSheetMmc850(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;

    Recordset cards;
    // A family of 0 leaves cards unopened; CardName then finds nothing, and the card sheets show
    // the "none" text instead of names.
    if (const int family = CardFamilyOfSystemKind(gSystemKind)) {
        gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
        cards = gSheetInfoDb.OpenQuery(gSql, {family});
    }

    // What the two indexes stand for depends on the sheet: 853 takes groupIndex as a port type,
    // while 862 takes tenantIndex as the cabinet and groupIndex as the slot.
    switch (mmc) {
    case 850:
        LoadResourceMap(grid, cards);
        break;
    case 851:
        LoadEntryList(grid);
        break;
    case 852:
        LoadAlarmSettings(grid);
        break;
    case 853:
        LoadPortStates(grid, groupIndex);
        break;
    case 854:
        LoadClockTimes(grid);
        break;
    case 856:
        LoadStationEntries(grid);
        break;
    case 859:
        LoadCardVersions(grid, cards);
        break;
    case 860:
        LoadSystemOptions(grid);
        break;
    case 862:
        LoadCardPortStates(grid, tenantIndex, groupIndex,
                           sheet->cboGroup && sheet->cboGroup->count() > 0);
        break;
    case 8511:
        LoadTwoSettings(grid);
        break;
    default:
        break;
    }
    cards.Close();
}

bool SaveSheetMmc850(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;
    switch (mmc) {
    case 852:
        return SaveAlarmSettings(grid);
    case 853:
        return SavePortStates(grid, groupIndex);
    case 854:
        return SaveClockTimes(grid);
    case 860:
        return SaveSystemOptions(grid);
    case 862:
        return SaveCardPortStates(grid, tenantIndex, groupIndex);
    case 8511:
        return SaveTwoSettings(grid);
    default:
        // The read-only sheets and the numbers without a sheet: nothing to write.
        return true;
    }
}

void RegisterMmc850()
{
    RegisterSheetRange(850, LoadSheetMmc850, SaveSheetMmc850);
    RegisterPrintFileWriter(850, PrintFileMmc850);
    RegisterPreviewFormatter(850, PrintDataOfMmc_850);
}

std::optional<int> StoredByte(const Recordset& rs, int position)
{
    if (position < 0 || position >= rs.FieldCount())
        return std::nullopt;
    // A number beyond a byte reads as unset.
    return StoredByteNumber(rs.ValueRef(position));
}

int BitMapByte(const Recordset& rs, int position)
{
    if (position < 0 || position >= rs.FieldCount())
        return 0;
    // Only the low eight bits survive: 255 stays 255, but 256 reads as 0.
    return static_cast<int>(NumberAt(rs, position).value_or(0) & 0xFF);
}

QString PresenceText(std::optional<int> value)
{
    // An empty optional never equals 1, so an unset byte falls to the absent text without a test
    // of its own.
    return GetLangText(value == 1 ? 294 : 295);
}

QString BitString(std::optional<int> value)
{
    QString bits;
    // Bit 0 is appended first, so 5 gives "10100000", the reverse of ordinary binary notation.
    for (int j = 0; j < 8; ++j)
        bits += value && ((*value >> j) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

int SlotBytePosition850(int cabinet, int slot)
{
    // Cabinet and slot both count from 0 and a cabinet takes nine positions: cabinet 1, slot 2
    // gives 26 + 9 + 2 = 37. Slots must stay within 0-8, as slot 9 would land on the next
    // cabinet's first byte.
    return 26 + 9 * cabinet + slot;
}

QVector<int> UbjCardIds(int systemKind)
{
    if (systemKind >= 9 && systemKind <= 16)
        return {29, 23, 41};
    if ((systemKind >= 1 && systemKind <= 8) || (systemKind >= 30 && systemKind <= 37))
        return {24, 29, 52};
    return {};
}

QVector<int> GrumtCardIds(int systemKind)
{
    // The kind ranges match those in UbjCardIds; a new kind has to be added to both.
    if (systemKind >= 9 && systemKind <= 16)
        return {34, 35, 36, 37, 38};
    if ((systemKind >= 1 && systemKind <= 8) || (systemKind >= 30 && systemKind <= 37))
        return {47, 48, 49, 50, 51};
    return {};
}

std::optional<QString> CardName(Recordset& cards, int cardId)
{
    if (!cards.IsOpen() || cards.IsEmpty())
        return std::nullopt;
    const int idColumn = cards.FieldIndex(QStringLiteral("card_id"));
    if (idColumn < 0)
        return std::nullopt;
    // NumberAt gives an optional, so a row with a Null id matches no card, not even id 0.
    const auto sameId = [idColumn, cardId](const Recordset& rs) {
        return NumberAt(rs, idColumn) == cardId;
    };
    // The family's rows hold for the open system whatever their masks, as in the print file.
    if (!cards.FindFirst(sameId))
        return std::nullopt;
    return TrimBlanks(cards.Text(1));
}

std::optional<int> LastPortOfSystemKind(int systemKind)
{
    if (systemKind >= 1 && systemKind <= 4)
        return 479;
    if (systemKind >= 5 && systemKind <= 8)
        return 1263;
    if (systemKind >= 9 && systemKind <= 16)
        return 380;
    if (systemKind >= 30 && systemKind <= 33)
        return 999;
    if (systemKind >= 34 && systemKind <= 37)
        return 1879;
    return std::nullopt;
}

bool IsPortType853(int type)
{
    return (type >= 0 && type <= 3) || type == 8;
}

bool AddRows(const QString& table, const QVector<QVector<QVariant>>& rows)
{
    Recordset rs = gCustomerDb.OpenTable(table);
    if (!rs.IsOpen())
        return false;
    for (const QVector<QVariant>& row : rows) {
        if (!rs.AddNew())
            return false;
        // Stops at the shorter of row and table; columns past the end of a short row are not set
        // here.
        for (int i = 0; i < row.size() && i < rs.FieldCount(); ++i) {
            if (!rs.SetValue(i, row.at(i)))
                return false;
        }
        if (!rs.Update())
            return false;
    }
    return true;
}

std::optional<int> LeadingNumberOf(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    qint64 number = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        number = number * 10 + (c.unicode() - '0');
        // Tested after each digit, so number never exceeds 327679, however long the text. "32767x"
        // gives 32767, "32768" gives nothing and "-5" gives 0.
        if (number > 32767)
            return std::nullopt;
    }
    return static_cast<int>(number);
}

}  // namespace tlm
