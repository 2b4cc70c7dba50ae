// The import dialog: the workbook and its sheets, the checks of the cells and the field
// columns, the preview, the question frame while the writer waits, and whole imports as a
// user makes them.

#include "tools/import/frmImport.h"
#include "tools/import/Workbook.h"

#include "ImportFixture.h"
#include "ImportWorkbooks.h"

#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGridView.h"
#include "support/GuiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QProgressDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tlm::test {
namespace {

// Name the registry place of the last workbook's path. The load tests write it before they make a
// dialog, because the dialog reads it while it is being made; the preview test reads it back after
// a range was read.
const QString kFormDef = QStringLiteral("FORMDEF");
const QString kPathValue = QStringLiteral("IMPORT_FILE_PATH");

// Drives the dialog through its own handlers in the order a user would: a workbook is chosen, a
// range is read into the preview grid, a target is picked, the field rows get column numbers, and
// button 1 writes. Button 0 reads the range. Most tests never show the dialog, so its handlers are
// called directly and message boxes are looked up afterwards through Boxes().
class ImportDialogTest : public ImportFixture {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        m_stations = QDir(UserDir()).filePath(QStringLiteral("stations.xlsx"));
        // Row 1 of the first sheet holds the headings, so a range that starts at A2 takes the
        // stations alone. The empty notes of 202 and 203 give the preview cells without text, and
        // the second sheet gives the sheet list something to change to.
        ASSERT_TRUE(WriteXlsx(m_stations,
                              {{QStringLiteral("Stations"),
                                {{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Note")},
                                 {QStringLiteral("201"), QStringLiteral("Reception"), QStringLiteral("x")},
                                 {QStringLiteral("202"), QStringLiteral("Workshop"), QString()},
                                 {QStringLiteral("203"), QStringLiteral("Stores"), QString()}}},
                               {QStringLiteral("Other"), {{QStringLiteral("o")}}}}));
    }

    void TearDown() override
    {
        // The hook and the delay are globals that outlive the test, so they are put back for the
        // next one. The dialog goes before the base class takes down what the dialog was working
        // on.
        gImportFileHook = nullptr;
        gImportProgressDelayMs = 500;
        m_dialog.reset();
        ImportFixture::TearDown();
    }

    // The dialog with the workbook chosen through the file choice.
    frmImport* OpenWith(const QString& workbook)
    {
        // A new dialog replaces the one before it. The hook holds its own copy of the path, so it
        // stays valid for later clicks on the file button; the fixture keeps ownership of the
        // dialog that is returned.
        m_dialog = std::make_unique<frmImport>();
        gImportFileHook = [workbook] { return workbook; };
        m_dialog->cmdFile_Click();
        return m_dialog.get();
    }

    // Reads the range of the two cell texts; true when no message box came.
    bool Read(const QString& start, const QString& end)
    {
        // Boxes add up over a test, so the count before the read is compared with the count after
        // it. A cancelled read shows no box either and so also returns true.
        const int boxes = Boxes().size();
        m_dialog->txtCell[0]->setText(start);
        m_dialog->txtCell[1]->setText(end);
        m_dialog->cmdButton_Click(0);
        return Boxes().size() == boxes;
    }

    void SelectTarget(const QString& mmc)
    {
        // findText gives -1 for an unknown text, which would leave the list with no choice, so the
        // text has to be one the list holds.
        m_dialog->cboMmc->setCurrentIndex(m_dialog->cboMmc->findText(mmc));
    }

    void SetField(int row, const QString& number)
    {
        // Row 0 is the heading, so field rows count from 1; column 0 holds the field's name and
        // column 1 the number of the preview column. The text goes straight into the grid, past
        // the key filter of the editor, which lets tests set numbers the filter would refuse.
        m_dialog->grdDatabase->SetTextMatrix(row, 1, number);
    }

    // The text of the last message box.
    QString LastBox() const { return Boxes().isEmpty() ? QString() : Boxes().last().text; }

    // Answers each question of the frame as it comes up with `answer`, after `check`.
    void AnswerQuestions(std::function<void(frmImport*)> answer)
    {
        // The import call does not return while a question waits, so the answer has to come from a
        // timer running in its event loop. A second call replaces the timer, and with it the
        // earlier answer.
        m_answerTimer = std::make_unique<QTimer>();
        QObject::connect(m_answerTimer.get(), &QTimer::timeout, [this, answer] {
            // The dialog pointer is tested because TearDown drops the dialog before the timer.
            // isVisibleTo asks whether the frame would show if the dialog did, which also works
            // for a dialog that was never shown; isVisible would be false there and no question
            // would be answered.
            if (m_dialog && m_dialog->QuestionWaiting() && m_dialog->fraMsg->isVisibleTo(m_dialog.get())) {
                ++m_questionsSeen;
                answer(m_dialog.get());
            }
        });
        m_answerTimer->start(1);
    }

