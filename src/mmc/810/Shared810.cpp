// What the sheets of 810-829 share: the dotted IPv4 address of four octet columns and the
// number cells.

#include "mmc/810/Sheets810.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

#include <QStringList>

namespace tlm {

namespace {

constexpr int kOctets = 4;
constexpr int kLastOctet = 255;
constexpr int kUnsetCode = 255;

}  // namespace

QString DottedAddress(const TableRow& row, int first)
{
    return DottedAddressText(ValuesAt(row, first, kOctets));
}

std::optional<QVector<QVariant>> AddressToStore(FlexGrid& grid, int row, int col)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return QVector<QVariant>(kOctets);
    const QStringList parts = text.split(QLatin1Char('.'));
    QVector<QVariant> octets;
    for (const QString& part : parts) {
        bool ok = false;
        const int octet = part.toInt(&ok);
        // toInt also accepts a sign, so "+5" and "-1" would parse; the digit test on the first
        // character refuses both, which is why no lower bound is checked here.
        if (!ok || part.isEmpty() || !part.at(0).isDigit() || octet > kLastOctet)
            break;
        octets.append(octet);
    }
    // Both counts are needed: "1.2.3" falls short in both, while "1.2.3.4.x" has collected four
    // octets when the loop breaks and is caught only by its five parts.
    if (parts.size() != kOctets || octets.size() != kOctets) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return octets;
}

std::optional<QVariant> LeadingNumberToStore(FlexGrid& grid, int row, int col, int first, int last,
                                           const QVariant& blank)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return blank;
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const qint64 number = text.left(digits).toLongLong(&ok);
    // "12abc" gives 12, while "-5" has no leading digit and is refused. A run of more than nine
    // digits is refused even when its value is small, as in "0000000007".
    if (digits == 0 || digits > 9 || !ok || number < first || number > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(number);
}

std::optional<QVariant> CodeOrUnsetToStore(FlexGrid& grid, int row, int col, int offset, const QVariant& stored,
                                           int lastId)
{
    if (!TrimBlanks(grid.TextMatrix(row, col)).isEmpty())
        return CodeToStore(grid, row, col, offset, offset, stored, lastId);
    // A blank over a stored code that has an item text means the cell was emptied, so it falls
    // through to 255. A stored code without an item id is looked up as -1.
    if (!IsUnsetCode(stored) && GetTextById(gSaveItemRs, ItemIdOfCode(stored, offset).value_or(-1)).isEmpty())
        return stored;
    return QVariant(kUnsetCode);
}

}  // namespace tlm
