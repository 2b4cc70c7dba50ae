// The destination, plan and port-number sheets of the 730 range on-line against the
// simulated system: each opened from the tree reads its table from the system, and one
// edit saved goes back into the system's table.

#include "core/mduDefine.h"
#include "link/LinkSettings.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"
#include "support/SimLink.h"
#include "support/TreeSimFixture.h"
#include "support/Watchdog.h"

#include <chrono>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Qz7x");

class Mmc730OnLineTest : public TreeSimFixture {};

TEST_F(Mmc730OnLineTest, DestinationPlanAndPortSheetsReadTheSystemAndSendAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString file = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(file.isEmpty());
    {
        // Station 201 on port 10, and a card of type 5 at cabinet 0, slot 3 whose port 71
        // is station 202; what the system holds of the sheets.
        Database system;
        ASSERT_TRUE(system.Open(file));
        for (const char* table : {"724", "999", "9991", "732", "733", "7361"})
            ASSERT_TRUE(system.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (10, 1, '201', NULL), (71, 17, '202', NULL)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 5)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (71, 17, 0, 3, 7)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"732\" VALUES (0, 0, 0, '12', 6, 2)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"733\" (tenant_no, plan_no, value_2) VALUES (0, 0, 4)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"7361\" (port_no, value_1) VALUES (71, 6)")));
    }
    ASSERT_TRUE(StartLanSimulator(m_sim, file, kPasscode));
    LinkOn(kPasscode);
    ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
    ASSERT_TRUE(gOnLine);

    struct Case {
        int mmc;
        int row;
        int col;
        QString read;   // what the system's table shows there
        QString typed;  // typed into the same cell
        QString query;  // on the system's file after the save
        QString expected;
    };
    const Case cases[] = {
        {732, 1, 3, "P03", "P05", "SELECT dest_type || ',' || dest_value FROM \"732\" WHERE entry_no = 0", "6,4"},
        {733, 2, 1, "5", "12", "SELECT value_2 FROM \"733\" WHERE tenant_no = 0 AND plan_no = 0", "11"},
        {7361, 1, 2, "7", "64", "SELECT value_1 FROM \"7361\" WHERE port_no = 71", "63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        OpenFromTree(c.mmc);
        frmChild* sheet = ActiveSheet();
        ASSERT_TRUE(sheet && sheet->Mmc() == c.mmc);
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_GT(grid.Rows(), c.row);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.read);
        grid.SetTextMatrix(c.row, c.col, c.typed);
        gSheetModified = true;
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << qPrintable(m_sim.Log().right(2000));
        Database system;
        ASSERT_TRUE(system.Open(file, true));
        EXPECT_EQ(system.Scalar(c.query).toString(), c.expected);
        system.Close();
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace tlm::test
