// The sheets of the 300 and 310 ranges on-line against the simulated system: each sheet
// shape opened from the tree reads its table from the system, and one edit saved goes back
// into the system's table.

#include "core/mduDefine.h"
#include "link/LinkSettings.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"
#include "support/SimLink.h"
#include "support/TreeSimFixture.h"
#include "support/Watchdog.h"

#include <chrono>
#include <utility>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Qz7x");

class Mmc300OnLineTest : public TreeSimFixture {
protected:
    // The sheet of the MMC opened from the tree, nullptr when none opened.
    frmChild* OpenSheet(int mmc)
    {
        OpenFromTree(mmc);
        frmChild* sheet = ActiveSheet();
        return sheet && sheet->Mmc() == mmc ? sheet : nullptr;
    }
};

TEST_F(Mmc300OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString file = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(file.isEmpty());
    {
        // Stations 201-204 on ports 0-3, a card 59 in slot 4 (ports 96-111), and what the
        // system holds of the sheets.
        Database system;
        ASSERT_TRUE(system.Open(file));
        for (int port = 0; port < 4; ++port) {
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, ?)"),
                                       {port, QString::number(201 + port), QString::number(301 + port)}));
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, 1)"), {port}));
        }
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 59)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"301\" VALUES (1, 2, 2, 2, 2, 2, 2)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"316\" VALUES (1, 3, 1)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"310\" VALUES (1, 4)")));
    }
    ASSERT_TRUE(StartLanSimulator(m_sim, file, kPasscode));
    LinkOn(kPasscode);
    ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
    ASSERT_TRUE(gOnLine);

    struct Case {
        int mmc;
        int row;          // the cell read from the system and the cell edited
        int col;
        QString read;     // what the system's table shows there
        QList<std::pair<int, QString>> edits;  // (row, text) in column col
        QString query;    // on the system's file after the save
        QString expected;
    };
    const Case cases[] = {
        {301, 3, 2, "3", {{3, "5"}}, "SELECT rp_1 FROM \"301\" WHERE port_no = 1", "4"},
        {310, 2, 2, "5", {{2, "2"}}, "SELECT setting_no FROM \"310\" WHERE port_no = 1", "1"},
        {316, 2, 2, "204", {{2, "203"}}, "SELECT target_port FROM \"316\" WHERE port_no = 1", "2"},
        {315, 1, 1, "", {{1, "201"}, {2, "202"}}, "SELECT port_a || ',' || port_b FROM \"315\"", "0,1"},
        {324, 2, 3, "Standard", {{2, "Mode 1"}}, "SELECT port_code_0 || ',' || port_no_0 FROM \"324\" WHERE cabinet = 0 AND slot = 3",
         "0,96"},
        {3041, 1, 1, "On", {{1, "Off"}}, "SELECT map_1 FROM \"3041\" WHERE port_no = 0", "254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        frmChild* sheet = OpenSheet(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        ASSERT_GT(grid.Rows(), c.row);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), c.read);
        for (const auto& [row, text] : c.edits)
            grid.SetTextMatrix(row, c.col, text);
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

    // 3141 has no message of its own: its item says so (on-line it opens no sheet).
    const int index = ItemOf(3141);
    ASSERT_GE(index, 0);
    EXPECT_EQ(gTreeItems[index].msg_id, 0);
}

}  // namespace
}  // namespace tlm::test
