// The print file: sections of MMCs written into a buffer, the range dispatch, the file's
// open and close, and the print-file dialog's list and run.

#include "support/AppFixture.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/ReferenceDatabases.h"
#include "mmc/100/Mmc100.h"
#include "mmc/420/Mmc420.h"
#include "mmc/720/Print720.h"
#include "mmc/730/Mmc730.h"
#include "mmc/740/Mmc740.h"
#include "mmc/8300/Mmc8300.h"
#include "mmc/850/Print850.h"
#include "mmc/900/Mmc900.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/frmPrintFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>

namespace tlm::test {
namespace {

// Tests the text export of tables byte for byte, from single sections up to a whole dialog run.
// The base fixture points the global gPrintFile at a memory buffer, so section writers run without
// a disk file; tests that open a path replace that pointer, and the dialog fixture clears it
// because a run opens its own file. Tables are emptied or dropped through gCustomerDb first, so
// the expected bytes don't depend on the template's rows. The dialog tests put their own entries
// in the print list, tick them through the grid, call PrintTicked directly and then compare the
// file and the recorded message boxes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// WriteOnly truncates, so the file holds exactly these bytes afterwards. A short write counts as
// failure, which keeps a test from starting with half its old content.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PrintFileTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A fatal ASSERT in the base SetUp only returns from that function, so without this check
        // the set-up would go on with a half-built application.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/print.tlm"), true));
        m_buffer.open(QIODevice::WriteOnly);
        gPrintFile = &m_buffer;
        gPrintFileFailed = false;
    }

    void TearDown() override
    {
        // Runs while m_buffer still exists, since members die after TearDown. The globals are then
        // reset by hand so that neither a pointer to this buffer nor a failure flag reaches the
        // next test.
        ClosePrintFile();
        gPrintFile = nullptr;
        gPrintFileFailed = false;
        AppFixture::TearDown();
    }

    QString Path(const QString& name) const { return QDir(UserDir()).filePath(name); }

    QBuffer m_buffer;
};

TEST_F(PrintFileTest, EmptyTableWritesTitleNoDataTextAndTwoLineEnds)
{
    // The table names are plain digits, so they need the double quotes: SQL would read a bare 724
    // as a number.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    std::int16_t mmc = 724;
    QString title = QStringLiteral("724 STATION NUMBER");
    // Starts as the opposite of the expected result, so the check below proves that PrintFileData
    // sets the flag even when the table could be read.
    bool unreadable = true;
    ASSERT_TRUE(PrintFileData(mmc, title, &unreadable));
    const QByteArray expected = "[ 724 STATION NUMBER ]\r\n" + ToLegacyBytes(Lang(2247)) + "\r\n\r\n";
    EXPECT_EQ(m_buffer.data(), expected);
    EXPECT_FALSE(unreadable);
}

// A missing table is not a failure of the call: it returns true and writes the same bytes as an
// empty table. Only the flag tells the two cases apart, and here it starts false so that the call
// has to raise it.
TEST_F(PrintFileTest, MissingTableWritesTheEmptySectionAndSaysSo)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE IF EXISTS \"729\"")));
    std::int16_t mmc = 729;
    QString title = QStringLiteral("729 CLIP");
    bool unreadable = false;
    EXPECT_TRUE(PrintFileData(mmc, title, &unreadable));
    EXPECT_TRUE(unreadable);
    EXPECT_EQ(m_buffer.data(), "[ 729 CLIP ]\r\n" + ToLegacyBytes(Lang(2247)) + "\r\n\r\n");
}

// A section whose writer prints nothing of its rows is its title and two line ends when the
// table has rows (its rows are never read), the "no data" text when it has none.
TEST_F(PrintFileTest, TitleAloneSectionsWithAndWithoutRows)
{
    const QByteArray none = ToLegacyBytes(Lang(2247));
    for (const int number : {3041, 314}) {
        SCOPED_TRACE(number);
        const QString table = Database::QuoteIdentifier(QString::number(number));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM ") + table));
        // The pass without rows comes first, so the one DELETE above serves both passes; the
        // second then adds a single row.
        for (const bool withRows : {false, true}) {
            if (withRows) {
                // DEFAULT VALUES needs no column names, so the same statement fits both tables
                // whatever their columns are.
                ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)))
                    << gCustomerDb.LastError().toStdString();
            }
            // Clearing the bytes does not move the buffer's write position. Without the seek the
            // second section would start at the old offset, with a gap in front of it.
            m_buffer.buffer().clear();
            m_buffer.seek(0);
            std::int16_t mmc = std::int16_t(number);
            QString title = QStringLiteral("T");
            bool unreadable = true;
            ASSERT_TRUE(PrintFileData(mmc, title, &unreadable));
            EXPECT_FALSE(unreadable);
            EXPECT_EQ(m_buffer.data(), "[ T ]\r\n" + (withRows ? QByteArray() : none) + "\r\n\r\n") << withRows;
        }
    }
}

