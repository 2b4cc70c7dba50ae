// The trunk-port sheets 400-419 with the installed reference rows: what each loader shows
// from a small table, what each saver writes back (values the sheet could not show kept,
// texts that can't be stored refused, records of unlisted ports left alone).

#include "mmc/TrunkSheetFixture.h"

#include "core/mduLogic.h"
#include "platform/LegacyText.h"
#include "sheet/frmChild.h"

#include <QAction>

namespace tlm::test {
namespace {

constexpr int kTrunk = 17;
constexpr int kStation = 25;

class Mmc400SheetsTest : public TrunkSheetFixture {
protected:
    void SetUp() override
    {
        TrunkSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        QList<int> range;
        for (int mmc = 400; mmc <= 419; ++mmc)
            range << mmc;
        UseSheets(range);
        // Trunks: port 1 "701"/"801", port 2 "702" (tenant 1 only), port 3 "803" (tenant 2
        // only), port 4 none; stations 200 "2000"/"3000", 600 "600", 4096 "4096".
        Plan(1, kTrunk, "701", "801");
        Plan(2, kTrunk, "702", QVariant());
        Plan(3, kTrunk, QVariant(), "803");
        Plan(4, kTrunk, QVariant(), QVariant());
        Plan(200, kStation, "2000", "3000");
        Plan(600, kStation, "600", QVariant());
        Plan(4096, kStation, "4096", QVariant());
    }

    static QStringList Rows(const char* table)
    {
        return QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY port_no, rowid").arg(QLatin1String(table)));
    }
};

TEST_F(Mmc400SheetsTest, OptionSheetsShowUnsetCodesAsTheirDefaultOrItemZeroAndSaveTheShownCodes)
{
    Exec(QStringLiteral("INSERT INTO \"400\" (port_no, option_1, option_2) VALUES (2, 255, 0)"));
    Exec(QStringLiteral("INSERT INTO \"401\" VALUES (2, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"402\" VALUES (9, 1)"));  // an unlisted port
    m_grid = Open(400);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->Cols(), 11);
    // Sorted by number: 701, 702. Defaults: On, On, then Off.
    const QString on = Item(400, 1), off = Item(400, 0);
    EXPECT_EQ(Cells(*m_grid, 1, 4), (QStringList{"701," + on + "," + on + "," + off,
                                                 "702," + on + "," + off + "," + off}));
    ASSERT_TRUE(Save(400));
    // Saved as loaded: the record stays as stored (unset and Null), port 1 gets none.
    EXPECT_EQ(Rows("400"), (QStringList{"2,255,0,<null>,<null>,<null>,<null>,<null>,<null>,<null>"}));

    for (int mmc : {401, 402}) {
        SCOPED_TRACE(mmc);
        Reopen(mmc);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(Cells(*m_grid, 1, 2), (QStringList{"701," + Item(mmc, 0), "702," + Item(mmc, 0)}));
        m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, Item(mmc, 1));
        m_grid->SetTextMatrix(RowOf(*m_grid, "2"), 2, QString());
        ASSERT_TRUE(Save(mmc));
    }
    EXPECT_EQ(Rows("401"), (QStringList{"1,1", "2,0"}));
    EXPECT_EQ(Rows("402"), (QStringList{"1,1", "2,0", "9,1"}));
}

TEST_F(Mmc400SheetsTest, OlderDataVersionsShowFewerOptionsAndSaveOnlyThose)
{
    gDbVersion = 205;
    Exec(QStringLiteral("INSERT INTO \"400\" VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    m_grid = Open(400);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->Cols(), 9);
    m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, Item(400, 0));
    ASSERT_TRUE(Save(400));
    EXPECT_EQ(Rows("400").first(), QStringLiteral("1,0,1,1,1,1,1,1,1,1"));
}

TEST_F(Mmc400SheetsTest, SmallKindsHideTheFirstHeaderRowOf403And410)
{
    struct Case {
        int kind;
        bool relabelled;
    };
    for (const Case c : {Case{20, true}, Case{30, false}}) {
        for (int mmc : {403, 410}) {
            SCOPED_TRACE(mmc);
            gSystemKind = c.kind;
            Reopen(mmc);
            ASSERT_TRUE(m_grid);
            EXPECT_EQ(m_grid->RowHeight(0) == 0, c.relabelled);
            EXPECT_EQ(m_grid->TextMatrix(1, 2) == Lang(9222), c.relabelled);
            EXPECT_EQ(m_grid->TextMatrix(1, 3) == Lang(8342), c.relabelled);
        }
    }
}

TEST_F(Mmc400SheetsTest, NamesAreTrimmedAndCutToElevenBytes)
{
    Exec(QStringLiteral("INSERT INTO \"404\" VALUES (1, '  ')"));
    m_grid = Open(404);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 2, 2), (QStringList{"", ""}));
    // Typing stops at 11 bytes; the saver trims, then cuts to 11 bytes.
    TypeInto(*m_grid, RowOf(*m_grid, "1"), 2, QStringLiteral(" Long Trunk Name"));
    ASSERT_TRUE(Save(404));
    EXPECT_EQ(Rows("404").first(), QStringLiteral("1,Long Trunk"));
    m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, QStringLiteral("  Long Trunk Name "));
    ASSERT_TRUE(Save(404));
    EXPECT_EQ(Rows("404").first(), QStringLiteral("1,Long Trunk "));
}