    QString m_stations;
    std::unique_ptr<frmImport> m_dialog;
    std::unique_ptr<QTimer> m_answerTimer;
    // Counts over the whole test, so a test with a second import sets it back to 0 in between.
    int m_questionsSeen = 0;
};

// ---- The workbook and its sheets --------------------------------------------------------------

TEST_F(ImportDialogTest, AStoredPathThatIsGoneLeavesNothingToRead)
{
    // The file named here is never written. The path has to be stored before the dialog is made,
    // or the dialog would not meet it at load.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kFormDef), kPathValue,
                  QDir(UserDir()).filePath(QStringLiteral("gone.xlsx")));
    frmImport dialog;
    EXPECT_EQ(dialog.lblFile->text(), QString());
    EXPECT_EQ(dialog.cboSheet->count(), 0);
    EXPECT_FALSE(dialog.cboSheet->isEnabled());
    EXPECT_FALSE(dialog.cmdButton[0]->isEnabled());
    EXPECT_FALSE(dialog.cmdButton[1]->isEnabled());
    // The dialog is entered as open even though it has nothing to read.
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmImport]);
}

TEST_F(ImportDialogTest, AStoredWorkbookIsListedAtLoad)
{
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kFormDef), kPathValue, m_stations);
    frmImport dialog;
    EXPECT_EQ(dialog.lblFile->text(), m_stations);
    EXPECT_EQ(dialog.cboSheet->currentText(), QStringLiteral("Stations"));
    EXPECT_EQ(dialog.cboSheet->count(), 2);
    EXPECT_TRUE(dialog.cmdButton[0]->isEnabled());
    // Listing a workbook is enough to allow a read, but not an import: button 1 stays off until a
    // range has filled the preview.
    EXPECT_FALSE(dialog.cmdButton[1]->isEnabled());
    EXPECT_EQ(dialog.cboMmc->currentText(), QStringLiteral("104"));
    // One heading row and the two fields of 104, the station and the name.
    EXPECT_EQ(dialog.grdDatabase->Rows(), 3);
    EXPECT_EQ(dialog.TenantIndex(), 0);
}

TEST_F(ImportDialogTest, AnotherWorkbookReplacesTheSheetsAndANonWorkbookChangesNothing)
{
    OpenWith(XlsFixture(QStringLiteral("cells.xls")));
    EXPECT_EQ(m_dialog->cboSheet->count(), 2);
    gImportFileHook = [this] { return m_stations; };
    // Leaves the first workbook on its second sheet, so the check below shows that a new workbook
    // starts again at its own first sheet and doesn't keep the old index.
    m_dialog->cboSheet->setCurrentIndex(1);
    m_dialog->cmdFile_Click();
    EXPECT_EQ(m_dialog->FilePath(), m_stations);
    EXPECT_EQ(m_dialog->cboSheet->currentText(), QStringLiteral("Stations"));

    const QString notes = QDir(UserDir()).filePath(QStringLiteral("notes.xls"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The name ends in .xls but the content is plain text, so the refusal has to come from
        // looking into the file and not from its ending.
        f.write("not a workbook");
    }
    gImportFileHook = [notes] { return notes; };
    m_dialog->cmdFile_Click();
    EXPECT_TRUE(BoxShown(2663));
    EXPECT_EQ(m_dialog->FilePath(), m_stations);
    EXPECT_EQ(m_dialog->lblFile->text(), m_stations);
    EXPECT_EQ(m_dialog->cboSheet->count(), 2);
    EXPECT_TRUE(m_dialog->cmdButton[0]->isEnabled());

    // A cancelled choice keeps everything.
    gImportFileHook = [] { return QString(); };
    // An empty path from the hook stands for a cancelled choice.
    m_dialog->cmdFile_Click();
    EXPECT_EQ(m_dialog->FilePath(), m_stations);
    EXPECT_EQ(m_dialog->cboSheet->count(), 2);
}

// ---- Reading the range ------------------------------------------------------------------------

TEST_F(ImportDialogTest, CellReferencesAreCheckedBeforeTheWorkbookIsRead)
{
    OpenWith(m_stations);
    // Text that can't start a reference, such as "1A" or "$A$1", gets a message of its own and
    // empties its box. "A" and "B2C" start well, fail later with the general message 2180 and stay
    // in the box. The last case shows that small letters are accepted.
    const struct {
        const char* start;
        const char* end;
        int text;            // 0: read
        int emptied;         // the cell box emptied: 0 start, 1 end, -1 none
    } cases[] = {
        {"   ", "B2", 2170, -1},
        {"A1", "  ", 2171, -1},
        {"1A", "B2", 2172, 0},
        {"$A$1", "B2", 2172, 0},
        {" A1", "B2", 2172, 0},
        {"A1", "2B", 2173, 1},
        {"A", "B2", 2180, -1},
        {"A1", "B2C", 2180, -1},
        {"a1", "c4", 0, -1},
    };
    for (const auto& c : cases) {
        const int boxes = Boxes().size();
        const bool read = Read(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        if (c.text == 0) {
            EXPECT_TRUE(read) << c.start << " " << c.end;
            continue;
        }
        // An ASSERT, because the lines below look at the last box and would check an older one if
        // this read had brought none.
        ASSERT_EQ(Boxes().size(), boxes + 1) << c.start << " " << c.end;
        EXPECT_TRUE(LastBox().startsWith(Lang(c.text))) << c.start << " " << qPrintable(LastBox());
        EXPECT_EQ(Boxes().last().title, Lang(280));
        // A box has to be empty exactly when the case says it was emptied. The blank start of the
        // first case still holds its three spaces, so it counts as not empty and fits -1.
        EXPECT_EQ(m_dialog->txtCell[0]->text().isEmpty(), c.emptied == 0) << c.start;
        EXPECT_EQ(m_dialog->txtCell[1]->text().isEmpty(), c.emptied == 1) << c.start;
    }
    // A sheet the workbook doesn't have.
    m_dialog->cboSheet->addItem(QStringLiteral("Missing"));
    // The name was added to the list only, so the read gets a sheet that can be chosen but not
    // found. It ends in the same message, 2180, as a bad reference.
    m_dialog->cboSheet->setCurrentIndex(m_dialog->cboSheet->count() - 1);
    EXPECT_FALSE(Read(QStringLiteral("A1"), QStringLiteral("B2")));
    EXPECT_TRUE(LastBox().startsWith(Lang(2180)));
}

TEST_F(ImportDialogTest, ARangeFillsThePreviewAndIsRemembered)
{
    OpenWith(m_stations);
    EXPECT_FALSE(m_dialog->cmdButton[1]->isEnabled());
    // The corners are given from the last cell to the first and in small letters. The read puts
    // them in order: columns A to C and rows 2 to 4, which is three columns and, with the heading
    // row, four grid rows.
    ASSERT_TRUE(Read(QStringLiteral("c4"), QStringLiteral("a2")));
    const FlexGrid& grid = *m_dialog->grdFile;
    ASSERT_EQ(grid.Rows(), 4);
    ASSERT_EQ(grid.Cols(), 3);
    // Row 0 holds the column numbers that the field rows refer to. An empty cell stays an empty
    // text, so the rows of 202 and 203 end in a bare separator.
    const QStringList expected = {QStringLiteral("1|2|3"), QStringLiteral("201|Reception|x"),
                                  QStringLiteral("202|Workshop|"), QStringLiteral("203|Stores|")};
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        EXPECT_EQ(cells.join(QLatin1Char('|')), expected[r]);
    }
    EXPECT_EQ(grid.CellAlignmentAt(0, 1), FlexGrid::AlignCenterCenter);
    EXPECT_TRUE(m_dialog->cmdButton[1]->isEnabled());
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, SettingsKey(kFormDef), kPathValue), m_stations);

    // A failed read keeps the preview.
    EXPECT_FALSE(Read(QStringLiteral("A1"), QStringLiteral("A")));
    // The range was refused, so the grid still holds the rows of the read before it.
    EXPECT_EQ(m_dialog->grdFile->Rows(), 4);
    EXPECT_EQ(m_dialog->grdFile->TextMatrix(1, 1), QStringLiteral("Reception"));
}

