// Items whose table has no message of its own (message id 0 in the tree's rows): off-line
// their sheets open from the tree and work on the file; on-line the opener says the system
// has no such MMC and asks the system nothing. On the installed reference data, MMC 7131
// stands for them against the simulated system; off-line, MMC 7261 on system kind 18 takes
// the road from the tree to the file that every sheet takes.

#include "core/MainFrame.h"
#include "app/MmcTree.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetWindowFixture.h"
#include "support/GuiHelpers.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/TreeSimFixture.h"
#include "support/Watchdog.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>

namespace tlm::test {
namespace {

const QString kNoMmc = QStringLiteral("No corresponding MMC....");

// ---- The opener, with the link's stand-ins --------------------------------------------------

class ItemWithoutMessageOpener : public SheetWindowFixture {};

TEST_F(ItemWithoutMessageOpener, OnLineNothingIsRequestedAndNoSheetOpens)
{
    FixtureSheet(9801);
    FixtureSheet(9802);
    gTreeItems = {Item(0, 9801, 1, 50), Item(1, 9802, 1, 0)};
    m_callAnswer = [](const QString&) { gLinkState = LINK_STATE_OK; };
    gOnLine = true;
    frmChild* front = Open(9801);
    ASSERT_NE(front, nullptr);
    m_calls.clear();
    const int boxes = int(Boxes().size());

    gCurItemIndex = QStringLiteral("1");
    OpenMmcSheet();

    EXPECT_TRUE(Calls(QStringLiteral("RequestMsg")).isEmpty());
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, kNoMmc);
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_EQ(ActiveSheet(), front);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_EQ(frmDispMsg::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());

    // Off-line the same item opens on the file.
    gOnLine = false;
    frmChild* sheet = Open(9802);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Mmc(), 9802);
    EXPECT_EQ(gSheetCount, 2);
}

// A SIP page has no message of its own because its table travels with 837: on-line the
// opener says so, and asks the system nothing.
TEST_F(ItemWithoutMessageOpener, OnLineASipPageNamesTheMmcItsTableTravelsWith)
{
    FixtureSheet(8370);
    gTreeItems = {Item(0, 8370, 1, 0)};
    m_callAnswer = [](const QString&) { gLinkState = LINK_STATE_OK; };
    gOnLine = true;
    const int boxes = int(Boxes().size());
    gCurItemIndex = QStringLiteral("0");
    OpenMmcSheet();
    gOnLine = false;
    EXPECT_TRUE(Calls(QStringLiteral("RequestMsg")).isEmpty());
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, GetLangText(6032).arg(8370).arg(837));
    EXPECT_TRUE(Boxes().last().text.contains(QStringLiteral("837"))) << qPrintable(Boxes().last().text);
    EXPECT_EQ(gSheetCount, 0);
}

// ---- MMC 7261 from the installed tree -------------------------------------------------------

class ItemWithoutMessage7261 : public TreeSimFixture {
protected:
    // Cell (row, col) gets the text through the grid's editor: move there, double-click,
    // clear the old text, type, Enter.
    static void TypeIntoCell(FlexGrid& grid, int row, int col, const QString& keys)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing()) << "cell (" << row << ", " << col << ") did not open for editing";
        while (!grid.EditText().isEmpty())
            grid.SendEditKey(8);
        for (QChar key : keys)
            grid.SendEditKey(key.unicode());
        grid.SendEditKey(13);
        if (grid.IsEditing())
            grid.CommitEdit();
    }

    // Message ids of the requests the simulator has received so far, in order: messages
    // with the request's status byte (the acknowledgements of a reply's blocks carry
    // another, and may reach the trace after the exchange has ended for the program).
    QVector<int> SimRequests() const
    {
        QVector<int> ids;
        static const QRegularExpression received(
            QStringLiteral(" <- [0-9a-f]{2} ([0-9a-f]{2}) [0-9a-f]{2} [0-9a-f]{2} [0-9a-f]{2} [0-9a-f]{2} "
                           "[0-9a-f]{2} ([0-9a-f]{2})"));
        for (const QString& line : m_sim.Log().split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = received.match(line);
            if (m.hasMatch() && m.captured(2) == QLatin1String("ef"))
                ids << m.captured(1).toInt(nullptr, 16);
        }
        return ids;
    }
};

TEST_F(ItemWithoutMessage7261, OffLineOpensFromTheTreeEditsSavesAndReopens)
{
    gSystemKind = 18;
    ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("site.tlm")), true));
    gMainState = 2;
    ASSERT_TRUE(MakeTreeItemList(1, gTreeItems));
    RefreshMmcTree();
    const int index = ItemOf(7261);
    ASSERT_GE(index, 0);

    OpenFromTree(7261);
    frmChild* sheet = ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Mmc(), 7261);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    FlexGrid& grid = *sheet->grdForm;
    ASSERT_EQ(grid.Rows(), 22);
    ASSERT_NE(grid.TextMatrix(7, 2), QStringLiteral("5"));

    // A character row, typed as a user types it.
    TypeIntoCell(grid, 7, 2, QStringLiteral("5"));
    EXPECT_EQ(grid.TextMatrix(7, 2), QStringLiteral("5"));
    EXPECT_TRUE(gSheetModified);

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(gSheetModified);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"7261\" WHERE tenant_no = 0")).toInt(), 1);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT group1_1 FROM \"7261\" WHERE tenant_no = 0")).toString(),
              QStringLiteral("5"));

    // Reopened from the tree: the file's value.
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    QCoreApplication::processEvents();
    OpenFromTree(7261);
    ASSERT_NE(ActiveSheet(), nullptr);
    EXPECT_EQ(ActiveSheet()->Mmc(), 7261);
    EXPECT_EQ(ActiveSheet()->grdForm->TextMatrix(7, 2), QStringLiteral("5"));
}

TEST_F(ItemWithoutMessage7261, OnLineShowsTheMessageAndTheSystemGetsNoRequest)
{
    Watchdog watchdog(std::chrono::seconds(60));
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString file = SimProcess::MakeCustomerFile(UserDir());
    ASSERT_FALSE(file.isEmpty());
    {
        Database system;
        ASSERT_TRUE(system.Open(file));
        ASSERT_TRUE(system.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (0, '01070000', 'Site 0')")));
    }
    ASSERT_TRUE(StartLanSimulator(m_sim, file, QStringLiteral("Qz7x")));
    LinkOn(QStringLiteral("Qz7x"));
    ASSERT_EQ(gMainState, 4) << qPrintable(m_sim.Log());
    ASSERT_TRUE(gOnLine);
    const int index = ItemOf(7131);
    ASSERT_GE(index, 0);
    EXPECT_EQ(gTreeItems[index].msg_id, 0);

    const QVector<int> before = SimRequests();
    ASSERT_FALSE(before.isEmpty());  // the log-in's own requests
    const int boxes = int(Boxes().size());
    OpenFromTree(7131);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, kNoMmc);
    EXPECT_EQ(gSheetCount, 0);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_EQ(frmDispMsg::Current(), nullptr);
    EXPECT_EQ(SimRequests(), before);

    // A sheet that has a message comes next: the system's next request is its own.
    const int clip = ItemOf(728);
    ASSERT_GE(clip, 0);
    OpenFromTree(728);
    EXPECT_EQ(gSheetCount, 1);
    const QVector<int> after = SimRequests();
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.at(before.size()), gTreeItems[clip].msg_id) << qPrintable(m_sim.Log());
    EXPECT_FALSE(after.mid(before.size()).contains(0));
}

}  // namespace
}  // namespace tlm::test
