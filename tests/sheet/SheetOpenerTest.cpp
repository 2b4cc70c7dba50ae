// The sheet opener: one window per MMC, the ten-window limit, the save offer of the sheet
// in front, the option gates, the requests of the on-line road, and the current item
// cleared on every way out.

#include "core/MainFrame.h"
#include "core/frmDispMsg.h"
#include "sheet/SheetWindowFixture.h"
#include "sheet/WhatToSetFirst.h"

#include <QLabel>

namespace tlm::test {
namespace {

// Drives the opener through global state: a test fills gTreeItems, puts an item's position as text
// in gCurItemIndex and calls OpenMmcSheet, or uses the fixture's Open. It then reads gSheetCount,
// the sheet in front, the message boxes and the recorded loads, saves and link requests. On-line,
// m_callAnswer plays the link by setting gLinkState as each request goes out. The first two tests
// stand apart and only ask WhatToSetFirstText which hint an empty sheet gets.
class SheetOpenerTest : public SheetWindowFixture {};

// A digital-trunk sheet that opens without rows names the card to place in 999 (and the
// numbering its rows wait for), as the card-keyed sheets of the 800s do.
TEST_F(SheetOpenerTest, DigitalTrunkSheetsNameTheCardToPlace)
{
    const struct {
        int mmc;
        const char* card;
    } cases[] = {{425, "DTI24 card"}, {4251, "DTI24B card"}, {426, "DTI24 or DTI24B"}, {427, "DTI24 or DTI24B"},
                 {4261, "DTI24 card"}, {429, "DTI30"},        {430, "DTI30 card"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mmc);
        // Zero means there is no hint for the MMC, so the assertion stops the test before a text
        // is looked up under that number.
        const int text = WhatToSetFirstText(c.mmc);
        ASSERT_NE(text, 0);
        const QString hint = GetLangText(text);
        // The card must appear in exactly this wording. For 426 and 427 that is the whole phrase
        // "DTI24 or DTI24B", because either card serves them.
        EXPECT_TRUE(hint.contains(QLatin1String(c.card)) && hint.contains(QStringLiteral("MMC 999"))) << qPrintable(hint);
    }
}

// A file without cards lists no ports: 102 and 724 say to place the cards in 999 first; with
// a card placed, 102 says to number the ports in 724 and 724 names the handsets of its extra
// ports.
TEST_F(SheetOpenerTest, PortSheetsOfAFileWithoutCardsSayToPlaceCards)
{
    // The table may already be in the file, hence IF NOT EXISTS. Its name is quoted because SQL
    // would otherwise read 999 as a number.
    ASSERT_TRUE(gCustomerDb.Execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"999\" (cabinet_no TINYINT, slot_no TINYINT, card_id TINYINT)")));
    for (const bool cards : {false, true}) {
        SCOPED_TRACE(cards);
        // Emptied in both passes, so the first sees no card at all and the second exactly one.
        gCustomerDb.Execute(QStringLiteral("DELETE FROM \"999\""));
        if (cards)
            gCustomerDb.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 1, 5)"));
        // Without cards both sheets share hint 2425. One card is enough to send them separate
        // ways, 102 to 2389 and 724 to 2380.
        EXPECT_EQ(WhatToSetFirstText(102), cards ? 2389 : 2425);
        EXPECT_EQ(WhatToSetFirstText(724), cards ? 2380 : 2425);
    }
    EXPECT_TRUE(GetLangText(2425).contains(QStringLiteral("MMC 999")));
}

