// FillSheetCombos, the per-MMC half: fixed group entries, the secondary grid of MMC 807,
// 8071 and 999, the port table of the bit-map sheets, the card-slot lists, the rows that
// MMC 802 and 852 get here, and the default classes of service of MMC 701.

#include "sheet/SheetCombos.h"

#include "core/PlanRows.h"
#include "platform/ValueNumbers.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/SheetCombosDetail.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <array>
#include <vector>

namespace tlm {

using namespace combos;

namespace {

// Both bounds are inclusive, and the global is read anew at each call, so the answer follows a
// change of system kind.
bool KindIn(int first, int last)
{
    return gSystemKind >= first && gSystemKind <= last;
}

// Lists first to last inclusive through one list, so the selector changes once; with first above
// last the list is empty.
void AddNumbers(QComboBox* box, int first, int last)
{
    QStringList numbers;
    for (int v = first; v <= last; ++v)
        numbers << QString::number(v);
    combos::AddEntries(box, numbers);
}

// An overload for literals. It is told apart from the combos one by its parameter type, and the
// inner call is qualified to reach the QStringList version. The texts are taken as Latin-1.
void AddEntries(QComboBox* box, std::initializer_list<const char*> entries)
{
    QStringList texts;
    for (const char* entry : entries)
        texts << QString::fromLatin1(entry);
    combos::AddEntries(box, texts);
}

// Item rows of the MMC in the language in use.
Recordset OpenItemTexts(int mmc)
{
    // A table name can't be bound as a parameter, so it is quoted into the text, while the MMC
    // number is bound. gSql is shared and holds this statement until the next query overwrites it.
    gSql = QStringLiteral("SELECT * FROM %1 WHERE mmc_no = ?").arg(Database::QuoteIdentifier(gItemTable));
    return gSheetInfoDb.OpenQuery(gSql, {mmc});
}

// MMC 304, 314, 433: the port table sized by list_range, `listed` set for every port the
// sheet shows (on-line from the system's listing record, off-line from table 724).
void PreparePortBitTable(int mmc, int tenantIndex, const SetupRows& rows)
{
    const int last = rows.exceptionFound ? LeadingNumber(rows.listRange) : 0;
    // One entry more than the highest port, so that a port number is its own index: a list_range
    // of "300" gives 301 entries, 0 to 300. Without an applicable row one entry is left. The new
    // vector also drops the marks of the sheet opened before.
    gPortBitTable = QVector<PortBitEntry>(qMax(last, 0) + 1);

    gSql = QStringLiteral("SELECT * FROM LineType WHERE mmc_no = ?");
    // MMC 314 has its own line types; 304 and 433 share those filed under 400.
    Recordset lineType = gSheetInfoDb.OpenQuery(gSql, {mmc == 314 ? 314 : 400});
    if (gOnLine) {
        LoadPortBitFlags(mmc, 2000);
        return;
    }
    if (!lineType.IsOpen() || lineType.Eof())
        return;
    const int typeCount = static_cast<int>(lineType.Int(1));
    // Column 1 holds how many device types follow from column 2 on: a count of 3 reads columns 2,
    // 3 and 4. The field count bounds the loop too, so a count larger than the row is wide does
    // not read past it.
    for (int i = 1; i <= typeCount && 1 + i < lineType.FieldCount(); ++i) {
        if (lineType.IsNull(1 + i))
            continue;
        for (const PlanRow* row :
             StationPlanRowsOfDevice(StationPlanRows(), static_cast<int>(lineType.Int(1 + i)), tenantIndex)) {
            if (!row->port.isValid())
                continue;
            // The fallback of -1 fails the range test below, so a port value that gives no number
            // marks nothing.
            const qint64 port = IntOfValue(row->port, -1);
            // A port beyond the table's bound has no entry on this sheet.
            if (port >= 0 && port < gPortBitTable.size())
                gPortBitTable[port].listed = 1;
        }
    }
}

// MMC 701: the five pages (unless the group selector holds them already); an empty table
// 701 gets its default classes of service.
void PrepareClassOfService(frmChild& sheet, bool pagesListed)
{
    if (!pagesListed)
        combos::AddEntries(sheet.cboGroup, FixedGroupList(701));

    const QString table = QStringLiteral("701");
    // Whether the table has a row: its first row is enough.
    gSql = QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(Database::QuoteIdentifier(table));
    bool hasRow = false;
    // A failed read is handled like a filled table: the defaults are written only when the read
    // succeeded and found no row.
    if (!gCustomerDb.ReadRows(gSql, {}, [&hasRow](const QueryRow&) { hasRow = true; }) || hasRow)
        return;

    // The highest class, counted from 0: kinds 17 and 18 get 4 classes, 19 to 29 get 10, and the
    // other kinds 30.
    const int lastClass = KindIn(17, 18) ? 3 : (KindIn(19, 29) ? 9 : 29);
    const int specialFeature = KindIn(30, 37) ? 248 : 240;
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ?");
    Recordset features = gSheetInfoDb.OpenQuery(gSql, {701});
    if (!features.IsOpen())
        return;

    // The defaults go in whole or not at all, so an interrupted fill is not taken for a
    // table the user has already set up.
    const bool ownTransaction = !gCustomerDb.InTransaction() && gCustomerDb.BeginTransaction();
    Recordset target = gCustomerDb.OpenTable(table);
    // The columns are set by position, 0 to 3, so a table with fewer than four is refused before a
    // row is added.
    bool ok = target.IsOpen() && target.IsEditable() && target.FieldCount() >= 4;
    for (int cls = 0; ok && cls <= lastClass; ++cls) {
        // The same recordset is walked once per class, so it has to be rewound each time;
        // otherwise only class 0 would get rows.
        for (features.MoveFirst(); ok && !features.Eof(); features.MoveNext()) {
            if (!RowApplies(features))
                continue;
            const qint64 id = features.Int(QStringLiteral("id"));
            // Each applicable feature starts at 1, except the special one, which is 0 in every
            // class but the last, where it is 7. On kind 20, feature 240 gets 0 in classes 0 to 8
            // and 7 in class 9.
            int setting = 1;
            if (id == specialFeature)
                setting = cls == lastClass ? 7 : 0;
            // The chain stops at the first step that fails, and ok then ends both loops.
            ok = target.AddNew() && target.SetValue(0, 0) && target.SetValue(1, cls) &&
                 target.SetValue(2, id) && target.SetValue(3, setting) && target.Update();
        }
    }
    // A transaction that was already open belongs to the caller, who decides on its commit or
    // rollback. For one begun here, a failed commit clears ok and so leads to the rollback as
    // well.
    if (ownTransaction) {
        if (ok)
            ok = gCustomerDb.Commit();
        if (!ok)
            gCustomerDb.Rollback();
    }
}

// MMC 802: one grid row per access-list entry with an MMC number.
void FillAccessList(frmChild& sheet)
{
    Recordset items = OpenItemTexts(802);
    const QString denied = GetTextById(items, 0);
    const QString granted = GetTextById(items, 1);
    gSql = QStringLiteral("SELECT * FROM %1 ORDER BY mmc_no").arg(Database::QuoteIdentifier(QStringLiteral("802")));

    // The rows are gathered first and the grid sized once: each change of the row count
    // tells the view, which costs more than filling the row. Only the first three columns
    // are read of each row; a read that fails part way lists nothing.
    struct Entry {
        QString mmcNo;
        bool first = false;
        bool second = false;
    };
    std::vector<Entry> entries;
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&entries](const QueryRow& row) {
        const QString mmcNo = TrimBlanks(row.Text(0));
        if (row.IsNull(0) || mmcNo.isEmpty())
            return;
        // Only a stored 1 counts as granted; Null and other values show the denied text.
        entries.push_back({mmcNo, !row.IsNull(1) && IntOfValue(row.Value(1), 0) == 1,
                           !row.IsNull(2) && IntOfValue(row.Value(2), 0) == 1});
    });
    if (!read)
        entries.clear();

