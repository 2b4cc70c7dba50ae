// The wait box: its lines, progress bar, Cancel button, the main window it locks, and
// the bulk-transfer modes in which it stays away.
#include "core/MainFrame.h"
#include "app/mdiOmbri.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace tlm {
namespace {

class WaitBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main = std::make_unique<mdiOmbri>();
        m_main->show();
        gTransferMode = 0;
        gOnLine = false;
        gUserCancel = false;
    }
    void TearDown() override
    {
        gTransferMode = 0;
        HideWaitMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        gOnLine = false;
        gUserCancel = false;
    }
    static frmDispMsg* Box() { return frmDispMsg::Current(); }

    std::unique_ptr<mdiOmbri> m_main;
};

TEST_F(WaitBoxTest, ShowPutsTwoBlanksBeforeEachLineAndLocksTheMainWindow)
{
    struct Case {
        QString first;
        QString second;
        QString shownFirst;
        QString shownSecond;
    };
    const Case cases[] = {
        {"A", "", "  A", "  "},
        {"Reading MMC 100", "Please wait", "  Reading MMC 100", "  Please wait"},
        {"  x", "y ", "    x", "  y "},
    };
    for (const Case& c : cases) {
        ShowWaitMessage(c.first, c.second);
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->lblDispMsg[0]->text(), c.shownFirst);
        EXPECT_EQ(Box()->lblDispMsg[1]->text(), c.shownSecond);
    }
    EXPECT_TRUE(Box()->isVisible());
    EXPECT_FALSE(MainWindowEnabled());
    EXPECT_TRUE(Box()->aniMessage->IsPlaying());
    EXPECT_EQ(Box()->size(), QSize(350, 129));
    EXPECT_TRUE(Box()->windowFlags() & Qt::FramelessWindowHint);
}

// While the box is up the main window takes no click, key or shortcut, and its controls
// keep their look (not greyed); the box's own Cancel still takes its click. Hidden, the
// window takes them again.
TEST_F(WaitBoxTest, TheLockedWindowDropsInputAndKeepsItsLook)
{
    auto* button = new QPushButton(QStringLiteral("Press"), m_main.get());
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    auto* action = new QAction(m_main.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_main->addAction(action);
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    auto* line = new QLineEdit(m_main.get());
    line->move(button->x(), button->y() + button->height() + 10);
    line->show();
    button->setFocus();
    // A click on the line through the native window: it takes the focus unless locked.
    auto clickLine = [&] {
        QApplication::setActiveWindow(m_main.get());
        QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                          line->mapTo(m_main.get(), line->rect().center()));
    };

    auto press = [&] {
        QApplication::setActiveWindow(m_main.get());
        // Once through the native window, as the mouse comes, once sent to the control.
        QTest::mouseClick(m_main->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(m_main.get(), button->rect().center()));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier);
    };
    gOnLine = true;
    ShowWaitMessage("Reading", "Please wait");
    press();
    clickLine();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(line->hasFocus()) << "no focus is given by a click dropped";
    EXPECT_TRUE(button->isEnabled()) << "the window keeps its look";
    Box()->cmdCancel->show();
    QTest::mouseClick(Box()->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(gUserCancel);

    HideWaitMessage();
    EXPECT_TRUE(MainWindowEnabled());
    press();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(triggered, 1);
    clickLine();
    EXPECT_TRUE(line->hasFocus());
}

TEST_F(WaitBoxTest, EachLoadStartsWithCancelHiddenAndEnabled)
{
    ShowWaitMessage("one", "two");
    QPointer<frmDispMsg> first = Box();
    EXPECT_FALSE(first->cmdCancel->isVisible());
    EXPECT_TRUE(first->cmdCancel->isEnabled());

    first->cmdCancel->show();
    first->prgLoad->setRange(0, 7);
    first->prgLoad->setValue(4);
    ShowWaitMessage("one", "again");
    EXPECT_EQ(Box(), first) << "a show while up changes the lines of the same box";
    EXPECT_EQ(Box()->prgLoad->value(), 0);
    EXPECT_TRUE(Box()->cmdCancel->isVisible());

    HideWaitMessage();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
    if (first)
        first->cmdCancel->setEnabled(false);  // a Cancel clicked in the last wait
    ShowWaitMessage("new", "box");
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->isVisible());
    EXPECT_FALSE(Box()->cmdCancel->isVisible());
    EXPECT_TRUE(Box()->cmdCancel->isEnabled());
    EXPECT_EQ(Box()->prgLoad->value(), 0);
    EXPECT_EQ(Box()->prgLoad->maximum(), 100);
    EXPECT_EQ(Box()->lblDispMsg[1]->text(), "  box");
}

