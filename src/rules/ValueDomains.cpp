#include "rules/ValueDomains.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "sheet/frmChild.h"

#include <QLineEdit>

namespace tlm {

namespace {

constexpr int kTextEmptyDomain = 2023;
constexpr int kTextInputError = 2024;

// The special port by system kind.
constexpr RangeValue kSpecialPorts[] = {
    {1, 4, 339}, {5, 8, 1030}, {9, 16, 223}, {17, 18, 66}, {19, 21, 55}, {30, 33, 744}, {34, 37, 1624},
};

// Domains of the station groups: the group type condition of each id.
struct GroupDomain {
    int id;
    const char* typeCondition;
};
constexpr GroupDomain kGroupDomains[] = {
    {55, "(type = 1 OR type = 4)"},
    {74, "type = 2"},
    {224, "type = 3"},
};

// Ids whose extra members are the wait codes, and what each offers after them.
enum class Letters { None, Page, BcdPage };
struct WaitCodeDomain {
    int id;
    Letters then;
};
constexpr WaitCodeDomain kWaitCodeDomains[] = {
    {4061, Letters::None}, {601, Letters::None}, {607, Letters::Page},
    {732, Letters::BcdPage}, {733, Letters::Page},
};

// Sheet cells whose domain takes the special port's number besides its own.
bool TakesSpecialPort(int sheetMmc, int col)
{
    switch (sheetMmc) {
    case 1021:
        return true;
    case 102:
        return col > 7;
    case 105: case 306: case 705:
        return col == 2;
    default:
        return false;
    }
}

// The members met during one search: a member equal to the typed text ends the search,
// every other one is offered in the pop-up.
class DomainSearch {
public:
    DomainSearch(int tenant, const QString& text) : m_tenant(tenant), m_text(text) {}

    // A stored number: equal to the typed text (trimmed, letter case ignored as the
    // database compares) accepts; any other non-blank number is offered as stored.
    bool Consider(const QVariant& stored)
    {
        if (!stored.isValid() || stored.isNull())
            return false;
        const QString number = stored.toString();
        if (TrimBlanks(number).isEmpty())
            return false;
        if (Equal(TrimBlanks(number)))
            return true;
        m_offered << number;
        return false;
    }
    // A computed member: equal accepts, else offered even when empty.
    bool ConsiderAlways(const QString& member)
    {
        if (Equal(member))
            return true;
        m_offered << member;
        return false;
    }
    void Offer(const QString& entry) { m_offered << entry; }
    const QString& Text() const { return m_text; }
    bool Equal(const QString& member) const
    {
        return member.compare(m_text, Qt::CaseInsensitive) == 0;
    }

    // The tenant number of a port in table 724; invalid when the port has no row.
    QVariant PortNumber(int port) const
    {
        Recordset rs = gCustomerDb.OpenTable(QStringLiteral("724"), QStringLiteral("port_no = ?"),
                                             {port});
        if (!rs.IsOpen() || rs.IsEmpty())
            return {};
        rs.MoveFirst();
        return rs.Value(TenantColumn(m_tenant));
    }

    // The pilots of the tenant's station groups of a type condition.
    bool GroupPilots(const char* typeCondition)
    {
        const int base = StationGroupBase(gSystemKind).value_or(-1);
        if (base < 0)
            return false;
        Recordset groups = gCustomerDb.OpenTable(
            StationGroupTable(gSystemKind),
            QStringLiteral("tenant_no = ? AND %1").arg(QLatin1String(typeCondition)), {m_tenant});
        if (!groups.IsOpen())
            return false;
        for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
            const auto number = NumberAt(groups, 1);
            if (number && Consider(PortNumber(int(*number) + base)))
                return true;
        }
        return false;
    }

    // The voice mail entry of table 825 (first row with vm_sts 1): its port's number or
    // packed digits, with its text appended, when that makes at most four characters.
    bool VoiceMailEntry()
    {
        Recordset rs = gCustomerDb.OpenTable(QStringLiteral("825"), QStringLiteral("vm_sts = 1"));
        if (!rs.IsOpen() || rs.IsEmpty())
            return false;
        rs.MoveFirst();
        const auto where = NumberAt(rs, 2);
        if (!where)
            return false;
        QString member;
        if (*where > 4096) {
            if (*where != 32767)
                member = PackedDigitsToText(std::int16_t(*where));
        } else {
            member = GetStationNumber(std::uint8_t(m_tenant), std::int16_t(*where));
        }
        if (!rs.IsNull(3))
            member += TrimBlanks(rs.Text(3));
        if (CharacterCount(member) > 4)
            return false;
        return ConsiderAlways(member);
    }

