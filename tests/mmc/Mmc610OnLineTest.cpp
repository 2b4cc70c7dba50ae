// The sheets of the 610 range on-line against the simulated system: each sheet shape opened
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
#include <utility>

namespace tlm::test {
namespace {

const QString kPasscode = QStringLiteral("Qz7x");

class Mmc610OnLineTest : public TreeSimFixture {};

TEST_F(Mmc610OnLineTest, EachSheetShapeReadsTheSystemAndSendsAnEditBack)
{
    Watchdog watchdog(std::chrono::seconds(300));
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString file = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(file.isEmpty());
    {
        // Stations 201-204 on ports 0-3, and what the system holds of the sheets.
        Database system;
        ASSERT_TRUE(system.Open(file));
        for (int port = 0; port < 4; ++port) {
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, ?)"),
                                       {port, QString::number(201 + port), QString::number(301 + port)}));
            ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, 1)"), {port}));
        }
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"610\" VALUES (0, 0, 'Hall', 5)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"611\" VALUES (0, 1)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"614\" VALUES (1, 4)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"615\" (group_no, seq_no, group_option, member_count, "
                                                  "member_port_1) VALUES (0, 0, 1, 1, 0)")));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"616\" VALUES (0, 2)")));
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
        {610, 1, 1, "Hall", {{1, "Desk"}}, "SELECT entry_text || ',' || entry_value FROM \"610\" WHERE entry_no = 0",
         "Desk,5"},
        {611, 1, 2, "Assigned", {{2, "Assigned"}}, "SELECT group_concat(assigned) FROM \"611\" WHERE port_no IN (0, 1)",
         "1,1"},
        {614, 2, 2, "5", {{2, "7"}}, "SELECT index_value FROM \"614\" WHERE port_no = 1", "6"},
        {615, 2, 1, "201", {{3, "202"}},
         "SELECT member_count || ',' || member_port_1 || ',' || member_port_2 FROM \"615\" WHERE group_no = 0", "2,0,1"},
        {616, 1, 2, "203", {{1, "204"}}, "SELECT ref_port FROM \"616\" WHERE port_no = 0", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        OpenFromTree(c.mmc);
        frmChild* sheet = ActiveSheet();
        ASSERT_TRUE(sheet && sheet->Mmc() == c.mmc);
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
}

}  // namespace
}  // namespace tlm::test
