// The about box and the version history window: captions, the version list, the history
// lines (headings, numbering, long texts, Korean), a missing history table, and print.

#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "core/mduStartUp.h"
#include "platform/Settings.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace tlm::test {
namespace {

// ---- About box -----------------------------------------------------------------------

using AboutTest = AppFixture;

// The box takes its caption from the launcher's settings while it is built, so the country is
// written first and a new box is made for each case. The match is exact: "USA" gives caption 134,
// while "usa", another country and an empty value give 130.
TEST_F(AboutTest, CaptionFollowsTheLauncherCountry)
{
    const SettingsFile launcher(QStringLiteral("Fennick Launcher"), QStringLiteral("Fennick Launcher"));
    struct Case {
        const char* country;
        int caption;
    };
    for (const Case& c : {Case{"USA", 134}, Case{"usa", 130}, Case{"KOR", 130}, Case{"", 130}}) {
        ASSERT_TRUE(launcher.Write(QString(), QStringLiteral("Country ID"), c.country));
        frmAbout box;
        EXPECT_EQ(box.windowTitle(), Lang(c.caption)) << c.country;
    }
    // If both captions had the same text, the cases above would pass whatever the country, so the
    // two must differ.
    EXPECT_NE(Lang(130), Lang(134));
}

// The box is built here but not shown. That is enough for its constructor to fill the labels and
// to enter it in gDialogs and gDialogOpen.
TEST_F(AboutTest, ShowsTheVersionTextsWithoutButtonsOrCloseBox)
{
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), Lang(130));
    EXPECT_EQ(box.lblVersionTitle->text(), Lang(132));
    EXPECT_EQ(box.lblText->text(), Lang(131));
    // The same version text as the start dialog: the newest data version File New offers.
    EXPECT_EQ(box.lblVersion->text(), "V3.06  2004.10.30");
    EXPECT_TRUE(box.findChildren<QPushButton*>().isEmpty());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(gDialogs[DialogSlot::frmAbout], &box);
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmAbout]);
}

// ShowAboutDialog does not return until the box closes, so the keys come from a timer that fires
// inside its event loop.
TEST_F(AboutTest, OnlyEscapeClosesIt)
{
    // Starts as false, so the test also fails if the callback does not get as far as the keys.
    bool openAfterOtherKeys = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<frmAbout*>(box), nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_A);
        openAfterOtherKeys = box->isVisible() && gDialogOpen[DialogSlot::frmAbout];
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowAboutDialog(nullptr);
    EXPECT_TRUE(openAfterOtherKeys);
    // Closing must undo both entries made at construction, the open flag and the pointer to the
    // box.
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmAbout]);
    EXPECT_TRUE(gDialogs[DialogSlot::frmAbout].isNull());
}

// ---- Version history -----------------------------------------------------------------

class DetailsTest : public AppFixture {
protected:
    // The print target may be a lambda that holds a reference to a local of the test body, which
    // is gone by now. It is cleared before the base class takes down the rest.
    void TearDown() override
    {
        gDetailsPrintTarget = nullptr;
        AppFixture::TearDown();
    }

    QString LangDbPath() const { return InstallPath() + QStringLiteral("/DB_K70P/LangTable.mdb"); }

    // Replaces the history rows of the installed copy: {nindex, bindex, english, korean}.
    struct Row {
        // The version's position in cboList, from 0 for the oldest to 20 for the newest.
        int nindex;
        // The category: 1, 2 and 3 stand under the headings Lang(9168), Lang(9169) and Lang(9170).
        int bindex;
        // Shown for item_english and also for item_german; the korean text is shown for
        // item_korea.
        QString english;
        QString korean;
    };
    // Works through a connection of its own that ends with the call. The window reads the table
    // when it shows a version, so call this before building the window, or call ShowVersionDetails
    // again afterwards.
    void SetHistory(const QVector<Row>& rows)
    {
        Database db;
        ASSERT_TRUE(db.Open(LangDbPath()));
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM ver_details")));
        for (const Row& r : rows) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO ver_details VALUES (?, ?, ?, ?)"),
                                   {r.nindex, r.bindex, r.english, r.korean}));
        }
    }
};

