// Sheets of the 740 and 750 ranges on-line against the simulated system: each opened from
// the tree reads its table from the system, and one edit saved goes back into the system's
// table; a save of 750 sends its companion table 899 with it.

#include "mmc/OnLineSheetFixture.h"

#include "core/mduDefine.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

class Mmc740OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc740OnLineTest, SheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    QStringList statements;
    for (const char* table : {"741", "747", "750", "761", "899"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("INSERT INTO \"724\" VALUES (0, 1, '201', NULL)")
               << QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (0, 1)")
               << QStringLiteral("INSERT INTO \"741\" VALUES (0, 0, 0)")
               << QStringLiteral("INSERT INTO \"747\" VALUES (0, 12)")
               << QStringLiteral("INSERT INTO \"750\" (value_0, value_1) VALUES (3, 4)")
               << QStringLiteral("INSERT INTO \"899\" (value_0) VALUES (1)")
               << QStringLiteral("INSERT INTO \"761\" (tenant_no, value_1, entry_no, value_3) VALUES (0, 1, 0, 105)");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        {741, 1, 2, "Off", {{1, "On"}}, "SELECT value_2 FROM \"741\" WHERE port_no = 0 AND tenant_no = 0", "1"},
        {747, 1, 0, "12", {{1, "34"}}, "SELECT value_1 FROM \"747\" WHERE tenant_no = 0", "34"},
        {761, 1, 2, "1.05", {{1, "2.50"}}, "SELECT value_3 FROM \"761\" WHERE tenant_no = 0 AND entry_no = 0", "250"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);

    // 750: the file's 899 goes with it.
    frmChild* sheet = OpenSheet(750);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("3"));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"899\" SET value_0 = 7")));
    sheet->grdForm->SetTextMatrix(2, 1, QStringLiteral("9"));
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified) << qPrintable(m_sim.Log().right(2000));
    Database system;
    ASSERT_TRUE(system.Open(file, true));
    EXPECT_EQ(system.Scalar(QStringLiteral("SELECT value_0 || ',' || value_1 FROM \"750\"")).toString(), QStringLiteral("3,9"));
    EXPECT_EQ(system.Scalar(QStringLiteral("SELECT value_0 FROM \"899\"")).toString(), QStringLiteral("7"));
}

}  // namespace
}  // namespace tlm::test