TEST_F(SheetOpenerTest, OffLineOpensTheItemDirectly)
{
    FixtureSheet(9801);
    SetItems({9801});
    frmChild* sheet = Open(9801);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Mmc(), 9801);
    EXPECT_EQ(gSheetCount, 1);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    // One entry means the loader ran once for the opening, not a second time when the window was
    // shown or maximized.
    EXPECT_EQ(m_loads, QVector<int>{9801});
    EXPECT_TRUE(Calls(QStringLiteral("RequestMsg")).isEmpty());
    EXPECT_EQ(frmDispMsg::Current(), nullptr);
    EXPECT_TRUE(MainWindowEnabled());
    // The maximized state belongs to the window that wraps the sheet, so it is asked of the parent
    // widget.
    EXPECT_TRUE(sheet->parentWidget()->isMaximized());
    const QString caption = Lang(6002) + QStringLiteral(" -> 9801 Sheet 9801");
    EXPECT_EQ(sheet->windowTitle(), caption);
    EXPECT_EQ(sheet->lblTitle->text(), caption);
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(SheetOpenerTest, SameMmcIsReplacedAndItsChangesOfferedForSaving)
{
    FixtureSheet(9801);
    FixtureSheet(9802);
    SetItems({9801, 9802});
    frmChild* first = Open(9801);
    Open(9802);

    // Unchanged: closed without a question, a fresh window in front, the other stays.
    frmChild* second = Open(9801);
    EXPECT_NE(second, first);
    // The order shows the replacement: the old 9801 stood before 9802, and the new one is added
    // behind it.
    EXPECT_EQ(MmcsOpen(), (QStringList{QStringLiteral("9802"), QStringLiteral("9801")}));
    EXPECT_EQ(gSheetCount, 2);
    EXPECT_TRUE(Boxes().isEmpty());

    // Changed, No: the changes go, the sheet is opened afresh.
    gSheetModified = true;
    AnswerBoxes({QMessageBox::No});
    Open(9801);
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_TRUE(m_saves.isEmpty());
    EXPECT_EQ(gSheetCount, 2);
    // The fresh sheet starts unmodified. The next step therefore has to set the flag again to get
    // another question.
    EXPECT_FALSE(gSheetModified);

    // Changed, Yes: saved first.
    gSheetModified = true;
    AnswerBoxes({QMessageBox::Yes});
    Open(9801);
    EXPECT_EQ(m_saves, QVector<int>{9801});
    EXPECT_EQ(gSheetCount, 2);

    // Changed, Yes, and the save fails: the sheet stays with its changes, nothing opens.
    frmChild* kept = ActiveSheet();
    gSheetModified = true;
    // The recorded saver now reports failure, which must stop the opening before the old window is
    // closed.
    m_saveResult = false;
    AnswerBoxes({QMessageBox::Yes});
    gCurItemIndex = QStringLiteral("0");
    OpenMmcSheet();
    // The item index is cleared on this way out too, although nothing was opened.
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_EQ(ActiveSheet(), kept);
    EXPECT_TRUE(gSheetModified);
    EXPECT_EQ(gSheetCount, 2);
}

TEST_F(SheetOpenerTest, TenWindowsAtMost)
{
    // Eleven MMCs, 9801 to 9811, one more than the limit. Item i of the tree is MMC 9801 + i, so
    // index "10" further down means 9811.
    QVector<int> mmcs;
    for (int i = 0; i < 11; ++i) {
        mmcs << 9801 + i;
        FixtureSheet(static_cast<std::int16_t>(9801 + i));
    }
    gTreeItems.clear();
    // The list's size before the append is the new item's position, which keeps each item's index
    // equal to its place in gTreeItems.
    for (int mmc : mmcs)
        gTreeItems.append(Item(int(gTreeItems.size()), mmc, 1));
    for (int i = 0; i < 10; ++i)
        Open(mmcs.at(i));
    ASSERT_EQ(gSheetCount, 10);

    // The eleventh is refused before the sheet in front is asked about its changes.
    gSheetModified = true;
    gCurItemIndex = QStringLiteral("10");
    OpenMmcSheet();
    EXPECT_TRUE(BoxShown(2320));
    // The order of the checks matters here: asking first could save or drop changes for an opening
    // that is then refused.
    EXPECT_FALSE(BoxShown(2010));
    EXPECT_EQ(Boxes().last().title, Lang(2321));
    EXPECT_EQ(gSheetCount, 10);
    EXPECT_TRUE(gCurItemIndex.isEmpty());
    EXPECT_FALSE(MmcsOpen().contains(QStringLiteral("9811")));

    // One of the ten opened again: its window goes first, so it opens.
    gSheetModified = false;
    // With ten windows open, counting before the replacement would refuse this one. The count
    // stays at ten and 9803 moves to the end of the list.
    Open(9803);
    EXPECT_EQ(gSheetCount, 10);
    EXPECT_EQ(MmcsOpen().size(), 10);
    EXPECT_EQ(MmcsOpen().last(), QStringLiteral("9803"));
}