// The texts of a section come from the kept reads of the installed reference file; they
// follow the language's item table, and a change written to the file by another connection.
TEST_F(PrintFileTest, SectionTextsFollowTheLanguageAndTheReferenceFile)
{
    // Opens the texts anew on each call, so each comparison goes through the lookup that may
    // return a kept read instead of reusing an object the test holds.
    const auto firstText = [] {
        PrintTexts texts = OpenPrintTexts(300);
        return texts.items.IsEmpty() ? QString() : texts.items.Text(QStringLiteral("text"));
    };
    // SQLite does no change detection on an immutable connection, so the writes below can't be
    // noticed by that connection alone; this precondition gives the last check its meaning.
    ASSERT_TRUE(gSheetInfoDb.IsImmutable());
    const QString english = firstText();
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(firstText(), english);  // kept

    {
        Database writer;
        ASSERT_TRUE(writer.Open(SheetInfoPath())) << writer.LastError().toStdString();
        // Changes the row with the smallest rowid because firstText looks only at the first entry;
        // a change further down would go unseen.
        ASSERT_TRUE(writer.Execute(QStringLiteral("UPDATE item_danish SET text = 'Fra' WHERE mmc_no = 300 AND "
                                                  "rowid = (SELECT min(rowid) FROM item_danish WHERE mmc_no = 300)")));
    }
    const QString englishTable = gItemTable;
    // The item table's name selects the language. The new text was written to item_danish alone,
    // so reading it here shows that the kept reads are told apart by table; switching back must
    // give the untouched English text.
    gItemTable = ItemTablesForLanguage(5).item;
    EXPECT_EQ(firstText(), QStringLiteral("Fra"));
    gItemTable = englishTable;
    EXPECT_EQ(firstText(), english);

    {
        Database writer;
        ASSERT_TRUE(writer.Open(SheetInfoPath()));
        ASSERT_TRUE(writer.Execute(QStringLiteral("UPDATE item_english SET text = 'Changed' WHERE mmc_no = 300 AND "
                                                  "rowid = (SELECT min(rowid) FROM item_english WHERE mmc_no = 300)")));
    }
    EXPECT_EQ(firstText(), QStringLiteral("Changed"));
}

// The first row that holds the MMC wins; rows of ranges not built yet have no writer.
TEST_F(PrintFileTest, WriterOfEachMmcFollowsTheRowOrder)
{
    struct Case {
        int mmc;
        PrintFileWriter writer;
    };
    // Four-digit numbers don't simply follow their first three digits: 7261 shares the writer of
    // 720 to 729, but 7511 goes to the 900 writer although 750 has its own. The neighbours 8361
    // and 8362 differ as well, so a changed range can move a single number.
    const Case cases[] = {
        {1021, &PrintFileMmc100},    // the 100 row, not the catch-all
        {433, &PrintFileMmc420},     // the 420 row
        {4251, &PrintFileMmc420},
        {720, &PrintFileMmc720},     {729, &PrintFileMmc720}, {7261, &PrintFileMmc720},
        {730, &PrintFileMmc730},     {739, &PrintFileMmc730}, // the 730 row starts after 729
        {740, &PrintFileMmc740},     {750, &PrintFileMmc750}, {799, &PrintFileMmc750},
        {7511, &PrintFileMmc900},    {7531, &PrintFileMmc900},
        {850, &PrintFileMmc850},     {899, &PrintFileMmc850}, {8511, &PrintFileMmc850},
        {3041, &PrintFileMmc900},    {8362, &PrintFileMmc900}, {8455, &PrintFileMmc900},
        {900, &PrintFileMmc900},     {999, &PrintFileMmc900},  {9901, &PrintFileMmc900},
        {8361, &PrintFileMmc8300},   // the 8300 sub-table row, not the catch-all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        EXPECT_EQ(PrintFileWriterOf(c.mmc), c.writer);
    }
}

