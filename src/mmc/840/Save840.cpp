// The saver of the wireless sheets: the section of each MMC (Save840*.cpp), and how a cell
// goes back into the columns of a record.

#include "mmc/840/Mmc840.h"
#include "mmc/840/Save840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/ValueForms.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kOctets = 4;
constexpr int kUnsetByte = 255;
constexpr int kFillByte = 32;
// What an address cell takes.
constexpr int kTextAddressAllowed = 28481;

}  // namespace

QString Cell840(FlexGrid& grid, int row, int col)
{
    // A cell outside the grid reads as blank, so the callers store their blank value for it
    // instead of failing.
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return {};
    return TrimBlanks(grid.TextMatrix(row, col));
}

std::optional<QVector<QVariant>> AddressCell840(FlexGrid& grid, int row, int col, const QVariant& blank)
{
    const QString text = Cell840(grid, row, col);
    if (text.isEmpty())
        return QVector<QVariant>(kOctets, blank);
    // An empty result means the cell was refused and already reported; the caller must not take it
    // for a blank cell, which gives four values.
    if (!IsDottedAddress(text)) {
        ReportUnstorableCell(grid, row, col, GetLangText(kTextAddressAllowed));
        return std::nullopt;
    }
    QVector<QVariant> octets;
    for (int part : DottedAddressParts(text))
        octets.append(part);
    return octets;
}

QVector<QVariant> HexCell840(FlexGrid& grid, int row, int col, int count)
{
    const QString text = Cell840(grid, row, col);
    if (text.isEmpty())
        return QVector<QVariant>(count, kUnsetByte);
    QVector<QVariant> bytes;
    // With count 6, "0A1F" gives 10, 31, 0, 0, 0, 0: a short text is filled up with 0, a blank
    // cell with 255.
    for (int b : HexPairBytes(text, count))
        bytes.append(b);
    return bytes;
}

std::optional<QVariant> NumberCell840(FlexGrid& grid, int row, int col, qint64 first, qint64 last,
                                      const QVariant& blank)
{
    const QString text = Cell840(grid, row, col);
    if (text.isEmpty())
        return blank;
    // The leading digits, read wide enough for an unsigned 32-bit number.
    int digits = 0;
    // "12ab" reads as 12; "abc" and "-5" have no leading digit and read as 0, which is refused
    // when first is above 0.
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    qint64 number = 0;
    if (digits > 0) {
        bool ok = false;
        // Beyond 12 digits nothing is converted, ok stays false and the number becomes -1, which
        // is refused as long as first is 0 or more.
        number = digits > 12 ? -1 : text.left(digits).toLongLong(&ok);
        if (!ok)
            number = -1;
    }
    if (number < first || number > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(number);
}

QVariant TextCell840(FlexGrid& grid, int row, int col, int bytes)
{
    const QString text = Cell840(grid, row, col);
    if (text.isEmpty())
        return {};
    return CutToByteLength(text, bytes);
}

QVector<QVariant> ByteRunCell840(FlexGrid& grid, int row, int col, int count)
{
    QVector<QVariant> run;
    // With count 4, "AB" gives 65, 66, 32, 32.
    for (int b : TextToByteRun(Cell840(grid, row, col), count, kFillByte))
        run.append(b);
    return run;
}

std::optional<QVariant> CodeOrNoneCell840(FlexGrid& grid, int row, int col, int offset, const QVariant& stored)
{
    // Ids stop at offset + 254 so that no item can yield 255, the code for none. With offset 20,
    // id 23 is stored as 3.
    const std::optional<int> id = CodedCellId(grid, row, col, offset, offset + 254);
    if (!id)
        return std::nullopt;
    if (*id != kBlankCodedCell)
        return QVariant(*id - offset);
    const std::optional<qint64> code = NumberFromValue(stored);
    // With offset 20, a stored 7 without a text 27 showed as a blank cell, and keeping it stops
    // the save from wiping a code the user never saw. If text 27 exists, the blank was entered on
    // purpose and 255 is stored.
    if (code && *code >= 0 && *code < kUnsetByte && GetTextById(gSaveItemRs, int(*code) + offset).isEmpty())
        return QVariant(*code);
    return QVariant(kUnsetByte);
}

bool SetField840(Recordset& record, int p, const QVariant& value)
{
    // Counts as success, so a table with fewer columns can still be saved.
    if (p >= record.FieldCount())
        return true;
    return record.SetValue(p, value);
}

bool SetFields840(Recordset& record, int first, const QVector<QVariant>& values)
{
    for (int k = 0; k < values.size(); ++k) {
        // The first failure ends the loop with the earlier fields already set in the record, so
        // the caller must not go on to store it.
        if (!SetField840(record, first + k, values.at(k)))
            return false;
    }
    return true;
}

bool SaveSheetMmc840(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    FlexGrid* grid = ActiveSheetGrid();
    if (!sheet || !grid)
        return false;
    // 847 and 849 get the whole sheet, the others its grid. An MMC without a saver returns true,
    // since having nothing to write is no failure.
    switch (mmc) {
    case 840: return SavePorts840(*grid);
    case 841: return SaveOptions841(*grid);
    case 844: return SaveHandsets844(*grid);
    case 846: return SavePhones846(*grid);
    case 847: return SaveStatus847(*sheet);
    case 848: return SaveAddresses848(*grid);
    case 849: return SavePortFlags849(*sheet);
    case 8450:
    case 8451: return SaveStationPage845(*grid, groupIndex);
    case 8471: return SaveSelection8471(*grid);
    // The Mac Address page (group 1) is shown only.
    case 8480: return groupIndex == 1 || SaveAddresses8480(*grid, tenantIndex);
    default: return true;  // 842, 843: no sheet; 845 comes as 8450 or 8451
    }
}

}  // namespace tlm