TEST_F(ImportDialogTest, ARangeTooLargeIsRefused)
{
    OpenWith(m_stations);
    EXPECT_FALSE(Read(QStringLiteral("A1"), QStringLiteral("Z100000")));
    // The range asks for 26 * 100000 = 2600000 cells although the sheet has four rows, so its size
    // is judged by the two corners and not by what the sheet holds.
    EXPECT_TRUE(LastBox().startsWith(Lang(2665)));
}

// ---- The target and its fields ------------------------------------------------------------

TEST_F(ImportDialogTest, TargetsSetTheFieldRowsAndTheTenantFrame)
{
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("C4")));
    // The second tenant is chosen once here and has to stay chosen through every target below,
    // those that switch the tenant frame off included.
    m_dialog->optTenant[1]->click();
    EXPECT_EQ(m_dialog->TenantIndex(), 1);
    // Put in so that the loop has a number to see cleared; with an empty row the check for empty
    // field numbers would prove nothing.
    SetField(1, QStringLiteral("1"));
    const struct {
        const char* mmc;
        int fields;
        bool tenant;
        const char* first;
    } cases[] = {
        {"105", 5, true, "Station"}, {"705", 4, false, "Speed No."}, {"714", 12, true, "Digits"},
        {"728", 2, false, "NUMBER"}, {"708", 1, true, "Code"},       {"404", 2, true, "Trunk"},
    };
    for (const auto& c : cases) {
        SelectTarget(QString::fromLatin1(c.mmc));
        // The grid has one heading row above the fields, so 105 with its 5 fields has 6 rows.
        EXPECT_EQ(m_dialog->grdDatabase->Rows(), c.fields + 1) << c.mmc;
        EXPECT_EQ(m_dialog->fraTenant->isEnabled(), c.tenant) << c.mmc;
        EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(1, 0), QString::fromLatin1(c.first)) << c.mmc;
        for (int row = 1; row < m_dialog->grdDatabase->Rows(); ++row)
            EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(row, 1), QString()) << c.mmc;
        EXPECT_EQ(m_dialog->TenantIndex(), 1) << c.mmc;
        EXPECT_EQ(m_dialog->grdFile->Rows(), 4) << c.mmc;  // the preview stays
    }
    SelectTarget(QStringLiteral("714"));
    // The six rings fill rows 2 to 7 after the digits in row 1. Checking the first and last ring
    // and the last row catches a field left out or put in the wrong place.
    EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(2, 0), QStringLiteral("Ring1"));
    EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(7, 0), QStringLiteral("Ring6"));
    EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(12, 0), QStringLiteral("Option 19"));
}