TEST_F(PrintFileTest, OpeningReplacesAnExistingFileWhole)
{
    const QString path = Path(QStringLiteral("Database.txt"));
    // The old content is far longer than the new: if opening did not truncate, 495 of the 500
    // bytes would remain behind the five of "new" and its line end.
    ASSERT_TRUE(WriteAll(path, QByteArray(500, 'x')));
    ASSERT_TRUE(OpenPrintFile(path));
    ASSERT_TRUE(PrintFileWriteLine(QStringLiteral("new")));
    // Closing comes before the file is read back, so that buffered output has reached the disk.
    EXPECT_TRUE(ClosePrintFile());
    EXPECT_EQ(ReadAll(path), QByteArray("new\r\n"));
    EXPECT_EQ(gPrintFile, nullptr);
}

// Opening does not create the missing folder. gPrintFile pointed at the fixture's buffer before,
// so the null shows that a failed open drops the former target as well, and a later write reports
// false instead of landing there.
TEST_F(PrintFileTest, UnopenablePathLeavesNoFileOpen)
{
    EXPECT_FALSE(OpenPrintFile(Path(QStringLiteral("no such folder/Database.txt"))));
    EXPECT_EQ(gPrintFile, nullptr);
    EXPECT_FALSE(PrintFileWriteLine(QStringLiteral("lost")));
}

// ---- The dialog ------------------------------------------------------------------------

class PrintFileDialogTest : public PrintFileTest {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        if (HasFatalFailure())
            return;
        gPrintFile = nullptr;
        // The mode is set before the dialog is built, because the group list is made for the mode
        // in force at construction.
        gUserMode = SUPER;
        m_dialog = std::make_unique<frmPrintFile>();
    }
    void TearDown() override
    {
        // The dialog goes first, in reverse order of SetUp, while the application state it was
        // built on is still there.
        m_dialog.reset();
        gUserMode = SUPER;
        PrintFileTest::TearDown();
    }

    // The dialog's print list made of these MMCs, in order, nothing ticked.
    void SetList(std::initializer_list<int> mmcs)
    {
        QVector<TreeItem>& list = m_dialog->PrintList();
        list.clear();
        for (int mmc : mmcs) {
            TreeItem item;
            // The index is the entry's position, taken before the push: the first entry gets 0.
            // Both %1 marks are filled by the one arg call, giving "724 TABLE 724", which a run
            // prints as the section title.
            item.index = std::uint16_t(list.size());
            item.mmc_no = std::int16_t(mmc);
            item.text = QStringLiteral("%1 TABLE %1").arg(mmc);
            list.push_back(item);
        }
    }

    // The MMC texts the grid lists for the group.
    QStringList Listed(const QString& group)
    {
        // Changes the group and refills the grid, so tests also call this just to switch groups
        // and ignore the result. Column 1 holds the entry's text, whose first word is the number.
        m_dialog->cboKinds->setEditText(group);
        m_dialog->FillPrintList();
        QStringList texts;
        for (int r = 0; r < m_dialog->grdMMC->rowCount(); ++r)
            texts << m_dialog->grdMMC->item(r, 1)->text().section(QLatin1Char(' '), 0, 0);
        return texts;
    }

    // The row counts within the group now listed, not within the print list: with 724, 850 and 999
    // in the list and group 800 shown, row 0 is 850. Call Listed first, or the grid does not match
    // the list.
    void Tick(int row)
    {
        m_dialog->grdMMC->item(row, 2)->setCheckState(Qt::Checked);
    }

    std::unique_ptr<frmPrintFile> m_dialog;
};

TEST_F(PrintFileDialogTest, StartsWithTheDefaultFileAndTheGroupsOfTheUserMode)
{
    EXPECT_EQ(QDir::fromNativeSeparators(m_dialog->lblPath->text()),
              QDir(UserDataDir()).filePath(QStringLiteral("Database.txt")));
    EXPECT_EQ(m_dialog->cboKinds->count(), 9);
    EXPECT_EQ(m_dialog->cboKinds->currentText(), QStringLiteral("100"));
    gUserMode = ADMIN;
    // A second dialog is needed because the first was built under SUPER and keeps its nine groups.
    // TearDown puts the mode back.
    frmPrintFile admin;
    EXPECT_EQ(admin.cboKinds->count(), 7);
    EXPECT_EQ(admin.cboKinds->itemText(6), QStringLiteral("700"));
}

