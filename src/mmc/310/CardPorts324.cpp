// MMC 324: the 16 ports of one card of card id 59, the card chosen by cabinet (the tenant
// selector) and slot (the group selector). One record a card, keyed by (cabinet, slot):
// card_code, then for port k port_index_k (k), port_code_k (the item id less 10; 255 or
// Null unset, shown as item 13, Standard) and port_no_k. A save edits the card's record in
// place, in the settings edited, or adds it when a setting of a card without one was edited,
// every port left as shown at code 3 (Standard).
//
// The rows come from the card's port range in port_info. Row FixedRows is the caption row,
// hidden; rows FixedRows + 1 on hold the ports: port, position 1-16, the station number in
// tenant 1, the setting.

#include "mmc/310/Settings310.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kPorts = 16;
constexpr int kCodeOffset = 10;
constexpr int kUnsetItem = 13;
constexpr int kCaptionItem = 0;
constexpr int kCaptionText = 23001;
constexpr int kSettingColumn = 3;

// The first port of the card's slot, from its port_info row; nothing when there is none.
std::optional<qint64> FirstPortOfSlot(int cabinet, int slot)
{
    const int family = gSystemKind >= 30 && gSystemKind <= 33 ? 7 : 8;
    gSql = QStringLiteral("SELECT start FROM port_info WHERE syskind = ? AND cabinet = ? AND slot = ? ORDER BY rowid");
    return NumberFromValue(gSheetInfoDb.Scalar(gSql, {family, cabinet, slot}));
}

// The card's stored port codes (port_code_0 .. port_code_15), Null where it has no record.
QVector<QVariant> StoredCodes(int cabinet, int slot)
{
    QVector<QVariant> codes(kPorts);
    gSql = QStringLiteral("SELECT * FROM \"324\" WHERE cabinet = ? AND slot = ? ORDER BY rowid");
    Recordset card = gCustomerDb.OpenQuery(gSql, {cabinet, slot});
    if (card.IsOpen() && !card.Eof()) {
        for (int k = 0; k < kPorts && 5 + 3 * k < card.FieldCount(); ++k)
            codes[k] = card.Value(5 + 3 * k);
    }
    return codes;
}

}  // namespace

void LoadCardPorts324(frmChild& sheet, std::int16_t cabinet, std::int16_t slot)
{
    FlexGrid& grid = *sheet.grdForm;
    const int caption = grid.FixedRows();
    const std::optional<qint64> first =
        sheet.cboGroup && sheet.cboGroup->count() > 0 ? FirstPortOfSlot(cabinet, slot) : std::nullopt;
    // No card in the cabinet, or a slot without a port range: an empty sheet.
    if (!first) {
        grid.SetRows(caption);
        return;
    }
    grid.SetRows(caption + 1 + kPorts);
    grid.SetTextMatrix(caption, 2, GetLangText(kCaptionText));
    grid.SetTextMatrix(caption, 3, GetTextById(gLoadItemRs, kCaptionItem));
    const QVector<QVariant> codes = StoredCodes(cabinet, slot);
    for (int k = 0; k < kPorts; ++k) {
        const int r = caption + 1 + k;
        const qint64 port = *first + k;
        grid.SetTextMatrix(r, 0, QString::number(port));
        grid.SetTextMatrix(r, 1, QString::number(k + 1));
        grid.SetTextMatrix(r, 2, GetStationNumber(0, std::int16_t(port)));
        const QVariant& code = codes[k];
        grid.SetTextMatrix(r, kSettingColumn,
                           GetTextById(gLoadItemRs, IsUnsetCode(code) ? kUnsetItem : ItemIdOfCode(code, kCodeOffset).value_or(-1)));
    }
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(caption, 0);
}

bool SaveCardPorts324(frmChild& sheet, std::int16_t cabinet, std::int16_t slot)
{
    FlexGrid& grid = *sheet.grdForm;
    const int firstPortRow = grid.FixedRows() + 1;
    if (grid.Rows() <= firstPortRow)
        return true;  // no card shown: nothing to write
    const QVector<QVariant> stored = StoredCodes(cabinet, slot);
    // Every setting first: a text that is no item text refuses the save before any write.
    QVector<QVariant> codes(kPorts);
    for (int k = 0; k < kPorts && firstPortRow + k < grid.Rows(); ++k) {
        const std::optional<QVariant> code =
            CodeToStore(grid, firstPortRow + k, kSettingColumn, kCodeOffset, kUnsetItem, stored[k]);
        if (!code)
            return false;
        codes[k] = *code;
    }
    bool edited = false;
    for (int k = 0; k < kPorts && firstPortRow + k < grid.Rows() && !edited; ++k)
        edited = grid.CellEdited(firstPortRow + k, kSettingColumn);
    if (!edited)
        return true;  // saved as loaded: nothing written, not even a record for a new card
    // The card's record is edited in place, in the settings edited; a card without one gets it.
    Recordset found = gCustomerDb.OpenTable(QStringLiteral("324"), QStringLiteral("cabinet = ? AND slot = ?"),
                                            {int(cabinet), int(slot)});
    if (!found.IsOpen())
        return false;
    if (!found.Eof()) {
        bool ok = found.Edit();
        for (int k = 0; ok && k < kPorts && firstPortRow + k < grid.Rows(); ++k) {
            if (grid.CellEdited(firstPortRow + k, kSettingColumn))
                ok = found.SetValue(5 + 3 * k, codes[k]);
        }
        if (!ok || !found.Update()) {
            found.CancelUpdate();
            return false;
        }
        return true;
    }
    // A new card's record holds every port: a port left as shown (the unset item, Standard)
    // stores its code, not the Null of the record the card lacked.
    for (int k = 0; k < kPorts && firstPortRow + k < grid.Rows(); ++k) {
        if (!grid.CellEdited(firstPortRow + k, kSettingColumn))
            codes[k] = kUnsetItem - kCodeOffset;
    }
    Recordset card = gCustomerDb.OpenTable(QStringLiteral("324"));
    bool written = card.IsOpen() && card.AddNew() && card.SetValue(0, int(cabinet)) && card.SetValue(1, int(slot))
        && card.SetValue(2, 1);
    for (int k = 0; written && k < kPorts && firstPortRow + k < grid.Rows(); ++k) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(firstPortRow + k, 0));
        written = card.SetValue(4 + 3 * k, k) && card.SetValue(5 + 3 * k, codes[k])
            && card.SetValue(6 + 3 * k, port ? QVariant(*port) : QVariant());
    }
    if (!written || !card.Update()) {
        card.CancelUpdate();
        return false;
    }
    return true;
}

}  // namespace tlm
