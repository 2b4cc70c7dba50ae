// The sheets of the 610 range on-line against the simulated system: each sheet shape opened
// from the tree reads its table from the system, and one edit saved goes back into the
// system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc610OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc610OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // Stations 201-204 on ports 0-3, and what the system holds of the sheets.
    QStringList statements;
    for (int port = 0; port < 4; ++port) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 1, '%2', '%3')").arg(port).arg(201 + port).arg(301 + port)
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (%1, 1)").arg(port);
    }
    // A new file holds the factory rows of 610; the system here holds only the row below.
    statements << QStringLiteral("DELETE FROM \"610\"");
    statements << QStringLiteral("INSERT INTO \"610\" VALUES (0, 0, 'Hall', 5)")
               << QStringLiteral("INSERT INTO \"611\" VALUES (0, 1)")
               << QStringLiteral("INSERT INTO \"614\" VALUES (1, 4)")
               << QStringLiteral("INSERT INTO \"615\" (group_no, seq_no, group_option, member_count, member_port_1) "
                                 "VALUES (0, 0, 1, 1, 0)")
               << QStringLiteral("INSERT INTO \"616\" VALUES (0, 2)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {610, 1, 1, "Hall", {{1, "Desk"}}, "SELECT entry_text || ',' || entry_value FROM \"610\" WHERE entry_no = 0",
         "Desk,5"},
        {611, 1, 2, "Assigned", {{2, "Assigned"}}, "SELECT group_concat(assigned) FROM \"611\" WHERE port_no IN (0, 1)",
         "1,1"},
        {614, 2, 2, "5", {{2, "7"}}, "SELECT index_value FROM \"614\" WHERE port_no = 1", "6"},
        {615, 2, 1, "201", {{3, "202"}},
         "SELECT member_count || ',' || member_port_1 || ',' || member_port_2 FROM \"615\" WHERE group_no = 0", "2,0,1"},
        {616, 1, 2, "203", {{1, "204"}}, "SELECT ref_port FROM \"616\" WHERE port_no = 0", "3"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
