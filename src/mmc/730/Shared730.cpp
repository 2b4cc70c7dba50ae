// What the sheets of 730-737 share, and the destination codec of 732 and 733.

#include "mmc/730/Sheets730.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <limits>

namespace tlm {

namespace {

// Stored for a destination whose cell is blank; it is the lowest 16-bit number.
constexpr qint64 kNoValue = -32768;
constexpr int kPlans = 12;  // the plans of a tenant (733), P01-P12

// Matches capitals only, so the caller passes text already turned to upper case.
bool IsLetter(const QString& text)
{
    return text == QLatin1String("B") || text == QLatin1String("C") || text == QLatin1String("D");
}

// The number in the text from its index on (its leading digits, blanks skipped); nothing
// when it begins with none.
std::optional<int> NumberFrom(const QString& text, int index)
{
    return TypedNumber(text.mid(index));
}

// Plan n is shown P01 .. P09, P10 ...
QString PlanText(qint64 value)
{
    // Stored plans count from 0: 0 gives P01 and 11 gives P12.
    return QStringLiteral("P") + QStringLiteral("%1").arg(value + 1, 2, 10, QLatin1Char('0'));
}

// Accepts one to four characters from 0 to 9 and nothing else, so blanks, signs and digits of
// other scripts are refused before the text is packed.
bool IsDigits(const QString& text)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The station number of the port: in the tenant on a sheet, of tenant 1 in the print file.
QString PortNumber(qint64 port, int tenantIndex)
{
    // Checked before the narrowing cast: a port of 65537 would otherwise wrap to 1 and show
    // another station's number.
    if (port < std::numeric_limits<std::int16_t>::min() || port > std::numeric_limits<std::int16_t>::max())
        return {};
    return TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(port)));
}

}  // namespace

// Has three outcomes: the given blank value for an empty cell, nothing after reporting a cell that
// can't be stored, or the number less the offset. The limits apply to the number as shown. With 1
// to 255 and offset 1, "255" is stored as 254, which leaves 255 free to mean unset, and "0" is
// refused.
std::optional<QVariant> NumberToStore(FlexGrid& grid, int row, int col, int first, int last, int offset,
                                      const QVariant& blank)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return blank;
    const std::optional<int> number = TypedNumber(text);
    if (!number || *number < first || *number > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(*number - offset);
}

// Prints tenants 0 and 1 in turn, gathering the entries into lines. An entry function that returns
// nothing skips its row without using up a place on the line. The order column goes into the SQL
// text itself, because a placeholder can't stand for a column name; the tenant is bound.
void PrintTenantEntries(int mmc, const QString& orderColumn, int perLine,
                        const std::function<std::optional<QString>(Recordset& row, int tenantIndex)>& entry)
{
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = PrintOpen(gCustomerDb,
                                   QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ? ORDER BY %2").arg(PrintTable(mmc), orderColumn),
                                   {t});
        if (rows.IsEmpty()) {
            PrintLine(TenantTag(t) + GetLangText(2247));
            continue;
        }
        PrintLine(TenantTag(t));
        QString line;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (const std::optional<QString> text = entry(rows, t))
                AddPrintEntry(line, *text, perLine);
        }
        // Entries still gathered after the last row would be lost without this.
        if (!line.isEmpty())
            PrintLine(line);
    }
}

// Both directions of the codec take the base from here: it is added for showing and subtracted for
// storing, so the two must agree.
std::optional<int> DestinationBase()
{
    return StationGroupBase(gSystemKind);
}

