// The memory and trace dump window: the address of each request, paging and its limits,
// the page shown from table 9901, and the sections of DumpData.txt. The system is stood in
// for by the service-call hook, which answers each dump request with rows of table 9901.

#include "core/Services.h"
#include "core/mduDefine.h"
#include "link/LinkMessage.h"
#include "link/frmTrace.h"
#include "platform/FlexGrid.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tlm::test {
namespace {

// Each test drives a real frmTrace window through its click handlers and looks at three results:
// the calls caught by the hook, the grid filled from table 9901, and the dump file. The hook
// answers inside the call itself, so a test can check the page right after a click, with no
// waiting.
class TraceTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("dump.tlm"))));
        // One text column for the address, then c1 to c64 with a single hex digit each: 32 bytes
        // per record, two columns per byte. FillTable inserts by position, so its value order must
        // match this layout.
        QVector<ColumnDef> columns{{QStringLiteral("address"), ColumnDef::Type::Text, 8}};
        for (int i = 1; i <= 64; ++i)
            columns.append({QStringLiteral("c%1").arg(i), ColumnDef::Type::Text, 1});
        ASSERT_TRUE(gCustomerDb.CreateTable(QStringLiteral("9901"), columns));
        // The current item is found through gCurItemIndex, so this entry and the index "0" belong
        // together; the last test clears the index to do without it.
        gTreeItems = {TreeItem{0, MSG_ID_MEMORY_DUMP, 9901, 0, QStringLiteral("Memory dump"), 0, 0, 0}};
        gCurItemIndex = QStringLiteral("0");
        // The hook captures this fixture and is held in a global, so TearDown has to clear it
        // before the fixture goes away.
        gServiceCallHook = [this](const QString& call) {
            if (!call.startsWith(QStringLiteral("RequestMsg")))
                return;
            // Recorded before the failure check, so a request that is made to fail still shows up
            // in m_requests.
            m_requests << call;
            if (m_answerRecords < 0)
                return;  // the request fails
            // The address is the text between the quotes: "RequestMsg 237 255 '0000001a'" gives
            // 0000001a, read as hex 0x1A.
            const QString address = call.section(QLatin1Char('\''), 1, 1);
            FillTable(address.toLongLong(nullptr, 16), m_answerRecords);
            gLinkState = LINK_STATE_OK;
        };
    }

    void TearDown() override
    {
        gServiceCallHook = nullptr;
        AppFixture::TearDown();
    }

    // Records of 32 bytes from the address; byte n of the page is n & 0xFF, except byte 5,
    // which the system sent as 0xFF (blank).
    static void FillTable(qint64 address, int records)
    {
        // The old rows are deleted and the new ones inserted in one transaction, so the table
        // holds just the page requested last.
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"9901\"")));
        for (int r = 0; r < records; ++r) {
            // Addresses step by 32 per record: from 0x1A, record 0 is 0000001A and record 1 is
            // 0000003A. They are stored in upper case even when the request was in lower case.
            SqlParams values{QString::number(address + 32 * r, 16).toUpper().rightJustified(8, QLatin1Char('0'))};
            for (int b = 0; b < 32; ++b) {
                const int n = r * 32 + b;
                // Only n == 5 is blank, not later bytes with the same low part: byte 261 is stored
                // as 05. The blank is two spaces because both digits are taken by index below.
                const QString hex = n == 5 ? QStringLiteral("  ")
                                           : QString::number(n & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
                values << QString(hex.at(0)) << QString(hex.at(1));
            }
            // One placeholder for the address plus 64 for the digits, matching the 65 columns.
            QString marks = QStringLiteral("?");
            for (int i = 0; i < 64; ++i)
                marks += QStringLiteral(", ?");
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"9901\" VALUES (") + marks + ")", values));
        }
        ASSERT_TRUE(gCustomerDb.Commit());
    }

    // A file that can't be opened yields "(missing)", so a check for an empty result also proves
    // that the file exists.
    static QByteArray DumpFile()
    {
        QFile file(frmTrace::DumpFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QStringList m_requests;
    // 32 records of 32 bytes make a full page of 1024 bytes, the same 0x400 by which paging steps.
    // A negative count makes the request fail.
    int m_answerRecords = 32;
};

TEST_F(TraceTest, MemoryDumpPadsTheAddressAndShowsThePage)
{
    frmTrace window;
    window.txtAddr->setText(QStringLiteral("1a"));
    window.Command1_Click(0);
    // Zeros are added on the left up to eight characters, and the typed lower case is kept.
    ASSERT_EQ(m_requests, QStringList({"RequestMsg 237 255 '0000001a'"}));
    EXPECT_TRUE(window.Command1[2]->isEnabled());
    EXPECT_FALSE(window.Command1[1]->isEnabled());

    // Each 32-byte record takes two grid rows of 16 bytes, so 32 records give 64 rows plus the
    // heading.
    ASSERT_EQ(window.grdTrace->Rows(), 65);
    EXPECT_EQ(window.grdTrace->TextMatrix(0, 0), QStringLiteral("Address"));
    EXPECT_EQ(window.grdTrace->TextMatrix(0, 16), QStringLiteral("F"));
    EXPECT_EQ(window.grdTrace->TextMatrix(1, 0), QStringLiteral("0000001A"));
    // This address is in no record of the table, which goes from 0000001A to 0000003A; the window
    // works it out for the second half of the first record.
    EXPECT_EQ(window.grdTrace->TextMatrix(2, 0), QStringLiteral("0000002A"));
    EXPECT_EQ(window.grdTrace->TextMatrix(3, 0), QStringLiteral("0000003A"));
    EXPECT_EQ(window.grdTrace->TextMatrix(1, 1), QStringLiteral("00"));
    // Column 0 is the address, so byte 5 is in column 6, and its blank stays two spaces wide in
    // the grid.
    EXPECT_EQ(window.grdTrace->TextMatrix(1, 6), QStringLiteral("  "));
    EXPECT_EQ(window.grdTrace->TextMatrix(2, 16), QStringLiteral("1F"));
    // The last byte is n = 1023, and 1023 & 0xFF is FF.
    EXPECT_EQ(window.grdTrace->TextMatrix(64, 16), QStringLiteral("FF"));

    // A longer text is cut to eight characters.
    window.txtAddr->setText(QStringLiteral("123456789"));
    window.Command1_Click(0);
    EXPECT_EQ(m_requests.back(), QStringLiteral("RequestMsg 237 255 '12345678'"));
}

TEST_F(TraceTest, EmptyStartAddressAsksAndSendsNothing)
{
    frmTrace window;
    // Spaces alone count as no address.
    window.txtAddr->setText(QStringLiteral("   "));
    window.Command1_Click(0);
    EXPECT_TRUE(m_requests.isEmpty());
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].text, Lang(2306) + Lang(2324));
    EXPECT_EQ(Boxes()[0].title, Lang(2024));
    EXPECT_FALSE(window.Command1[2]->isEnabled());
}