    FlexGrid* grid = sheet.grdForm;
    const int firstRow = grid->FixedRows();
    // Cut back to the header first, so no row of an earlier filling is carried into the new list.
    grid->SetRows(firstRow);
    grid->SetRows(firstRow + static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        grid->SetTextMatrix(row, 0, entries[i].mmcNo);
        grid->SetTextMatrix(row, 1, entries[i].first ? granted : denied);
        grid->SetTextMatrix(row, 2, entries[i].second ? granted : denied);
    }
}

// MMC 852: one grid row per applicable item_info row (number, alarm id, default).
void FillAlarmRows(frmChild& sheet, Recordset& itemInfo)
{
    FlexGrid* grid = sheet.grdForm;
    const int firstRow = grid->FixedRows();
    // Done before the recordset is checked, so a failed query leaves an empty grid rather than old
    // rows.
    grid->SetRows(firstRow);
    if (!itemInfo.IsOpen())
        return;
    // Gathered first so the grid is sized once (each resize tells the view).
    std::vector<std::array<QString, 3>> entries;
    // The recordset is the caller's and is left at its end; whoever reads it next must move it
    // first.
    for (itemInfo.MoveFirst(); !itemInfo.Eof(); itemInfo.MoveNext()) {
        if (!RowApplies(itemInfo))
            continue;
        // Ids count from 0 and the shown numbers from 1, so id 0 appears as 1.
        entries.push_back({QString::number(itemInfo.Int(QStringLiteral("id")) + 1),
                           TrimBlanks(itemInfo.Text(QStringLiteral("name"))),
                           TrimBlanks(itemInfo.Text(QStringLiteral("country_default")))});
    }
    grid->SetRows(firstRow + static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        grid->SetTextMatrix(row, 0, entries[i][0]);
        // Columns 1 and 2 are not filled here.
        grid->SetTextMatrix(row, 3, entries[i][1]);
        grid->SetTextMatrix(row, 4, entries[i][2]);
    }
}

