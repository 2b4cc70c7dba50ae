// The sheet commands: Save with the on-line re-send, Print's choice, the clipboard
// commands and Repeat (editable cells only, each as the user's edit of it), Help,
// Close, Reload, Previous and Next, and the mouse wheel.

#include "core/MainFrame.h"
#include "core/AppPaths.h"
#include "core/DialPlan.h"
#include "core/frmDispMsg.h"
#include "core/mduStartUp.h"
#include "mmc/RangeList.h"
#include "platform/FlexGridView.h"
#include "print/ExcelExport.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWheelEvent>

namespace tlm::test {
namespace {

class SheetCommandsTest : public SheetWindowFixture {
protected:
    // Opens a sheet of the MMC whose editable columns the flags give ("0" not editable),
    // with the sheet grid holding the focus.
    frmChild* OpenEditable(int mmc, const QString& flags, int rows = 6)
    {
        FixtureSheet(static_cast<std::int16_t>(mmc), rows, int(flags.size()));
        AddKeyRule(mmc, flags);
        SetItems({mmc});
        frmChild* sheet = Open(mmc);
        if (sheet)
            sheet->grdFormView->setFocus();
        return sheet;
    }

    // The texts of a block of the sheet grid, rows joined by "/" and cells by ",".
    static QString Block(const FlexGrid& grid, int r1, int c1, int r2, int c2)
    {
        QStringList rows;
        for (int r = r1; r <= r2; ++r) {
            QStringList cells;
            for (int c = c1; c <= c2; ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells.join(QLatin1Char(','));
        }
        return rows.join(QLatin1Char('/'));
    }

    // Every link call answers with success.
    void LinkAnswersOk()
    {
        m_callAnswer = [](const QString& call) {
            if (call.startsWith(QStringLiteral("UploadMmcTable")) || call.startsWith(QStringLiteral("RequestMsg")))
                gLinkState = LINK_STATE_OK;
        };
    }
};

TEST_F(SheetCommandsTest, SaveOnLineSendsTheTablesOfTheMmcInOrder)
{
    struct Case {
        int mmc;
        QStringList calls;  // UploadMmcTable, RequestMsg and LinkOff calls after the save
        bool online;        // still on-line afterwards
        int status;         // the status bar's note: saved and sent, or saved only
    };
    const Case cases[] = {
        {750, {QStringLiteral("UploadMmcTable 241 241"), QStringLiteral("UploadMmcTable 82 241")}, true, 6031},
        {999, {QStringLiteral("UploadMmcTable 144 241"), QStringLiteral("UploadMmcTable 145 241")}, true, 6031},
        {315, {QStringLiteral("UploadMmcTable 56 241"), QStringLiteral("RequestMsg 118 255 ''")}, true, 6031},
        {9801, {}, true, 6030},  // no tree_text row: nothing to send
        // Last: the link goes down, and the file closes with it.
        {811, {QStringLiteral("UploadMmcTable 103 241"), QStringLiteral("LinkOff")}, false, 6031},
    };
    LinkAnswersOk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        gOnLine = true;
        FixtureSheet(static_cast<std::int16_t>(c.mmc));
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        m_calls.clear();
        m_main->ShowStatusMessage(QString());
        gSheetModified = true;
        gSheetSent = false;
        sheet->ExcutetbrChildFunction(1);
        EXPECT_EQ(m_main->StatusMessage(), Lang(c.status));
        QStringList calls;
        for (const QString& call : m_calls)
            if (!call.startsWith(QStringLiteral("ResetTransferState")))
                calls << call;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(gOnLine, c.online);
        EXPECT_FALSE(gSheetModified);
        EXPECT_EQ(gSheetSent, !c.calls.isEmpty() && c.online);
        EXPECT_EQ(frmDispMsg::Current(), nullptr);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(SheetCommandsTest, AFailedSaveKeepsTheSheetModifiedAndSendsNothing)
{
    LinkAnswersOk();
    gOnLine = true;
    FixtureSheet(750);
    SetItems({750});
    frmChild* sheet = Open(750);
    ASSERT_NE(sheet, nullptr);
    m_calls.clear();
    m_saveResult = false;
    gSheetModified = true;
    gSheetSent = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_EQ(m_saves, QVector<int>{750});
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(m_main->StatusMessage(), QString());
    EXPECT_TRUE(Calls(QStringLiteral("UploadMmcTable")).isEmpty());
    EXPECT_EQ(frmDispMsg::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());

    // Closing it asks again; No drops the changes.
    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(16);
    QCoreApplication::processEvents();
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_EQ(gSheetCount, 0);
}

TEST_F(SheetCommandsTest, AFailedSendLeavesTheSheetUnsentSoCloseAsks)
{
    gOnLine = true;
    m_callAnswer = [](const QString& call) {
        if (call.startsWith(QStringLiteral("RequestMsg")))
            gLinkState = LINK_STATE_OK;  // uploads keep the stand-in's failure
    };
    FixtureSheet(750);
    SetItems({750});
    frmChild* sheet = Open(750);
    ASSERT_NE(sheet, nullptr);
    m_calls.clear();
    gSheetSent = false;
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_EQ(Calls(QStringLiteral("UploadMmcTable")), QStringList{QStringLiteral("UploadMmcTable 241 241")});
    EXPECT_FALSE(gSheetModified);
    EXPECT_FALSE(gSheetSent);
    EXPECT_EQ(m_main->StatusMessage(), QString());  // the sender has said why

    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(16);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last().text, Lang(2041));
    EXPECT_EQ(Boxes().last().title, Lang(2011));
    EXPECT_TRUE(gSheetSent);
    EXPECT_EQ(gSheetCount, 0);
}

TEST_F(SheetCommandsTest, SavingMmc8455OffLineWithARestartReloadsIt)
{
    FixtureSheet(8455);
    SetItems({8455});
    frmChild* sheet = Open(8455);
    ASSERT_NE(sheet, nullptr);
    gResetRequired = true;
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_saves, QVector<int>{8455});
    EXPECT_EQ(m_main->StatusMessage(), Lang(6030));  // saved to the file, off-line
    EXPECT_EQ(m_loads, (QVector<int>{8455, 8455}));
    EXPECT_EQ(Sheets().size(), 1);
    EXPECT_NE(ActiveSheet(), sheet);
    EXPECT_EQ(gSheetCount, 1);
}

TEST_F(SheetCommandsTest, PrintChoosesKeyLabelsExportOrPreview)
{
    struct Case {
        int mmc;
        int rows;  // data rows of the sheet
        const char* call;
    };
    const Case cases[] = {{722, 44, "ShowKeyPrintDialog"}, {723, 8, "ShowKeyPrintDialog"},
                          {722, 10, "ShowPrintPreview"},   {108, 5, "open MMC108.xlsx"},
                          {1081, 5, "open MMC108.xlsx"}, {100, 5, "ShowPrintPreview"}};
    // The overview sheets' workbook is opened here instead of on the desktop.
    gOpenWorkbook = [this](const QString& path) {
        m_calls << QStringLiteral("open ") + QFileInfo(path).fileName();
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        FixtureSheet(static_cast<std::int16_t>(c.mmc), c.rows);
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->grdForm->Rows(), c.rows + 1);
        m_calls.clear();
        sheet->ExcutetbrChildFunction(3);
        // The key-label window opens in place of a call.
        if (QPointer<QWidget> labels = gDialogs[DialogSlot::frmKeyPrint]) {
            m_calls << QStringLiteral("ShowKeyPrintDialog");
            labels->close();
            delete labels.data();
        }
        EXPECT_EQ(m_calls, QStringList{QString::fromLatin1(c.call)});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        UnregisterSheetMmc(static_cast<std::int16_t>(c.mmc));
    }
    gOpenWorkbook = nullptr;
    QFile::remove(QDir(UserDataDir()).filePath(QStringLiteral("MMC108.xlsx")));
}

TEST_F(SheetCommandsTest, BlockCopyPastesOnlyIntoTheSameShape)
{
    frmChild* sheet = OpenEditable(9801, QStringLiteral("01110"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(1, 1, 3, 2);
    sheet->ExcutetbrChildFunction(6);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("r1c1\tr1c2\rr2c1\tr2c2\rr3c1\tr3c2"));
    EXPECT_EQ(sheet->mCopyRowSpan, 2);
    EXPECT_EQ(sheet->mCopyColSpan, 1);
    EXPECT_FALSE(gSheetModified);

    // A 2 x 2 selection: nothing.
    grid.Select(4, 1, 5, 2);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 4, 1, 5, 2), QStringLiteral("r4c1,r4c2/r5c1,r5c2"));
    EXPECT_FALSE(gSheetModified);

