// The station-group sheets of the 600 range on-line against the simulated system: stations
// and group pilots numbered in the system's plan, each sheet shape opened from the tree
// reads its table from the system, and one edit saved goes back into the system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>
#include <tuple>

namespace tlm::test {
namespace {

class Mmc600OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc600OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // Stations 201-204 on ports 0-3; on kind 30 the pilot of station group 0 (port 672,
    // device 102) numbered 501, that of group 0 of 603 (port 712, device 103) 601; and what
    // the system holds of the sheets.
    QStringList statements;
    for (const auto& [port, device, number] : {std::tuple{0, 1, 201}, std::tuple{1, 1, 202}, std::tuple{2, 1, 203},
                                               std::tuple{3, 1, 204}, std::tuple{672, 102, 501},
                                               std::tuple{712, 103, 601}}) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, %2, '%3', NULL)").arg(port).arg(device).arg(number)
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (%1, %2)").arg(port).arg(device);
    }
    // A new file holds the record of each tenant of 600, and factory rows of 601, 603 and
    // 604: the system here holds only the rows below of those three.
    for (const char* table : {"601", "603", "604"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("UPDATE \"600\" SET stn_port_1 = 0, stn_port_2 = 1 WHERE tenant_no = 0")
               << QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type, member_port_1) VALUES (0, 0, 2, 0)")
               << QStringLiteral("INSERT INTO \"603\" (tenant_no, group_no, member_port_1) VALUES (0, 0, 0)")
               << QStringLiteral("INSERT INTO \"604\" (tenant_no, zone_no, member_port_1) VALUES (0, 0, 0)")
               << QStringLiteral("INSERT INTO \"606\" VALUES (0, 2)")
               << QStringLiteral("INSERT INTO \"607\" (tenant_no, grp_no, value_4) VALUES (0, 0, 5)")
               << QStringLiteral("INSERT INTO \"608\" VALUES (1, 3)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {600, 1, 1, "201", {{3, "203"}}, "SELECT stn_port_1 || ',' || stn_port_3 FROM \"600\" WHERE tenant_no = 0", "0,2"},
        {601, 32, 1, "201", {{33, "202"}}, "SELECT member_port_1 || ',' || member_port_2 FROM \"601\" WHERE grp_no = 0", "0,1"},
        {603, 3, 1, "201", {{4, "202"}}, "SELECT member_port_2 FROM \"603\" WHERE group_no = 0", "1"},
        {604, 2, 1, "201", {{3, "202"}}, "SELECT member_port_2 FROM \"604\" WHERE zone_no = 0", "1"},
        {606, 1, 3, "2", {{1, "3"}}, "SELECT spd_alloc FROM \"606\" WHERE port_no = 0", "3"},
        {607, 2, 4, "5", {{2, "7"}}, "SELECT value_4 FROM \"607\" WHERE grp_no = 0", "7"},
        {608, 2, 2, "3", {{2, "4"}}, "SELECT port_value FROM \"608\" WHERE port_no = 1", "4"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