// MMC 807 and 8071: the FX grid, its headers and the labels of its eight rows.
void LayOutFxGrid(frmChild& sheet, Recordset& mmcText)
{
    FlexGrid* grid = sheet.grdToll;
    grid->SetRows(9);
    grid->SetCols(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetColWidth(0, 1800);
    grid->SetColWidth(1, 1100);
    grid->SetTextMatrix(0, 0, GetLangText(8289));
    grid->SetTextMatrix(0, 1, GetLangText(8546));
    grid->SetColAlignment(0, FlexGrid::AlignCenterCenter);
    grid->SetColAlignment(1, FlexGrid::AlignCenterCenter);
    // Row 0 is the header, so texts 40 to 47 land in rows 1 to 8 (40 - 39 = 1).
    for (int textId = 40; textId <= 47; ++textId)
        grid->SetTextMatrix(textId - 39, 0, GetTextById(mmcText, textId));
}

// MMC 999: the card and port maps, the cabinets, and the port grid of the cabinet.
void PrepareCardConfiguration(frmChild& sheet, std::int16_t groupIndex)
{
    // The loading steps are optional callbacks, and an unset one is skipped. Kinds 30 to 33 never
    // fall back to the multi-cabinet step, even when their own is unset.
    if (KindIn(30, 33)) {
        if (gSheetSetupSteps.loadCardPortMapsSingleCabinet)
            gSheetSetupSteps.loadCardPortMapsSingleCabinet();
    } else if (gSheetSetupSteps.loadCardPortMapsMultiCabinet) {
        gSheetSetupSteps.loadCardPortMapsMultiCabinet();
    }
    AddNumbers(sheet.cboGroup, 1, 3);

    FlexGrid* grid = sheet.grdToll;
    grid->SetRows(33);
    grid->SetCols(3);
    grid->SetFixedRows(1);
    grid->SetFixedCols(2);
    // Column 0 stays in the grid as a fixed column but has no width, so the visible columns are 1
    // and 2.
    grid->SetColWidth(0, 0);
    grid->SetColWidth(1, 1100);
    grid->SetColWidth(2, 2200);
    grid->SetTextMatrix(0, 1, GetLangText(8382));
    grid->SetTextMatrix(0, 2, GetLangText(8180));
    grid->SetColAlignment(1, FlexGrid::AlignCenterCenter);
    grid->SetColAlignment(2, FlexGrid::AlignCenterCenter);
    // Each cabinet's numbers start at a multiple of 200: group index 0 gives 0 to 31, index 1
    // gives 200 to 231.
    for (int row = 1; row <= 32; ++row)
        grid->SetTextMatrix(row, 1, QString::number(groupIndex * 200 + (row - 1)));
    grid->SetVisible(true);
    sheet.TollView()->setVisible(true);
}

}  // namespace