    // A 3 x 2 selection, selected upwards: cell for cell.
    grid.Select(6, 3, 4, 2);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 4, 2, 6, 3), QStringLiteral("r1c1,r1c2/r2c1,r2c2/r3c1,r3c2"));
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.RowSel(), 4);

    // Over the column closed to edits: that column keeps its text.
    grid.Select(1, 3, 3, 4);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 1, 3, 3, 4), QStringLiteral("r1c1,r1c4/r2c1,r2c4/r3c1,r3c4"));
}

TEST_F(SheetCommandsTest, OneCopiedCellFillsTheWholeSelection)
{
    frmChild* sheet = OpenEditable(9801, QStringLiteral("01110"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(1, 1);
    sheet->ExcutetbrChildFunction(6);
    grid.Select(2, 1, 5, 3);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 2, 1, 5, 3),
              QStringLiteral("r1c1,r1c1,r1c1/r1c1,r1c1,r1c1/r1c1,r1c1,r1c1/r1c1,r1c1,r1c1"));
    // Text copied elsewhere goes whole into every editable cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    grid.Select(6, 3, 6, 4);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 6, 3, 6, 4), QStringLiteral("77,r6c4"));
    // A fixed cell as current cell: nothing.
    grid.Select(0, 1);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(grid.TextMatrix(0, 1), QString());
}

