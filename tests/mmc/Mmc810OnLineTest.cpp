// The sheets of the 810 range on-line against the simulated system: each opened from the tree
// reads its table from the system, one edit saved goes back into the system's table, and
// saving the country sends it and then ends the link.

#include "mmc/OnLineSheetFixture.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc810OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc810OnLineTest, SheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    QStringList statements;
    for (const char* table : {"810", "812", "816", "8201", "824", "825", "826", "829"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("INSERT INTO \"8201\" (entry_name, entry_no) VALUES ('gw', 0)")
               << QStringLiteral("INSERT INTO \"825\" (vm_sts, setting_text) VALUES (1, '77')")
               << QStringLiteral("INSERT INTO \"826\" VALUES (0, 1, 0)")
               << QStringLiteral("UPDATE \"860\" SET option_5 = 1")  // the halt sheet opens only with it
               << QStringLiteral("INSERT INTO \"810\" VALUES (0, 255, 255)")
               << QStringLiteral("INSERT INTO \"816\" (group_choice, row_1) VALUES (1, 19)")
               << QStringLiteral("INSERT INTO \"824\" VALUES (0, 'desk', 1, 5, 7, 1)")
               << QStringLiteral("INSERT INTO \"829\" (prt_port, prt_number21) VALUES (19, 50)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {8201, 1, 1, "gw", {{1, "core"}}, "SELECT entry_name FROM \"8201\" WHERE entry_no = 0", "core"},
        {825, 4, 2, "77", {{4, "88"}}, "SELECT setting_text FROM \"825\"", "88"},
        {826, 1, 1, "2", {{1, "3"}}, "SELECT entry_cabinet FROM \"826\" WHERE entry_no = 0", "2"},
        {810, 0, 1, "Running", {{0, "Halted"}}, "SELECT type FROM \"810\"", "1"},
        {816, 1, 2, "3", {{1, "4"}}, "SELECT row_1 FROM \"816\"", "20"},
        {824, 1, 4, "5", {{1, "6"}}, "SELECT wait_len FROM \"824\" WHERE entry_no = 0", "6"},
        {829, 18, 1, "50", {{18, "61"}}, "SELECT prt_number21 FROM \"829\" WHERE prt_port = 19", "61"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);

    // The country chosen goes to the system and the link ends.
    frmChild* sheet = OpenSheet(812);
    ASSERT_NE(sheet, nullptr);
    Recordset items = OpenItemRows(812);
    sheet->grdForm->SetTextMatrix(1, 0, GetTextById(items, 2));
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gOnLine);
    Database system;
    ASSERT_TRUE(system.Open(file, true));
    EXPECT_EQ(system.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"812\"")).toInt(), 1);
}

}  // namespace
}  // namespace tlm::test