TEST_F(ImportDialogTest, ColumnNumbersTakeTwoDigitsAtMost)
{
    OpenWith(m_stations);
    FlexGrid& fields = *m_dialog->grdDatabase;
    fields.Select(1, 1);
    fields.EditCell();
    ASSERT_TRUE(fields.IsEditing());
    for (int key : {'x', '0', '7', '3', ' '})
        fields.SendEditKey(key);
    // Of the five keys the editor drops 'x' and the space because they are no digits, and '3'
    // because two digits are already there. "07" stays as typed, with its leading zero.
    EXPECT_EQ(fields.EditText(), QStringLiteral("07"));
    // Key 8 is Backspace, which takes off the last digit.
    fields.SendEditKey(8);
    EXPECT_EQ(fields.EditText(), QStringLiteral("0"));
    fields.CommitEdit();
    EXPECT_EQ(fields.TextMatrix(1, 1), QStringLiteral("0"));

    // A preview of 120 columns heads them "1" to "120": three digits name its last.
    ASSERT_TRUE(Read(QStringLiteral("A1"), QStringLiteral("DP3")));
    // DP is column 4 * 26 + 16 = 120, far past the data of the sheet, so the width of the preview
    // follows the range and not the filled cells.
    ASSERT_EQ(m_dialog->grdFile->TextMatrix(0, 119), QStringLiteral("120"));
    fields.Select(2, 1);
    fields.EditCell();
    for (int key : {'1', '2', '0', '5'})
        fields.SendEditKey(key);
    // The limit follows the width of the preview: with 120 columns three digits are taken, and
    // only the fourth key, '5', is dropped.
    EXPECT_EQ(fields.EditText(), QStringLiteral("120"));
    fields.CommitEdit();
}

TEST_F(ImportDialogTest, FieldColumnsAreCheckedBeforeAnythingIsWritten)
{
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("C4")));
    const QString station = QStringLiteral("Station");
    // The preview has three columns, so 1 to 3 are allowed. 0 and 4 fall just outside: they bring
    // the message with the upper bound and empty their own row. An empty number names the field
    // that lacks it. "2" and "02" are the same column once read as numbers, which is refused with
    // both texts kept.
    const struct {
        const char* row1;
        const char* row2;
        QString message;
        QString title;
        int emptiedRow;  // -1 none
    } cases[] = {
        {"", "2", Lang(2174) + station + Lang(2175), Lang(280), -1},
        {"1", "", Lang(2174) + QStringLiteral("Name") + Lang(2175), Lang(280), -1},
        {"0", "2", Lang(2176) + station + Lang(2177) + QStringLiteral("\r\n") + Lang(2178) + QStringLiteral("3") + Lang(2179),
         Lang(280), 1},
        {"1", "4", Lang(2176) + QStringLiteral("Name") + Lang(2177) + QStringLiteral("\r\n") + Lang(2178) + QStringLiteral("3") + Lang(2179),
         Lang(280), 2},
        {"2", "02", QStringLiteral("[") + Lang(291) + QStringLiteral("]  ") + Lang(9185), Lang(280), -1},
    };
    for (const auto& c : cases) {
        SetField(1, QString::fromLatin1(c.row1));
        SetField(2, QString::fromLatin1(c.row2));
        const int boxes = Boxes().size();
        m_dialog->cmdButton_Click(1);
        ASSERT_EQ(Boxes().size(), boxes + 1) << c.row1 << " " << c.row2;
        EXPECT_EQ(LastBox(), c.message) << c.row1 << " " << c.row2;
        EXPECT_EQ(Boxes().last().title, c.title);
        // A row is empty afterwards either because the check emptied it or because the case left
        // it empty; !*c.row1 is true for an empty C string.
        EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(1, 1).isEmpty(), c.emptiedRow == 1 || !*c.row1);
        EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(2, 1).isEmpty(), c.emptiedRow == 2 || !*c.row2);
    }
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"104\"")).toInt(), 0);
}

// ---- Whole imports and the question ---------------------------------------------------------

TEST_F(ImportDialogTest, StationTextsFromAWorkbookWithOneAnswerForAll)
{
    // Stations 201, 202 and 203 end up on ports 10, 11 and 12. Two of them already have a row, so
    // two questions would come if the answer to the first did not hold for the rest; port 12 is
    // free and needs none.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old'), (11, 'Old')")));
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("C4")));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    QStringList details;
    AnswerQuestions([&details](frmImport* dialog) {
        details << dialog->lblMsg->text();
        // The question waits alone, with "All" usable.
        EXPECT_FALSE(dialog->fraFile->isEnabled());
        EXPECT_FALSE(dialog->cboMmc->isEnabled());
        EXPECT_FALSE(dialog->grdDatabaseView->isEnabled());
        EXPECT_TRUE(dialog->chkAll->isEnabled());
        EXPECT_FALSE(dialog->chkAll->isChecked());
        dialog->chkAll->setChecked(true);
        dialog->cmdYes->click();
    });
    m_dialog->cmdButton_Click(1);
    // A single entry shows that only station 201 was asked about, although 202 was overwritten as
    // well.
    EXPECT_EQ(details, QStringList{QStringLiteral("Station : 201")});
    EXPECT_EQ(m_dialog->OverwriteAnswer(), kAnswerYesToAll);
    EXPECT_TRUE(LastBox().startsWith(Lang(2181)));
    EXPECT_EQ(Boxes().last().title, Lang(280));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Reception"), QStringLiteral("11|Workshop"),
                           QStringLiteral("12|Stores")}));
    // The controls are back after the run.
    EXPECT_TRUE(m_dialog->fraFile->isEnabled());
    EXPECT_TRUE(m_dialog->cboMmc->isEnabled());
    EXPECT_FALSE(m_dialog->fraMsg->isVisibleTo(m_dialog.get()));
}

