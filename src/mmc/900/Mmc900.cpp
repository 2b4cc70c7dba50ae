/*
 * Routes each MMC number of the range to the load or save function of its sheet, and registers
 * both with the print-file writer. The remaining functions turn stored log values into text:
 * LogPart and LogWord sort out the values that mean unset, LogDateText and LogTimeText join the
 * parts, and DumpByteHalves splits a dump byte into two digits. The log sheet and the print file
 * both call them, so a change in format shows in both.
 */
#include "mmc/900/Mmc900.h"

#include "mmc/900/CardSheet.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "sheet/MmcRanges.h"


#include <cmath>
#include <optional>

namespace tlm {

bool IsNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

namespace {

constexpr int kSecondColumn = 4;
constexpr int kMinuteColumn = 5;
constexpr int kHourColumn = 6;
constexpr int kDayColumn = 7;
constexpr int kMonthColumn = 8;
constexpr int kYearColumn = 9;

// A date or time part: nothing when Null or 255 (or not a number).
std::optional<qint64> LogPart(const Recordset& entry, int column)
{
    if (column >= entry.FieldCount())
        return std::nullopt;
    const std::optional<qint64> value = NumberFromValue(entry.Value(column));
    if (!value || *value == 255)
        return std::nullopt;
    return value;
}

// Only 0 to 9 get the zero: 7 gives "07", while 12, 123 and -3 come out unchanged.
QString TwoDigits(qint64 value)
{
    return value >= 0 && value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// The separator is added to a real value only, so the unset text has to bring its own.
QString PartText(const Recordset& entry, int column, const QString& unset, const QString& separator)
{
    const std::optional<qint64> value = LogPart(entry, column);
    return value ? TwoDigits(*value) + separator : unset;
}

}  // namespace

QString LogDateText(const Recordset& entry)
{
    const std::optional<qint64> year = LogPart(entry, kYearColumn);
    // The backslash keeps the question marks before the dash from forming a trigraph, which a
    // compiler may turn into another character; the text is still four question marks and a dash.
    return (year ? QString::number(2000 + *year) + QStringLiteral("-") : QStringLiteral("???\?-"))
        + PartText(entry, kMonthColumn, QStringLiteral("?\?-"), QStringLiteral("-"))
        + PartText(entry, kDayColumn, QStringLiteral("??"), QString());
}

QString LogTimeText(const Recordset& entry)
{
    return PartText(entry, kHourColumn, QStringLiteral("??:"), QStringLiteral(":"))
        + PartText(entry, kMinuteColumn, QStringLiteral("??:"), QStringLiteral(":"))
        + PartText(entry, kSecondColumn, QStringLiteral("??"), QString());
}

// Unlike in LogPart, 255 is an ordinary value here and only -32768 marks an unset one.
std::optional<qint64> LogWord(const Recordset& entry, int column)
{
    if (column >= entry.FieldCount())
        return std::nullopt;
    const std::optional<qint64> value = NumberFromValue(entry.Value(column));
    if (!value || *value == -32768)
        return std::nullopt;
    return value;
}

// AppendDumpValue in Print900.cpp builds the same digits itself for values from 0 up, so the two
// must be changed together.
void DumpByteHalves(const QVariant& value, QString& high, QString& low)
{
    const std::optional<qint64> number = NumberFromValue(value);
    if (!number) {
        high = low = QStringLiteral("00");
        return;
    }
    const qint64 v = *number;
    // A negative value is negated before the shift, which would otherwise round away from zero,
    // and its sign goes in front of the high digits: -60 gives "0-3" and "0C". For 300 (0x12C) the
    // halves are "012" and "0C".
    const QString highDigits = v >= 0 ? QString::number(v >> 4, 16).toUpper()
                                       : QStringLiteral("-") + QString::number((-v) >> 4, 16).toUpper();
    high = QStringLiteral("0") + highDigits;
    low = QStringLiteral("0") + QString::number((v < 0 ? -v : v) & 0xF, 16).toUpper();
}

void LoadSheetMmc900(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    switch (mmc) {
    case 902:
        LoadTimerSheet(mmc, tenantIndex, groupIndex);
        break;
    case 990:
        LoadDumpSheet(mmc, tenantIndex, groupIndex);
        break;
    case 997:
        LoadLogSheet(mmc, tenantIndex, groupIndex);
        break;
    case 999:
        LoadCardSheet(mmc, tenantIndex, groupIndex);
        break;
    default:
        break;
    }
}

bool SaveSheetMmc900(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    switch (mmc) {
    case 902:
        return SaveTimerSheet(mmc, tenantIndex, groupIndex);
    case 997:
        return SaveLogSheet(mmc, tenantIndex, groupIndex);
    case 999:
        return SaveCardSheet(mmc, tenantIndex, groupIndex);
    // True, because false would tell the caller that a write failed.
    default:
        // 990 and the read-only overviews that fall to this range: nothing to write.
        return true;
    }
}

void RegisterMmc900()
{
    RegisterSheetRange(900, LoadSheetMmc900, SaveSheetMmc900);
    RegisterPrintFileWriter(900, PrintFileMmc900);
    InstallCardSheetSteps();
}

}  // namespace tlm