// Lists the slots of one cabinet that hold the card type of this MMC, then makes the first one
// current. groupIndex is changed for the caller; when there is no such card, it and the label keep
// their values and the selector is left empty and disabled.
void FillCardSlotSelector(frmChild& sheet, std::int16_t mmc, std::int16_t cabinet,
                          std::int16_t& groupIndex)
{
    ClearSelector(sheet.cboGroup);
    gSql = QStringLiteral("SELECT * FROM %1 WHERE cabinet_no = ? and card_id = ? ORDER BY slot_no")
               .arg(Database::QuoteIdentifier(QStringLiteral("999")));
    Recordset rows = gCustomerDb.OpenQuery(gSql, {int(cabinet), mmc == 862 ? 23 : 59});
    if (!rows.IsOpen() || rows.IsEmpty()) {
        sheet.cboGroup->setEnabled(false);
        return;
    }
    // Slots are stored from 0 and shown from 1.
    for (; !rows.Eof(); rows.MoveNext())
        AddEntry(sheet.cboGroup, QString::number(rows.Int(1) + 1));
    sheet.cboGroup->setEnabled(true);
    ShowFirstEntry(sheet.cboGroup);
    // Taken from the entry's text, not its position, because the list has gaps: cards in slots 2
    // and 5 list as "3" and "6", and the first gives group index 2, not 0.
    groupIndex = static_cast<std::int16_t>(LeadingNumber(sheet.cboGroup->itemText(0)) - 1);
    sheet.lblIndex2->setText(QString::number(groupIndex));
}

// Returns whether a slot was listed. On false the selector is empty, and the caller has to supply
// an entry itself.
bool FillOccupiedSlotList(frmChild& sheet, std::int16_t cabinet)
{
    ClearSelector(sheet.cboGroup);
    gSql = QStringLiteral("SELECT * FROM %1").arg(Database::QuoteIdentifier(QStringLiteral("999")));
    Recordset cards = gCustomerDb.OpenQuery(gSql);
    if (!cards.IsOpen() || cards.IsEmpty())
        return false;
    const bool shortCabinet = (KindIn(5, 8) || KindIn(34, 37)) && cabinet == 0;
    bool listed = false;
    // Searching slot by slot gives ascending entries without relying on the order of the table,
    // and at most one entry per slot even if rows repeat.
    for (int slot = 0; slot <= 8; ++slot) {
        // Slot 8 of the first cabinet is not a card slot on these systems.
        if (shortCabinet && slot == 8)
            break;
        const bool found = cards.FindFirst([&](const Recordset& row) {
            return !row.IsNull(0) && !row.IsNull(1) && row.Int(0) == cabinet && row.Int(1) == slot;
        });
        // The search leaves the recordset on the row it found, so column 2 is that slot's card.
        // Null or 255 there counts as no card.
        if (found && !cards.IsNull(2) && cards.Int(2) != 255) {
            AddEntry(sheet.cboGroup, QString::number(slot + 1));
            listed = true;
        }
    }
    return listed;
}