// The shown dialog completed by keys alone, in its tab order: "...." with Space, the range
// typed and read with Enter, the field grid's numbers typed and ended with Enter, Create
// with Enter; the question that comes has Yes in focus, and the focus goes back after it.
TEST_F(ImportDialogTest, KeysAloneReadTheRangeSetTheFieldsAndCreate)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old')")));
    m_dialog = std::make_unique<frmImport>();
    gImportFileHook = [this] { return m_stations; };
    m_dialog->show();
    // Keys go to the widget in focus, and there is one only when the window is active. Handling
    // the pending events lets the activation take effect before the first look at the focus.
    QApplication::setActiveWindow(m_dialog.get());
    QApplication::processEvents();
    // Both helpers ask for the focus widget at each call, so every key lands where the tab order
    // has led and a wrong order shows up as a failed step.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    ASSERT_EQ(QApplication::focusWidget(), m_dialog->cmdFile);
    press(Qt::Key_Space);
    ASSERT_EQ(m_dialog->FilePath(), m_stations);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_dialog->txtCell[0]);
    type(QStringLiteral("A2"));
    press(Qt::Key_Tab);
    type(QStringLiteral("C4"));
    // Enter in the second cell box reads the range, with no click on the Import button.
    press(Qt::Key_Return);
    ASSERT_EQ(m_dialog->grdFile->TextMatrix(1, 1), QStringLiteral("Reception"));

    // On through Import, the target and its tenant to the fields.
    for (int tabs = 0; QApplication::focusWidget() != m_dialog->grdDatabaseView && tabs < 6; ++tabs)
        press(Qt::Key_Tab);
    // The loop stops at the grid or after six tabs, so a tab order that never reaches the grid
    // ends here as a failure and not as an endless loop.
    ASSERT_EQ(QApplication::focusWidget(), m_dialog->grdDatabaseView);
    type(QStringLiteral("1"));
    // Enter ends the edit and keeps the focus in the grid; the arrow key then moves on to the row
    // of the second field.
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_FALSE(m_dialog->grdDatabase->IsEditing());
    EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(m_dialog->grdDatabase->TextMatrix(2, 1), QStringLiteral("2"));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_dialog->cmdButton[1]);

    bool yesInFocus = false;
    AnswerQuestions([&yesInFocus](frmImport* dialog) {
        // The focus is noted before Enter is pressed, because the answer closes the question and
        // the focus moves on.
        yesInFocus = QApplication::focusWidget() == dialog->cmdYes;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    press(Qt::Key_Return);
    EXPECT_EQ(m_questionsSeen, 1);
    EXPECT_TRUE(yesInFocus);
    EXPECT_TRUE(LastBox().startsWith(Lang(2181)));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Reception"), QStringLiteral("11|Workshop"),
                           QStringLiteral("12|Stores")}));
    // The button was disabled during the question, so it can't have kept the focus and has to be
    // given it back. A failure names the widget that has it.
    EXPECT_EQ(QApplication::focusWidget(), m_dialog->cmdButton[1])
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
}

TEST_F(ImportDialogTest, ClosingTheWindowDuringTheQuestionAnswersNo)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old')")));
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B3")));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    // Closing while the question waits counts as No for that record only. 201 keeps 'Old', and the
    // run goes on and writes 202, which needs no question.
    AnswerQuestions([](frmImport* dialog) { dialog->close(); });
    m_dialog->cmdButton_Click(1);
    EXPECT_EQ(m_questionsSeen, 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Old"), QStringLiteral("11|Workshop")}));
}

TEST_F(ImportDialogTest, TheDialogEndedFromOutsideAnswersNoToTheRestOfTheRun)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old'), (11, 'Old')")));
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B4")));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    // The registry's unload, as the end of a link does it.
    AnswerQuestions([](frmImport* dialog) { dialog->done(QDialog::Rejected); });
    m_dialog->cmdButton_Click(1);
    // Two stations already have a row, but just one question is seen: the end of the dialog
    // answers No to 201 and to the later 202 as well. Station 203 has no row to overwrite and is
    // still written.
    EXPECT_EQ(m_questionsSeen, 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Old"), QStringLiteral("11|Old"), QStringLiteral("12|Stores")}));
}

