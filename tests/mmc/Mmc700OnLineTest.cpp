// The sheets of the 700 range on-line against the simulated system: each sheet shape opened
// from the tree reads its table from the system, and one edit saved goes back into the
// system's table. The list of 709 switches to 7091 and 7092 through its group selector,
// each read from the system.

#include "mmc/OnLineSheetFixture.h"

#include "support/Watchdog.h"

#include <QComboBox>

#include <chrono>

namespace tlm::test {
namespace {

class Mmc700OnLineTest : public OnLineSheetFixture {};

TEST_F(Mmc700OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(400));
    QStringList statements;
    for (int port = 0; port < 4; ++port)
        statements << QStringLiteral("INSERT INTO \"724\" VALUES (%1, 1, '%2', '%3')").arg(port).arg(201 + port).arg(301 + port);
    // A new file holds factory rows of these tables; the system here holds only the rows below.
    for (const char* table : {"701", "702", "704", "705", "707", "708", "709", "7091", "7092"})
        statements << QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table));
    statements << QStringLiteral("INSERT INTO \"701\" VALUES (0, 0, 20, 0)")
               << QStringLiteral("INSERT INTO \"702\" VALUES (0, '11', 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0)")
               << QStringLiteral("INSERT INTO \"704\" VALUES (0, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)")
               << QStringLiteral("INSERT INTO \"705\" VALUES (2, 500, 0, '11', 'ONE'), (2, 501, -32768, NULL, NULL)")
               << QStringLiteral("INSERT INTO \"707\" VALUES (0, 0, '1234', 0)")
               << QStringLiteral("INSERT INTO \"708\" VALUES (0, 0, 'A1')")
               << QStringLiteral("INSERT INTO \"709\" VALUES (0, 0, '12')")
               << QStringLiteral("INSERT INTO \"7091\" VALUES (0, 0, '71')")
               << QStringLiteral("INSERT INTO \"7092\" VALUES (0, 0, 'SEVENTY-TWO')");
    const QString file = LinkToSystem(statements);
    ASSERT_FALSE(file.isEmpty());

    const EditCase cases[] = {
        // Page 0 of the first class, sorted by name: ACCOUNT CD (20) comes first.
        {701, 1, 2, "Disable", {{1, "Enable"}}, "SELECT feat_value FROM \"701\" WHERE cos_no = 0 AND feat_no = 20", "1"},
        {702, 2, 1, "11", {{3, "22"}}, "SELECT group_concat(text_1) FROM (SELECT text_1 FROM \"702\" ORDER BY entry_no)",
         "11,22"},
        {704, 2, 1, "A", {{3, "B"}}, "SELECT value_3 FROM \"704\" WHERE char_no = 0", "66"},
        {705, 1, 1, "ONE", {{2, "TWO"}}, "SELECT spd_name FROM \"705\" WHERE spd_no = 501", "TWO"},
        // The code read from the system shows masked.
        {707, 1, 1, "****", {{2, "5678"}}, "SELECT auth_code FROM \"707\" WHERE tenant_no = 0 AND entry_no = 1", "5678"},
        {708, 1, 1, "A1", {{2, "A2"}}, "SELECT code FROM \"708\" WHERE tenant_no = 0 AND entry_no = 1", "A2"},
        {709, 1, 1, "12", {{2, "34"}}, "SELECT text_2 FROM \"709\" WHERE tenant_no = 0 AND entry_no = 1", "34"},
    };
    for (const EditCase& c : cases)
        SendEdit(file, c);

    // 709's group selector reads 7091 and 7092 from the system.
    frmChild* sheet = OpenSheet(709);
    ASSERT_NE(sheet, nullptr);
    const std::pair<int, const char*> tables[] = {{7091, "71"}, {7092, "SEVENTY-TWO"}};
    for (const auto& [mmc, text] : tables) {
        sheet->cboGroup->setCurrentIndex(mmc == 7091 ? 1 : 2);
        sheet->cboGroup_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->Mmc(), mmc);
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QLatin1String(text)) << mmc;
    }
}

}  // namespace
}  // namespace tlm::test