TEST_F(SheetCommandsTest, ClipboardCommandsNeedTheGridToHaveTheFocus)
{
    frmChild* sheet = OpenEditable(9801, QStringLiteral("02220"));
    ASSERT_NE(sheet, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    sheet->setFocus();
    ASSERT_EQ(sheet->focusWidget(), sheet);
    sheet->grdForm->Select(1, 1);
    sheet->ExcutetbrChildFunction(6);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    sheet->ExcutetbrChildFunction(5);
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("r1c1"));
}

TEST_F(SheetCommandsTest, CutEmptiesTheEditableCells)
{
    frmChild* sheet = OpenEditable(9801, QStringLiteral("02220"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    grid.Select(1, 2, 2, 4);
    sheet->ExcutetbrChildFunction(5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("r1c2\tr1c3\tr1c4\rr2c2\tr2c3\tr2c4"));
    EXPECT_EQ(Block(grid, 1, 2, 2, 4), QStringLiteral(",,r1c4/,,r2c4"));
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(sheet->mCopyRowSpan, 1);
    EXPECT_EQ(sheet->mCopyColSpan, 2);
}

// Cut and Repeat on 724 write each number as the number rule takes it, into the sheet and
// the plan copy alike: a number cut to its four characters is kept so in both.
TEST_F(SheetCommandsTest, CutAndRepeatKeepTheNumberingPlanCopyInStep)
{
    RegisterMmcRanges();
    frmChild* sheet = OpenEditable(724, QStringLiteral("0000022"), 3);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    gDialPlanPorts = QVector<DialPlanPort>(16);
    for (int r = 1; r <= 3; ++r) {
        const int port = 10 + r;
        grid.SetTextMatrix(r, 0, QString::number(port));
        gDialPlanPorts[port].tenant1_no = grid.TextMatrix(r, 5);
        gDialPlanPorts[port].tenant2_no = grid.TextMatrix(r, 6);
    }
    const auto plan = [](int port) {
        return gDialPlanPorts.at(port).tenant1_no + QLatin1Char(',') + gDialPlanPorts.at(port).tenant2_no;
    };

    grid.Select(1, 5, 2, 6);
    sheet->ExcutetbrChildFunction(5);
    EXPECT_EQ(Block(grid, 1, 5, 2, 6), QStringLiteral(",/,"));
    EXPECT_EQ(plan(11), QStringLiteral(","));
    EXPECT_EQ(plan(12), QStringLiteral(","));

    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("201"); };
    grid.Select(1, 6, 3, 6);
    sheet->ExcutetbrChildFunction(20);
    // A cabinet port has a number in one tenant only: tenant 1 of port 13 goes.
    ASSERT_EQ(sheet->cboGroup->currentText(), QStringLiteral("CABINET-1"));
    EXPECT_EQ(Block(grid, 1, 5, 3, 6), QStringLiteral(",201/,202/,203"));
    EXPECT_EQ(plan(11), QStringLiteral(",201"));
    EXPECT_EQ(plan(12), QStringLiteral(",202"));
    EXPECT_EQ(plan(13), QStringLiteral(",203"));

    // Five digits: Yes keeps the first four (in the copy too), No refuses the next row.
    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("12345"); };
    AnswerBoxes({QMessageBox::Yes, QMessageBox::No});
    grid.Select(1, 5, 2, 5);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 1, 5, 2, 6), QStringLiteral("1234,/,202"));
    EXPECT_EQ(plan(11), QStringLiteral("1234,"));
    EXPECT_EQ(plan(12), QStringLiteral(",202"));
}

