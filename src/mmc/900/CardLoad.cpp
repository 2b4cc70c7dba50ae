// The card configuration sheet: one cabinet's slotRows with their cards in grdForm, the ports
// of the card in slot 0 with their devices in grdToll, both from the card and port maps
// that the sheet's set-up has just read. Also the steps the sheet gives the sheet frame.

#include "mmc/900/CardSheet.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CardLayoutRule.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kColSlot = 0;
constexpr int kColCard = 1;
constexpr int kColFlag = 2;
constexpr int kColPowerType = 3;
constexpr int kColPowerUse = 4;
// Row 0 plus 32 port rows, so the sheet lists 32 ports of a card at most.
constexpr int kPortGridRows = 33;
// Power type texts start at item id 10, so a stored type 2 takes the text of item 12.
constexpr int kPowerTypeBase = 10;

// The name in column 1 of the first row of `rows` whose column 0 is `id` and that applies
// to the open data; "" when none.
QString NameOf(Recordset& rows, int id)
{
    if (!rows.IsOpen() || rows.RecordCount() == 0)
        return QString();
    const auto matches = [id](const Recordset& row) {
        const std::optional<qint64> value = NumberAt(row, 0);
        return value && *value == id;
    };
    // The search goes on past a row with the right id that doesn't apply to the open data, because
    // a later row with the same id may apply.
    for (bool found = rows.FindFirst(matches); found; found = rows.FindNext(matches)) {
        if (CurrentRowApplies(rows))
            return rows.Text(1).trimmed();
    }
    return QString();
}

// A byte column of the current row that holds a value: not Null, not 255, a number.
std::optional<qint64> SetByte(const Recordset& row, int index)
{
    // The fallback indexes 4 and 5 in LoadCardSheet can lie past the last column of a table with
    // fewer columns. This test comes first so that such a column counts as having no value.
    if (index >= row.FieldCount() || row.IsNull(index))
        return std::nullopt;
    const std::optional<qint64> value = NumberAt(row, index);
    if (!value || *value == 255)
        return std::nullopt;
    return value;
}

// The labels of the option slotRows, over column 0.
void LabelOptionSlots(FlexGrid& grid, int cabinet)
{
    // Rows past the end of the grid are skipped, so a shorter grid simply gets fewer labels.
    const auto label = [&grid](int row, const QString& text) {
        if (row < grid.Rows())
            grid.SetTextMatrix(row, kColSlot, text);
    };
    if (gSystemKind >= 30 && gSystemKind <= 33) {
        for (int i = 1; i <= 3; ++i)
            label(9 + i, QStringLiteral("RWQ2-OP") + QString::number(i));
    } else if (cabinet != 0) {
        for (int i = 1; i <= 3; ++i)
            label(9 + i, QStringLiteral("HZW2-OP") + QString::number(i));
    } else {
        // Cabinet 0 labels rows 9 to 11 and then row 12 on its own. For a three-cabinet kind this
        // follows the shifted slot order: row 9 is sheet slot 8, which is table slot 9, while row
        // 12 is sheet slot 11, which is table slot 8.
        for (int i = 1; i <= 3; ++i)
            label(8 + i, QStringLiteral("DJX2-OP") + QString::number(i));
        label(12, QStringLiteral("RWQ2-OP3"));
    }
}

}  // namespace

int CardFamily(int systemKind)
{
    // A kind for which the rule gives 0 is treated as family 1, so the card_define queries that
    // filter on syskind aren't run with 0.
    const int family = CardFamilyOfSystemKind(systemKind);
    return family != 0 ? family : 1;
}

