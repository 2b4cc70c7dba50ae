// The destination, plan and port-number sheets of the 730 range on-line against the
// simulated system: each opened from the tree reads its table from the system, and one
// edit saved goes back into the system's table.

#include "mmc/OnLineSheetFixture.h"

#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc730OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc730OnLineTest, DestinationPlanAndPortSheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // Station 201 on port 10, and a card of type 5 at cabinet 0, slot 3 whose port 7 (port
    // 71) is station 202; what the system holds of the sheets.
    QStringList statements;
    for (const char* table : {"724", "999", "9991", "732", "733", "7361"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("INSERT INTO \"724\" VALUES (10, 1, '201', NULL), (71, 17, '202', NULL)")
               << QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 5)")
               << QStringLiteral("INSERT INTO \"9991\" VALUES (71, 17, 0, 3, 7)")
               << QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, '12', 6, 2)")
               << QStringLiteral("INSERT INTO \"733\" (tenant_no, plan_no, value_2) VALUES (0, 0, 4)")
               << QStringLiteral("INSERT INTO \"7361\" (port_no, value_1) VALUES (71, 6)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {732, 1, 3, "P03", {{1, "P05"}}, "SELECT dest_type || ',' || dest_value FROM \"732\" WHERE entry_no = 0", "6,4"},
        {733, 2, 1, "5", {{2, "12"}}, "SELECT value_2 FROM \"733\" WHERE tenant_no = 0 AND plan_no = 0", "11"},
        // Only the sheet's own table is sent: the devices set in 724 stay in the file.
        {7361, 1, 2, "7", {{1, "64"}}, "SELECT value_1 FROM \"7361\" WHERE port_no = 71", "63"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
