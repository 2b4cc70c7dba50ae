/*
 * Decides whether a grid cell may be edited when that depends on more than its rule row: on
 * neighbouring cells, the selected group, the system kind, stored devices or the link state.
 * ApplyEditOverride wraps the cell in an EditCell and walks the Overrides table from the top; the
 * first line that names the MMC and whose test accepts the cell returns its decision. A decision
 * answers open, locked or the incoming table result. Several decisions read program globals and
 * the active sheet, so their answers change with the current selection. The one for MMC 999 also
 * rewrites a second grid while deciding.
 */
#include "rules/EditOverrides.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "core/DialPlan.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SystemKinds.h"
#include "sheet/frmChild.h"

#include <QComboBox>

#include <algorithm>
#include <optional>

#include <vector>

namespace tlm {

namespace {

constexpr int kLocked = FlexGrid::EditNone;
constexpr int kOpen = FlexGrid::EditKeyboardMouse;

// The cell being entered and what its override reads.
struct EditCell {
    std::int16_t mmc;
    // The grid and the item rows are borrowed by reference, so an EditCell must not outlive the
    // call that built it.
    FlexGrid& grid;
    int row;
    int col;
    int table;  // what the KeyPressEdit row decided
    Recordset& items;

    // Trimming means that a cell holding nothing but blanks counts as empty in the tests below,
    // and that padding does not spoil a comparison with an item text.
    QString T(int r, int c) const { return TrimBlanks(grid.TextMatrix(r, c)); }
    bool Empty(int r, int c) const { return T(r, c).isEmpty(); }
    double Number(int r, int c) const { return CellNumber(grid.TextMatrix(r, c)); }
    // Kinds are compared through their item text rather than a fixed string, so the comparison
    // follows whatever text the item rows hold for that id.
    QString Item(int id) const { return GetTextById(items, id); }
    // Locked when the cell to the left is empty, else the given result.
    int LeftEmptyLocks(int otherwise) const { return Empty(row, col - 1) ? kLocked : otherwise; }
    // Locked when column 1 of the row is empty, else the given result.
    int KeyEmptyLocks(int otherwise) const { return Empty(row, 1) ? kLocked : otherwise; }
};

using CellTest = bool (*)(const EditCell&);
using Decision = int (*)(EditCell&);

// One line of the table. The test and the decision are plain function pointers, so lambdas used
// here cannot capture anything; what they need has to come from the EditCell or from globals.
struct EditOverride {
    std::vector<int> mmcs;
    CellTest cells;   // the cells the override is for
    Decision decide;  // their Editable
};

bool Every(const EditCell&) { return true; }
// Accepts columns 5, 6, 8, 9, 11, 12 and so on. Used with LeftEmptyLocks this makes a chain:
// column 5 opens once column 4 is filled, and column 6 once column 5 is filled, while column 7 is
// left to other rules.
bool ThirdOrFirstOfThree(const EditCell& c) { return c.col > 3 && (c.col % 3 == 0 || c.col % 3 == 2); }

// MMC 306 column 3: editable for the stations whose device takes the setting.
int StationDeviceTakesSetting(EditCell& c)
{
    const std::optional<int> device = StationDevice(SheetTenantIndex(), c.T(c.row, 2));
    // No device found for the number in column 2 means there is nothing to apply the setting to,
    // so the cell is locked instead of falling back to the table result.
    if (!device)
        return kLocked;
    // This is a list of what is allowed: a device number not named here locks the cell, so another
    // device that takes the setting has to be added to the cases.
    switch (*device) {
    case 7: case 8: case 9: case 10: case 11: case 21: case 23: case 24: case 30: case 36:
    case 43: case 48: case 103: case 104: case 105: case 112: case 113: case 114:
        return kOpen;
    default:
        return kLocked;
    }
}

// MMC 722 and 723 column 2: editable for the key features that take an argument.
int FeatureTakesArgument(EditCell& c)
{
    const QString feature = c.T(c.row, 1);
    // Without a feature there is nothing to look up, and the rule row's answer stands. The same
    // fallback serves a failed query and a name with no applicable row; a feature that is found
    // gets a definite open or locked.
    if (feature.isEmpty())
        return c.table;
    // The name is matched without regard to case and passed as a bound parameter, so quotes in the
    // cell text cannot disturb the query.
    Recordset features = gSheetInfoDb.OpenTable(QStringLiteral("item_info"),
                                                QStringLiteral("mmc_no = 7223 AND id < 320 AND name = ? COLLATE NOCASE"),
                                                {feature});
    if (!features.IsOpen())
        return c.table;
    std::optional<qint64> id;
    // One name can return several rows, so the loop takes the id of the first that
    // CurrentRowApplies accepts and stops there.
    for (features.MoveFirst(); !features.Eof(); features.MoveNext()) {
        if (CurrentRowApplies(features)) {
            id = NumberAt(features, features.FieldIndex(QStringLiteral("id")));
            break;
        }
    }
    if (!id)
        return c.table;
    static const std::vector<int> kOthers{0, 8, 10, 11, 16, 17, 22, 23, 27, 36, 39, 43, 52, 55, 73,
                                          74, 85, 86, 87, 92, 94, 97, 99, 121, 128};
    // Ids for system kinds 17 and 18, which differ from the general list. For example, id 70 opens
    // the argument cell on these kinds and locks it on others, while id 73 does the reverse.
    static const std::vector<int> kKinds17And18{0, 8, 10, 11, 16, 17, 22, 23, 27, 36, 39, 43, 52,
                                                55, 70, 81, 82, 87};
    const auto& list = gSystemKind == 17 || gSystemKind == 18 ? kKinds17And18 : kOthers;
    // Ids 200 to 203 take an argument on every system kind, so they are tested apart from the
    // lists. The query keeps ids below 320, so narrowing to int loses nothing.
    const bool takes = (*id >= 200 && *id <= 203) || std::find(list.begin(), list.end(), int(*id)) != list.end();
    return takes ? kOpen : kLocked;
}

// MMC 8370-8375 (one sheet, the group index is the record shown): "SIP Option" (group 0) as
// its rule rows say; "SVR Option" (group 2) rows 1-7; the URI groups (1, 3, 4, 5) row 1. A row
// the group's record does not hold is locked.
int SipGroupCell(EditCell& c)
{
    switch (SheetGroupIndex()) {
    case 0:
        return c.table;
    case 2:
        return c.row >= 1 && c.row <= 7 ? kOpen : kLocked;
    case 1:
    case 3:
    case 4:
    case 5:
        return c.row == 1 ? kOpen : kLocked;
    // A group index outside 0 to 5 has no layout here, so its cells stay locked.
    default:
        return kLocked;
    }
}

// MMC 999: grdToll lists the ports of the card in the slot of the row (cabinet = group
// index, slot = row - 1) with their device names.
void ListSlotPorts(EditCell& c)
{
    // The ports go to the active sheet's second grid, not to the grid of the cell being entered;
    // without that grid there is nothing to fill.
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdToll)
        return;
    FlexGrid& ports = *sheet->grdToll;
    const int cabinet = SheetGroupIndex();
    const int slot = c.row - 1;
    Recordset groups = gSheetInfoDb.OpenTable(QStringLiteral("port_info"),
                                              QStringLiteral("syskind = ? AND cabinet = ? AND slot = ?"),
                                              {DialPlanFamily(gSystemKind), cabinet, slot});
    // A slot without a port_info row returns before the list is touched, whereas an empty slot
    // below cuts the list down to its header row.
    if (!groups.IsOpen() || groups.IsEmpty())
        return;
    groups.MoveFirst();
    const std::uint8_t card = SlotCard(cabinet, slot);
    if (card == kNoCard) {
        ports.SetRows(1);
        return;
    }
    Recordset cards = gSheetInfoDb.OpenTable(QStringLiteral("card_define"),
                                             QStringLiteral("syskind = 1 AND card_id = ?"), {int(card)});
    if (!cards.IsOpen() || cards.IsEmpty()) {
        ports.SetRows(1);  // a card the family-1 card rows don't know has no ports to show
        return;
    }
    cards.MoveFirst();
    // A negative port count is raised to 0, so the row count set below is at least 1 and the
    // header row stays.
    const int count = int(std::max<qint64>(0, cards.Int(QStringLiteral("port_count"))));
    const int start = int(groups.Int(QStringLiteral("start")));
    ports.SetRows(count + 1);
    for (int r = 1; r <= count; ++r) {
        // Row 1 shows the card's first port: with start 16, row 1 is port 16 and row 3 is port 18.
        // Column 1 carries the position on the card, counted from 1.
        const int port = start + r - 1;
        ports.SetTextMatrix(r, 0, QString::number(port));
        ports.SetTextMatrix(r, 1, QString::number(r));
        // The name is cleared first because the paths below that find no device skip to the next
        // row, which would otherwise keep the name from the slot listed before.
        ports.SetTextMatrix(r, 2, QString());
        // The range test comes before the array access, so a port number outside 0 to kPorts - 1
        // is treated as having no device.
        const std::uint8_t device = port >= 0 && port < kPorts ? gPortDevices[std::size_t(port)] : kNoDevice;
        if (device == kNoDevice)
            continue;
        Recordset devices = gSheetInfoDb.OpenTable(QStringLiteral("device_define"),
                                                   QStringLiteral("device_id = ?"), {int(device)});
        if (!devices.IsOpen())
            continue;
        for (devices.MoveFirst(); !devices.Eof(); devices.MoveNext()) {
            if (CurrentRowApplies(devices)) {
                ports.SetTextMatrix(r, 2, devices.Text(QStringLiteral("device_name")));
                break;
            }
        }
    }
    // The port list shows what is stored: nothing of it is an edit.
    ports.MarkLoaded();
}

// The overrides, by MMC; of the rows of one MMC the first whose cells hold the cell
// applies.
const std::vector<EditOverride>& Overrides()
{
    // Built on the first call and kept. Order matters within an MMC: narrow tests must stand
    // before an Every line, which would otherwise hide them. In 426, column 6 is locked by the
    // first line even when column 3 is not 32.
    static const std::vector<EditOverride> table = {
        {{102}, [](const EditCell& c) { return c.col == 9 || c.col == 11 || c.col == 13 || c.col == 15; },
         [](EditCell& c) { return c.LeftEmptyLocks(c.table); }},
        {{108, 409, 432, 727, 754, 755, 850, 851, 856, 859, 990, 1081}, Every,
         [](EditCell&) { return kLocked; }},
        {{115}, ThirdOrFirstOfThree, [](EditCell& c) { return c.LeftEmptyLocks(kOpen); }},
        {{1151}, [](const EditCell& c) { return c.col == 3; },
         [](EditCell& c) { return c.Number(c.row, 2) > 15 ? kOpen : kLocked; }},
        {{1151}, ThirdOrFirstOfThree, [](EditCell& c) { return c.LeftEmptyLocks(kOpen); }},
        {{306}, [](const EditCell& c) { return c.col == 3; }, StationDeviceTakesSetting},
        {{411}, [](const EditCell& c) { return c.col == 3; },
         [](EditCell& c) {
             const QString kind = c.T(c.row, 2);
             // The two country groups work in opposite ways: for ids 0 and 1 the cell is locked
             // unless the kind is item 2 or 3, for other countries it is open unless the kind is
             // item 4.
             if (gCountryId == 0 || gCountryId == 1)
                 return kind == c.Item(2) || kind == c.Item(3) ? kOpen : kLocked;
             return kind == c.Item(4) ? kLocked : kOpen;
         }},
        {{416}, [](const EditCell& c) { return c.col == 3; },
         [](EditCell& c) { return c.T(c.row, 2) != QLatin1String("Follow Trunk Ring") ? kLocked : c.table; }},
        {{425}, [](const EditCell& c) { return c.col > 25; }, [](EditCell&) { return kOpen; }},
        {{426}, [](const EditCell& c) { return c.col >= 6 && c.col <= 16 && c.col % 2 == 0; },
         [](EditCell&) { return kLocked; }},
        {{426}, Every,
         [](EditCell& c) { return c.Number(c.row, 3) != 32 || c.col == 5 ? kOpen : kLocked; }},
        {{430}, Every, [](EditCell&) { return kOpen; }},
        {{506}, [](const EditCell& c) { return c.col > 2; },
         [](EditCell& c) { return c.T(c.row, 2) == c.Item(1) ? kLocked : c.table; }},
        {{511}, [](const EditCell& c) { return c.col > 0; },
         [](EditCell& c) { return c.T(c.row, 0) == c.Item(1) ? kLocked : c.table; }},
        {{512, 513, 707, 728, 730, 854}, [](const EditCell& c) { return c.col == 2; },
         [](EditCell& c) { return c.KeyEmptyLocks(kOpen); }},
        {{601}, [](const EditCell& c) { return c.row >= 32; }, [](EditCell&) { return kOpen; }},
        {{603, 615, 715}, [](const EditCell& c) { return c.row > 24; }, [](EditCell&) { return kOpen; }},
        {{607}, [](const EditCell& c) { return c.col == 15 || c.col == 18; },
         [](EditCell& c) { return c.T(c.row, c.col - 1) != c.Item(21) ? kLocked : c.table; }},
        {{607}, [](const EditCell& c) { return c.col == 16 || c.col == 19; },
         [](EditCell& c) {
             // A filled cell to the left leaves the decision to the rule row. Otherwise the cell
             // two to the left decides: column 16 looks at column 15, then opens if column 14
             // shows item 22.
             if (!c.Empty(c.row, c.col - 1))
                 return c.table;
             return c.T(c.row, c.col - 2) == c.Item(22) ? kOpen : kLocked;
         }},
        {{702, 703}, [](const EditCell& c) { return c.col >= 2; }, [](EditCell& c) { return c.KeyEmptyLocks(kOpen); }},
        {{710, 732}, [](const EditCell& c) { return c.col == 2 || c.col == 3; },
         [](EditCell& c) { return c.KeyEmptyLocks(kOpen); }},
        {{711}, [](const EditCell& c) { return c.col % 3 == 2; }, [](EditCell& c) { return c.LeftEmptyLocks(kOpen); }},
        {{714}, [](const EditCell& c) { return c.col >= 3; },
         [](EditCell& c) {
             // Even columns 4 to 12 are locked whatever the row holds; the other columns from 3 on
             // open once column 1 is filled.
             const bool locked = c.col == 4 || c.col == 6 || c.col == 8 || c.col == 10 || c.col == 12;
             return c.KeyEmptyLocks(locked ? kLocked : kOpen);
         }},
        {{722, 723}, [](const EditCell& c) { return c.col == 2; }, FeatureTakesArgument},
        {{724}, [](const EditCell& c) { return c.col == 5 || c.col == 6; },
         [](EditCell& c) { return c.Number(c.row, 1) == 31 ? kLocked : kOpen; }},
        {{724}, Every, [](EditCell&) { return kLocked; }},
        {{733}, [](const EditCell& c) { return c.col > 24; }, [](EditCell&) { return kOpen; }},
        {{760}, [](const EditCell& c) { return c.col > 1; }, [](EditCell& c) { return c.KeyEmptyLocks(c.table); }},
        {{804}, Every,
         [](EditCell& c) {
             // All three conditions are needed to lock: take away the text, the online state or
             // the link kind condition and the rule row decides.
             return c.T(c.row, 1) == QLatin1String("OMBRI") && gOnLine && gLinkKind != 2 ? kLocked : c.table;
         }},
        {{807}, [](const EditCell& c) { return c.row == 11; },
         [](EditCell& c) { return c.Number(0, c.col) == 10 || gSystemKind == 21 ? kOpen : kLocked; }},
        {{8071}, [](const EditCell& c) { return c.row == 11; },
         [](EditCell& c) { return c.Number(0, c.col) >= 10 || gSystemKind == 21 ? kOpen : kLocked; }},
        {{810}, Every,
         [](EditCell& c) {
             // At halt level 2, column 3 is the one that can open, and it needs a filled column 2.
             // At other levels column 1 is open and the rest locked.
             if (HaltLevelOfGroup(gSystemKind, SheetGroupIndex()) == 2)
                 return c.col == 3 && !c.Empty(c.row, 2) ? kOpen : kLocked;
             return c.col == 1 ? kOpen : kLocked;
         }},
        {{816}, Every, [](EditCell&) { return SheetGroupIndex() == 1 ? kLocked : kOpen; }},
        {{824}, [](const EditCell& c) { return c.col == 2; },
         [](EditCell& c) { return c.T(c.row, 1) == GetLangText(10000) ? kLocked : kOpen; }},
        // The display code (column 6) is stored from data version 2.09 on kinds 30 and
        // above only: elsewhere nothing is typed (or pasted) into its hidden column.
        {{824}, [](const EditCell& c) { return c.col == 6 && c.grid.IsColHidden(c.col); },
         [](EditCell&) { return kLocked; }},
        {{824}, [](const EditCell& c) { return c.col >= 3; }, [](EditCell& c) { return c.KeyEmptyLocks(kOpen); }},
        {{824}, Every, [](EditCell&) { return kLocked; }},
        {{837}, [](const EditCell& c) { return c.row >= 26 && c.row != 29; }, [](EditCell&) { return kOpen; }},
        {{840}, [](const EditCell& c) { return c.col == 12 || c.col == 13; }, [](EditCell&) { return kLocked; }},
        {{841}, [](const EditCell& c) { return c.row >= 19 && c.row <= 119; }, [](EditCell&) { return kOpen; }},
        {{841}, [](const EditCell& c) { return (c.row >= 1 && c.row <= 18) || (c.row >= 120 && c.row <= 123); },
         [](EditCell&) { return kLocked; }},
        {{849}, [](const EditCell& c) { return c.col == 3; },
         [](EditCell& c) { return c.T(c.row, 2) == c.Item(10) ? kLocked : kOpen; }},
        {{849}, Every, [](EditCell&) { return kLocked; }},
        {{853}, Every,
         [](EditCell& c) {
             frmChild* sheet = ActiveSheet();
             const QString group = sheet ? TrimBlanks(sheet->cboGroup->currentText()) : QString();
             // These groups open one row in four: rows 1, 5, 9 and so on. The group of item 5
             // opens one in eight: rows 1, 9, 17. Other groups keep the rule row's answer.
             if (group == c.Item(4) || group == c.Item(6))
                 return c.row % 4 == 1 ? kOpen : kLocked;
             if (group == c.Item(5))
                 return c.row % 8 == 1 ? kOpen : kLocked;
             return c.table;
         }},
        {{860}, [](const EditCell& c) { return c.row >= 9; }, [](EditCell&) { return kOpen; }},
        {{999}, Every,
         [](EditCell& c) {
             // The port list is refreshed before the answer is given, so it follows the row even
             // when the cell turns out to be locked.
             ListSlotPorts(c);
             return c.col == 3 || c.col == 4 ? kLocked : kOpen;
         }},
        {{1021}, [](const EditCell& c) { return c.col == 4 || c.col == 6 || c.col == 8 || c.col == 10; },
         [](EditCell& c) { return c.LeftEmptyLocks(c.table); }},
        {{8362}, [](const EditCell& c) { return c.row > 18; }, [](EditCell&) { return kOpen; }},
        // The SIP sheet stores, by group: "SVR Option" rows 1-7; the URI groups one text in row 1.
        {{8370, 8371, 8372, 8373, 8374, 8375}, Every, SipGroupCell},
    };
    return table;
}

}  // namespace

int ApplyEditOverride(std::int16_t mmc, FlexGrid& grid, int row, int col, int tableResult,
                      Recordset& items)
{
    EditCell cell{mmc, grid, row, col, tableResult, items};
    for (const EditOverride& o : Overrides()) {
        if (std::find(o.mmcs.begin(), o.mmcs.end(), int(mmc)) == o.mmcs.end())
            continue;
        // A failed test moves on to later lines of the same MMC. In 824, a visible column 6 fails
        // the column 2 and hidden-column tests, then matches the line for columns from 3 on and
        // opens if column 1 is filled.
        if (o.cells(cell))
            return o.decide(cell);
    }
    return tableResult;
}

}  // namespace tlm