    // The ports flagged 1 in table 207, in port order.
    bool FlaggedPorts()
    {
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"207\" ORDER BY port_no"));
        if (!rs.IsOpen())
            return false;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const auto port = NumberAt(rs, 0);
            if (port && NumberAt(rs, 1).value_or(0) == 1 && Consider(PortNumber(int(*port))))
                return true;
        }
        return false;
    }

    // The ports of the device types of the id's LineType row. On system kind 21 a row
    // listing device 53 stands for the ports of device 39, and device 39 itself for none.
    bool DeviceTypes(int domainId)
    {
        Recordset line = gSheetInfoDb.OpenTable(QStringLiteral("LineType"), QStringLiteral("mmc_no = ?"),
                                                {domainId});
        if (!line.IsOpen())
            return false;
        bool found = false;
        for (line.MoveFirst(); !line.Eof(); line.MoveNext()) {
            if (CurrentRowApplies(line)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        const int count = int(NumberAt(line, 1).value_or(0));
        for (int i = 1; i <= count && i + 1 < line.FieldCount(); ++i) {
            const auto type = NumberAt(line, i + 1);
            if (!type)
                continue;
            int device = int(*type);
            if (gSystemKind == 21) {
                if (device == 39)
                    continue;
                if (device == 53)
                    device = 39;
            }
            if (DevicePorts(device))
                return true;
        }
        return false;
    }

    // Every port of a device type.
    bool DevicePorts(int device)
    {
        Recordset ports = gCustomerDb.OpenTable(QStringLiteral("724"), QStringLiteral("device = ?"),
                                                {device});
        if (!ports.IsOpen())
            return false;
        for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
            if (Consider(ports.Value(TenantColumn(m_tenant))))
                return true;
        }
        return false;
    }

    // The special port's number (only a number that is there takes part).
    bool SpecialPortNumber()
    {
        const int port = SpecialPort(gSystemKind);
        return port >= 0 && Consider(PortNumber(port));
    }

    bool WaitCodes()
    {
        QStringList codes;
        CountWaitStations(codes, std::uint8_t(m_tenant));
        for (const QString& code : codes) {
            if (ConsiderAlways(code))
                return true;
        }
        return false;
    }

    QStringList& Offered() { return m_offered; }

private:
    int m_tenant;
    QString m_text;
    QStringList m_offered;
};

// Whether a text stands in the sheet where a pick on the MMC 303 sheet would clash with it.
bool StandsInPairingSheet(const FlexGrid& grid, const QString& text, int row, int col)
{
    const auto holds = [&](int fromRow, int c) {
        for (int r = std::max(fromRow, grid.FixedRows()); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, c) == text)
                return true;
        }
        return false;
    };
    if (col == 0) {
        for (int c = 0; c <= 4; ++c) {
            if (holds(grid.FixedRows(), c))
                return true;
        }
        return false;
    }
    if (holds(grid.FixedRows(), 0))
        return true;
    for (int c = 1; c <= 4; ++c) {
        if (c != col && holds(row, c))
            return true;
    }
    return false;
}

// The search of one domain; true when the text is a member.
bool IsDomainMember(DomainSearch& search, int domainId, int sheetMmc, int col, FlexGrid& grid)
{
    // The domain proper.
    bool groupDomain = false;
    for (const GroupDomain& g : kGroupDomains) {
        if (g.id != domainId)
            continue;
        groupDomain = true;
        if (search.GroupPilots(g.typeCondition))
            return true;
        if (domainId == 55 && search.VoiceMailEntry())
            return true;
    }
    if (!groupDomain) {
        if (domainId == 6011) {
            if (search.FlaggedPorts())
                return true;
        } else if (search.DeviceTypes(domainId)) {
            return true;
        }
    }

    // Extra members: the first case that matches.
    if ((sheetMmc == 743 && col == 3) || domainId == 87 || domainId == 17)
        return search.GroupPilots("type = 4");
    if (TakesSpecialPort(sheetMmc, col))
        return search.SpecialPortNumber();
    if (sheetMmc == 224 && col == 1)
        return search.DevicePorts(18);
    if (sheetMmc == 303) {
        QStringList& offered = search.Offered();
        offered.erase(std::remove_if(offered.begin(), offered.end(),
                                     [&](const QString& entry) {
                                         return StandsInPairingSheet(grid, entry, grid.Row(), col);
                                     }),
                      offered.end());
        return false;
    }
    if (domainId == 714) {
        const QString upper = search.Text().toUpper();
        if (upper == QLatin1String("B") || upper == QLatin1String("D")) {
            grid.SetTextMatrix(grid.Row(), grid.Col(), upper);
            return true;
        }
        if (search.SpecialPortNumber())
            return true;
        search.Offer(QStringLiteral("B"));
        return false;
    }
    for (const WaitCodeDomain& w : kWaitCodeDomains) {
        if (w.id != domainId)
            continue;
        if (search.WaitCodes())
            return true;
        if (w.then == Letters::BcdPage)
            search.Offered() << QStringLiteral("B") << QStringLiteral("C") << QStringLiteral("D");
        if (w.then != Letters::None)
            search.Offered() << PageCodes();
        return false;
    }
    return false;
}

}  // namespace

int ValueInRange(std::span<const RangeValue> table, int key, int otherwise)
{
    for (const RangeValue& run : table) {
        if (key >= run.first && key <= run.last)
            return run.value;
    }
    return otherwise;
}

int SpecialPort(int systemKind)
{
    return ValueInRange(kSpecialPorts, systemKind, -1);
}

QString StationGroupTable(int systemKind)
{
    return systemKind == 17 || systemKind == 18 ? QStringLiteral("6011") : QStringLiteral("601");
}

QStringList PageCodes()
{
    QStringList codes;
    for (int n = 1; n <= 12; ++n)
        codes << QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0'));
    return codes;
}

void CheckLineTypeValue(int domainId, const QString& text)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;
    const int sheetMmc = TrimBlanks(sheet->txtMmc->text()).toInt();
    const int row = grid.Row();
    const int col = grid.Col();

    DomainSearch search(SheetTenantIndex(), text);
    if (IsDomainMember(search, domainId, sheetMmc, col, grid))
        return;
    // The destinations of 211 are stored by their number in either tenant, so a number of
    // the other tenant is a member too.
    if (sheetMmc == 211) {
        DomainSearch other(SheetTenantIndex() == 0 ? 1 : 0, text);
        if (IsDomainMember(other, domainId, sheetMmc, col, grid))
            return;
        search.Offered() << other.Offered();
    }

    grid.SetTextMatrix(row, col, QString());
    if (search.Offered().isEmpty()) {
        LangMessageBox(QMessageBox::Critical, kTextEmptyDomain, kTextInputError);
        gCellValid = false;
        return;
    }
    PickCellValue(grid, row, col, search.Offered());
}

}  // namespace tlm