TEST_F(Mmc400SheetsTest, NamesCutToElevenBytesKeepWholeDoubleByteCharacters)
{
    // In the double-byte code page a Hangul character takes two bytes: a cut never splits one.
    const QString hangul(QChar(0xD55C));
    struct Case {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        // 12 bytes: 10 kept; 13: 11; 12: 10.
        {hangul.repeated(6), hangul.repeated(5)},
        {QStringLiteral("A") + hangul.repeated(6), QStringLiteral("A") + hangul.repeated(5)},
        {QStringLiteral("AB") + hangul.repeated(5), QStringLiteral("AB") + hangul.repeated(4)},
    };
    struct Restore {
        LegacyCodePage before = ActiveLegacyCodePage();
        ~Restore() { SetLegacyCodePage(before); }
    } restore;
    SetLegacyCodePage(LegacyCodePage::Cp949);
    for (int mmc : {404, 405}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mmc << " " << c.typed.toStdString());
            Reopen(mmc);
            ASSERT_TRUE(m_grid);
            m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, c.typed);
            ASSERT_TRUE(Save(mmc));
            EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT trunk_name FROM \"%1\" WHERE port_no = 1").arg(mmc))
                          .toString(),
                      c.stored);
        }
    }
}

TEST_F(Mmc400SheetsTest, Destinations406ShowPortsAndDialStringsAndRefuseTextsThatReadBackOtherwise)
{
    Exec(QStringLiteral("INSERT INTO \"406\" VALUES (1, 4097, -1, 32767, 4096, 3, 4)"));
    m_grid = Open(406);
    ASSERT_TRUE(m_grid);
    const int row = RowOf(*m_grid, "1");
    // 3 has only a tenant-2 number; 4 has none.
    EXPECT_EQ(Cells(*m_grid, 2, 7)[row - m_grid->FixedRows()], QStringLiteral("1001,8000,,4096,803,"));
    ASSERT_TRUE(Save(406));
    EXPECT_EQ(Rows("406").first(), QStringLiteral("1,4097,-1,32767,4096,3,4"));  // as stored

    m_grid->SetTextMatrix(row, 2, QStringLiteral("12"));     // no station: a dial string
    m_grid->SetTextMatrix(row, 3, QStringLiteral("2000"));   // station 200
    ASSERT_TRUE(Save(406));
    EXPECT_EQ(Rows("406").first(), QStringLiteral("1,4863,200,32767,4096,3,4"));
    for (const char* text : {"7", "0123", "1000", "12345", "1a"}) {
        SCOPED_TRACE(text);
        m_grid->SetTextMatrix(row, 2, QString::fromLatin1(text));
        EXPECT_FALSE(Save(406));
        EXPECT_EQ(Rows("406").first(), QStringLiteral("1,4863,200,32767,4096,3,4"));
    }
    // On tenant 2 an unchanged sheet keeps what it showed.
    m_grid->SetTextMatrix(row, 2, QStringLiteral("12"));
    Load(406, 1);
    const int row2 = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row2, 3), QStringLiteral("2000"));
    ASSERT_TRUE(Save(406, 1));
    EXPECT_EQ(Rows("406").first(), QStringLiteral("1,4863,200,32767,4096,3,4"));
}