TEST_F(TraceTest, PagingStepsByOneKilobyteWithinItsLimits)
{
    struct Step {
        int button;          // 0 Start, 1 Previous, 2 Next
        const char* address; // requested
        bool previous;       // Previous enabled afterwards
        bool next;           // Next enabled afterwards
    };
    struct Case {
        const char* name;
        bool trace;
        const char* typed;
        std::vector<Step> steps;
    };
    // Start leaves Previous disabled and Next enabled whatever the address, even at 05000000; the
    // limits show only after a paging step. Next is disabled once the page reaches 043FF000 or
    // lies above it. Previous is disabled at 0 for memory and at 043F0000 for the trace. Going
    // back from 800 to 400 keeps Previous enabled, as a page at 0 remains.
    const Case cases[] = {
        {"trace", true, "", {{0, "043F0000", false, true}, {2, "043F0400", true, true}, {1, "043F0000", false, true}}},
        {"memory from 400", false, "400", {{0, "00000400", false, true}, {2, "00000800", true, true},
                                           {1, "00000400", true, true}, {1, "00000000", false, true}}},
        {"top of the trace area", false, "043FEC00", {{0, "043FEC00", false, true}, {2, "043FF000", true, false}}},
        {"above the top", false, "05000000", {{0, "05000000", false, true}, {2, "05000400", true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, so no paging position or button state carries over from the one
        // before.
        frmTrace window;
        window.optDump[c.trace ? 1 : 0]->setChecked(true);
        window.optDump_Click(c.trace ? 1 : 0);
        window.txtAddr->setText(QString::fromLatin1(c.typed));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.address);
            // Cleared at each step, so the comparison below also proves that one click sends
            // exactly one request.
            m_requests.clear();
            window.Command1_Click(step.button);
            EXPECT_EQ(m_requests, QStringList({QStringLiteral("RequestMsg 237 255 '%1'").arg(QLatin1String(step.address))}));
            EXPECT_EQ(window.Command1[1]->isEnabled(), step.previous);
            EXPECT_EQ(window.Command1[2]->isEnabled(), step.next);
        }
    }
}

TEST_F(TraceTest, DumpFileHoldsOneSectionPerPageShown)
{
    // Two records are 64 bytes, which keeps each section of the file down to four lines.
    m_answerRecords = 2;
    {
        frmTrace window;
        EXPECT_EQ(window.lblFile->text(), QDir::toNativeSeparators(frmTrace::DumpFilePath()));
        window.txtAddr->setText(QStringLiteral("1000"));
        window.Command1_Click(0);
        // The trace page starts at 043F0000 although the address box still holds 1000.
        window.optDump_Click(1);
        window.Command1_Click(0);

        // Not ticked: the page is shown, the file stays as it was.
        const QByteArray before = DumpFile();
        window.chkFile->setChecked(false);
        window.Command1_Click(2);
        EXPECT_EQ(window.grdTrace->TextMatrix(1, 0), QStringLiteral("043F0400"));
        EXPECT_EQ(DumpFile(), before);

        // A failed request keeps the page shown and writes nothing.
        window.chkFile->setChecked(true);
        m_answerRecords = -1;
        window.Command1_Click(1);
        EXPECT_EQ(window.grdTrace->TextMatrix(1, 0), QStringLiteral("043F0400"));
        EXPECT_EQ(DumpFile(), before);
        window.Command1_Click(3);
    }
    EXPECT_TRUE(gCurItemIndex.isEmpty());

    const QByteArray rule = QByteArray(89, '-') + "\r\n";
    // The blank byte is written as nothing between its two separators, so 04 and 06 are two spaces
    // apart here, not four as the grid's two-space text would give.
    const QByteArray page =
        "00000000 : 00 01 02 03 04  06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
        "00000000 : 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\r\n"
        "00000000 : 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F\r\n"
        "00000000 : 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F\r\n";
    // Each pass replaces the first "00000000" still left, so the addresses land on the lines in
    // order. An address of 00000000 would break this, as the next pass would find it again.
    auto withAddresses = [&page](const QList<QByteArray>& addresses) {
        QByteArray lines = page;
        for (const QByteArray& address : addresses)
            lines.replace(lines.indexOf("00000000"), 8, address);
        return lines;
    };
    // Four requests were made but two sections are expected: the unticked page and the failed one
    // add none.
    const QByteArray expected =
        rule + "Memory Dump : 00001000 ~ \r\n" + rule +
        withAddresses({"00001000", "00001010", "00001020", "00001030"}) +
        rule + "Trace Dump : 043F0000 ~ \r\n" + rule +
        withAddresses({"043F0000", "043F0010", "043F0020", "043F0030"});
    EXPECT_EQ(DumpFile(), expected);

    // Opening the window again starts the file afresh.
    frmTrace again;
    EXPECT_TRUE(DumpFile().isEmpty());
}

TEST_F(TraceTest, WithoutACurrentItemTheDumpMessageIsAsked)
{
    // With no current item to take the message from, the request must still carry 237. The trace
    // option is used because it needs no typed address.
    gCurItemIndex.clear();
    frmTrace window;
    window.optDump_Click(1);
    window.Command1_Click(0);
    EXPECT_EQ(m_requests, QStringList({"RequestMsg 237 255 '043F0000'"}));
}

}  // namespace
}  // namespace tlm::test