TEST_F(PrintFileDialogTest, OffersOnlyMmcsWithAWriter)
{
    for (const TreeItem& item : m_dialog->PrintList())
        EXPECT_NE(PrintFileWriterOf(item.mmc_no), nullptr) << item.mmc_no;
}

// The passcode tables print no line (their passcodes are never written out): they are not
// offered beside the tables around them.
TEST_F(PrintFileDialogTest, PasscodeTablesAreNotOffered)
{
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    QVector<TreeItem> list;
    // Builds a fresh list instead of asking the dialog, whose own list was made in SetUp before
    // these three globals were set.
    ASSERT_TRUE(MakeTreeItemList(2, list));
    QList<int> offered;
    for (const TreeItem& item : list)
        offered << item.mmc_no;
    // The neighbours must be present, otherwise an empty list would pass the absence checks that
    // follow.
    for (int mmc : {100, 102, 202, 203})
        EXPECT_TRUE(offered.contains(mmc)) << mmc;
    for (int mmc : {101, 201})
        EXPECT_FALSE(offered.contains(mmc)) << mmc;
}

TEST_F(PrintFileDialogTest, SubTablesAreListedInTheGroupOfTheirFirstThreeDigits)
{
    // Grouping goes by the leading digits, not by value: 1021 counts as 102 and falls under 100,
    // 7091 as 709 under 700. 199 and 200 mark the edge between groups, and 7091 staying ahead of
    // 724 shows that list order is kept, not sorted.
    SetList({100, 1021, 199, 200, 7091, 724, 8455, 850, 999});
    EXPECT_EQ(Listed(QStringLiteral("100")), (QStringList{"100", "1021", "199"}));
    EXPECT_EQ(Listed(QStringLiteral("700")), (QStringList{"7091", "724"}));
    EXPECT_EQ(Listed(QStringLiteral("800")), (QStringList{"8455", "850"}));
    EXPECT_EQ(Listed(QStringLiteral("900")), (QStringList{"999"}));
}

TEST_F(PrintFileDialogTest, TicksSurviveAChangeOfGroupAndAllSelectReachesEveryGroup)
{
    SetList({724, 850, 999});
    Listed(QStringLiteral("700"));
    Tick(0);
    Listed(QStringLiteral("800"));
    Tick(0);
    // A ticked entry holds 255, an unticked one 0. The grid has been refilled for group 800 by
    // now, so the tick on 724 can only have survived in the list itself.
    EXPECT_EQ(m_dialog->PrintList().at(0).selected, 255);
    EXPECT_EQ(m_dialog->PrintList().at(1).selected, 255);
    EXPECT_EQ(m_dialog->PrintList().at(2).selected, 0);
    Listed(QStringLiteral("700"));
    EXPECT_EQ(m_dialog->grdMMC->item(0, 2)->checkState(), Qt::Checked);

    // setChecked emits no clicked signal, so it only prepares the box's state for the two real
    // clicks. The second click must also reach 850 and 999, which the grid, showing group 700,
    // does not list.
    m_dialog->chkAll->setChecked(true);
    m_dialog->chkAll->click();  // a click toggles: back to unticked
    for (const TreeItem& item : m_dialog->PrintList())
        EXPECT_EQ(item.selected, 0);
    m_dialog->chkAll->click();
    for (const TreeItem& item : m_dialog->PrintList())
        EXPECT_EQ(item.selected, 255);
}

TEST_F(PrintFileDialogTest, RunWritesTheTickedMmcsInListOrder)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"728\"")));
    SetList({724, 728, 850});
    Listed(QStringLiteral("700"));
    // Ticked in reverse, so the file's order proves that the run follows the list and not the
    // order of ticking. 850 stays unticked and must leave no section.
    Tick(1);
    Tick(0);
    const QString path = Path(QStringLiteral("out.txt"));
    m_dialog->lblPath->setText(path);
    m_dialog->PrintTicked();
    const QByteArray none = ToLegacyBytes(Lang(2247));
    EXPECT_EQ(ReadAll(path), "[ 724 TABLE 724 ]\r\n" + none + "\r\n\r\n[ 728 TABLE 728 ]\r\n" + none + "\r\n\r\n");
    // A single box means that the closing message came without any failure message before it.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(BoxShown(2210));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(gPrintFile, nullptr);
}