TEST_F(Mmc400SheetsTest, Destinations406TakeANumberAsTheirCellsShowItOnEitherTenant)
{
    // The cells show a port by its tenant-1 number (its tenant-2 number when it has none),
    // whichever tenant the sheet shows: a typed number is read the same way, so what was
    // typed is what the cell shows again. 3000, port 200's tenant-2 number, is no number a
    // cell shows for it: on tenant 1 a dial string; on tenant 2, whose station list offers
    // it, port 200, shown again by its tenant-1 number.
    Exec(QStringLiteral("INSERT INTO \"406\" VALUES (1, -32768, -32768, -32768, -32768, -32768, -32768)"));
    const int dial3000 = TextToPackedDigits(QStringLiteral("3000"));
    struct Case {
        int tenant;
        const char* typed;
        int stored;
        const char* shown;
    };
    const Case cases[] = {{0, "2000", 200, "2000"}, {0, "3000", dial3000, "3000"}, {0, "803", 3, "803"}, {0, "701", 1, "701"},
                          {1, "2000", 200, "2000"}, {1, "3000", 200, "2000"},      {1, "803", 3, "803"}, {1, "701", 1, "701"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " on tenant " << c.tenant + 1);
        Reopen(406, c.tenant);
        ASSERT_TRUE(m_grid);
        m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, QLatin1String(c.typed));
        ASSERT_TRUE(Save(406, c.tenant));
        EXPECT_EQ(Rows("406").first(), QStringLiteral("1,%1,-32768,-32768,-32768,-32768,-32768").arg(c.stored));
        Reopen(406, c.tenant);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(m_grid->TextMatrix(RowOf(*m_grid, "1"), 2), QLatin1String(c.shown));
    }
}

TEST_F(Mmc400SheetsTest, TrunkListShowsTheKeepMarkAndKeepsWhatItCannotList)
{
    // Trunk 2 is listed twice: a row a record.
    Exec(QStringLiteral("INSERT INTO \"407\" VALUES (2), (4), (1), (2)"));
    m_grid = Open(407);
    ASSERT_TRUE(m_grid);
    const QString keep = Item(407, 1);
    EXPECT_EQ(Cells(*m_grid, 0, 2), (QStringList{"1,701," + keep, "2,702," + keep, "2,702," + keep}));
    ASSERT_TRUE(Save(407));
    EXPECT_EQ(Rows("407"), (QStringList{"1", "2", "2", "4"}));
    // Unmarking one row removes one record of its trunk, not the other row's.
    m_grid->SetTextMatrix(RowOf(*m_grid, "2"), 2, Item(407, 0));
    ASSERT_TRUE(Save(407));
    EXPECT_EQ(Rows("407"), (QStringList{"1", "2", "4"}));
    m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(407));
    EXPECT_EQ(Rows("407"), (QStringList{"1", "2", "4"}));
}

TEST_F(Mmc400SheetsTest, Destinations408DefaultToTheMusicPortOfTheKind)
{
    struct Case {
        int kind;
        const char* shown;
        const char* saved;
    };
    for (const Case c : {Case{30, "2000", "200"}, Case{34, "600", "600"}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Exec(QStringLiteral("DELETE FROM \"408\""));
        Reopen(408);
        ASSERT_TRUE(m_grid);
        const int row = RowOf(*m_grid, "1");
        EXPECT_EQ(m_grid->TextMatrix(row, 2), QString::fromLatin1(c.shown));
        EXPECT_EQ(m_grid->TextMatrix(row, 3), QString::fromLatin1(c.shown));
        ASSERT_TRUE(Save(408));
        EXPECT_TRUE(Rows("408").isEmpty());  // the default shown, saved as loaded: no record
        m_grid->SetTextMatrix(row, 2, QString());  // an emptied cell stores no destination
        ASSERT_TRUE(Save(408));
        // A record added for an edited row stores what every cell of it shows: the cell left
        // showing the default stores the default port itself.
        EXPECT_EQ(Rows("408").first(), QStringLiteral("1,-32768,") + QString::fromLatin1(c.saved));
        Load(408, 0);
        EXPECT_EQ(m_grid->TextMatrix(row, 2), QString::fromLatin1(c.shown));  // which shows the default
    }
    gSystemKind = 30;
    Reopen(408);
    ASSERT_TRUE(m_grid);
    int row = RowOf(*m_grid, "1");
    m_grid->SetTextMatrix(row, 2, Lang(10000));
    m_grid->SetTextMatrix(row, 3, Lang(10001));
    ASSERT_TRUE(Save(408));
    EXPECT_EQ(Rows("408").first(), QStringLiteral("1,-32768,2000"));
    Load(408, 0);
    row = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row, 2), QStringLiteral("2000"));
    EXPECT_EQ(m_grid->TextMatrix(row, 3), Lang(10001));
    // A destination without a number in the tenant shows blank and keeps its port.
    Exec(QStringLiteral("UPDATE \"408\" SET destination_1 = 4"));
    Load(408, 0);
    row = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row, 2), QString());
    ASSERT_TRUE(Save(408));
    EXPECT_EQ(Rows("408").first(), QStringLiteral("1,4,2000"));
    // A stored -32768 shows the default's number: an edit of another cell of the row keeps
    // it unset, never the default port.
    Exec(QStringLiteral("UPDATE \"408\" SET destination_1 = -32768"));
    Load(408, 0);
    row = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row, 2), QStringLiteral("2000"));
    m_grid->SetTextMatrix(row, 3, QStringLiteral("600"));
    ASSERT_TRUE(Save(408));
    EXPECT_EQ(Rows("408").first(), QStringLiteral("1,-32768,600"));
}

