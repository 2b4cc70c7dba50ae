// The conversion log window: the log's bytes in the legacy code page as the document's
// lines, the page header and dated footer, the modal window of the Help menu and its
// registry slot, and a log that can't be read.

#include "print/frmLogPrint.h"

#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduStartUp.h"
#include "platform/LegacyText.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QTimer>

namespace tlm::test {
namespace {

// The tests reach the log window by two routes: straight through its static functions, from
// ReadLog to BuildLogDocument to the document's lines, and through the main window's Help menu
// command, which has to open and close the real window. Both routes use the one file at LogPath,
// so a test puts its log, or something unreadable, there first. That path and the process-wide
// legacy code page outlive a test, and TearDown resets both.
class LogPrintTest : public AppFixture {
protected:
    void TearDown() override
    {
        const QString path = frmLogPrint::LogPath();
        QFile::remove(path);
        // QFile::remove does not delete a directory, which is what the unreadable-log test leaves
        // at this path.
        QDir(path).removeRecursively();
        SetLegacyCodePage(LegacyCodePage::Cp1252);
        AppFixture::TearDown();
    }

    // Opened without the Text flag, so line ends and code page bytes reach the disk exactly as
    // given. A failed ASSERT leaves only this helper; the calling test runs on.
    static void WriteLog(const QByteArray& bytes)
    {
        QFile file(frmLogPrint::LogPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The document's lines from the log file as the window reads it.
    static QStringList LogLines()
    {
        QString text;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(frmLogPrint::ReadLog(frmLogPrint::LogPath(), text));
        PreviewDocument document;
        frmLogPrint::BuildLogDocument(document, text, QDate(2004, 3, 5));
        return document.Lines();
    }
};

TEST_F(LogPrintTest, TheWholeLogBecomesTheBodyInTheLegacyCodePage)
{
    struct Case {
        const char* name;
        LegacyCodePage codePage;
        QByteArray bytes;
        QStringList lines;
    };
    // A line end closes a line and does not start another: "only" with three line ends gives three
    // lines, "only" and two blanks, and an empty log gives none.
    const Case cases[] = {
        {"two runs, CR LF", LegacyCodePage::Cp1252,
         "Run 1: 3.05 -> 3.06\r\n  table 724 converted\r\n\r\nRun 2: 3.06 -> 3.07\r\n  caf\xE9 done\r\n",
         {"Run 1: 3.05 -> 3.06", "  table 724 converted", "", "Run 2: 3.06 -> 3.07", QString::fromUtf8("  café done")}},
        {"LF, no end of line after the last", LegacyCodePage::Cp1252, "first\nlast", {"first", "last"}},
        {"blank lines at the end are kept", LegacyCodePage::Cp1252, "only\r\n\r\n\r\n", {"only", "", ""}},
        {"Korean", LegacyCodePage::Cp949, "\xC7\xD1\xB1\xDB log\r\n", {QString::fromUtf8("한글 log")}},
        {"empty", LegacyCodePage::Cp1252, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before LogLines, since the bytes are decoded on reading; WriteLog does not depend on
        // it.
        SetLegacyCodePage(c.codePage);
        WriteLog(c.bytes);
        EXPECT_EQ(LogLines(), c.lines);
    }
}

TEST_F(LogPrintTest, HeaderAndFooterOfTheDayTheWindowOpens)
{
    PreviewDocument document;
    frmLogPrint::BuildLogDocument(document, QString(), QDate(2004, 3, 5));
    EXPECT_EQ(document.Header(), QString(Lang(88)).remove(QLatin1Char('&')));
    EXPECT_FALSE(document.Header().isEmpty());
    // The page number's %d is still unfilled in the document's footer.
    EXPECT_EQ(document.Footer(), QStringLiteral("05-Mar-04|| Page %d "));
    EXPECT_TRUE(document.Lines().isEmpty());
    EXPECT_EQ(document.Paginate(50).size(), 1);  // header and footer on one page

    frmLogPrint window(QStringLiteral("line"), QDate(2026, 12, 13));
    EXPECT_EQ(window.Document().Footer(), QStringLiteral("13-Dec-26|| Page %d "));
}

TEST_F(LogPrintTest, TheHelpMenuShowsTheLogModalInItsSlotUntilCancel)
{
    WriteLog("converted\r\n");
    mdiOmbri main;
    bool seen = false;
    // Queued before the menu call, which blocks while the modal window is open; the window's own
    // event loop runs these checks. The flag shows they ran to that point, as a failed ASSERT only
    // leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* window = dynamic_cast<frmLogPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        seen = true;
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->windowTitle(), Lang(400));
        EXPECT_EQ(window->mnuPrint->title(), QStringLiteral("&Print"));
        EXPECT_TRUE(PageFitsAcross(*window));
        EXPECT_EQ(window->mnuPrint1[0]->text(), Lang(25));
        EXPECT_TRUE(window->mnuPrint1[1]->isSeparator());
        EXPECT_EQ(window->mnuPrint1[2]->text(), Lang(356));
        EXPECT_DOUBLE_EQ(window->vpPrintView->zoomFactor(), 0.98);
        EXPECT_EQ(window->Document().Lines(), QStringList{QStringLiteral("converted")});
        EXPECT_TRUE(gDialogOpen[DialogSlot::frmLogPrint]);
        EXPECT_EQ(gDialogs[DialogSlot::frmLogPrint], window);
        // Comes last: it closes the window and lets HelpMenuClick return.
        window->mnuPrint1[2]->trigger();
    });
    main.HelpMenuClick(3);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmLogPrint]);
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(LogPrintTest, ALogThatCannotBeReadIsNamed)
{
    // A directory in the log's place exists but cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(frmLogPrint::LogPath()));
    mdiOmbri main;
    main.HelpMenuClick(3);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().at(0).text, QDir::toNativeSeparators(frmLogPrint::LogPath()) + "\r\n" + Lang(2612));
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmLogPrint]);
}

}  // namespace
}  // namespace tlm::test
