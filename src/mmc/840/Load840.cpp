/*
 * Fills the active sheet's grid for the wireless MMC numbers and holds the helpers their loaders
 * share. LoadSheetMmc840 picks a loader by number and LoadSheetMmc8455 serves the one page that
 * has its own entry; both leave quietly when no sheet or grid is open. ItemTexts840 turns ids and
 * stored codes into display text and remembers each one, so a loader keeps one instance for its
 * whole run.
 */
#include "mmc/840/Mmc840.h"

#include "mmc/840/Load840.h"
#include "mmc/800/WaitHint.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/ValueForms.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

QString ItemTexts840::operator()(int id)
{
    const auto found = m_texts.constFind(id);
    if (found != m_texts.constEnd())
        return *found;
    const QString text = GetTextById(gLoadItemRs, id);
    m_texts.insert(id, text);
    return text;
}

QString ItemTexts840::Code(const QVariant& stored, int offset, int unsetId)
{
    // An unset code and a stored code take different routes: Null or 255 shows unsetId as it
    // stands, without the offset, while a code that yields no item id is looked up as -1.
    const std::optional<qint64> code = NumberFromValue(stored);
    if (!code || *code == 255)
        return (*this)(unsetId);
    return (*this)(ItemIdOfCode(*code, offset).value_or(-1));
}

QString NumberText840(const QVariant& value, qint64 unset)
{
    // A number beyond its byte reads as unset.
    const std::optional<qint64> number = NumberFromValue(value);
    return number && *number != unset && kByteColumn.Holds(*number) ? QString::number(*number) : QString();
}

QString CharacterText840(const TableRow& row, int first, int last)
{
    return TrimBlanks(ByteRunText(ValuesAt(row, first, last - first + 1)));
}

qint64 PairValue840(const QVariant& high, const QVariant& low)
{
    // The high byte weighs 256: bytes 23 and 112 give 5888 + 112 = 6000.
    return ByteFieldValue(high).value_or(0) * 256 + ByteFieldValue(low).value_or(0);
}

void AlignLeft840(FlexGrid& grid, int firstCol, int lastCol)
{
    // With no data rows the last row would lie above the first one selected.
    if (grid.Rows() <= grid.FixedRows())
        return;
    grid.Select(grid.FixedRows(), firstCol, grid.Rows() - 1, lastCol);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
}

void HideRow840(FlexGrid& grid, int row)
{
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(row, 0);
}

void LoadSheetMmc840(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 840: LoadIpPhonePorts840(grid, tenantIndex); break;
    case 841: LoadSystemOptions841(grid); break;
    case 844: LoadHandsets844(grid, tenantIndex); break;
    // Both pages share one loader, which tells them apart by groupIndex, not by the MMC number.
    case 8450:
    case 8451: LoadBaseStations845(grid, groupIndex); break;
    case 846: LoadWirelessPhones846(grid, tenantIndex); break;
    case 847: LoadStatus847(grid); break;
    case 8471: LoadStationSelection8471(grid); break;
    case 848: LoadAddressList848(grid); break;
    case 8480: LoadAddressPages8480(grid, tenantIndex, groupIndex); break;
    case 849: LoadPortFlags849(*sheet, tenantIndex); break;
    default: break;  // 842, 843 and 845 itself have no sheet of their own: the layout stays
    }
    ShowWhatToSetFirst800(*sheet, mmc);
}

void LoadSheetMmc8455(std::int16_t& mmc, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    if (mmc != 8455)
        return;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    LoadParameterPage8455(*sheet->grdForm, groupIndex);
}

}  // namespace tlm
