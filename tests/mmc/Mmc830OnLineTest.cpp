// The LAN and IP sheets on-line against the simulated system: each opened from the tree
// reads its table from the system, one edit saved goes back into the system's table, and
// saving the system addresses asks whether the system is to be reset: Yes ends the link.

#include "mmc/OnLineSheetFixture.h"

#include "core/mduDefine.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc830OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc830OnLineTest, SheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    QStringList statements;
    for (const char* table : {"830", "835", "837", "838", "839"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 9, 31)")
               << QStringLiteral("INSERT INTO \"830\" VALUES (192,168,0,1, 0,0,0,0, 0,0,0,0, 0,0,0,0, 0)")
               << QStringLiteral("INSERT INTO \"835\" (opt_5, opt_18) VALUES (7, 5)")
               << QStringLiteral("INSERT INTO \"837\" (item, data_38, data_39) VALUES (0, 19, 196)")
               << QStringLiteral("INSERT INTO \"838\" VALUES (0, 0, 10,0,0,7)")
               << QStringLiteral("INSERT INTO \"839\" VALUES (0, 0, 'door', NULL, 60, 0, 0)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    AnswerBoxes({QMessageBox::No});  // 830: no reset, the link stays
    const EditCase cases[] = {
        {830, 1, 1, "192", {{1, "172"}}, "SELECT addr1_octet1 || '/' || reset_request FROM \"830\"", "172/0"},
        {835, 19, 1, "00000101", {{19, "10000001"}}, "SELECT opt_18 FROM \"835\"", "129"},
        {837, 7, 1, "5060", {{7, "5070"}}, "SELECT data_38 || ',' || data_39 FROM \"837\" WHERE item = 0", "19,206"},
        {838, 1, 1, "10.0.0.7", {{1, "10.0.0.8"}}, "SELECT addr_octet4 FROM \"838\" WHERE entry = 0", "8"},
        {839, 1, 1, "door", {{1, "gate"}}, "SELECT entry_text_1 FROM \"839\" WHERE \"table\" = 0", "gate"},
    };
    for (const EditCase& c : cases) {
        SendEdit(file, c);
        ASSERT_TRUE(gOnLine) << c.mmc;
    }

    // Yes: the addresses go to the system, which is then reset, and the link ends.
    frmChild* sheet = OpenSheet(830);
    ASSERT_NE(sheet, nullptr);
    AnswerBoxes({QMessageBox::Yes});
    sheet->grdForm->SetTextMatrix(1, 4, QStringLiteral("9"));
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gOnLine);
    Database system;
    ASSERT_TRUE(system.Open(file, true));
    EXPECT_EQ(system.Scalar(QStringLiteral("SELECT addr1_octet4 || '/' || reset_request FROM \"830\"")).toString(),
              QStringLiteral("9/1"));
}

}  // namespace
}  // namespace tlm::test
