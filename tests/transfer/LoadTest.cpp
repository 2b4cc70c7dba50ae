// The progress window of the bulk transfers: stage caption and layout by direction and
// verify choice, the position shown, and the Cancel / Close button.

#include "core/MainFrame.h"
#include "support/AppFixture.h"

#include "app/mdiOmbri.h"
#include "link/Link.h"
#include "transfer/TransferList.h"
#include "transfer/frmLoad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace tlm {
namespace {

class LoadTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gVerifyAfterUpload = false;
        gUserCancel = false;
    }
    void TearDown() override
    {
        frmLoad::Unload();
        gTransferMode = 0;
        gVerifyAfterUpload = false;
        gUserCancel = false;
        AppFixture::TearDown();
    }
};

TEST_F(LoadTest, StageCaptionAndLayout)
{
    struct Case {
        std::uint8_t mode;
        bool verify;
        int caption;
        int height;  // pixels: 4500 or 5865 twips
    };
    for (const Case& c : {Case{2, false, 342, 300}, Case{1, false, 341, 300}, Case{1, true, 341, 391}}) {
        SCOPED_TRACE(c.caption + c.verify);
        gTransferMode = c.mode;
        gVerifyAfterUpload = c.verify;
        frmLoad* window = frmLoad::Show();
        EXPECT_EQ(window->lblLoad->text(), Lang(c.caption));
        EXPECT_EQ(window->cmdCancel->text(), Lang(340));
        EXPECT_EQ(window->Label1->text(), Lang(343));
        EXPECT_EQ(window->height(), c.height);
        // The status table lies below the short window's edge.
        EXPECT_EQ(window->grdStatus->geometry().top() < window->height(), c.verify);
        EXPECT_EQ(gBulkProgressBar.data(), window->prgMmc);
        if (c.verify) {
            ASSERT_EQ(window->grdStatus->rowCount(), 4);
            EXPECT_EQ(window->grdStatus->item(2, 1)->text(), QStringLiteral("Downloading from the System"));
            ASSERT_EQ(window->grdMMC->rowCount(), 1);
            EXPECT_EQ(window->grdMMC->item(0, 0)->text(), QStringLiteral("MMC Name"));
            EXPECT_EQ(window->grdMMC->item(0, 1)->text(), QStringLiteral("Result"));
        }
        frmLoad::Unload();
        EXPECT_EQ(frmLoad::Current(), nullptr);
        EXPECT_EQ(gBulkProgressBar.data(), nullptr);
    }
}

TEST_F(LoadTest, PositionOfTheCurrentEntry)
{
    gTransferMode = 2;
    frmLoad* window = frmLoad::Show();
    window->SetLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    window->SetPosition(1);
    EXPECT_EQ(window->prgAll->value(), 66);
    window->Refresh();
    EXPECT_EQ(window->lstLoad->currentRow(), 1);
    EXPECT_EQ(window->lblCount->text(), QStringLiteral("2/3"));
    window->SetPosition(2);
    EXPECT_EQ(window->prgAll->value(), 100);
    window->Refresh();
    EXPECT_EQ(window->lblCount->text(), QStringLiteral("3/3"));
}

// The run writes prgMmc and prgAll as often as it likes; the bars the user sees take
// their values only when the window refreshes, on its timer, never in the writer's call.
TEST_F(LoadTest, TheScreenFollowsOnItsTimer)
{
    gTransferMode = 2;
    frmLoad* window = frmLoad::Show();
    window->SetLines({QStringLiteral("a"), QStringLiteral("b")});
    auto* shownMmc = window->findChild<QProgressBar*>(QStringLiteral("prgMmcShown"));
    auto* shownAll = window->findChild<QProgressBar*>(QStringLiteral("prgAllShown"));
    ASSERT_NE(shownMmc, nullptr);
    ASSERT_NE(shownAll, nullptr);
    EXPECT_TRUE(shownMmc->isVisible());
    EXPECT_FALSE(window->prgMmc->isVisible());
    window->Refresh();

    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    // No widget is painted while the run writes.
    QCoreApplication::instance()->installEventFilter(&counter);
    window->SetPosition(1);
    for (int block = 1; block <= 1000; ++block)
        window->prgMmc->setValue(block / 10);
    QCoreApplication::instance()->removeEventFilter(&counter);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(shownMmc->value(), 0);
    EXPECT_NE(window->lblCount->text(), QStringLiteral("2/2"));

    // Within a few refresh periods the screen shows where the run is.
    QElapsedTimer clock;
    clock.start();
    while (shownMmc->value() != 100 && clock.elapsed() < 20 * frmLoad::kRefreshMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(shownMmc->value(), 100);
    EXPECT_EQ(shownAll->value(), 100);
    EXPECT_EQ(window->lblCount->text(), QStringLiteral("2/2"));
    EXPECT_EQ(window->lstLoad->currentRow(), 1);
}

TEST_F(LoadTest, CancelDisablesAndCloseCloses)
{
    mdiOmbri main;
    gTransferMode = 1;
    frmLoad* window = frmLoad::Show();
    SetMainWindowEnabled(false);
    window->cmdCancel->click();
    EXPECT_TRUE(gUserCancel);
    EXPECT_FALSE(window->cmdCancel->isEnabled());
    EXPECT_EQ(frmLoad::Current(), window);

    // After a verified upload the button reads "Close": a click closes the window and
    // gives the main window back.
    window->cmdCancel->setEnabled(true);
    window->cmdCancel->setText(QStringLiteral("Close"));
    window->cmdCancel->click();
    EXPECT_EQ(frmLoad::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
}

}  // namespace
}  // namespace tlm
