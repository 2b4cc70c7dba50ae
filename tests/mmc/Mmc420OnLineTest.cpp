// The digital trunk sheets on-line against the simulated system: each sheet shape opened
// from the tree reads its table from the system, and one edit saved goes back into the
// system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc420OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc420OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    // A pair of device-24 ports 40/41 numbered 701/702, a card 18 in cabinet 0 slot 4, and
    // what the system holds of the sheets.
    QStringList statements;
    for (int port : {40, 41}) {
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 24, '%2', NULL)").arg(port).arg(661 + port)
                   << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (%1, 24)").arg(port);
    }
    statements << QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 18)")
               << QStringLiteral("INSERT INTO \"421\" VALUES (40, 2, 0, 0, 0, 0, 0)")
               // The system's record of the card.
               << QStringLiteral("INSERT INTO \"429\" VALUES (0, 4, 1)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {421, 2, 2, "3", {{2, "5"}}, "SELECT value_1 FROM \"421\" WHERE port_no = 40", "4"},
        {429, 1, 3, "Master", {{1, "Slave"}}, "SELECT card_setting FROM \"429\" WHERE cabinet_no = 0 AND slot_no = 4", "2"},
        {427, 1, 3, "Pair 1", {{1, "Pair 2"}}, "SELECT pair_type FROM \"427\" WHERE port_no = 41", "0"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