TEST_F(ImportDialogTest, ClipNumbersFromALegacyWorkbook)
{
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"728\" VALUES (0, '555', 'Old')")));
    OpenWith(XlsFixture(QStringLiteral("clip.xls")));
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B6")));
    SelectTarget(QStringLiteral("728"));
    // Set after the target, because a change of target empties the column numbers. The preview
    // read before stays.
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    bool allEnabled = true;
    AnswerQuestions([&allEnabled](frmImport* dialog) {
        // For 728 the question is about the whole table and not about one record: it names none,
        // comes once, and "All" has no use and is disabled. The single old row is then gone and
        // the new rows are numbered from 0.
        EXPECT_EQ(dialog->lblMsg->text(), QString());
        allEnabled = dialog->chkAll->isEnabled();
        dialog->cmdYes->click();
    });
    m_dialog->cmdButton_Click(1);
    EXPECT_EQ(m_questionsSeen, 1);
    EXPECT_FALSE(allEnabled);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"728\" ORDER BY entry_no")),
              (QStringList{QStringLiteral("0|0123456789|Office"), QStringLiteral("1|01998877665544|Seventeen chars!"),
                           QStringLiteral("2|4477001122|Depot"), QStringLiteral("3|999|Short")}));

    // A per-record question after it has "All" again.
    SelectTarget(QStringLiteral("104"));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old')")));
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B2")));
    // The clip workbook holds no station numbers, so one is put into the preview by hand. The
    // import takes its values from the preview grid, so this is enough to have station 201
    // written.
    m_dialog->grdFile->SetTextMatrix(1, 0, QStringLiteral("201"));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    m_questionsSeen = 0;
    AnswerQuestions([&allEnabled](frmImport* dialog) {
        allEnabled = dialog->chkAll->isEnabled();
        dialog->cmdNo->click();
    });
    m_dialog->cmdButton_Click(1);
    EXPECT_EQ(m_questionsSeen, 1);
    // The disabled state of "All" belongs to the question before and must not be carried over to
    // this one.
    EXPECT_TRUE(allEnabled);
}

TEST_F(ImportDialogTest, AFailedWriteSaysSoAndKeepsTheTable)
{
    // The trigger makes SQLite abort each insert into 104, which is a way to get a failing write
    // without harming the file.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"104\" BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    OpenWith(m_stations);
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B4")));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    m_dialog->cmdButton_Click(1);
    EXPECT_TRUE(LastBox().startsWith(Lang(2666)));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"104\"")).toInt(), 0);
}

// ---- Hostile workbooks, the closing message, progress ------------------------------------------

// The bytes of a zip whose central directory says a part is larger than it is.
QByteArray WithDeclaredSize(QByteArray zip, const QByteArray& part, quint32 size)
{
    // Walks the central directory entries by their signature and starts each new search after the
    // one just found. The zip is the function's own copy, so the caller's bytes stay as they were;
    // if no entry has the wanted name, the copy comes back unchanged.
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        // The length of the name is stored low byte first at offset 28 of the entry, and the name
        // itself starts at offset 46.
        const quint16 nameLength = quint16(quint8(zip[at + 28]) | quint8(zip[at + 29]) << 8);
        if (zip.mid(at + 46, nameLength) == part) {
            // The uncompressed size takes four bytes from offset 24, also low byte first:
            // 0xF0000000 is written as 00 00 00 F0. Replacing bytes in place keeps every offset in
            // the zip right.
            for (int i = 0; i < 4; ++i)
                zip[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
        }
    }
    return zip;
}