// The type decides how the value is read: as a group offset, a plan, packed digits, a speed-dial
// number or else a plain port. DestinationToStore is the reverse, so a change to one needs the
// same change in the other.
QString DestinationText(const QVariant& type, const QVariant& value, int tenantIndex, DestinationUse use)
{
    const bool printed = use == DestinationUse::Print732 || use == DestinationUse::Print733;
    const bool letters = use == DestinationUse::Sheet732 || use == DestinationUse::Print732;
    const int tenant = printed ? 0 : tenantIndex;
    const std::optional<qint64> storedType = NumberFromValue(type);
    // A missing type and 255 both become -1. In print that gives no text, as type 0 does; on a
    // sheet the value is still read as a plain port.
    const int kind = storedType && *storedType != 255 ? int(*storedType) : -1;
    const std::optional<qint64> v = IsUnsetPort(value) ? std::nullopt : NumberFromValue(value);
    if (printed && kind <= 0)
        return {};
    // Must come before the return for an unset value, since a letter is shown without one. On a
    // sheet a set value wins over the letter; in print the letter wins.
    if (letters && (kind == kLetterB || kind == kLetterC || kind == kLetterD) && (printed || !v))
        return kind == kLetterB ? QStringLiteral("B") : (kind == kLetterC ? QStringLiteral("C") : QStringLiteral("D"));
    if (!v)
        return {};
    switch (kind) {
    case kGroupDestination: {
        const std::optional<int> base = DestinationBase();
        return base ? PortNumber(*v + *base, tenant) : QString();
    }
    case kPlanDestination:
        return PlanText(*v);
    case kDigitsDestination:
        return PackedDigitsToText(std::int16_t(*v));
    case kSpeedDialDestination:
        if (letters)
            return QStringLiteral("SPD") + QString::number(*v);
        break;
    default:
        break;
    }
    return PortNumber(*v, tenant);
}

// Returns nothing only for a refused cell, which has been reported by then; callers must stop the
// save on it. An empty QVariant inside the result is a value to store, not a refusal.
std::optional<QVariant> DestinationToStore(FlexGrid& grid, int row, int col, int type, int tenantIndex,
                                           const QVariant& storedType, const QVariant& storedValue,
                                           DestinationUse use)
{
    const bool letters = use == DestinationUse::Sheet732 || use == DestinationUse::Print732;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty()) {
        // A destination the sheet could not show stays as it is stored.
        const std::optional<qint64> oldType = NumberFromValue(storedType);
        // The old value is kept only under an unchanged type, as another type would read it
        // differently. If it did have a text, the user emptied the cell and the destination is
        // cleared.
        if (!IsUnsetPort(storedValue) && oldType && *oldType == type
            && DestinationText(storedType, storedValue, tenantIndex, use).isEmpty())
            return storedValue;
        return QVariant(kNoValue);
    }
    const QString upper = text.toUpper();
    const auto refuse = [&grid, row, col]() -> std::optional<QVariant> {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    };
    if (letters && IsLetter(upper)) {
        // A letter stands for its own kind only; under another kind it would be lost.
        const int letterKind = upper == QLatin1String("B") ? kLetterB : (upper == QLatin1String("C") ? kLetterC : kLetterD);
        if (type != letterKind)
            return refuse();
        return QVariant();
    }
    switch (type) {
    case kPlanDestination: {
        // The P is required in either case, and leading zeros don't matter: "p3" and "P03" both
        // store 2, while "3" and "P13" are refused.
        const std::optional<int> plan = upper.startsWith(QLatin1Char('P')) ? NumberFrom(text, 1) : std::nullopt;
        if (!plan || *plan < 1 || *plan > kPlans)
            return refuse();
        return QVariant(*plan - 1);
    }
    case kDigitsDestination:
        if (!IsDigits(text))
            return refuse();
        return QVariant(int(TextToPackedDigits(text)));
    case kSpeedDialDestination:
        // Speed-dial numbers are stored without an offset, so "SPD7" gives 7. Where letters are
        // not in use, this type falls through to the station lookup, just as DestinationText shows
        // it.
        if (letters) {
            const std::optional<int> number = upper.startsWith(QLatin1String("SPD")) ? NumberFrom(text, 3) : std::nullopt;
            if (!number)
                return refuse();
            return QVariant(*number);
        }
        break;
    default:
        break;
    }
    const std::optional<qint64> port = StationPortOfNumber(std::uint8_t(tenantIndex), text);
    if (!port)
        return refuse();
    if (type != kGroupDestination)
        return QVariant(*port);
    // A group counts from the base port of the kind; on a kind without one it could not be
    // shown again.
    const std::optional<int> base = DestinationBase();
    // With a base of 100, port 105 is stored as 5, and port 99 is refused because it would give a
    // negative offset.
    if (!base || *port < *base)
        return refuse();
    return QVariant(*port - *base);
}

// Cabinet and slot come in counted from 0. The slot is padded to two digits, so slot 8 shows as 09
// and slot 9 as 10; the cabinet is not padded.
QString CardLabel(qint64 cabinet, qint64 slot)
{
    return GetLangText(227) + QString::number(cabinet + 1) + QStringLiteral(" - ") + GetLangText(228)
        + (slot < 9 ? QStringLiteral("0") : QString()) + QString::number(slot + 1);
}

}  // namespace tlm