TEST_F(Mmc400SheetsTest, SummaryShowsEveryNumberedTrunkReadOnly)
{
    const auto insert = [](int port, const QString& more, const QVariantList& values) {
        Exec(QStringLiteral("INSERT INTO \"409\" (trunk_port%1) VALUES (?%2)")
                 .arg(more, QString(",?").repeated(int(values.size()))),
             QVariantList{port} + values);
    };
    const QString cols = QStringLiteral(", trunk_device, trunk_cabinet, pbx_line, group_map_0, group_map_6, "
                                        "moh_port, ring_dest_1, emulate_1a2");
    insert(2, cols, {kTrunk, 0, QVariant(), 128, 64, 2000, -32768, 1});
    insert(4, cols, {kTrunk, 255, 3, 1, 63, -32768, 3, 1});  // no number: not listed
    insert(1, cols, {99, 255, 3, 1, 63, -32768, 3, 1});
    m_grid = Open(409);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(m_grid->Rows(), m_grid->FixedRows() + 2);
    const int a = RowOf(*m_grid, QStringLiteral("701"));  // port 1
    const int b = RowOf(*m_grid, QStringLiteral("702"));  // port 2
    (void)a;
    Recordset items = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = 409"));
    const QString yes = GetTextById(items, 1), no = GetTextById(items, 0);
    const auto at = [this](int r, int c) { return m_grid->TextMatrix(r, c); };
    for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r) {
        SCOPED_TRACE(r);
        const bool first = r == b;
        EXPECT_EQ(at(r, 1), first ? QStringLiteral("Analog Trunk") : QString());
        EXPECT_EQ(at(r, 2), first ? QStringLiteral("1") : QString());
        EXPECT_EQ(at(r, 6), GetTextById(items, first ? 10 : 13));
        EXPECT_EQ(at(r, 17), first ? QString() : QStringLiteral("803"));
        EXPECT_EQ(at(r, 23), Lang(first ? 10001 : 10000));
        EXPECT_EQ(at(r, 30), first ? yes : no);
        EXPECT_EQ(at(r, 37), first ? no : yes);
        EXPECT_EQ(at(r, 78), no);
        EXPECT_EQ(at(r, 79), first ? yes : no);
        EXPECT_EQ(at(r, 80), yes);
    }
    frmChild* sheet = ActiveSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->ToolButton(1)->isEnabled());

    gDbVersion = 303;
    gCountryId = 2;
    Reopen(409);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->Cols(), 80);
    EXPECT_EQ(m_grid->ColWidth(16), 0);
}

TEST_F(Mmc400SheetsTest, SummaryOrdersTrunkNumbersByValue)
{
    Exec(QStringLiteral("DELETE FROM \"724\""));
    for (const auto& [port, number] : {std::pair{1, "100"}, {2, "9"}, {3, "10"}}) {
        Plan(port, kTrunk, QString::fromLatin1(number), QVariant());
        Exec(QStringLiteral("INSERT INTO \"409\" (trunk_port) VALUES (?)"), {port});
    }
    m_grid = Open(409);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 0), (QStringList{"9", "10", "100"}));
}