TEST_F(SheetCommandsTest, PastedAndRepeatedValuesPassTheAfterEditChecks)
{
    // Rows from 19 of MMC 8362 take at most 16 characters; No to the cut refuses the text.
    // The cells of this sheet have no lists (a text a list does not offer is refused).
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM BeforeEdit WHERE mmc_no = 8362")));
    }
    frmChild* sheet = OpenEditable(8362, QStringLiteral("0222"), 22);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
    grid.Select(18, 1, 19, 1);
    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(7);
    EXPECT_TRUE(BoxShown(2392));
    EXPECT_EQ(grid.TextMatrix(18, 1), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(grid.TextMatrix(19, 1), QStringLiteral("r19c1"));

    // Repeat stops at the first refused row; the rows before keep their values.
    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("1234567890123456-7"); };
    grid.Select(18, 2, 21, 2);
    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 18, 2, 21, 2), QStringLiteral("1234567890123456-7/r19c2/r20c2/r21c2"));
}

// A paste into the card grid stays in the card rows and places each pasted card as the
// card rule places a typed one: the slot's card and the card's own ports, nothing else.
TEST_F(SheetCommandsTest, PasteIntoTheCardGridStaysInItsRowsAndPlacesTheCard)
{
    {
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM port_info WHERE cabinet < 200")));
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO card_define (card_id, card_name, port_count, syskind, kind, "
                           "port_device, kind1, country, \"System\", \"Version\") "
                           "VALUES (41, 'TESTCARD', 8, 1, 2, 17, 0, ?, ?, ?)"),
            {QString(47, QLatin1Char('1')), QString(37, QLatin1Char('1')), QStringLiteral("0000009999")}))
            << qPrintable(reference.LastError());
        ASSERT_TRUE(reference.Execute(
            QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", system, "
                           "country, Version) VALUES (7, 0, 6, 0, 100, 115, 'CABINET-1', ?, ?)"),
            {QString(47, QLatin1Char('1')), QStringLiteral("0000009999")}))
            << qPrintable(reference.LastError());
    }
    RegisterMmcRanges();
    frmChild* sheet = OpenEditable(999, QStringLiteral("02"), 11);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    const auto cards = gSlotCards;
    auto devices = gPortDevices;
    const auto slot = [](int s) { return int(gSlotCards[0][std::size_t(s)]); };

    // Row 10 lies past the last card row 9: nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("testcard"));
    grid.Select(10, 1);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(grid.TextMatrix(10, 1), QStringLiteral("r10c1"));
    EXPECT_TRUE(gSlotCards == cards);

    // Rows 7 to 11 selected: rows 7 to 9 take the card, as the list spells it. Slot 6 holds
    // it, its first 8 ports take the card's device and the other 8 of the slot none; the
    // slots without ports of their own, and every other slot, are left alone.
    grid.Select(7, 1, 11, 1);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(Block(grid, 6, 1, 11, 1),
              QStringLiteral("r6c1/TESTCARD/TESTCARD/TESTCARD/r10c1/r11c1"));
    EXPECT_EQ(slot(6), 41);
    for (int s : {0, 5, 7, 8, 9})
        EXPECT_EQ(slot(s), int(cards[0][std::size_t(s)])) << "slot " << s;
    for (int port = 100; port <= 115; ++port)
        devices[std::size_t(port)] = port < 108 ? 17 : 255;
    EXPECT_TRUE(gPortDevices == devices);

    // The text of "no card" empties the slot and its ports.
    QGuiApplication::clipboard()->setText(Lang(10000));
    grid.Select(7, 1);
    sheet->ExcutetbrChildFunction(7);
    EXPECT_EQ(slot(6), 255);
    for (int port = 100; port <= 115; ++port)
        devices[std::size_t(port)] = 255;
    EXPECT_TRUE(gPortDevices == devices);
}

