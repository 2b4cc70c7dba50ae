// The digital trunk sheets on-line against the simulated system: each sheet shape opened
// from the tree reads its table from the system, and one edit saved goes back into the
// system's table.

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

class Mmc420OnLineTest : public TreeSimFixture {};

TEST_F(Mmc420OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString file = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(file.isEmpty());
    {
        // A pair of device-24 ports 40/41 numbered 701/702, a card 18 in cabinet 0 slot 4, and
        // what the system holds of the sheets.
        Database system;
        ASSERT_TRUE(system.Open(file));
        for (int port : {40, 41}) {
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 24, ?, NULL)"),
                                       {port, QString::number(661 + port)}));
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, 24)"), {port}));
        }
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 18)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"421\" VALUES (40, 2, 0, 0, 0, 0, 0)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"429\" VALUES (0, 4, 1)")));
    }
    ASSERT_TRUE(StartLanSimulator(m_sim, file, kPasscode));
    LinkOn(kPasscode);
    ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
    ASSERT_TRUE(gOnLine);

    struct Case {
        int mmc;
        int row;
        int col;
        QString read;
        QString edit;
        QString query;
        QString expected;
    };
    const Case cases[] = {
        {421, 2, 2, "3", "5", "SELECT value_1 FROM \"421\" WHERE port_no = 40", "4"},
        {429, 1, 3, "Master", "Slave", "SELECT card_setting FROM \"429\" WHERE cabinet_no = 0 AND slot_no = 4", "2"},
        {427, 1, 3, "Pair 1", "Pair 2", "SELECT pair_type FROM \"427\" WHERE port_no = 41", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        OpenFromTree(c.mmc);
        frmChild* sheet = ActiveSheet();
        ASSERT_TRUE(sheet && sheet->Mmc() == c.mmc);
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_GT(grid.Rows(), c.row);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.read);
        grid.SetTextMatrix(c.row, c.col, c.edit);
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
