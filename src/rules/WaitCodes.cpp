/*
 * Lists the dial numbers covered by the wait entries of table 824, and checks a station number
 * typed against a partner station. Both jobs start from a run table: the system kind selects a
 * port base, the partner's device selects the domain id given to CheckLineTypeValue. The check's
 * outcome travels in gCellValid, not in a return value.
 */
#include "rules/WaitCodes.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "rules/ValueDomains.h"

#include <limits>
#include <optional>

namespace tlm {

namespace {

constexpr int kTextDuplicate = 2038;
constexpr int kTextInputError = 2024;

// The first port of the wait entries by system kind.
constexpr RangeValue kWaitPortBases[] = {
    {1, 4, 472}, {5, 8, 1168}, {9, 16, 361}, {30, 33, 904},
};
constexpr int kOtherKindsWaitPortBase = 1784;

// The domain a station number is checked against, by the device of the partner station.
constexpr RangeValue kPartnerDomains[] = {
    {0, 1, 3254}, {22, 22, 3254}, {26, 27, 3254}, {35, 35, 3254}, {42, 42, 3254},
    {53, 53, 3254}, {109, 109, 3254},
    {2, 2, 3150},
    {28, 28, 3151}, {39, 39, 3151}, {52, 52, 3151},
    {5, 6, 3152}, {19, 19, 3152}, {106, 106, 3152},
    {45, 45, 3153}, {77, 78, 3153},
    {25, 25, 3154},
    {29, 29, 3155}, {47, 47, 3155},
    {49, 50, 3156},
    {51, 51, 3157},
    {54, 54, 3158},
    {55, 60, 3159}, {73, 76, 3159},
    {61, 61, 3250},
    {62, 67, 3251},
    {68, 68, 3252}, {110, 110, 3252},
    {69, 69, 3253}, {111, 111, 3253},
};

// The domain of a partner station's device; 0 for any other device, and when no port
// holds the partner's number.
int PartnerDomain(std::optional<int> device)
{
    return device ? ValueInRange(kPartnerDomains, *device, 0) : 0;
}

}  // namespace

int WaitEntryPort(int systemKind, int entryNo)
{
    return ValueInRange(kWaitPortBases, systemKind, kOtherKindsWaitPortBase) + entryNo;
}

// Refills list from scratch and returns its size; a table that does not open leaves it empty with
// 0.
int CountWaitStations(QStringList& list, std::uint8_t tenant)
{
    list.clear();
    Recordset entries = gCustomerDb.OpenQuery(QStringLiteral(
        "SELECT * FROM \"824\" WHERE ((wait_len > 0 AND wait_len <= 4) AND stn_disp = 1) ORDER BY entry_no"));
    if (!entries.IsOpen())
        return 0;
    for (entries.MoveFirst(); !entries.Eof(); entries.MoveNext()) {
        if (entries.IsNull(1) || TrimBlanks(entries.Text(1)).isEmpty())
            continue;
        const auto entry = NumberAt(entries, 0);
        if (!entry)
            continue;
        const QString station =
            GetStationNumber(tenant == 1 ? 1 : 0, std::int16_t(WaitEntryPort(gSystemKind, int(*entry))));
        if (station.isEmpty())
            continue;
        // Digits left to fill after the station number: wait_len 4 with station 35 leaves 2,
        // giving 3500 to 3599. Equal lengths give the station itself, and a station longer than
        // wait_len gives nothing.
        const int digits = int(NumberAt(entries, 3).value_or(0)) - CharacterCount(station);
        if (digits < 0)
            continue;
        int count = 1;
        // The query caps wait_len at 4 and the station is not empty, so digits is at most 3 and an
        // entry adds at most 1000 numbers.
        for (int i = 0; i < digits; ++i)
            count *= 10;
        for (int n = 0; n < count; ++n)
            list << (digits == 0 ? station : station + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')));
    }
    return int(list.size());
}

void FindTenantStation(int tenant, int row, int col, const QString& partner, const QString& value)
{
    CheckLineTypeValue(PartnerDomain(StationDevice(tenant, partner)), value);
    // A value the domain check refused gets no second message.
    if (!gCellValid)
        return;
    FlexGrid* grid = ActiveSheetGrid();
    // A station may not be its own partner; the comparison reads the cell, not value.
    if (grid && TrimBlanks(grid->TextMatrix(row, col)) == partner) {
        LangMessageBox(QMessageBox::Critical, kTextDuplicate, kTextInputError);
        RefuseCell(*grid, row, col);
    }
}

}  // namespace tlm