TEST_F(PrintFileDialogTest, RunWithNothingTickedTouchesNoFileButStillSaysItIsDone)
{
    SetList({724});
    const QString path = Path(QStringLiteral("untouched.txt"));
    ASSERT_TRUE(WriteAll(path, "old"));
    m_dialog->lblPath->setText(path);
    m_dialog->PrintTicked();
    // Opening would have emptied the file, so the surviving content shows that it was never
    // opened.
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_TRUE(BoxShown(2210));
}

TEST_F(PrintFileDialogTest, EmptyPathAsksForOneAndStays)
{
    SetList({724});
    // Blanks alone count as an empty path.
    m_dialog->lblPath->setText(QStringLiteral("  "));
    m_dialog->PrintTicked();
    EXPECT_TRUE(BoxShown(9188));
    EXPECT_FALSE(BoxShown(2210));
    // A dialog that was never closed does not have the result Accepted, so this shows that the run
    // did not accept it.
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(PrintFileDialogTest, FailuresAreToldAndTheBlocksWrittenStay)
{
    // A path that can't be opened: told, nothing written, the dialog stays.
    SetList({724, 729});
    Listed(QStringLiteral("700"));
    Tick(0);
    Tick(1);
    m_dialog->lblPath->setText(Path(QStringLiteral("missing/out.txt")));
    m_dialog->PrintTicked();
    EXPECT_TRUE(BoxShown(9381));
    // Has to be checked before the second run, since boxes stay recorded and that run adds 2210.
    EXPECT_FALSE(BoxShown(2210));
    EXPECT_TRUE(m_dialog->isEnabled());
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);

    // A table missing from the file: its block says there is no data, the run goes on,
    // and the MMC is named afterwards.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE IF EXISTS \"729\"")));
    const QString path = Path(QStringLiteral("out.txt"));
    m_dialog->lblPath->setText(path);
    // The ticks set before the failed run are still in the list, so only the path changes for the
    // second attempt.
    m_dialog->PrintTicked();
    const QByteArray none = ToLegacyBytes(Lang(2247));
    EXPECT_EQ(ReadAll(path), "[ 724 TABLE 724 ]\r\n" + none + "\r\n\r\n[ 729 TABLE 729 ]\r\n" + none + "\r\n\r\n");
    ASSERT_TRUE(BoxShown(9383));
    // The closing message comes last, so the one naming the unreadable tables is last but one:
    // with 9381, 9383 and 2210 recorded, that is index 1.
    const QString told = Boxes().at(Boxes().size() - 2).text;
    EXPECT_TRUE(told.contains(QStringLiteral("729 TABLE 729"))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QStringLiteral("724 TABLE 724"))) << qPrintable(told);
    EXPECT_TRUE(BoxShown(2210));
}

TEST_F(PrintFileDialogTest, ChosenExistingFileIsTakenOnlyWhenReplacingIsAgreed)
{
    const QString former = m_dialog->lblPath->text();
    const QString existing = Path(QStringLiteral("old.txt"));
    ASSERT_TRUE(WriteAll(existing, "old"));

    EXPECT_FALSE(m_dialog->ChoosePath(QStringLiteral("   ")));
    EXPECT_EQ(m_dialog->lblPath->text(), former);
    // A blank choice is turned down without a question and leaves the former path in place.
    EXPECT_TRUE(Boxes().isEmpty());

    AnswerBoxes({QMessageBox::No});
    EXPECT_FALSE(m_dialog->ChoosePath(existing));
    EXPECT_TRUE(BoxShown(2110));
    EXPECT_EQ(m_dialog->lblPath->text(), former);

    AnswerBoxes({QMessageBox::Yes});
    EXPECT_TRUE(m_dialog->ChoosePath(existing));
    EXPECT_EQ(QDir::fromNativeSeparators(m_dialog->lblPath->text()), existing);

    // Remembers the number of boxes so far, because a path where no file exists must be taken
    // without adding another question.
    const int asked = int(Boxes().size());
    EXPECT_TRUE(m_dialog->ChoosePath(Path(QStringLiteral("new.txt"))));
    EXPECT_EQ(Boxes().size(), asked);
}

}  // namespace
}  // namespace tlm::test
