// The trunk sheets of the 400 and 410 ranges on-line against the simulated system: a
// trunk card's ports numbered in the system's plan, each sheet shape opened from the tree
// reads its table from the system, and one edit saved goes back into the system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc400OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc400OnLineTest, EachTrunkSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // A card 22 in slot 4 (ports 96-103, trunks), trunks 701-704 on ports 96-99, stations 201
    // and 202 on ports 0 and 1, and what the system holds of the sheets.
    QStringList statements{QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 22)")};
    for (int port = 0; port < 2; ++port) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 1, '%2', NULL)").arg(port).arg(201 + port)
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (%1, 1)").arg(port);
    }
    for (int port = 96; port < 104; ++port) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 17, %2, NULL)")
                          .arg(port)
                          .arg(port < 100 ? QStringLiteral("'%1'").arg(701 + port - 96) : QStringLiteral("NULL"))
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device, cabinet, slot, port) VALUES (%1, 17, 0, 3, %2)")
                          .arg(port)
                          .arg(port - 96);
    }
    statements << QStringLiteral("INSERT INTO \"400\" VALUES (97, 0, 1, 0, 1, 0, 1, 0, 1, 0)")
               << QStringLiteral("INSERT INTO \"403\" VALUES (97, 1, 1, 1, 1, 1, 1)")
               << QStringLiteral("INSERT INTO \"406\" VALUES (97, 1, 1, 1, 1, 1, 1)")
               << QStringLiteral("INSERT INTO \"407\" VALUES (97)")
               << QStringLiteral("INSERT INTO \"407\" VALUES (98)")
               << QStringLiteral("INSERT INTO \"408\" VALUES (97, 1, 0)")
               << QStringLiteral("INSERT INTO \"410\" VALUES (97, 1, 1, 1, 1, 1, 1)")
               << QStringLiteral("INSERT INTO \"411\" VALUES (97, 2, 5)")
               << QStringLiteral("INSERT INTO \"416\" VALUES (97, 1, 3)")
               << QStringLiteral("INSERT INTO \"419\" VALUES (97, 4, 8, 1)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {400, 2, 2, "Off", {{2, "On"}}, "SELECT option_1 FROM \"400\" WHERE port_no = 97", "1"},
        {403, 3, 2, "On", {{3, "Off"}}, "SELECT option_1 FROM \"403\" WHERE port_no = 97", "0"},
        {406, 3, 2, "202", {{3, "201"}}, "SELECT destination_1 FROM \"406\" WHERE port_no = 97", "0"},
        {407, 1, 2, "Listed", {{1, "Not Listed"}}, "SELECT group_concat(port_no) FROM \"407\"", "98"},
        {408, 2, 3, "201", {{2, "202"}}, "SELECT destination_2 FROM \"408\" WHERE port_no = 97", "1"},
        {410, 3, 2, "On", {{3, "Off"}}, "SELECT option_1 FROM \"410\" WHERE port_no = 97", "0"},
        {411, 2, 2, "Delayed", {{2, "Immediate"}}, "SELECT line || ',' || line_option FROM \"411\" WHERE port_no = 97", "3,5"},
        {416, 2, 2, "Follow Trunk Ring", {{2, "No Ring"}}, "SELECT ring_option || ',' || ring_value FROM \"416\" WHERE port_no = 97", "2,3"},
        {419, 2, 2, "5", {{2, "7"}}, "SELECT number_1 FROM \"419\" WHERE port_no = 97", "6"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
