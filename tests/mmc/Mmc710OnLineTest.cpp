// The sheets of the 710 range on-line against the simulated system: each sheet shape opened
// from the tree reads its table from the system, and one edit saved goes back into the
// system's table.

#include "mmc/OnLineSheetFixture.h"

#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

// Seeds the simulated system's tables with known rows, links a file to it, then runs one edit
// through each of the ten sheets 710 to 719. Seed rows and cases depend on each other: a case
// names the text its sheet must show from the seed, the edit to make, and the value a query must
// find once it is saved. Linking has to come first, because every case works on the file it
// returns.
class Mmc710OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc710OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    // Declared first, so it is destroyed last and its 400 seconds span the seeding, the link and
    // all ten cases.
    Watchdog watchdog(std::chrono::seconds(400));
    QStringList statements;
    // Port 0 gets 201 and 301, up to port 3 with 204 and 304. The 712 and 714 cases rely on port 1
    // being 202.
    for (int port = 0; port < 4; ++port)
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 1, '%2', '%3')").arg(port).arg(201 + port).arg(301 + port);
    // A new file holds factory rows of these tables; the system here holds only the rows below.
    for (const char* table : {"710", "711", "712", "713", "714", "715", "716", "717", "718", "719"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    // These follow the deletes in the list; put ahead of them, the seed rows would be wiped.
    statements << QStringLiteral("INSERT INTO \"710\" VALUES (0, 0, '11', 1, 1)")
               << QStringLiteral("INSERT INTO \"711\" VALUES (0, 0, 0, 8, 5, 0)")
               << QStringLiteral("INSERT INTO \"712\" VALUES (0, 0, 0, 0, 0, 0)")
               << QStringLiteral("INSERT INTO \"713\" VALUES (0, 0, 5, 'A', 'B')")
               << QStringLiteral("INSERT INTO \"714\" VALUES (0, 0, 0, '100', -32768, 1, -32768, -32768, -32768, -32768, "
                                 "-32768, 1, 0, 0, 0, 0, 0, 0, 'DESK', 255, 255, 255, 255)")
               << QStringLiteral("INSERT INTO \"715\" VALUES (0, 0, 'AWAY')")
               << QStringLiteral("INSERT INTO \"716\" VALUES (0, 0, -32768, 1, NULL, 255)")
               << QStringLiteral("INSERT INTO \"717\" VALUES (5, 7, 9)")
               << QStringLiteral("INSERT INTO \"718\" VALUES (0, 0, 'AB', 0)")
               << QStringLiteral("INSERT INTO \"719\" VALUES (0, 0, 'TEXT')");
    const QString file = LinkToSystem(statements);
    // Without a file name no case can run, so the test stops here.
    ASSERT_FALSE(file.isEmpty());

    // The last value is the stored form, not the typed one: 202 is stored as port 1, and Disable
    // as 0. The 712 query asks for zone_no 1 although the seeded row is all zeros, so the save has
    // to produce that row. The 717 query has no WHERE and needs the table to hold its single
    // seeded row.
    const EditCase cases[] = {
        {710, 1, 1, "11", {{2, "22"}}, "SELECT text_2 FROM \"710\" WHERE tenant_no = 0 AND entry_no = 1", "22"},
        {711, 2, 1, "8", {{2, "9"}}, "SELECT hour FROM \"711\" WHERE tenant_no = 0 AND week_no = 0 AND time_no = 0", "9"},
        {712, 3, 1, "201", {{4, "202"}}, "SELECT dest_port FROM \"712\" WHERE route_no = 0 AND zone_no = 1 AND lcr_class = 0",
         "1"},
        {713, 1, 1, "5", {{1, "6"}}, "SELECT value_2 FROM \"713\" WHERE tenant_no = 0 AND entry_no = 0", "6"},
        {714, 1, 3, "202", {{1, "B"}}, "SELECT dest_type_1 FROM \"714\" WHERE tenant_no = 0 AND entry_no = 0", "4"},
        {715, 1, 1, "AWAY", {{1, "BACK"}}, "SELECT msg_text FROM \"715\" WHERE tenant_no = 0 AND msg_no = 0", "BACK"},
        {716, 1, 1, "Enable", {{1, "Disable"}}, "SELECT entry_data FROM \"716\" WHERE tenant_no = 0 AND item_no = 0", "0"},
        {717, 2, 1, "7", {{2, "8"}}, "SELECT value_1 FROM \"717\"", "8"},
        {718, 1, 2, "AB", {{1, "CD"}}, "SELECT text_2 FROM \"718\" WHERE tenant_no = 0 AND entry_no = 0", "CD"},
        {719, 1, 1, "TEXT", {{1, "WORD"}}, "SELECT text_value FROM \"719\" WHERE text_no = 0", "WORD"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
