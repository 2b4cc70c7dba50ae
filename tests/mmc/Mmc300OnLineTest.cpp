// The sheets of the 300 and 310 ranges on-line against the simulated system: each sheet
// shape opened from the tree reads its table from the system, and one edit saved goes back
// into the system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc300OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc300OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // Stations 201-204 on ports 0-3, a trunk 701 on port 4, a card 59 in slot 4 (ports
    // 96-111), and what the system holds of the sheets; 304's listing record shows the trunk.
    QStringList statements;
    for (int port = 0; port < 4; ++port) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 1, '%2', '%3')").arg(port).arg(201 + port).arg(301 + port)
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (%1, 1)").arg(port);
    }
    statements << QStringLiteral("INSERT INTO \"724\" VALUES (4, 17, '701', NULL)")
               << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (4, 17)")
               << QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 59)")
               << QStringLiteral("INSERT INTO \"301\" VALUES (1, 2, 2, 2, 2, 2, 2)")
               << QStringLiteral("INSERT INTO \"316\" VALUES (1, 3, 1)")
               << QStringLiteral("INSERT INTO \"310\" VALUES (1, 4)")
               << QStringLiteral("INSERT INTO \"303\" VALUES (0, 1, -32768, -32768, -32768)")
               << QStringLiteral("INSERT INTO \"321\" VALUES (2, 0, 'Desk')")
               << QStringLiteral("INSERT INTO \"304\" (port_no, map_1) VALUES (2000, 16)");  // lists position 4
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {301, 3, 2, "3", {{3, "5"}}, "SELECT rp_1 FROM \"301\" WHERE port_no = 1", "4"},
        {303, 1, 1, "202", {{1, "204"}}, "SELECT port_no || ',' || port_2 FROM \"303\"", "0,3"},
        {304, 1, 2, "On", {{1, "Off"}}, "SELECT map_1 FROM \"304\" WHERE port_no = 0", "239"},
        {310, 2, 2, "5", {{2, "2"}}, "SELECT setting_no FROM \"310\" WHERE port_no = 1", "1"},
        {316, 2, 2, "204", {{2, "203"}}, "SELECT target_port FROM \"316\" WHERE port_no = 1", "2"},
        {315, 1, 1, "", {{1, "201"}, {2, "202"}}, "SELECT port_a || ',' || port_b FROM \"315\"", "0,1"},
        {321, 4, 2, "Desk", {{4, "Front desk"}}, "SELECT entry_text FROM \"321\" WHERE port_no = 2 AND table_no = 0",
         "Front desk"},
        {324, 2, 3, "Standard", {{2, "Mode 1"}}, "SELECT port_code_0 || ',' || port_no_0 FROM \"324\" WHERE cabinet = 0 AND slot = 3",
         "0,96"},
        {3041, 1, 1, "On", {{1, "Off"}}, "SELECT map_1 FROM \"3041\" WHERE port_no = 0", "254"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);

    // 3141 has no message of its own: its item says so (on-line it opens no sheet).
    const int index = ItemOf(3141);
    ASSERT_GE(index, 0);
    EXPECT_EQ(gTreeItems[index].msg_id, 0);
}

}  // namespace
}  // namespace tlm::test