TEST_F(SheetCommandsTest, RepeatNumbersTheShownRowsOfTheColumn)
{
    frmChild* sheet = OpenEditable(9801, QStringLiteral("01110"), 8);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    QString prompt;
    QString answer = QStringLiteral("2-100");
    gInputBoxHook = [&](const QString& p, const QString& title) {
        prompt = p + QLatin1Char('|') + title;
        return answer;
    };

    // One row: the message, nothing asked.
    grid.Select(1, 1);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_TRUE(BoxShown(9323));
    EXPECT_TRUE(prompt.isEmpty());

    grid.Select(1, 1, 4, 1);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(prompt, Lang(9324) + QLatin1Char('|') + Lang(9325));
    EXPECT_EQ(Block(grid, 1, 1, 4, 1), QStringLiteral("2-100/2-101/2-102/2-103"));
    EXPECT_TRUE(gSheetModified);

    // A hidden row uses up no number; 007 goes on with 8.
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(6, 0);
    answer = QStringLiteral("007");
    grid.Select(5, 2, 8, 2);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 5, 2, 8, 2), QStringLiteral("007/r6c2/8/9"));

    // A start value that is no number goes into every row as it is; Cancel changes nothing.
    answer = QStringLiteral("abc");
    grid.Select(1, 3, 3, 3);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 1, 3, 3, 3), QStringLiteral("abc/abc/abc"));
    answer.clear();
    grid.Select(1, 2, 3, 2);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 1, 2, 3, 2), QStringLiteral("r1c2/r2c2/r3c2"));

    // A column closed to edits stays as it is.
    answer = QStringLiteral("5");
    grid.Select(1, 4, 3, 4);
    sheet->ExcutetbrChildFunction(20);
    EXPECT_EQ(Block(grid, 1, 4, 3, 4), QStringLiteral("r1c4/r2c4/r3c4"));
}

