// The sheets of the 800 range on-line against the simulated system: each opened from the
// tree reads its table from the system, and one edit saved goes back into the system's
// table.

#include "mmc/OnLineSheetFixture.h"

#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

// Checks the sheets of the 800 range against a linked system, from reading a table to writing an
// edit back into it. The test first builds SQL that empties and fills the system's tables, hands
// it to LinkToSystem, and then passes the resulting file with one EditCase after another to
// SendEdit. The cases share that one system, but each queries a table of its own.
class Mmc800OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc800OnLineTest, SheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    QStringList statements;
    for (const char* table : {"801", "802", "803", "804", "805", "807", "808", "809", "860", "999"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    QStringList options;
    // Option 69 alone gets a 3, so the 805 case, which expects "3" in row 70, would fail if the
    // sheet were read one row off.
    for (int c = 0; c < 80; ++c)
        options << QString::number(c == 69 ? 3 : 1);
    // The option record opens on-line only when option 5 of 860 is set.
    statements << QStringLiteral("INSERT INTO \"860\" (option_5) VALUES (1)")
               << QStringLiteral("INSERT INTO \"801\" VALUES ('1234')")
               << QStringLiteral("INSERT INTO \"802\" VALUES ('722', 0, 0), ('724', 1, 0)")
               << QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 0, 1), (0, 2, 48)")
               << QStringLiteral("INSERT INTO \"804\" VALUES (0, 1, 2, 8, 0, 1, 5, 0, 300)")
               << QStringLiteral("INSERT INTO \"805\" VALUES (%1)").arg(options.join(QLatin1Char(',')))
               << QStringLiteral("INSERT INTO \"807\" VALUES (0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1)")
               << QStringLiteral("INSERT INTO \"808\" VALUES (0, 2, 1, 1)")
               << QStringLiteral("INSERT INTO \"809\" VALUES (0)");
    const QString file = LinkToSystem(statements);
    // Every case below needs this file, so the test stops here when linking gives none.
    ASSERT_FALSE(file.isEmpty());

    // Shown and stored values differ on several sheets: 807 shows the stored 4 as "5", and "6"
    // goes back as 5; 803 and its tenant "2" are stored as 1 likewise. 802, 808 and 809 show words
    // for 0 and 1.
    const EditCase cases[] = {
        {801, 1, 0, "****", {{1, "5678"}}, "SELECT system_password FROM \"801\"", "5678"},
        {802, 1, 1, "Denied", {{1, "Allowed"}}, "SELECT tenant1 FROM \"802\" WHERE mmc_no = '722'", "1"},
        {803, 1, 2, "1", {{1, "2"}}, "SELECT port_tenant FROM \"803\" WHERE cabinet_no = 0 AND slot_no = 0 AND port_no = 0", "1"},
        {804, 1, 6, "5", {{1, "12"}}, "SELECT io_number6 FROM \"804\" WHERE ioport = 0", "12"},
        {805, 70, 2, "3", {{70, "4"}}, "SELECT option_69 FROM \"805\"", "4"},
        {807, 2, 1, "5", {{2, "6"}}, "SELECT value_1 FROM \"807\" WHERE type = 0", "5"},
        {808, 1, 2, "Boost", {{1, "Normal"}}, "SELECT card_setting1 FROM \"808\"", "0"},
        {809, 1, 0, "Disable", {{1, "Enable"}}, "SELECT setting_code FROM \"809\"", "1"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);
}

}  // namespace
}  // namespace tlm::test