namespace combos {

// The result depends on the database version and, through the last entry, on the language text, so
// it is built anew at each call.
QStringList FixedGroupList(std::int16_t mmc)
{
    if (mmc == 701)
        return {QStringLiteral("Features"), QStringLiteral("STN Group"), QStringLiteral("TRK Group"),
                QStringLiteral("PORUX"), QStringLiteral("Toll Type")};
    int first = 0;
    int last = -1;
    switch (mmc) {
    case 3041:
        first = 1;
        last = gDbVersion >= 133 ? 300 : 400;
        break;
    case 3141:
        first = 1;
        last = 300;
        break;
    case 4331:
        first = 301;
        last = 500;
        break;
    case 823:
        first = 1;
        last = 30;
        break;
    default:
        return {};
    }
    QStringList entries;
    // Room for the numbers and the closing entry: 301 to 500 is 200 numbers, and 500 - 301 + 2 =
    // 201.
    entries.reserve(last - first + 2);
    for (int v = first; v <= last; ++v)
        entries << QString::number(v);
    // Placed last so that the numbers keep positions from 0: for MMC 4331, position 0 is 301 and
    // this entry is at 200.
    entries << GetLangText(8612);
    return entries;
}

bool FillSheetCombosForMmc(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex,
                           std::int16_t& groupIndex, SetupRows& rows)
{
    QComboBox* group = sheet.cboGroup;
    // Most cases append to the selector without clearing it, so it must be empty on entry unless
    // groupListed says otherwise.
    switch (mmc) {
    case 1081:
        AddEntries(group, {"Station", "STN Group"});
        break;
    case 3041:
    case 3141:
    case 4331:
    case 823:
        // Adding the list again would double every entry.
        if (!rows.groupListed)
            combos::AddEntries(group, FixedGroupList(mmc));
        break;
    case 614:
        AddEntry(group, GetLangText(9000));
        AddEntry(group, GetLangText(8516));
        break;
    case 816:
        AddEntry(group, GetLangText(295));
        AddEntry(group, GetLangText(294));
        break;
    case 709:
    case 7091:
    case 7092:
        AddEntries(group, {"PBX Access", "Special"});
        if (gSystemKind <= 16 || KindIn(30, 37))
            AddEntry(group, QStringLiteral("Emergency"));
        break;
    case 810:
        // The rack entry moves "Card Halt" from position 1 to 2, so its position depends on the
        // system kind.
        if (KindIn(5, 8) || KindIn(34, 37))
            AddEntries(group, {"System Halt", "Rack Halt", "Card Halt"});
        else
            AddEntries(group, {"System Halt", "Card Halt"});
        break;
    case 8321:
        AddEntries(group, {"Out", "In"});
        break;
    case 8351:
        if (gDbVersion >= 203)
            AddEntries(group, {"XEQ 3", "XEQ 2", "XEQ 1"});
        break;
    case 8370:
    case 8371:
    case 8372:
    case 8373:
    case 8374:
    case 8375:
        AddEntries(group, {"SIP Option", "SIP URI", "SVR Option", "SVR URI 1", "SVR URI 2"});
        break;
    case 8450:
    case 8451:
        AddEntry(group, QStringLiteral("DUZ"));
        // With the entry above at position 0, each WBS number equals its position.
        for (int wbs = 1; wbs <= 8; ++wbs)
            AddEntry(group, QStringLiteral("WBS %1").arg(wbs));
        break;
    case 8455: {
        AddEntries(group, {"WLAN", "SIP"});
        const bool smallSystem = KindIn(30, 33);
        const QString prefix = gWbsType == 1 ? QStringLiteral("COMBO WBS ") : QStringLiteral("BASIC WBS ");
        // The numbered entries follow two fixed ones, so number 1 is at position 2. A small system
        // with type 1 gets 8 of them, 10 entries in all.
        const int count = gWbsType == 1 ? (smallSystem ? 8 : 24) : (smallSystem ? 40 : 80);
        for (int wbs = 1; wbs <= count; ++wbs)
            AddEntry(group, prefix + QString::number(wbs));
        break;
    }
    case 8480:
        AddEntries(group, {"IP Address", "Mac Address"});
        break;
    case 997:
        AddEntries(group, {"Restart", "S/W Exception"});
        break;
    case 304:
    case 314:
    case 433:
        PreparePortBitTable(mmc, tenantIndex, rows);
        // Counted up at each listing, so a reader can tell a new one from the last; an unset
        // property reads as 0, making the first listing 1.
        sheet.setProperty(kPortBitListingProperty, sheet.property(kPortBitListingProperty).toInt() + 1);
        break;
    case 324:
    case 862:
        // For these sheets the tenant index is the cabinet number.
        FillCardSlotSelector(sheet, mmc, tenantIndex, groupIndex);
        break;
    case 701:
        PrepareClassOfService(sheet, rows.groupListed);
        break;
    case 723:
        if (gSheetSetupSteps.keySetTypes)
            gSheetSetupSteps.keySetTypes(sheet);
        break;
    case 724:
        if (gSheetSetupSteps.numberingPlan)
            gSheetSetupSteps.numberingPlan(sheet);
        break;
    case 802:
        FillAccessList(sheet);
        break;
    case 803: {
        // Without an occupied slot the sheet still needs a group to load, so a lone "1" is shown
        // and both selectors are locked.
        if (!FillOccupiedSlotList(sheet, tenantIndex)) {
            sheet.cboTenant->setEnabled(false);
            ClearSelector(group);
            AddEntry(group, QStringLiteral("1"));
            group->setEnabled(false);
        } else {
            group->setEnabled(true);
        }
        // Closed here because the common end does not run after false; the caller must not read
        // these two afterwards.
        rows.itemInfo.Close();
        rows.mmcText.Close();
        // Choosing the first slot loads the sheet; the layout does not load MMC 803.
        ShowFirstEntry(group);
        // ShowFirstEntry raises no handler, so the load has to be called for explicitly.
        sheet.cboGroup_Click();
        return false;
    }
    case 807:
    case 8071:
        AddEntries(group, {"ALL", "FX"});
        LayOutFxGrid(sheet, rows.mmcText);
        break;
    case 847: {
        Recordset items = OpenItemTexts(847);
        for (int id = 0; id <= 1; ++id) {
            const QString text = GetTextById(items, id);
            // A missing text is left out, and the later one moves up: without text 0, text 1 is at
            // position 0.
            if (!text.isEmpty())
                AddEntry(group, text);
        }
        break;
    }
    case 852:
        FillAlarmRows(sheet, rows.itemInfo);
        break;
    case 999:
        PrepareCardConfiguration(sheet, groupIndex);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace combos
}  // namespace tlm