// Previous and Next page through the sheets in one window: the neighbour takes the place
// of the window the move started from; when nothing opens, that window stays.
TEST_F(SheetCommandsTest, PreviousAndNextReplaceTheWindowWithTheNeighbour)
{
    // Items: 100 (1), 101 (8), 102 (1), 103 (6), 104 (8).
    const int mmcs[] = {100, 101, 102, 103, 104};
    const int groups[] = {1, 8, 1, 6, 8};
    gTreeItems.clear();
    for (int i = 0; i < 5; ++i) {
        gTreeItems.append(Item(i, mmcs[i], groups[i]));
        FixtureSheet(static_cast<std::int16_t>(mmcs[i]));
    }
    LinkAnswersOk();
    struct Case {
        bool online;
        int from;
        int command;
        int opens;      // 0: nothing
        int message;    // 0: none, else the text after the MMC (2017 or 2019)
    };
    const Case cases[] = {
        {false, 102, 12, 0, 2019},   // only groups 6 and 8 follow
        {true, 102, 12, 103, 0},
        {false, 104, 12, 0, 0},      // the very last item off-line: nothing
        {true, 104, 12, 0, 2019},
        {false, 100, 11, 0, 2017},   // the first item, even on-line
        {true, 100, 11, 0, 2017},
        {false, 102, 11, 100, 0},    // group 8 passed over
        {true, 102, 11, 101, 0},
        {false, 100, 12, 102, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << " " << c.from << " " << c.command);
        gOnLine = c.online;
        frmChild* sheet = Open(c.from);
        ASSERT_NE(sheet, nullptr);
        const int boxes = int(Boxes().size());
        sheet->ExcutetbrChildFunction(static_cast<std::uint8_t>(c.command));
        QCoreApplication::processEvents();
        EXPECT_TRUE(gCurItemIndex.isEmpty());
        if (c.opens) {
            EXPECT_EQ(ActiveSheet()->Mmc(), c.opens);
            EXPECT_EQ(MmcsOpen(), QStringList{QString::number(c.opens)});
            EXPECT_EQ(gSheetCount, 1);
        } else {
            EXPECT_EQ(ActiveSheet(), sheet);
        }
        if (c.message) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text,
                      Lang(2016) + QString::number(c.from) + Lang(c.message));
            EXPECT_EQ(Boxes().last().title, Lang(c.message + 1));
        } else {
            EXPECT_EQ(Boxes().size(), boxes);
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(SheetCommandsTest, OffLinePreviousPastOnlyGroupEightDoesNothing)
{
    gTreeItems = {Item(0, 101, 8), Item(1, 100, 1)};
    FixtureSheet(100);
    frmChild* sheet = Open(100);
    ASSERT_NE(sheet, nullptr);
    sheet->ExcutetbrChildFunction(11);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(Sheets().size(), 1);
}

TEST_F(SheetCommandsTest, NextOnAChangedSheetAsksFirst)
{
    FixtureSheet(100);
    FixtureSheet(102);
    SetItems({100, 102});
    frmChild* sheet = Open(100);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(12);
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_TRUE(m_saves.isEmpty());
    EXPECT_EQ(ActiveSheet()->Mmc(), 102);
    EXPECT_EQ(Sheets().size(), 1);  // the changed sheet gave way once its changes were given up
}

// Paging on and on never runs into the limit of open sheets, and the other windows stay.
TEST_F(SheetCommandsTest, PagingKeepsOneWindowBesideTheOthers)
{
    gTreeItems.clear();
    for (int mmc = 100; mmc < 114; ++mmc) {
        FixtureSheet(static_cast<std::int16_t>(mmc));
        gTreeItems.append(Item(int(gTreeItems.size()), mmc, 1));
    }
    Open(113);
    Open(112);
    frmChild* sheet = Open(100);
    ASSERT_NE(sheet, nullptr);
    for (int step = 0; step < 11; ++step) {
        ActiveSheet()->ExcutetbrChildFunction(12);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ActiveSheet()->Mmc(), 111);
    EXPECT_EQ(MmcsOpen(), (QStringList{QStringLiteral("113"), QStringLiteral("112"), QStringLiteral("111")}));
    EXPECT_EQ(gSheetCount, 3);
    EXPECT_TRUE(Boxes().isEmpty());
}

// With ten windows open, Next from one of them still pages: the window gives its place to
// the neighbour. Opening an eleventh sheet from the tree is still refused.
TEST_F(SheetCommandsTest, NextWithTenWindowsOpenReplacesTheWindow)
{
    gTreeItems.clear();
    for (int mmc = 100; mmc < 112; ++mmc) {
        FixtureSheet(static_cast<std::int16_t>(mmc));
        gTreeItems.append(Item(int(gTreeItems.size()), mmc, 1));
    }
    for (int mmc : {100, 101, 102, 103, 104, 105, 106, 107, 110, 108})
        ASSERT_NE(Open(mmc), nullptr) << mmc;
    ASSERT_EQ(gSheetCount, 10);
    ASSERT_EQ(ActiveSheet()->Mmc(), 108);
    ActiveSheet()->ExcutetbrChildFunction(12);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes().isEmpty());
    ASSERT_NE(ActiveSheet(), nullptr);
    EXPECT_EQ(ActiveSheet()->Mmc(), 109);
    EXPECT_EQ(gSheetCount, 10);
    EXPECT_FALSE(MmcsOpen().contains(QStringLiteral("108")));

    Open(111);
    EXPECT_TRUE(BoxShown(2320));
    EXPECT_FALSE(MmcsOpen().contains(QStringLiteral("111")));
    EXPECT_EQ(gSheetCount, 10);
}