TEST_F(WaitBoxTest, CancelCaptionIsLanguageText144)
{
    const int savedLang = gUseLang;
    gUseLang = 0;
    ASSERT_TRUE(gLangDb.Open(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb"), true));
    gLangRs = gLangDb.OpenQuery(QStringLiteral("SELECT * FROM lang_table"));
    ShowWaitMessage("x", "y");
    EXPECT_EQ(Box()->cmdCancel->text(), "Cancel");
    gLangRs.Close();
    gLangDb.Close();
    gUseLang = savedLang;
}

TEST_F(WaitBoxTest, CancelSetsTheFlagOnceAndStaysDisabled)
{
    ShowWaitMessage("Linking", "");
    Box()->cmdCancel->show();
    QTest::mouseClick(Box()->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(gUserCancel);
    EXPECT_FALSE(Box()->cmdCancel->isEnabled());

    gUserCancel = false;  // the waiting loop took it
    QTest::mouseClick(Box()->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(gUserCancel) << "a second press set the flag again";

    // Off-line a new show leaves it disabled; on-line it is enabled again.
    ShowWaitMessage("Linking", "");
    EXPECT_FALSE(Box()->cmdCancel->isEnabled());
    gOnLine = true;
    ShowWaitMessage("Linking", "");
    EXPECT_TRUE(Box()->cmdCancel->isEnabled());
}

TEST_F(WaitBoxTest, BulkTransferKeepsTheBoxAway)
{
    for (std::uint8_t mode : {std::uint8_t(1), std::uint8_t(2)}) {
        gTransferMode = mode;
        ShowWaitMessage("Download", "");
        EXPECT_EQ(Box(), nullptr) << int(mode);
        EXPECT_TRUE(MainWindowEnabled()) << int(mode);

        SetMainWindowEnabled(false);
        HideWaitMessage();
        EXPECT_TRUE(MainWindowEnabled()) << int(mode);
    }

    // A box shown before the transfer began stays up through a hide during it.
    gTransferMode = 0;
    ShowWaitMessage("Before", "");
    gTransferMode = 2;
    HideWaitMessage();
    EXPECT_NE(Box(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
    gTransferMode = 0;
    HideWaitMessage();
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(WaitBoxTest, HideStopsTheAnimationAndClosesTheBox)
{
    ShowWaitMessage("Working", "");
    QPointer<frmDispMsg> box = Box();
    WaitAnimation* animation = box->aniMessage;
    HideWaitMessage();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(box && box->isVisible());
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());

    // Without a main window the box still works.
    m_main.reset();
    ShowWaitMessage("Alone", "");
    EXPECT_NE(Box(), nullptr);
    HideWaitMessage();
    EXPECT_EQ(Box(), nullptr);
}

// A message ends the wait: the box is gone and the window usable before the message
// shows, even a box left up when a bulk transfer began. With no box up, a message leaves
// the window as it is (the file dialogs disable it themselves).
TEST_F(WaitBoxTest, AMessageClosesTheBoxFirst)
{
    struct Seen {
        bool boxUp = true;
        bool windowEnabled = false;
    };
    Seen seen;
    gMessageBoxHook = [&](const MessageBoxRequest&) {
        seen = {Box() != nullptr, MainWindowEnabled()};
        return int(QMessageBox::Ok);
    };
    struct Case {
        const char* name;
        std::uint8_t modeDuringMessage;
        bool lang;
    };
    for (const Case& c : {Case{"plain", 0, false}, Case{"language texts", 0, true},
                          Case{"transfer began since", 2, false}}) {
        SCOPED_TRACE(c.name);
        gTransferMode = 0;
        ShowWaitMessage("Reading", "Please wait");
        QPointer<frmDispMsg> box = Box();
        ASSERT_FALSE(box.isNull());
        gTransferMode = c.modeDuringMessage;
        if (c.lang)
            LangMessageBox(QMessageBox::Critical, 2406, 2407);
        else
            ShowMessageBox(QMessageBox::Information, QStringLiteral("Done"), QString());
        EXPECT_FALSE(seen.boxUp);
        EXPECT_TRUE(seen.windowEnabled);
        EXPECT_FALSE(box && box->isVisible());
        // The caller's own hide afterwards finds nothing left to close.
        gTransferMode = 0;
        HideWaitMessage();
        EXPECT_EQ(Box(), nullptr);
        EXPECT_FALSE(box && box->isVisible());
    }

    SetMainWindowEnabled(false);
    ShowMessageBox(QMessageBox::Information, QStringLiteral("No wait"), QString());
    EXPECT_FALSE(seen.windowEnabled);
    EXPECT_FALSE(MainWindowEnabled());
    gMessageBoxHook = nullptr;
}

}  // namespace
}  // namespace tlm
