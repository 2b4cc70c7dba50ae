// The wireless sheets on-line against the simulated system: a per-port sheet and the options
// record each read their table from the system, and one edit saved goes
// back into the system's table.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc840OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc840OnLineTest, OptionsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    const QStringList statements{
        QStringLiteral("UPDATE \"841\" SET option_15 = 5"),
    };
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {841, 35, 2, "5", {{35, "7"}}, "SELECT option_15 FROM \"841\"", "7"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