// Takes the cards and devices from the maps and the power columns from table 999, so the maps must
// be loaded before this runs. It fills the grids and writes nothing to the database.
void LoadCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm || !sheet->grdToll)
        return;
    // Card changes of an earlier showing that were not saved are forgotten.
    ForgetFreedPorts();

    FlexGrid& grid = *sheet->grdForm;
    FlexGrid& ports = *sheet->grdToll;

    gSql = QStringLiteral("SELECT * FROM %1").arg(Database::QuoteIdentifier(QStringLiteral("999")));
    Recordset slotRows = gCustomerDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
    Recordset cards = gSheetInfoDb.OpenQuery(gSql, {CardFamily(gSystemKind)});
    gSql = QStringLiteral("SELECT * FROM device_define");
    Recordset devices = gSheetInfoDb.OpenQuery(gSql);

    int cabinet = 0;
    if (IsThreeCabinetKind(gSystemKind)) {
        // A group index outside the cabinets shows cabinet 0. The other kinds stay on cabinet 0
        // too, and their group box is disabled.
        cabinet = groupIndex >= 0 && groupIndex < kCabinets ? groupIndex : 0;
    } else if (sheet->cboGroup) {
        sheet->cboGroup->setEnabled(false);
    }

    const int powerTypeCol = slotRows.FieldIndex(QStringLiteral("power_type"));
    const int powerUseCol = slotRows.FieldIndex(QStringLiteral("power_use"));
    const int lastRow = std::min(grid.Rows() - 1, kSlotsPerCabinet);
    for (int row = 1; row <= lastRow; ++row) {
        // Grid row 1 is sheet slot 0; row 0 is left alone.
        const int slot = row - 1;
        grid.SetTextMatrix(row, kColSlot, QString::number(row));
        const std::uint8_t card = SlotCard(cabinet, slot);
        grid.SetTextMatrix(row, kColCard, card == kNoCard ? QString() : NameOf(cards, card));

        if (gDbVersion >= 209 && grid.Cols() > kColFlag) {
            grid.SetTextMatrix(row, kColFlag, GetTextById(gLoadItemRs, 0));
            if (!gOnLine)
                grid.SetColWidth(kColFlag, 0);
        }
        if (gDbVersion >= 304 && grid.Cols() > kColPowerUse) {
            // These defaults stay when the slot has no row in table 999 or its value is Null or
            // 255.
            QString powerType = GetTextById(gLoadItemRs, kPowerTypeBase);
            QString powerUse = QStringLiteral("0");
            // The grid counts in sheet order but table 999 in its own, so the slot is converted
            // before the lookup. In cabinet 0 of a three-cabinet kind, sheet slot 11 is looked up
            // as table slot 8.
            const int tableSlot = TableSlotOfSheetSlot(gSystemKind, cabinet, slot);
            const bool found = slotRows.IsOpen() && slotRows.RecordCount() > 0 &&
                               slotRows.FindFirst([cabinet, tableSlot](const Recordset& r) {
                                   // A Null cabinet or slot gives an empty optional, which doesn't
                                   // equal 0, so such a row isn't mistaken for cabinet 0 or slot
                                   // 0.
                                   return NumberAt(r, 0) == cabinet && NumberAt(r, 1) == tableSlot;
                               });
            if (found) {
                // When the column isn't found by name, its fixed position is used instead: 4 for
                // the type, 5 for the use.
                if (const auto type = SetByte(slotRows, powerTypeCol < 0 ? 4 : powerTypeCol))
                    powerType = GetTextById(gLoadItemRs, int(*type) + kPowerTypeBase);
                if (const auto use = SetByte(slotRows, powerUseCol < 0 ? 5 : powerUseCol))
                    powerUse = QString::number(*use);
            }
            grid.SetTextMatrix(row, kColPowerType, powerType);
            grid.SetTextMatrix(row, kColPowerUse, powerUse);
            if (!gOnLine) {
                grid.SetColWidth(kColPowerType, 0);
                grid.SetColWidth(kColPowerUse, 0);
            }
        }
    }
    // Must follow the loop above, which writes plain numbers into the same cells of column 0.
    LabelOptionSlots(grid, cabinet);

    // The ports of the card in slot 0.
    ports.SetRows(kPortGridRows);
    for (int n = 1; n < kPortGridRows; ++n) {
        // Each cabinet has a block of 200 port numbers: row 5 of cabinet 1 is port 204. The full
        // 33 rows exist while this loop writes, and the surplus ones are cut off at the end.
        const int port = 200 * cabinet + n - 1;
        ports.SetTextMatrix(n, 0, QString::number(port));
        ports.SetTextMatrix(n, 1, QString::number(n));
        const std::uint8_t device = gPortDevices[port];
        ports.SetTextMatrix(n, 2, device == kNoDevice ? QString() : NameOf(devices, device));
    }
    // One row is the heading alone, which is what remains when slot 0 is empty or its card isn't
    // in card_define.
    int portRows = 1;
    const std::uint8_t first = SlotCard(cabinet, 0);
    if (first != kNoCard && cards.IsOpen() && cards.RecordCount() > 0 &&
        cards.FindFirst([first](const Recordset& r) { return NumberAt(r, 0) == first; })) {
        const std::optional<qint64> count = NumberAt(cards, 2);
        // The count is held to 0-32 before the heading is added: 16 ports give 17 rows, 40 give
        // 33, and a Null count gives 1.
        portRows = int(std::clamp<qint64>(count.value_or(0), 0, kPortGridRows - 1)) + 1;
    }
    ports.SetRows(portRows);
}

void InstallCardSheetSteps()
{
    // The lambdas drop the success flag. Apart from a closed database, LoadCardPortMaps has by
    // then told the user of a failure itself.
    gSheetSetupSteps.loadCardPortMapsSingleCabinet = [] { LoadCardPortMapsSingleCabinet(); };
    gSheetSetupSteps.loadCardPortMapsMultiCabinet = [] { LoadCardPortMapsMultiCabinet(); };
}

}  // namespace tlm