TEST_F(SheetOpenerTest, ItemsTheDataDoesNotAllowAreRefusedAfterTheSaveQuestion)
{
    FixtureSheet(9801);
    struct Case {
        int group;
        int msgId;
        bool option5;
        bool option33;
        int refusal;  // 0: opens
    };
    // Group 7 needs gOption5, and messages 155, 157, 159 and 244 of group 1 need gOption33.
    // Message 160 opens without gOption33, so the gate goes by message and not by the whole group.
    // Each kind of gate also has a case with its option on, where the item opens.
    const Case cases[] = {
        {7, 10, false, true, 2322}, {7, 10, true, true, 0},    {1, 155, true, false, 2408},
        {1, 157, true, false, 2408}, {1, 159, true, false, 2408}, {1, 244, true, false, 2408},
        {1, 160, true, false, 0},    {1, 244, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " msg " << c.msgId);
        {
            // The guard lives only in this block, so the sheets of the previous pass close
            // silently while the save question of this pass can still appear.
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        gTreeItems = {Item(0, 9801, 1), Item(1, 9900, c.group, c.msgId)};
        FixtureSheet(9900);
        Open(9801);
        gOption5 = c.option5;
        gOption33 = c.option33;
        // Set after 9801 is opened, because opening a sheet clears the flag.
        gSheetModified = true;
        AnswerBoxes({QMessageBox::No});
        // Boxes pile up over the passes, so this pass is judged by what comes after this count.
        const int before = int(Boxes().size());
        gCurItemIndex = QStringLiteral("1");
        OpenMmcSheet();
        EXPECT_TRUE(gCurItemIndex.isEmpty());
        ASSERT_GE(Boxes().size(), before + 1);
        // The first new box is the save question, even for an item that is refused right
        // afterwards.
        EXPECT_TRUE(Boxes().at(before).text.startsWith(Lang(2010)));
        if (c.refusal == 0) {
            EXPECT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(ActiveSheet()->Mmc(), 9900);
            continue;
        }
        ASSERT_EQ(Boxes().size(), before + 2);
        const QString expected = c.refusal == 2322
                                     ? Lang(2322) + QStringLiteral("\r\n") + Lang(2323)
                                     : Lang(2408);
        EXPECT_EQ(Boxes().last().text, expected);
        // Answering No does not close the sheet in front: after the refusal 9801 is still there
        // and is the only one.
        EXPECT_EQ(ActiveSheet()->Mmc(), 9801);
        EXPECT_EQ(gSheetCount, 1);
    }
}

TEST_F(SheetOpenerTest, OnLineRequestsTheItemsMessagesFirst)
{
    FixtureSheet(9801);
    gOnLine = true;
    struct Case {
        int msgId;
        int failAt;      // request number (from 1) that fails; 0: none
        int failState;   // gLinkState of the failure
        QStringList requests;
        bool opens;
    };
    // Some messages bring a partner along, and its place is fixed: 145 follows 144 and 15 follows
    // 163, but 206 goes before 117 and 111 before 6. A failure ends the sequence: with 144 failing
    // at request 1, 145 is never sent and no sheet opens.
    const Case cases[] = {
        {144, 0, 0, {QStringLiteral("144"), QStringLiteral("145")}, true},
        {117, 0, 0, {QStringLiteral("206"), QStringLiteral("117")}, true},
        {50, 0, 0, {QStringLiteral("50")}, true},
        {144, 1, LINK_STATE_NO_MMC, {QStringLiteral("144")}, false},
        {6, 2, LINK_STATE_FAILED, {QStringLiteral("111"), QStringLiteral("6")}, false},
        {163, 0, 0, {QStringLiteral("163"), QStringLiteral("15")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgId);
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        m_calls.clear();
        int sent = 0;
        // Stands in for the link. Only RequestMsg calls are counted, and since the count is 1 at
        // the first request, a failAt of 0 never matches and every request succeeds.
        m_callAnswer = [&](const QString& call) {
            if (!call.startsWith(QStringLiteral("RequestMsg")))
                return;
            ++sent;
            gLinkState = sent == c.failAt ? static_cast<std::uint8_t>(c.failState) : LINK_STATE_OK;
        };
        gTreeItems = {Item(0, 9801, 1, c.msgId)};
        const int before = int(Boxes().size());
        gCurItemIndex = QStringLiteral("0");
        OpenMmcSheet();
        QStringList expected;
        for (const QString& id : c.requests)
            expected << QStringLiteral("RequestMsg %1 255 ''").arg(id);
        EXPECT_EQ(Calls(QStringLiteral("RequestMsg")), expected);
        EXPECT_EQ(gSheetCount, c.opens ? 1 : 0);
        EXPECT_TRUE(gCurItemIndex.isEmpty());
        // A failed request must also take down the message window and enable the main window
        // again, or the program would stay locked.
        EXPECT_EQ(frmDispMsg::Current(), nullptr);
        EXPECT_TRUE(MainWindowEnabled());
        // Only the answer that the MMC does not exist gets a box from the opener.
        // LINK_STATE_FAILED ends the opening without adding one.
        const bool noMmcBox = c.failState == LINK_STATE_NO_MMC;
        EXPECT_EQ(Boxes().size(), before + (noMmcBox ? 1 : 0));
        if (noMmcBox)
            EXPECT_EQ(Boxes().last().text, QStringLiteral("No corresponding MMC...."));
    }
}

TEST_F(SheetOpenerTest, OnLineReadsTheTableASheetListsItsRowsFromFirst)
{
    gOnLine = true;
    struct Case {
        int mmc;
        int msgId;
        QList<int> tree;  // MMCs of the other items, each with message id 100 + its index
        QStringList requests;
    };
    // A request number tells which tree item was read: with 611, 612, 303 and 715 in the tree
    // their messages are 100, 101, 102 and 103. So 117 reads 611 first, 118 reads 612, 125 reads
    // 303 and 115 reads 715. MMC 1151 also needs message 181, the one 115 uses, between the list
    // and its own message 12.
    const Case cases[] = {
        {117, 14, {611, 612, 303}, {QStringLiteral("100"), QStringLiteral("14")}},
        {118, 16, {611, 612, 303}, {QStringLiteral("101"), QStringLiteral("16")}},
        {125, 22, {611, 612, 303}, {QStringLiteral("102"), QStringLiteral("22")}},
        // The program messages read the message lists first, then their own messages.
        {115, 181, {611, 612, 303, 715}, {QStringLiteral("103"), QStringLiteral("181")}},
        {1151, 12, {611, 612, 303, 715}, {QStringLiteral("103"), QStringLiteral("181"), QStringLiteral("12")}},
        // Without the listing table's item only the sheet's own message goes out.
        {117, 14, {612, 303}, {QStringLiteral("14")}},
        {110, 40, {611, 612, 303}, {QStringLiteral("40")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        FixtureSheet(static_cast<std::int16_t>(c.mmc));
        m_calls.clear();
        m_callAnswer = [](const QString& call) {
            if (call.startsWith(QStringLiteral("RequestMsg")))
                gLinkState = LINK_STATE_OK;
        };
        gTreeItems = {Item(0, c.mmc, 1, c.msgId)};
        // The sheet itself takes position 0, so tree entry i lands at index i + 1 but keeps
        // message id 100 + i.
        for (int i = 0; i < c.tree.size(); ++i)
            gTreeItems.append(Item(i + 1, c.tree.at(i), 5, 100 + i));
        gCurItemIndex = QStringLiteral("0");
        OpenMmcSheet();
        QStringList expected;
        for (const QString& id : c.requests)
            expected << QStringLiteral("RequestMsg %1 255 ''").arg(id);
        EXPECT_EQ(Calls(QStringLiteral("RequestMsg")), expected);
        EXPECT_EQ(gSheetCount, 1);
    }
}

TEST_F(SheetOpenerTest, MemoryDumpAsksItsStartValueOnLine)
{
    FixtureSheet(9901);
    gTreeItems = {Item(0, 9901, 6, 237)};
    m_callAnswer = [](const QString&) { gLinkState = LINK_STATE_OK; };
    struct Case {
        const char* answer;
        const char* sent;  // nullptr: nothing is requested
    };
    // The value is sent as exactly six characters: "5" is filled with zeros on the left, and
    // "12345678" is cut after its sixth character. An empty answer cancels the opening.
    const Case cases[] = {{"5", "000005"}, {"12", "000012"}, {"123456", "123456"},
                          {"12345678", "123456"}, {"", nullptr}};
    gOnLine = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        m_calls.clear();
        QString prompt;
        gInputBoxHook = [&](const QString& p, const QString& title) {
            prompt = p + QLatin1Char('|') + title;
            return QString::fromLatin1(c.answer);
        };
        gCurItemIndex = QStringLiteral("0");
        OpenMmcSheet();
        EXPECT_EQ(prompt, Lang(2362) + QLatin1Char('|') + Lang(2363));
        EXPECT_TRUE(gCurItemIndex.isEmpty());
        if (c.sent) {
            EXPECT_EQ(Calls(QStringLiteral("RequestMsg")),
                      QStringList{QStringLiteral("RequestMsg 237 255 '%1'").arg(QLatin1String(c.sent))});
            EXPECT_EQ(gSheetCount, 1);
        } else {
            EXPECT_TRUE(Calls(QStringLiteral("RequestMsg")).isEmpty());
            EXPECT_EQ(gSheetCount, 0);
            // An empty answer is reported in a box, and neither a request nor a sheet follows.
            EXPECT_EQ(Boxes().last().text, Lang(2306) + Lang(2324));
            EXPECT_EQ(Boxes().last().title, Lang(2024));
        }
    }

    // Off-line the start value is not asked.
    gOnLine = false;
    bool asked = false;
    gInputBoxHook = [&](const QString&, const QString&) {
        asked = true;
        return QString();
    };
    {
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    Open(9901);
    // Only the on-line request carries the start value, so off-line the sheet opens straight away.
    EXPECT_FALSE(asked);
    EXPECT_EQ(gSheetCount, 1);
}

TEST_F(SheetOpenerTest, AnItemIndexOutsideTheListOpensNothing)
{
    SetItems({9801});
    // With one item in the list, "1" is the first index past the end and "-1" lies before the
    // start. "x" and the empty text are not numbers and must not be taken for item 0.
    for (const char* index : {"1", "-1", "x", ""}) {
        SCOPED_TRACE(index);
        gCurItemIndex = QString::fromLatin1(index);
        OpenMmcSheet();
        EXPECT_TRUE(gCurItemIndex.isEmpty());
        EXPECT_EQ(gSheetCount, 0);
        EXPECT_TRUE(Sheets().isEmpty());
    }
}

}  // namespace
}  // namespace tlm::test