TEST_F(Mmc400SheetsTest, SummaryListsMoreTrunksThanTheGridAddsAtATime)
{
    // More trunks than the rows the grid adds at a time, one without a number among them.
    Exec(QStringLiteral("DELETE FROM \"724\""));
    const int trunks = 600;
    for (int port = 1; port <= trunks + 1; ++port) {
        const bool numbered = port != 300;
        Plan(port, kTrunk, numbered ? QVariant(QString::number(5000 + port)) : QVariant(), QVariant());
        Exec(QStringLiteral("INSERT INTO \"409\" (trunk_port, group_map_0) VALUES (?, ?)"), {port, port % 2 ? 128 : 0});
    }
    m_grid = Open(409);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(m_grid->Rows(), m_grid->FixedRows() + trunks);
    const QStringList numbers = Cells(*m_grid, 0, 0);
    EXPECT_EQ(numbers.first(), QStringLiteral("5001"));
    EXPECT_EQ(numbers.last(), QStringLiteral("5601"));
    EXPECT_FALSE(numbers.contains(QStringLiteral("5300")));
    Recordset items = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = 409"));
    const QString yes = GetTextById(items, 1), no = GetTextById(items, 0);
    const int last = m_grid->Rows() - 1;
    EXPECT_EQ(m_grid->TextMatrix(last, 30), yes);  // port 601
    EXPECT_EQ(m_grid->TextMatrix(last - 1, 30), no);  // port 600
}

TEST_F(Mmc400SheetsTest, FlagPairOf410OnKinds17And18)
{
    gSystemKind = 17;
    const QString on = Item(410, 1), off = Item(410, 0);
    struct Case {
        int stored;
        QString col2;
        QString col3;
    };
    for (const Case& c : {Case{3, on, on}, Case{1, on, off}, Case{2, off, on}, Case{7, off, off}}) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("DELETE FROM \"410\""));
        Exec(QStringLiteral("INSERT INTO \"410\" (port_no, option_1) VALUES (1, ?)"), {c.stored});
        Reopen(410);
        ASSERT_TRUE(m_grid);
        const int row = RowOf(*m_grid, "1");
        EXPECT_EQ(m_grid->TextMatrix(row, 2), c.col2);
        EXPECT_EQ(m_grid->TextMatrix(row, 3), c.col3);
        ASSERT_TRUE(Save(410));
        EXPECT_EQ(Rows("410").first().section(',', 0, 1), QStringLiteral("1,%1").arg(c.stored));
    }
    m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 2, on);
    m_grid->SetTextMatrix(RowOf(*m_grid, "1"), 3, off);
    ASSERT_TRUE(Save(410));
    EXPECT_EQ(Rows("410").first().section(',', 0, 1), QStringLiteral("1,1"));
}

TEST_F(Mmc400SheetsTest, LineKindsOf411FollowTheCountry)
{
    struct Case {
        int country;
        QVariant line;
        QVariant sub;
        int shown2;  // item id, -1 empty
        int shown3;
        QString saved;  // saved as loaded: the record as stored, or none
    };
    const Case cases[] = {
        {0, 2, 5, 2, 15, "1,2,5"},
        {0, 0, 5, 0, 15, "1,0,5"},
        {7, 0, 3, 0, 13, "1,0,3"},
        {7, 3, 3, 3, 23, "1,3,3"},
        {7, 4, 3, 4, -1, "1,4,3"},
        {7, 255, 1, -1, 21, "1,255,1"},  // an empty kind: item + 20
        {0, QVariant(), QVariant(), 4, -1, ""},  // no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toStdString() + " country " + std::to_string(c.country));
        gCountryId = c.country;
        Exec(QStringLiteral("DELETE FROM \"411\""));
        if (c.line.isValid())
            Exec(QStringLiteral("INSERT INTO \"411\" VALUES (1, ?, ?)"), {c.line, c.sub});
        Reopen(411);
        ASSERT_TRUE(m_grid);
        const int row = RowOf(*m_grid, "1");
        EXPECT_EQ(m_grid->TextMatrix(row, 2), c.shown2 < 0 ? QString() : Item(411, c.shown2));
        EXPECT_EQ(m_grid->TextMatrix(row, 3), c.shown3 < 0 ? QString() : Item(411, c.shown3));
        ASSERT_TRUE(Save(411));
        EXPECT_EQ(Rows("411").join(QLatin1Char('|')), c.saved);
    }
    // A column-3 text that is no sub-value of the kind is refused.
    gCountryId = 0;
    const int row = RowOf(*m_grid, "1");
    m_grid->SetTextMatrix(row, 2, Item(411, 2));
    m_grid->SetTextMatrix(row, 3, QStringLiteral("Sometimes"));
    EXPECT_FALSE(Save(411));
    EXPECT_TRUE(Rows("411").isEmpty());
}