// A workbook that can't be read exactly is refused with a message that names the cell or the
// row; the preview keeps what it held. One too large is refused when it is chosen.
TEST_F(ImportDialogTest, AHostileWorkbookIsRefusedNamingTheCell)
{
    const QByteArray plain = "<row r=\"1\"><c r=\"A1\"><v>201</v></c></row>";
    // Each message names the sheet and the row or cell as the part writes it. The numbers lie just
    // past a limit: 1048577 is one row after the last, XFE one column after XFD, and the long text
    // one character over the 32767 a cell holds. 2147483647 is the largest 32-bit signed number,
    // so the unnumbered row after it could not be counted on from there.
    const struct {
        const char* name;
        QByteArray sheet;
        QByteArray strings;
        QString message;
    } cases[] = {
        {"a row number past the counter's end",
         plain + "<row r=\"2147483647\"><c><v>8</v></c></row><row><c><v>9</v></c></row>", {},
         Lang(2667).arg(QStringLiteral("Data"), QStringLiteral("2147483647"))},
        {"a row beyond the sheet's last row",
         "<row r=\"1048577\"><c><v>8</v></c></row>" + plain, {},
         Lang(2667).arg(QStringLiteral("Data"), QStringLiteral("1048577"))},
        {"a row number that is no number", "<row r=\"x1\"><c><v>8</v></c></row>", {},
         Lang(2667).arg(QStringLiteral("Data"), QStringLiteral("x1"))},
        {"rows out of order", "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>" + plain, {},
         Lang(2668).arg(QStringLiteral("Data"), QStringLiteral("1"))},
        {"a row past the range stored before the range's rows",
         "<row r=\"30\"><c r=\"A30\"><v>3</v></c></row>" + plain, {},
         Lang(2668).arg(QStringLiteral("Data"), QStringLiteral("1"))},
        {"a cell of another row", "<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>", {},
         Lang(2669).arg(QStringLiteral("Data"), QStringLiteral("A3"))},
        {"cells going back", "<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>", {},
         Lang(2669).arg(QStringLiteral("Data"), QStringLiteral("A1"))},
        {"a cell beyond the last column", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", {},
         Lang(2669).arg(QStringLiteral("Data"), QStringLiteral("XFE1"))},
        {"a shared text past the end",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
         "<row r=\"2\"><c r=\"A2\"><v>202</v></c><c r=\"B2\" t=\"s\"><v>5</v></c></row>",
         "<si><t>Reception</t></si>",
         Lang(2670).arg(QStringLiteral("Data"), QStringLiteral("B2"), QStringLiteral("5"))},
        {"shared texts without their part", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", {},
         Lang(2670).arg(QStringLiteral("Data"), QStringLiteral("A1"), QStringLiteral("0"))},
        {"a text longer than a cell holds",
         "<row r=\"1\"><c r=\"A1\"><v>201</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>"
             + QByteArray(Workbook::kMaxCellChars + 1, 'y') + "</t></is></c></row>", {},
         Lang(2684).arg(QStringLiteral("Data"), QStringLiteral("B1")).arg(32767)},
    };
    OpenWith(m_stations);
    // Fills the preview from a good workbook first, so that each refusal below has something to
    // leave alone: four sheet rows and the heading make five.
    ASSERT_TRUE(Read(QStringLiteral("A1"), QStringLiteral("C4")));
    const QString path = QDir(UserDir()).filePath(QStringLiteral("hostile.xlsx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteZip(path, MinimalXlsxParts(c.sheet, c.strings)));
        gImportFileHook = [path] { return path; };
        m_dialog->cmdFile_Click();
        // The choice itself goes through, with the sheet listed; the faults inside the sheet are
        // found only when a range is read.
        ASSERT_EQ(m_dialog->cboSheet->currentText(), QStringLiteral("Data"));
        // The range is kept small on purpose of the check: row 30 and column XFE lie outside A1 to
        // J20 and still have the sheet refused.
        EXPECT_FALSE(Read(QStringLiteral("A1"), QStringLiteral("J20")));
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_EQ(Boxes().last().title, Lang(280));
        EXPECT_EQ(m_dialog->grdFile->Rows(), 5);
        EXPECT_EQ(m_dialog->grdFile->TextMatrix(2, 0), QStringLiteral("201"));
    }

    // A sheet part the zip says is beyond the bound: refused when chosen, the sheet list
    // and the path stay.
    ASSERT_TRUE(WriteZip(path, MinimalXlsxParts(plain)));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = WithDeclaredSize(file.readAll(), "xl/worksheets/sheet1.xml", 0xF0000000u);
        // The changed bytes have the same length as the old ones, so writing from the start
        // replaces the content exactly and nothing has to be cut off.
        file.seek(0);
        file.write(bytes);
    }
    const QString chosen = m_dialog->lblFile->text();
    m_dialog->cmdFile_Click();
    EXPECT_EQ(LastBox(), Lang(2671).arg(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(Boxes().last().title, Lang(280));
    EXPECT_EQ(m_dialog->lblFile->text(), chosen);
}

// The closing message counts the rows written and names each row skipped, by its row in
// the sheet and its number, with the reason; a row wholly empty is passed over.
TEST_F(ImportDialogTest, TheClosingMessageCountsTheRowsWrittenAndNamesTheRowsSkippedOrCut)
{
    // Station 202 is on port 11, so this row brings the one question of the run, and its No is
    // what puts 202 among the skipped rows.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"104\" VALUES (11, 'Old')")));
    const QString path = QDir(UserDir()).filePath(QStringLiteral("mixed.xlsx"));
    ASSERT_TRUE(WriteXlsx(path, {{QStringLiteral("Stations"),
                                  {{QStringLiteral("Number"), QStringLiteral("Name")},
                                   {QStringLiteral("201"), QStringLiteral("Reception")},
                                   {QStringLiteral("202"), QStringLiteral("Workshop area")},  // kept: not cut
                                   {QStringLiteral("801"), QStringLiteral("A trunk")},
                                   {QStringLiteral("299"), QStringLiteral("Nobody")},
                                   {QString(), QString()},
                                   {QStringLiteral("abc"), QStringLiteral("Letters")},
                                   {QStringLiteral("203"), QStringLiteral("Stores-Parts1")}}}}));  // 13 -> 11
    OpenWith(path);
    // Seven rows are read: 201 and 203 are written, 202, 801, 299 and "abc" are skipped, and the
    // empty row 6 is in neither list.
    ASSERT_TRUE(Read(QStringLiteral("A2"), QStringLiteral("B8")));
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    AnswerQuestions([](frmImport* dialog) { dialog->cmdNo->click(); });
    m_dialog->cmdButton_Click(1);
    const auto row = [](const char* name, int reason) {
        return QLatin1Char('\n') + Lang(2682).arg(QString::fromLatin1(name), Lang(reason));
    };
    // Rows are named by their place in the sheet and not in the preview: 202 is in the second
    // preview row, but the range starts at row 2, so it is row 3. Written rows whose text was cut
    // come last. 202 is not among them although its text is as long as that of 203, because it was
    // not written.
    EXPECT_EQ(LastBox(), Lang(2181) + QLatin1Char('\n') + Lang(2674).arg(2) + QStringLiteral("\n\n") + Lang(2675)
                             + row("3 (202)", 2681) + row("4 (801)", 2678) + row("5 (299)", 2677)
                             + row("7 (abc)", 2676) + QStringLiteral("\n\n") + Lang(2685) + QStringLiteral("\n8 (203)"));
    EXPECT_EQ(Boxes().last().title, Lang(280));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Reception"), QStringLiteral("11|Old"), QStringLiteral("12|Stores-Part")}));
}

// The file chooser offers workbooks first, chosen.
TEST_F(ImportDialogTest, TheFileChooserOffersWorkbooksFirst)
{
    m_dialog = std::make_unique<frmImport>();
    // Without the hook the button opens the real file chooser.
    gImportFileHook = nullptr;
    QStringList filters;
    QString chosen;
    {
        // The chooser blocks the click, so the watcher has to read the filters and then close it
        // from inside. The variables live outside the block and are checked after the watcher is
        // gone.
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                filters = files->nameFilters();
                chosen = files->selectedNameFilter();
                files->reject();
            }
        });
        m_dialog->cmdFile_Click();
    }
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters.first(), QStringLiteral("Workbooks (*.xlsx *.xls)"));
    EXPECT_EQ(chosen, filters.first());
}

