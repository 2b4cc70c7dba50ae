// Saving the card configuration sheet: table 999 rebuilt from the card map, the device
// of every port of the kind written into tables 9991 and 724 from the port map, the
// slots marked in the flag column stored as card_flag. The station numbers of ports that
// a card change freed are emptied first, in the same transaction.

#include "mmc/900/CardSheet.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CardLayoutRule.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace tlm {

namespace {

constexpr int kColFlag = 2;
constexpr int kFlagSet = 1;

// The last port whose device a save writes, by system kind.
int LastSavedPort(int systemKind)
{
    if ((systemKind >= 1 && systemKind <= 4) || (systemKind >= 30 && systemKind <= 33))
        return 199;
    if (IsThreeCabinetKind(systemKind))
        return 599;
    if (systemKind >= 9 && systemKind <= 16)
        return 117;
    if (systemKind == 17 || systemKind == 18)
        return 15;
    if (systemKind == 21)
        return 37;
    return 0;
}

// What a slot row keeps across the rebuild: the columns no map holds.
struct KeptSlot {
    QVariant cardFlag;
    QVariant powerType;
    QVariant powerUse;
};

int SlotKey(int cabinet, int slot) { return cabinet * 100 + slot; }

}  // namespace

bool SaveCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    if (!gCustomerDb.IsOpen())
        return false;

    const QString slotTable = Database::QuoteIdentifier(QStringLiteral("999"));
    const QStringList columns = gCustomerDb.ColumnNames(QStringLiteral("999"));
    const bool hasFlag = columns.contains(QStringLiteral("card_flag"), Qt::CaseInsensitive);
    const bool hasPower = columns.contains(QStringLiteral("power_type"), Qt::CaseInsensitive) &&
                          columns.contains(QStringLiteral("power_use"), Qt::CaseInsensitive);

    // The first row of each slot as stored: what the rebuild carries over.
    QHash<int, KeptSlot> kept;
    gSql = QStringLiteral("SELECT cabinet_no, slot_no, %1, %2, %3 FROM %4 ORDER BY rowid")
               .arg(hasFlag ? QStringLiteral("card_flag") : QStringLiteral("NULL"),
                    hasPower ? QStringLiteral("power_type") : QStringLiteral("NULL"),
                    hasPower ? QStringLiteral("power_use") : QStringLiteral("NULL"), slotTable);
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&kept](const QueryRow& row) {
        const std::optional<qint64> cabinet = NumberFromValue(row.Value(0));
        const std::optional<qint64> slot = NumberFromValue(row.Value(1));
        if (!cabinet || !slot || *cabinet < 0 || *cabinet >= kCabinets || *slot < 0 ||
            *slot >= kSlotsPerCabinet)
            return;
        const int key = SlotKey(int(*cabinet), int(*slot));
        if (!kept.contains(key))
            kept.insert(key, {row.Value(2), row.Value(3), row.Value(4)});
    });
    if (!read)
        return false;

    // The slots marked in the flag column of the cabinet shown, in table numbering. A
    // flag that is no item text refuses the save before anything is written.
    const int cabinets = CardCabinets(gSystemKind);
    const int shown = groupIndex >= 0 && groupIndex < cabinets ? groupIndex : 0;
    const bool storeFlags = gDbVersion >= 209 && hasFlag;
    QSet<int> marked;
    if (storeFlags) {
        const frmChild* sheet = ActiveSheet();
        if (sheet && sheet->grdForm && sheet->grdForm->Cols() > kColFlag) {
            FlexGrid& grid = *sheet->grdForm;
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                const int sheetSlot = row - 1;
                if (sheetSlot < 0 || sheetSlot >= kSlotsPerCabinet)
                    continue;
                const std::optional<int> flag = CodedCellId(grid, row, kColFlag, 0, kFlagSet);
                if (!flag)
                    return false;
                if (*flag == kFlagSet)
                    marked.insert(TableSlotOfSheetSlot(gSystemKind, shown, sheetSlot));
            }
        }
    }

    // The station numbers of ports freed by card changes go first.
    if (!ApplyFreedPorts(gCustomerDb))
        return false;

    gSql = QStringLiteral("DELETE FROM %1").arg(slotTable);
    if (!gCustomerDb.Execute(gSql))
        return false;
    QString insert = QStringLiteral("INSERT INTO %1 (cabinet_no, slot_no, card_id").arg(slotTable);
    QString values = QStringLiteral("?, ?, ?");
    if (hasFlag) {
        insert += QStringLiteral(", card_flag");
        values += QStringLiteral(", ?");
    }
    if (hasPower) {
        insert += QStringLiteral(", power_type, power_use");
        values += QStringLiteral(", ?, ?");
    }
    gSql = insert + QStringLiteral(") VALUES (") + values + QLatin1Char(')');
    for (int cabinet = 0; cabinet < cabinets; ++cabinet) {
        for (int slot = 0; slot < kSlotsPerCabinet; ++slot) {
            const KeptSlot old = kept.value(SlotKey(cabinet, slot));
            SqlParams params{cabinet, slot,
                             int(gSlotCards[cabinet][SheetSlotOfTableSlot(gSystemKind, cabinet, slot)])};
            if (hasFlag) {
                if (storeFlags)
                    params.append(cabinet == shown && marked.contains(slot) ? 1 : 0);
                else
                    params.append(old.cardFlag);
            }
            if (hasPower) {
                params.append(old.powerType);
                params.append(old.powerUse);
            }
            if (!gCustomerDb.Execute(gSql, params))
                return false;
        }
    }

    // The device of each port, in the first row of the port in either table; a port
    // without a row is passed over.
    const int lastPort = LastSavedPort(gSystemKind);
    for (const QString& table : {QStringLiteral("9991"), QStringLiteral("724")}) {
        const QString name = Database::QuoteIdentifier(table);
        gSql = QStringLiteral("UPDATE %1 SET device = ? WHERE rowid = "
                              "(SELECT rowid FROM %1 WHERE port_no = ? ORDER BY rowid LIMIT 1)")
                   .arg(name);
        for (int port = 0; port <= lastPort; ++port) {
            if (!gCustomerDb.Execute(gSql, {int(gPortDevices[port]), port}))
                return false;
        }
    }

    // Once committed, the freed ports are cleaned: a later save must not clean them again.
    AfterSaveCommit(ForgetFreedPorts);
    return true;
}

}  // namespace tlm