TEST_F(SheetCommandsTest, ReloadOpensTheSheetAfresh)
{
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    gSheetModified = true;
    AnswerBoxes({QMessageBox::No});
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_EQ(Sheets().size(), 1);
    EXPECT_NE(ActiveSheet(), sheet);
    EXPECT_EQ(m_loads.size(), 2);
    EXPECT_EQ(gSheetCount, 1);

    // A number no item has: nothing.
    frmChild* fresh = ActiveSheet();
    fresh->txtMmc->setText(QStringLiteral("7091"));
    fresh->ExcutetbrChildFunction(18);
    EXPECT_EQ(ActiveSheet(), fresh);
    EXPECT_EQ(m_loads.size(), 2);
}

TEST_F(SheetCommandsTest, HelpOpensTheFileOfTheLanguageAtTheMmc)
{
    FixtureSheet(305);
    SetItems({305});
    frmChild* sheet = Open(305);
    ASSERT_NE(sheet, nullptr);
    QString path;
    int context = 0;
    gHelpHook = [&](const QString& p, int c) {
        path = p;
        context = c;
        return true;
    };
    gUseLang = 1;
    sheet->ExcutetbrChildFunction(14);
    EXPECT_TRUE(path.endsWith(QStringLiteral("help/Help_kor.hlp"))) << qPrintable(path);
    EXPECT_EQ(context, 305);
    gUseLang = 0;
    sheet->ExcutetbrChildFunction(14);
    EXPECT_TRUE(path.endsWith(QStringLiteral("help/Help_eng.hlp"))) << qPrintable(path);
    EXPECT_TRUE(Boxes().isEmpty());

    // No help file: a message naming it.
    gHelpHook = nullptr;
    sheet->ExcutetbrChildFunction(14);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().last().text.endsWith(Lang(9333)));
}

TEST_F(SheetCommandsTest, WheelMovesTenRowsAStep)
{
    struct Case {
        int rows;  // Rows of the grid (one fixed row)
        int from;
        int delta;
        int keys;
        int to;
    };
    const Case cases[] = {{12, 5, -120, 0, 11}, {20, 12, 120, 0, 2}, {20, 5, 120, 0, 1},
                          {40, 3, 240, 0, 1},   {40, 3, -240, 0, 13}, {40, 3, -120, 2, 13},
                          {40, 35, -120, 0, 39}};
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " " << c.from << " " << c.delta);
        grid.SetRows(c.rows);
        grid.Select(c.from, 1);
        sheet->MouseWheel(c.keys, c.delta, 0, 0);
        EXPECT_EQ(grid.Row(), c.to);
    }

    // A wheel turn over the grid itself goes the same way and doesn't scroll it further.
    grid.SetRows(40);
    grid.Select(3, 1);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sheet->grdFormView->viewport(), &wheel);
    EXPECT_EQ(grid.Row(), 13);

    // Over the secondary grid it is still the sheet grid that moves.
    FlexGrid& toll = *sheet->grdToll;
    toll.SetVisible(true);
    toll.SetRows(30);
    toll.Select(2, 1);
    QApplication::sendEvent(sheet->TollView()->viewport(), &wheel);
    EXPECT_EQ(grid.Row(), 23);
    EXPECT_EQ(toll.Row(), 2);
}

}  // namespace
}  // namespace tlm::test