// A read or a write that runs long shows its progress; Cancel there leaves the preview,
// or the table, as it was.
TEST_F(ImportDialogTest, ALongReadOrWriteCanBeCancelled)
{
    // With the usual delay a quick machine could finish before any progress shows; TearDown puts
    // the value back.
    gImportProgressDelayMs = 1;
    QByteArray sheet;
    // The first arg fills every %1 with the row number and the second fills %2, so row 1 holds
    // 2001 and "Station 1". The many rows give the read time to show its progress.
    for (int r = 1; r <= 40000; ++r)
        sheet += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%2</v></c><c r=\"B%1\" t=\"inlineStr\"><is><t>Station %1</t></is></c></row>")
                     .arg(r)
                     .arg(2000 + r)
                     .toLatin1();
    const QString big = QDir(UserDir()).filePath(QStringLiteral("big.xlsx"));
    ASSERT_TRUE(WriteZip(big, MinimalXlsxParts(sheet)));
    int progressSeen = 0;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [this, &progressSeen] {
        for (QProgressDialog* progress : m_dialog->findChildren<QProgressDialog*>()) {
            // A progress dialog can stay around after it was cancelled, so wasCanceled keeps it
            // from being counted twice.
            if (progress->isVisible() && !progress->wasCanceled()) {
                ++progressSeen;
                progress->cancel();
            }
        }
    });

    // Any read of the sheet looks at every row (for their order), so Cancel is pressed only
    // from the second read on.
    OpenWith(big);
    ASSERT_TRUE(Read(QStringLiteral("A1"), QStringLiteral("B3")));
    ASSERT_EQ(m_dialog->grdFile->TextMatrix(1, 1), QStringLiteral("Station 1"));
    // An interval of 0 fires whenever the event loop has nothing else to do, so Cancel comes as
    // soon as the progress is visible.
    cancel.start(0);
    const int boxes = int(Boxes().size());
    EXPECT_TRUE(Read(QStringLiteral("A39000"), QStringLiteral("B40000")));  // cancelled: no message
    EXPECT_EQ(progressSeen, 1);
    EXPECT_EQ(Boxes().size(), boxes);
    // Three rows and the heading from the first read; the cancelled read has put in none of its
    // own.
    EXPECT_EQ(m_dialog->grdFile->Rows(), 4);
    EXPECT_EQ(m_dialog->grdFile->TextMatrix(1, 1), QStringLiteral("Station 1"));

    // A write of many rows (one station written again and again, with no question):
    // cancelled, nothing is written.
    cancel.stop();
    // The preview is filled by hand, one heading row and 400 records, which makes a long write
    // without reading another workbook.
    m_dialog->grdFile->SetRows(401);
    for (int r = 1; r <= 400; ++r) {
        m_dialog->grdFile->SetTextMatrix(r, 0, QStringLiteral("201"));
        m_dialog->grdFile->SetTextMatrix(r, 1, QStringLiteral("Reception"));
    }
    SetField(1, QStringLiteral("1"));
    SetField(2, QStringLiteral("2"));
    cancel.start(0);
    m_dialog->cmdButton_Click(1);
    // One progress dialog for the cancelled read and one for the cancelled write.
    EXPECT_EQ(progressSeen, 2);
    // Unlike a cancelled read, which says nothing, a cancelled write is reported.
    EXPECT_EQ(LastBox(), Lang(2683));
    // The count is 0 and not a part of the run: records handled before Cancel are not kept either.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"104\"")).toInt(), 0);
}

}  // namespace
}  // namespace tlm::test