TEST_F(Mmc400SheetsTest, RingSheetListsCardPortsAndLineKindPortsOnce)
{
    // A ring card in cabinet 0, slot 1: ports 32-63 on kind 30.
    Exec(QStringLiteral("DELETE FROM \"999\""));
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 1, 22)"));
    Plan(33, kStation, "533", QVariant());
    Plan(34, kStation, QVariant(), "534");
    Plan(40, kStation, "540", QVariant());
    // Port 1 is listed by its line type and again by 411; port 40 by its card and by 411.
    Exec(QStringLiteral("INSERT INTO \"411\" VALUES (1, 2, 0), (40, 3, 0), (600, 2, 0), (200, 1, 0)"));
    Exec(QStringLiteral("INSERT INTO \"416\" VALUES (33, 1, 7), (40, 255, 255)"));
    m_grid = Open(416);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 3),
              (QStringList{"33,533," + Item(416, 1) + ",7", "40,540," + Item(416, 0) + ",0", "600,600," + Item(416, 0) + ",0",
                           "1,701," + Item(416, 0) + ",0", "2,702," + Item(416, 0) + ",0"}));
    ASSERT_TRUE(Save(416));
    EXPECT_EQ(Rows("416"), (QStringList{"33,1,7", "40,255,255"}));  // saved as loaded: as stored
}

TEST_F(Mmc400SheetsTest, ARingNumberLeftAsLoadedKeepsWhatItStoresWhenTheOptionChanges)
{
    // A number no byte holds (an older file's -1) shows as an unset one and stays while its
    // cell is left as loaded; typed, such a number is refused.
    Exec(QStringLiteral("INSERT INTO \"416\" VALUES (1, 1, -1)"));
    m_grid = Open(416);
    ASSERT_TRUE(m_grid);
    const int row = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row, 3), QStringLiteral("0"));
    m_grid->SetTextMatrix(row, 2, Item(416, 0));
    ASSERT_TRUE(Save(416));
    EXPECT_EQ(Rows("416"), QStringList{"1,0,-1"});
    m_grid->SetTextMatrix(row, 3, QStringLiteral("300"));
    EXPECT_FALSE(Save(416));
    EXPECT_EQ(Rows("416"), QStringList{"1,0,-1"});
}

TEST_F(Mmc400SheetsTest, SecondOptionsCrossAndNumbersShowOneHigher)
{
    Exec(QStringLiteral("INSERT INTO \"417\" VALUES (1, 1, 0)"));
    m_grid = Open(417);
    ASSERT_TRUE(m_grid);
    const int row = RowOf(*m_grid, "1");
    EXPECT_EQ(m_grid->TextMatrix(row, 2), Item(417, 0));
    EXPECT_EQ(m_grid->TextMatrix(row, 3), Item(417, 1));
    ASSERT_TRUE(Save(417));
    EXPECT_EQ(Rows("417").first(), QStringLiteral("1,1,0"));

    Exec(QStringLiteral("INSERT INTO \"419\" VALUES (1, 0, 255, 3)"));
    Reopen(419);
    ASSERT_TRUE(m_grid);
    const int r419 = RowOf(*m_grid, "1");
    EXPECT_EQ(Cells(*m_grid, 2, 4)[r419 - m_grid->FixedRows()], QStringLiteral("1,No,3"));
    ASSERT_TRUE(Save(419));
    EXPECT_EQ(Rows("419").first(), QStringLiteral("1,0,255,3"));
    m_grid->SetTextMatrix(r419, 2, QStringLiteral("0"));  // would store -1
    EXPECT_FALSE(Save(419));
    m_grid->SetTextMatrix(r419, 2, QString());
    m_grid->SetTextMatrix(r419, 3, QStringLiteral("5"));
    ASSERT_TRUE(Save(419));
    EXPECT_EQ(Rows("419").first(), QStringLiteral("1,255,4,3"));
}

TEST_F(Mmc400SheetsTest, ATableThatCannotBeReadLeavesTheSheetEmptyAndSaveOff)
{
    for (int mmc : {401, 412}) {
        SCOPED_TRACE(mmc);
        Exec(QStringLiteral("DROP TABLE \"%1\"").arg(mmc));
        Reopen(mmc);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(m_grid->Rows(), m_grid->FixedRows());
        EXPECT_TRUE(BoxShown(2247));
        frmChild* sheet = ActiveSheet();
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->ToolButton(1)->isEnabled());
    }
}

}  // namespace
}  // namespace tlm::test