TEST_F(DetailsTest, OpensOnTheNewestVersionWithItsTexts)
{
    frmDetails window;
    EXPECT_EQ(window.windowTitle(), Lang(251));
    EXPECT_EQ(window.Label1->text(), "OMBRI");
    EXPECT_EQ(window.Label2->text(), Lang(132));
    EXPECT_EQ(window.Command1[0]->text(), Lang(171));
    EXPECT_EQ(window.Command1[1]->text(), Lang(250));
    EXPECT_EQ(gDialogs[DialogSlot::frmDetails], &window);

    ASSERT_EQ(window.cboList->count(), 21);
    EXPECT_EQ(window.cboList->itemText(0), "V2.01  2003-03-31");
    // The entries at 2 and 3 end in a space that belongs to the list text. PrintHeader gives the
    // same version without it.
    EXPECT_EQ(window.cboList->itemText(2), "V2.03  2003-04-29 ");
    EXPECT_EQ(window.cboList->itemText(3), "V2.04  2003-05-29 ");
    EXPECT_EQ(window.cboList->itemText(14), "V2.20  2004-02-25");
    EXPECT_EQ(window.cboList->currentIndex(), 20);
    EXPECT_EQ(window.cboList->currentText(), "V3.05  2004-10-30");

    // A filled list starts with an empty line, then a heading in brackets, then the first numbered
    // entry.
    const QStringList shown = window.DetailLines();
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[0], QString());
    EXPECT_TRUE(shown[1].startsWith(QLatin1Char('[')));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("01: ")));

    // Button 1 closes the window. The object lives on, so its list can still be filled and read
    // below.
    window.Command1_Click(1);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDetails]);

    // The installed history of the newest version is what the list showed.
    window.ShowVersionDetails(0);
    // The list must really change for version 0, or the return to version 20 would prove nothing.
    EXPECT_NE(window.DetailLines(), shown);
    window.ShowVersionDetails(20);
    EXPECT_EQ(window.DetailLines(), shown);
}

TEST_F(DetailsTest, InstalledHistoryCoversEveryVersion)
{
    frmDetails window;
    for (int v = 0; v < 21; ++v) {
        window.ShowVersionDetails(v);
        // Three lines are the least a version with history can give: the empty line, one heading
        // and one entry.
        EXPECT_GE(window.DetailLines().size(), 3) << "version " << v;
    }
}

TEST_F(DetailsTest, EmptyCategoriesAreLeftOutAndNumberingRestarts)
{
    // The rows go in with category 3 before category 1, and with spaces around a text. The window
    // must sort by category and trim: "  fixed one " becomes "01: fixed one".
    SetHistory({{5, 3, QStringLiteral("  fixed one "), QStringLiteral("k")},
                {5, 1, QStringLiteral("new one"), QStringLiteral("k")},
                {5, 1, QStringLiteral("new two"), QStringLiteral("k")},
                {6, 2, QStringLiteral("other version"), QStringLiteral("k")}});
    frmDetails window;
    EXPECT_TRUE(window.DetailLines().isEmpty());   // version 20 has no rows now
    window.cboList->setCurrentIndex(5);
    // Category 2 has no rows for version 5, so its heading and the empty line before it are both
    // missing. The count starts again at 01 under the next heading.
    const QStringList expected = {QString(), Lang(9168), "01: new one", "02: new two",
                                  QString(), Lang(9170), "01: fixed one"};
    EXPECT_EQ(window.DetailLines(), expected);
    EXPECT_EQ(Lang(9168), "[New Features]");
}

TEST_F(DetailsTest, NumbersHaveTwoDigitsUpToNine)
{
    QVector<Row> rows;
    for (int i = 1; i <= 11; ++i)
        rows.push_back({0, 2, QStringLiteral("change %1").arg(i), QString()});
    SetHistory(rows);
    frmDetails window;
    // The window opens on version 20, which has no rows here, so version 0 must be chosen.
    window.ShowVersionDetails(0);
    const QStringList lines = window.DetailLines();
    // Eleven entries after the empty line and the heading make 13 lines. Entry n stands at index n
    // + 1, so the step from "09" to "10" lies between lines[10] and lines[11].
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], Lang(9169));
    EXPECT_EQ(lines[2], "01: change 1");
    EXPECT_EQ(lines[10], "09: change 9");
    EXPECT_EQ(lines[11], "10: change 10");
    EXPECT_EQ(lines[12], "11: change 11");
}

// A text as long as the bound stays on one line, and one more character starts a second. The bound
// is 200 for English and German and 130 for Korean, so 200 Korean characters split into 130 and
// 70.
TEST_F(DetailsTest, LongTextsTakeASecondLineAtTheLanguageBound)
{
    struct Case {
        const char* itemTable;
        int length;
        int bound;   // 0: one line
        bool korean;
    };
    const Case cases[] = {
        {"item_english", 200, 0, false},
        {"item_english", 201, 200, false},
        {"item_german", 201, 200, false},
        {"item_korea", 130, 0, true},
        {"item_korea", 131, 130, true},
        {"item_korea", 200, 130, true},
    };
    for (const Case& c : cases) {
        QString english;
        QString korean;
        for (int i = 0; i < c.length; ++i) {
            // The letters run in cycles, so a cut one place off gives a different text and not
            // just a different length.
            english += QChar(QLatin1Char('a' + i % 26));
            // Hangul syllables take several bytes each in UTF-8, which shows that the bound counts
            // characters and not bytes.
            korean += QChar(0xAC00 + i % 50);
        }
        SetHistory({{1, 1, english, korean}});
        gItemTable = QString::fromLatin1(c.itemTable);
        frmDetails window;
        window.ShowVersionDetails(1);
        const QString& text = c.korean ? korean : english;
        QStringList expected = {QString(), Lang(9168)};
        if (c.bound == 0) {
            expected << QStringLiteral("01: ") + text;
        } else {
            // The second line carries seven spaces in place of a number, and the split neither
            // drops nor repeats a character.
            expected << QStringLiteral("01: ") + text.left(c.bound)
                     << QStringLiteral("       ") + text.mid(c.bound);
        }
        EXPECT_EQ(window.DetailLines(), expected) << c.itemTable << " " << c.length;
    }
}

TEST_F(DetailsTest, MissingHistoryShowsAnEmptyList)
{
    {
        Database db;
        ASSERT_TRUE(db.Open(LangDbPath()));
        ASSERT_TRUE(db.DropTable(QStringLiteral("ver_details")));
    }
    frmDetails window;
    EXPECT_TRUE(window.DetailLines().isEmpty());

    // The second case: the language database itself is closed, not just without its history table.
    // The list must come out empty here too.
    gLangDb.Close();
    window.ShowVersionDetails(3);
    EXPECT_TRUE(window.DetailLines().isEmpty());
}

TEST_F(DetailsTest, PrintLinesLeaveAnEmptyLineBeforeHeadings)
{
    SetHistory({{2, 1, QStringLiteral("a"), QString()}, {2, 3, QStringLiteral("b"), QString()}});
    frmDetails window;
    window.cboList->setCurrentIndex(2);
    EXPECT_EQ(window.PrintHeader(), "OMBRI " + Lang(132) + " : V2.03  2003-04-29");
    // DetailLines would give six lines for these rows. The print has nine: one more empty line
    // before each of the two headings, and one more at the top.
    const QStringList expected = {QString(), QString(), QString(), Lang(9168), "01: a",
                                  QString(), QString(), Lang(9170), "01: b"};
    EXPECT_EQ(window.PrintLines(), expected);
}

// Day and year take two digits each, so the 8th of March 2004 gives "08" and "04".
TEST(PrintDateTest, EnglishMonthAbbreviations)
{
    EXPECT_EQ(FormatPrintDate(QDate(2026, 12, 13)), "13-Dec-26");
    EXPECT_EQ(FormatPrintDate(QDate(2004, 3, 8)), "08-Mar-04");
}

TEST_F(DetailsTest, PrintWritesTheDocumentPages)
{
    QVector<Row> rows;
    // The remainder spreads the 150 rows evenly, 50 to each of the three categories, enough to run
    // past one page.
    for (int i = 1; i <= 150; ++i)
        rows.push_back({20, 1 + i % 3, QStringLiteral("recorded change number %1").arg(i), QString()});
    SetHistory(rows);
    const QString pdf = UserDir() + QStringLiteral("/history.pdf");
    gDetailsPrintTarget = [&] { return pdf; };

    frmDetails window;
    window.Command1_Click(0);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_GE(window.LastPrintPages(), 2);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Latin-1 turns each byte into one character, so the binary parts do no harm. The word
    // boundary keeps the page tree's "/Type /Pages" out of the count.
    const auto pages = QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
    EXPECT_EQ(pages, window.LastPrintPages());

    // An empty history still prints its page with header and footer.
    SetHistory({});
    // The window still holds the old lines until the version is shown again.
    window.ShowVersionDetails(20);
    window.Command1_Click(0);
    EXPECT_EQ(window.LastPrintPages(), 1);
}

TEST_F(DetailsTest, PrintWithoutPrinterTellsTheUser)
{
    // An empty name stands for having no printer: the user gets box 252 and the page count stays
    // 0.
    gDetailsPrintTarget = [] { return QString(); };
    frmDetails window;
    window.Command1_Click(0);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(BoxShown(252));
    EXPECT_EQ(window.LastPrintPages(), 0);
}

TEST_F(DetailsTest, ShownModalAndClosedByItsButton)
{
    // No list position is -1, so the check for 20 also shows that the callback ran. The click goes
    // through the button's signal, unlike the direct Command1_Click calls in the other tests.
    int index = -1;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmDetails*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        index = window->cboList->currentIndex();
        window->Command1[1]->click();
    });
    ShowDetailsDialog(nullptr);
    EXPECT_EQ(index, 20);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmDetails]);
}

}  // namespace
}  // namespace tlm::test
