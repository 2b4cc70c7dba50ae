// The sheets of MMC 830-839 opened as the tree opens them on a new file (the installed
// layouts, items and defaults), edited, saved through the dispatchers and loaded again.
//
// Kind 30 unless a test says otherwise; a test clears the tables it fills.

#include "mmc/TablesSheetFixture.h"
#include "support/FailingCommit.h"

#include "core/mduLogic.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include "platform/FlexGridView.h"

#include <QApplication>
#include <QTest>

namespace tlm::test {
namespace {

class Mmc830SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({830, 831, 832, 833, 834, 835, 836, 837, 838, 839});
        for (const char* table : {"999", "830", "831", "832", "833", "834", "835", "836", "837", "838", "839"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    // Cards of the given ids in cabinet 0, slots 3, 4, 5 ... in table order.
    void PlaceCards(const QList<int>& ids)
    {
        int slot = 3;
        for (int id : ids)
            Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, ?, ?)"), {slot++, id});
    }

    // Message boxes shown since the test began.
    int BoxCount() const { return int(Boxes().size()); }
};

// ---- 830 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, AddressSheetFollowsTheCardsOfTheSystemKind)
{
    struct Case {
        int kind;
        QList<int> cards;
        bool filled;
    };
    const Case cases[] = {
        {5, {}, false}, {5, {31}, false}, {5, {41}, true}, {20, {41}, false},
        {10, {41}, false}, {34, {255}, true}, {34, {}, false},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"999\""));
        PlaceCards(c.cards);
        gSystemKind = std::uint8_t(c.kind);
        const int before = BoxCount();
        FlexGrid* grid = Open(830);
        ASSERT_NE(grid, nullptr);
        if (c.filled) {
            ASSERT_EQ(grid->Rows(), 5) << c.kind;
            EXPECT_EQ(Row(*grid, 2).mid(1), QStringList(4, QStringLiteral("0"))) << c.kind;
            EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("IP Address 1"));
        } else {
            EXPECT_EQ(grid->Rows(), grid->FixedRows()) << c.kind;
            EXPECT_EQ(BoxCount() - before, 1) << c.kind;  // the no-data notice, once
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc830SheetsTest, AddressSaveStoresWholeRowsAndAsksOnLine)
{
    Exec(QStringLiteral("INSERT INTO \"830\" VALUES (192,168,0,1, 10,NULL,0,2, 1,2,3,4, 5,6,7,8, 0)"));
    FlexGrid* grid = Open(830);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Row(*grid, 2).mid(1), (QStringList{"10", "0", "0", "2"}));
    grid->SetTextMatrix(1, 4, QStringLiteral("12a"));
    grid->SetTextMatrix(3, 2, QStringLiteral(" "));
    ASSERT_TRUE(Save(830));
    // The edited rows are stored (a row not wholly filled as four Nulls); the row left as
    // loaded keeps its Null octet, though it showed 0.
    EXPECT_EQ(TableRows("830"),
              QStringList{"192,168,0,12,10,<null>,0,2,<null>,<null>,<null>,<null>,5,6,7,8,0"});
    EXPECT_FALSE(gResetRequired);

    grid->SetTextMatrix(1, 1, QStringLiteral("300"));
    EXPECT_FALSE(Save(830));
    EXPECT_EQ(TableRows("830").value(0).left(3), QStringLiteral("192"));
    grid->SetTextMatrix(1, 1, QStringLiteral("172"));

    gOnLine = true;
    struct Case {
        int answer;
        QString reset;
        bool required;
    };
    int octet = 172;
    for (const Case& c : {Case{QMessageBox::No, "0", false}, Case{QMessageBox::Yes, "1", true}}) {
        // Each save has an edit to store: an unchanged sheet stores nothing and asks nothing.
        grid->SetTextMatrix(1, 1, QString::number(++octet));
        const int before = BoxCount();
        AnswerBoxes({QMessageBox::StandardButton(c.answer)});
        ASSERT_TRUE(Save(830));
        EXPECT_EQ(BoxCount() - before, 1);
        EXPECT_EQ(TableRows("830").value(0).section(QLatin1Char(','), 16), c.reset);
        EXPECT_EQ(gResetRequired, c.required);
    }
    gOnLine = false;
}

// An address holding octets no byte can (shown as 0) is stored as the sheet shows it once the
// technician types into one of its cells; typing over a cell what it shows changes nothing.
TEST_F(Mmc830SheetsTest, AddressTypedIntoIsStoredAsShown)
{
    struct Case {
        int col;
        QString keys;
        QString shown;   // the row's four octets after the typing
        QString stored;  // the table's record after Save
    };
    const Case cases[] = {
        {1, "11", "11|0|0|0", "11,0,0,0,10,<null>,0,2"},
        {4, "9", "0|0|0|9", "0,0,0,9,10,<null>,0,2"},
        {2, "0", "0|0|0|0", "-1,300,-5,65535,10,<null>,0,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        Exec(QStringLiteral("DELETE FROM \"830\""));
        Exec(QStringLiteral("INSERT INTO \"830\" VALUES (-1,300,-5,65535, 10,NULL,0,2, 1,2,3,4, 5,6,7,8, 0)"));
        FlexGrid* grid = Open(830);
        ASSERT_NE(grid, nullptr);
        frmChild* sheet = ActiveSheet();
        EXPECT_EQ(Row(*grid, 1).mid(1).join('|'), QStringLiteral("0|0|0|0"));
        // The keys into the shown grid, as the technician types them, then Enter.
        grid->Select(1, c.col);
        QApplication::setActiveWindow(m_main);
        sheet->grdFormView->setFocus();
        for (QChar key : c.keys) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : sheet->grdFormView;
            QTest::keyClick(focus, key.toLatin1());
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet->grdFormView, Qt::Key_Return);
        EXPECT_EQ(Row(*grid, 1).mid(1).join('|').toStdString(), c.shown.toStdString());
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified);
        EXPECT_EQ(TableRows("830").value(0).section(QLatin1Char(','), 0, 7).toStdString(), c.stored.toStdString());
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// On-line, Yes to the reset question ends the link only once the save is committed: a
// commit that fails leaves the flag down, so no later save ends the link for it.
TEST_F(Mmc830SheetsTest, AddressSaveWhoseCommitFailsLeavesTheLinkUp)
{
    gSystemKind = 34;
    PlaceCards({255});
    FlexGrid* grid = Open(830);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->Rows(), 1);
    grid->SetTextMatrix(1, 1, QStringLiteral("10"));
    gOnLine = true;
    FailCommitsThatAddTo(gCustomerDb, QStringLiteral("830"));
    AnswerBoxes({QMessageBox::Yes});
    EXPECT_FALSE(Save(830));
    EXPECT_FALSE(gResetRequired);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"830\"")), 0);

    LetCommitsThrough(gCustomerDb);
    grid->SetTextMatrix(1, 1, QStringLiteral("11"));
    AnswerBoxes({QMessageBox::Yes});
    EXPECT_TRUE(Save(830));
    EXPECT_TRUE(gResetRequired);
    gOnLine = false;
    gResetRequired = false;
}

// ---- 831 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, LanCardsListTheCardsAndKeepWhatTheSheetLacks)
{
    gSystemKind = 31;
    PlaceCards({46, 31, 20, 46});  // slots 3, 4, 5 (not a LAN card), 6
    // Slot 3 has a record: version 0x12, card_value_c 9, spare 16 = 7; slot 6 version unset.
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_addr1_octet1, card_addr1_octet2, "
                        "card_addr1_octet3, card_addr1_octet4, card_value_a, card_value_b, spare_16, card_version, "
                        "card_value_c, card_value_d, card_option) VALUES (0,3, 10,0,0,1, 4,255, 7, 18, 9, 255, 1)"));
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_version) VALUES (0,6, 255)"));
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_value_a) VALUES (1,1, 77)"));  // no card
    FlexGrid* grid = Open(831);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Column(*grid, 1, 1, 3), (QStringList{"4", "5", "7"}));
    EXPECT_EQ(Row(*grid, 1).mid(2, 4), (QStringList{"10", "0", "0", "1"}));
    EXPECT_EQ(Row(*grid, 1).mid(14), (QStringList{"4", "0", "", Item(831, 1), "V1.2"}));
    EXPECT_EQ(Row(*grid, 2).mid(13), (QStringList{"", "0", "0", "", Item(831, 0), ""}));
    EXPECT_EQ(grid->TextMatrix(3, 18), QString());

    ASSERT_TRUE(Save(831));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT spare_16, card_version, card_value_c, card_value_d, card_option FROM \"831\" "
                                       "WHERE slot_no = 3")),
              QStringList{"7,18,9,255,1"});
    grid->SetTextMatrix(2, 14, QString());
    grid->SetTextMatrix(2, 16, QString());
    grid->SetTextMatrix(2, 2, QStringLiteral("192"));
    ASSERT_TRUE(Save(831));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT card_addr1_octet1, card_addr1_octet2, card_value_a, card_value_d, "
                                       "card_version FROM \"831\" WHERE slot_no = 4")),
              QStringList{"192,0,0,255,<null>"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"831\" WHERE cabinet_no = 1 AND card_value_a = 77")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"831\"")), 4);

    grid->SetTextMatrix(1, 17, QStringLiteral("Enabel"));
    EXPECT_FALSE(Save(831));
}

TEST_F(Mmc830SheetsTest, LanCardAddressesShowUnreadableNumbersUnsetAndKeepThemAsStored)
{
    // The address columns 2-13 of the card in slot 3 hold, one each, what no sheet stores;
    // a value that reads as no number or no byte shows the cell unset, a byte shows itself. Saved
    // with the row left as loaded, or with another cell of it edited, each keeps its value
    // and its type exactly (a blank cell is not written as 0).
    struct Case {
        const char* stored;  // an SQL literal
        const char* shown;
    };
    const Case cases[] = {
        {"NULL", ""},  {"9223372036854775807", ""}, {"-9223372036854775808", ""}, {"1e300", ""},
        {"'text'", ""}, {"X'01FF'", ""},             {"4294967296", ""},           {"-1", ""},
        {"300", ""},    {"2147483647", ""},           {"0", "0"},                  {"255", "255"},
    };
    gSystemKind = 31;
    PlaceCards({46});
    QStringList names, literals, shown;
    for (int c = 2; c <= 13; ++c) {
        names << gCustomerDb.ColumnNames(QStringLiteral("831")).at(c);
        literals << QLatin1String(cases[c - 2].stored);
        shown << QLatin1String(cases[c - 2].shown);
    }
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_value_a, %1) VALUES (0, 3, 4, %2)")
             .arg(names.join(QLatin1Char(',')), literals.join(QLatin1Char(','))));
    const QString quoted = QStringLiteral("SELECT %1 FROM \"831\"").arg(
        [&names] {
            QStringList q;
            for (const QString& n : names)
                q << QStringLiteral("quote(%1)").arg(n);
            return q.join(QLatin1Char(','));
        }());
    const QStringList before = QueryRows(quoted);
    ASSERT_EQ(before.size(), 1);

    FlexGrid* grid = Open(831);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Row(*grid, 1).mid(2, 12), shown);
    ASSERT_TRUE(Save(831));
    EXPECT_EQ(QueryRows(quoted), before);
    grid->SetTextMatrix(1, 14, QStringLiteral("5"));
    ASSERT_TRUE(Save(831));
    EXPECT_EQ(QueryRows(quoted), before);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT card_value_a FROM \"831\"")), QStringList{"5"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"831\"")), 1);
}

TEST_F(Mmc830SheetsTest, KindWithoutLanCardsListsTheStoredRecords)
{
    gSystemKind = 20;
    PlaceCards({31, 46});  // not read on this kind
    Exec(QStringLiteral("INSERT INTO \"831\" (cabinet_no, slot_no, card_value_a) VALUES (1, 1, 7), (0, 8, 9)"));
    Exec(QStringLiteral("INSERT INTO \"836\" (cabinet_no, slot_no, card_text_8) VALUES (2, 5, 'lan')"));
    FlexGrid* grid = Open(831);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Column(*grid, 14, 1, grid->Rows() - 1), (QStringList{"7", "9"}));
    EXPECT_EQ(Column(*grid, 1, 1, grid->Rows() - 1), (QStringList{"2", "9"}));
    grid = Open(836);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Cols(), 2);
    EXPECT_EQ(Column(*grid, 1, 0, 5), (QStringList{"3", "6", Item(836, 0), Item(836, 2), "", "lan"}));
}

// ---- 832, 833 -----------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, IpTablesShowTheirDefaultsAndReplaceOnlyTheirRows)
{
    Exec(QStringLiteral("INSERT INTO \"832\" VALUES (3, 5, 'Web', 255, 2, NULL, NULL, 4, 255, 1)"));
    Exec(QStringLiteral("INSERT INTO \"832\" VALUES (12, 6, NULL, 255, 255, 'Far', 255, 255, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"832\" VALUES (200, 0, 'Beyond', 1, 1, NULL, 1, 1, 1, 0)"));
    FlexGrid* grid = Open(832);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 64);
    const QString off = Item(832, 0);
    EXPECT_EQ(Row(*grid, 1).mid(2), (QStringList{"0", "1", "1", "", "0", "", "0", off}));
    EXPECT_EQ(Row(*grid, 4).mid(2), (QStringList{"Web", "1", "2", "", "", "4", "", Item(832, 1)}));
    EXPECT_EQ(Row(*grid, 11).mid(2), (QStringList{"", "", "0", "", "", "", "", off}));
    EXPECT_EQ(Row(*grid, 13).mid(2), (QStringList{"", "", "0", "Far", "", "", "", off}));

    grid->SetTextMatrix(4, 4, QString());
    grid->SetTextMatrix(4, 2, QStringLiteral("ABCDEFGHIJ"));
    ASSERT_TRUE(Save(832));
    // Only the edited table is written, and only its edited cells: no record is added for a
    // table left as loaded, and the cells left as loaded keep their stored 255.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"832\"")), 3);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"832\" WHERE table_no = 3")),
              QStringList{"3,5,ABCDEFGH,255,1,<null>,<null>,4,255,1"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"832\" WHERE table_no = 12")),
              QStringList{"12,6,<null>,255,255,Far,255,255,255,255"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"832\" WHERE table_no = 200")), 1);
}

TEST_F(Mmc830SheetsTest, IpEntriesDropAPartAddressAndKeepTheOthers)
{
    Exec(QStringLiteral("INSERT INTO \"833\" VALUES (3, 0, 10,1,1,1), (3, 1, 10,1,1,2), (3, 2, 10,1,1,3), "
                        "(3, 3, 10,1,1,4), (4, 0, 9,9,9,9)"));
    FlexGrid* grid = Open(833);
    ASSERT_NE(grid, nullptr);
    QComboBox* box = ActiveSheet()->cboGroup;
    ASSERT_EQ(box->count(), 63);
    Load(833, 0, 3);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", "10", "1", "1", "2"}));
    EXPECT_EQ(Row(*grid, 5), (QStringList{"4", "", "", "", ""}));
    grid->SetTextMatrix(2, 3, QString());
    ASSERT_TRUE(Save(833, 0, 3));
    // The entry left without its whole address is dropped; the entries the user did not
    // touch keep their records and their numbers.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"833\" ORDER BY table_no, entry_no")),
              (QStringList{"3,0,10,1,1,1", "3,2,10,1,1,3", "3,3,10,1,1,4", "4,0,9,9,9,9"}));

    gSystemKind = 5;
    SheetCloseWithoutAsking quiet;
    CloseAllSheets();
    ASSERT_NE(Open(833), nullptr);
    EXPECT_EQ(ActiveSheet()->cboGroup->count(), 31);
}

// ---- 834 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, SettingsRecordStoresItsEmptyCells)
{
    Exec(QStringLiteral("INSERT INTO \"724\" (port_no, tenant1_no) VALUES (904, '201')"));
    FlexGrid* grid = Open(834);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 24);
    EXPECT_EQ(grid->TextMatrix(18, 1), QStringLiteral("90"));
    EXPECT_EQ(grid->RowHeight(1), 0);
    EXPECT_EQ(grid->RowHeight(11), 0);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(834));
    ASSERT_TRUE(Save(834));
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"834\"")), 1);
    const QStringList stored = TableRows("834").value(0).split(QLatin1Char(','));
    const QStringList expected = {"255", "255", "", "255", "255", "255", "255", "255", "255", "",
                                  "<null>", "<null>", "<null>", "<null>", "-32768", "-32768", "-32768", "-32768",
                                  "1", "0", "90", "0", "0", "0", "-32768", "255"};
    EXPECT_EQ(stored.mid(0, 26), expected);

    Load(834, 0);
    EXPECT_EQ(grid->TextMatrix(2, 1), Item(834, 2));  // 255: the row's default
    grid->SetTextMatrix(11, 1, QStringLiteral("10.1.2.3"));
    grid->SetTextMatrix(22, 1, QStringLiteral("201"));
    grid->SetTextMatrix(17, 1, Item(834, 2));
    grid->SetTextMatrix(20, 1, Item(834, 36));
    grid->SetTextMatrix(2, 1, QStringLiteral("Maybe"));  // no item text: the stored value stays
    ASSERT_TRUE(Save(834));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT setting_1, addr_octet1, addr_octet2, addr_octet3, addr_octet4, "
                                       "setting_19, setting_22, station_port FROM \"834\"")),
              QStringList{"255,10,1,2,3,0,1,904"});
    Load(834, 0);
    EXPECT_EQ(grid->TextMatrix(11, 1), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(grid->TextMatrix(22, 1), QStringLiteral("201"));
    EXPECT_EQ(grid->TextMatrix(20, 1), Item(834, 36));
}

// ---- 835 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, OptionsRecordShowsAndTakesTheFlagMask)
{
    Exec(QStringLiteral("INSERT INTO \"835\" (opt_0, opt_1, opt_5, opt_18, opt_19) VALUES (1, 1, 255, 5, NULL)"));
    FlexGrid* grid = Open(835);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 21);
    EXPECT_EQ(grid->TextMatrix(19, 1), QStringLiteral("00000101"));
    EXPECT_EQ(grid->TextMatrix(2, 1), Item(835, 11));
    EXPECT_EQ(grid->TextMatrix(6, 1), QStringLiteral("0"));  // the default of an unset number
    EXPECT_EQ(grid->TextMatrix(20, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->RowHeight(10), 0);

    struct Case {
        QString typed;
        int stored;
    };
    for (const Case& c : {Case{"1", 128}, Case{"10100000", 160}, Case{"00000101", 5}, Case{"1a1", 160}}) {
        grid->SetTextMatrix(19, 1, c.typed);
        ASSERT_TRUE(Save(835));
        EXPECT_EQ(Count(QStringLiteral("SELECT opt_18 FROM \"835\"")), c.stored) << qPrintable(c.typed);
    }
    grid->SetTextMatrix(1, 1, QString());
    grid->SetTextMatrix(7, 1, QString());
    ASSERT_TRUE(Save(835));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT opt_0, opt_6 FROM \"835\"")), QStringList{"2,0"});

    // From version 2.06 an unset mask shows its bits; below, the row's default.
    struct Version {
        int version;
        QString stored;
        QString shown;
    };
    for (const Version& v : {Version{206, "NULL", "00000000"}, Version{206, "255", "11111111"},
                             Version{205, "255", "00000000"}}) {
        gDbVersion = std::int16_t(v.version);
        Exec(QStringLiteral("UPDATE \"835\" SET opt_18 = %1").arg(v.stored));
        Load(835, 0);
        EXPECT_EQ(grid->TextMatrix(19, 1), v.shown) << v.version << " " << qPrintable(v.stored);
    }
}

// ---- 836 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, CardColumnsKeepTheColumnsTheSheetLacks)
{
    gSystemKind = 34;
    PlaceCards({31, 46});
    Exec(QStringLiteral("INSERT INTO \"836\" VALUES (0,3, 1,1, 10,0,NULL,5, 'host','dom',NULL, -32768, "
                        "1,2,3,4, 1,1, 42,43, 1,0)"));
    Exec(QStringLiteral("INSERT INTO \"836\" (cabinet_no, slot_no, card_opt_2) VALUES (2,2, 1)"));  // no card
    FlexGrid* grid = Open(836);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Cols(), 3);
    EXPECT_EQ(Column(*grid, 1, 0, 8),
              (QStringList{"1", "4", Item(836, 1), Item(836, 3), "", "host", "dom", "", ""}));
    EXPECT_EQ(Column(*grid, 2, 2, 13), (QStringList{Item(836, 0), Item(836, 2), "", "", "", "", "", "", Item(836, 4),
                                                   Item(836, 6), Item(836, 0), Item(836, 0)}));
    for (int r : {8, 9, 10, 11})
        EXPECT_EQ(grid->RowHeight(r), 0) << r;

    grid->SetTextMatrix(4, 1, QStringLiteral("10.0.1.20"));
    grid->SetTextMatrix(5, 1, QStringLiteral("abcdefghijklmnopqrst"));
    grid->SetTextMatrix(3, 1, QString());
    grid->SetTextMatrix(2, 1, QStringLiteral("Sometimes"));
    ASSERT_TRUE(Save(836));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"836\" ORDER BY cabinet_no, slot_no")).join(QLatin1Char('|')).toStdString(),
              "0,3,1,255,10,0,1,20,abcdefghijklmnop,dom,<null>,-32768,1,2,3,4,1,1,42,43,1,0|"
              "0,4,0,0,<null>,<null>,<null>,<null>,,,,-32768,<null>,<null>,<null>,<null>,0,0,<null>,<null>,0,0|"
              "2,2,1,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,"
              "<null>,<null>,<null>,<null>,<null>,<null>,<null>");
    Load(836, 0);
    EXPECT_EQ(grid->TextMatrix(3, 1), Item(836, 2));
    EXPECT_EQ(grid->TextMatrix(2, 2), Item(836, 0));
}

// A LAN card's settings left as loaded write back what was read, whatever they show: an
// address with an unset or impossible octet, options the sheet hides, a setting typed again
// as it shows. An edited setting of the same card is stored.
TEST_F(Mmc830SheetsTest, CardColumnsKeepTheSettingsLeftAsLoaded)
{
    gSystemKind = 34;
    PlaceCards({31});
    const struct {
        const char* name;
        const char* values;  // the record of the card in cabinet 1, slot 4
    } records[] = {
        {"an unset octet", "0,3, 1,0, 10,0,NULL,1, 'host','dom','x', 12, 1,2,3,4, 0,0, 42,43, 0,1"},
        {"hidden options", "0,3, NULL,0, 192,168,0,1, NULL,NULL,NULL, -32768, NULL,NULL,NULL,NULL, NULL,255, 42,43, 1,0"},
        {"an octet out of range", "0,3, 1,1, -1,168,1,1, 'h',NULL,NULL, -32768, 1,2,3,4, 1,1, NULL,NULL, 1,1"},
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        Exec(QStringLiteral("DELETE FROM \"836\""));
        Exec(QStringLiteral("INSERT INTO \"836\" VALUES (%1)").arg(QLatin1String(record.values)));
        const QStringList stored = TableRows(QStringLiteral("836"));
        FlexGrid* grid = Open(836);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Cols(), 2);

        // Untouched, then every shown setting typed again as it shows.
        ASSERT_TRUE(Save(836));
        EXPECT_EQ(TableRows(QStringLiteral("836")), stored);
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            if (grid->RowHeight(r) != 0)
                grid->SetTextMatrix(r, 1, grid->TextMatrix(r, 1));
        }
        ASSERT_TRUE(Save(836));
        EXPECT_EQ(TableRows(QStringLiteral("836")), stored);

        // The host name edited: only its column changes.
        Load(836, 0);
        grid->SetTextMatrix(5, 1, QStringLiteral("lan1"));
        ASSERT_TRUE(Save(836));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT card_text_8 FROM \"836\"")), QStringList{QStringLiteral("lan1")});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT cabinet_no, slot_no, card_opt_2, card_opt_3, addr1_octet1, addr1_octet2, "
                                           "addr1_octet3, addr1_octet4, card_opt_16, card_opt_17 FROM \"836\"")),
                  QueryRows(QStringLiteral("SELECT %1").arg(QString::fromLatin1(record.values).section(QLatin1Char(','), 0, 7)
                                                                + QStringLiteral(",")
                                                                + QString::fromLatin1(record.values).section(QLatin1Char(','), 16, 17))));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 837 ----------------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, SipOptionsSplitPortsAndAddTheServerRecord)
{
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_1, data_19, data_38, data_39, data_58, data_60) "
                        "VALUES (0, 77, 2, 4, 1, 0, 99)"));
    FlexGrid* grid = Open(837);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 31);
    EXPECT_EQ(grid->TextMatrix(5, 1), Item(837, 27));
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("1025"));
    EXPECT_EQ(grid->TextMatrix(8, 1), QString());
    EXPECT_EQ(grid->TextMatrix(19, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(9, 1), QStringLiteral("60"));  // unset: the default
    EXPECT_EQ(grid->TextMatrix(21, 1), Item(837, 35));
    EXPECT_EQ(grid->TextMatrix(29, 1), Item(837, 55));
    EXPECT_EQ(grid->TextMatrix(30, 1), Item(837, 35));
    for (int r : {1, 2, 3, 4, 16, 18, 22, 24, 25, 26, 27})
        EXPECT_EQ(grid->RowHeight(r), 0) << r;

    struct Case {
        QString typed;
        QString stored;
    };
    for (const Case& c : {Case{"2000", "7,208"}, Case{"1024", "4,0"}, Case{"40000", "156,64"}, Case{"", "255,255"}}) {
        grid->SetTextMatrix(7, 1, c.typed);
        ASSERT_TRUE(Save(837));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_38, data_39 FROM \"837\" WHERE item = 0")), QStringList{c.stored})
            << qPrintable(c.typed);
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_1, data_60, data_58 FROM \"837\" WHERE item = 0")),
              QStringList{"77,99,0"});
    // The server rows were left as loaded: no record of item 2 is added for them.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"837\" WHERE item = 2")), 0);
    Load(837, 0);
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("65535"));

    grid->SetTextMatrix(23, 1, QStringLiteral("192.168.0.10"));
    grid->SetTextMatrix(21, 1, Item(837, 36));
    grid->SetTextMatrix(6, 1, QStringLiteral("  ab c "));
    ASSERT_TRUE(Save(837));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_2, data_4, data_5, data_6, data_7 FROM \"837\" WHERE item = 2")),
              QStringList{"1,192,168,0,10"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_20, data_21, data_22, data_23, data_24, data_37 FROM \"837\" "
                                       "WHERE item = 0")),
              QStringList{"97,98,32,99,32,32"});
    Load(837, 0);
    EXPECT_EQ(grid->TextMatrix(6, 1), QStringLiteral("ab c"));
    EXPECT_EQ(grid->TextMatrix(23, 1), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"837\"")), 2);
}

TEST_F(Mmc830SheetsTest, SipTextIsOneRunOfTheLegacyCodePage)
{
    FlexGrid* grid = Open(837);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 1, QStringLiteral("abcdefghijklmnopqrst"));
    ASSERT_TRUE(Save(837));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_2, data_15, data_16 FROM \"837\" WHERE item = 0")),
              QStringList{"97,110,0"});
    Load(837, 0);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("abcdefghijklmn"));
}

TEST_F(Mmc830SheetsTest, SipNewRecordLeavesItsBlankRowsUnset)
{
    // Without an item-0 record the 16-bit rows 12-15 show blank (no default). A save of
    // another row adds the record: those rows stay unset and show blank again, where a
    // blank row the user empties stores 255, 255 (shown 65535).
    FlexGrid* grid = Open(837);
    ASSERT_NE(grid, nullptr);
    for (int r = 12; r <= 15; ++r)
        ASSERT_EQ(grid->TextMatrix(r, 1), QString()) << r;
    grid->SetTextMatrix(5, 1, Item(837, 27));
    ASSERT_TRUE(Save(837));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT data_19, data_44, data_45, data_50, data_51 FROM \"837\" WHERE item = 0")),
              QStringList{"2,<null>,<null>,<null>,<null>"});
    Load(837, 0);
    for (int r = 12; r <= 15; ++r)
        EXPECT_EQ(grid->TextMatrix(r, 1), QString()) << r;
}

TEST_F(Mmc830SheetsTest, SipRowsOfVersion304OnlyFromThatVersion)
{
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_65) VALUES (0, 1)"));
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_52) VALUES (2, 1)"));
    struct Case {
        int version;
        int rows;
        QString stored;  // data_65 of item 0, data_52 of item 2 after a save
    };
    for (const Case& c : {Case{303, 29, "1,1"}, Case{304, 31, "1,1"}}) {
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(837);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), c.rows) << c.version;
        if (c.version > 303) {
            EXPECT_EQ(grid->TextMatrix(30, 1), Item(837, 36));
            EXPECT_EQ(grid->TextMatrix(29, 1), Item(837, 56));
        }
        ASSERT_TRUE(Save(837));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT a.data_65 || ',' || b.data_52 FROM \"837\" a, \"837\" b "
                                           "WHERE a.item = 0 AND b.item = 2")),
                  QStringList{c.stored})
            << c.version;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// The sheet edits the first record of an item where it stands: a second record of the item
// stays behind it, and the edit is what the sheet shows again.
TEST_F(Mmc830SheetsTest, SipEditsTheFirstRecordOfAnItemInPlace)
{
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_38, data_39) VALUES (0, 4, 1), (0, 0, 80)"));
    Exec(QStringLiteral("INSERT INTO \"837\" (item, data_2) VALUES (2, 0), (2, 1)"));
    FlexGrid* grid = Open(837);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->TextMatrix(7, 1), QStringLiteral("1025"));
    ASSERT_EQ(grid->TextMatrix(21, 1), Item(837, 35));
    grid->SetTextMatrix(7, 1, QStringLiteral("2000"));
    grid->SetTextMatrix(21, 1, Item(837, 36));
    ASSERT_TRUE(Save(837));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT rowid, item, data_2, data_38, data_39 FROM \"837\" ORDER BY rowid")),
              (QStringList{"1,0,<null>,7,208", "2,0,<null>,0,80", "3,2,1,<null>,<null>", "4,2,1,<null>,<null>"}));
    Load(837, 0);
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("2000"));
    EXPECT_EQ(grid->TextMatrix(21, 1), Item(837, 36));
}

// A number cell stores the number its text begins with, sign and all, blanks inside it
// skipped; one outside its column's range is refused, never stored as another number.
TEST_F(Mmc830SheetsTest, NumberCellsKeepTheirSign)
{
    gSystemKind = 34;
    PlaceCards({31});
    Exec(QStringLiteral("INSERT INTO \"834\" (setting_14) VALUES (-1)"));
    Exec(QStringLiteral("INSERT INTO \"835\" (opt_5) VALUES (3)"));
    Exec(QStringLiteral("INSERT INTO \"836\" (cabinet_no, slot_no, card_value_11) VALUES (0, 3, -1)"));
    Exec(QStringLiteral("INSERT INTO \"839\" (\"table\", entry_value) VALUES (0, -5)"));
    struct Case {
        int mmc;
        int row;
        int col;
        QString loaded;  // what the cell shows of the stored value
        QString typed;
        QString query;
        QString stored;  // after the save; the stored value when refused
        bool refused;
    };
    const Case cases[] = {
        {834, 12, 1, "-1", "-20", "SELECT setting_14 FROM \"834\"", "-20", false},
        {834, 12, 1, "-20", "1 2", "SELECT setting_14 FROM \"834\"", "12", false},
        {834, 12, 1, "12", "-32768", "SELECT setting_14 FROM \"834\"", "12", true},
        {835, 6, 1, "3", "-1", "SELECT opt_5 FROM \"835\"", "3", true},
        {836, 8, 1, "-1", "-300", "SELECT card_value_11 FROM \"836\"", "-300", false},
        {839, 1, 3, "-5", "-7", "SELECT entry_value FROM \"839\"", "-7", false},
        {839, 1, 3, "-7", " - 4 0", "SELECT entry_value FROM \"839\"", "-40", false},
    };
    for (const Case& c : cases) {
        FlexGrid* grid = Open(c.mmc);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), c.loaded) << c.mmc << " " << qPrintable(c.typed);
        grid->SetTextMatrix(c.row, c.col, c.typed);
        AnswerBoxes({QMessageBox::Ok});
        EXPECT_EQ(Save(c.mmc), !c.refused) << c.mmc << " " << qPrintable(c.typed);
        EXPECT_EQ(QueryRows(c.query), QStringList{c.stored}) << c.mmc << " " << qPrintable(c.typed);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 838, 839 -----------------------------------------------------------------------------

TEST_F(Mmc830SheetsTest, AddressListAndEntryListKeepTheirSpareColumn)
{
    Exec(QStringLiteral("INSERT INTO \"838\" VALUES (0, 7, 192,168,0,NULL), (1, 8, 10,0,0,7), (90, 1, 1,1,1,1)"));
    FlexGrid* grid = Open(838);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", ""}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "10.0.0.7"}));
    grid->SetTextMatrix(3, 1, QStringLiteral("10.20"));
    ASSERT_TRUE(Save(838));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"838\" WHERE entry <= 2 OR entry = 90 ORDER BY entry")),
              (QStringList{"0,7,192,168,0,<null>", "1,8,10,0,0,7", "2,<null>,10,<null>,<null>,20",
                           "90,1,1,1,1,1"}));
    // The entries left as loaded keep their records (the first its address the sheet could
    // not show), and none is added for them.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"838\"")), 4);

    Exec(QStringLiteral("INSERT INTO \"839\" VALUES (1, 5, ' x ', NULL, -32768, 255, 2)"));
    grid = Open(839);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "", "", "3600", Item(839, 0), Item(839, 10)}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "x", "", "", Item(839, 0), Item(839, 12)}));
    grid->SetTextMatrix(1, 3, QStringLiteral("12ab"));
    ASSERT_TRUE(Save(839));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"839\" WHERE \"table\" <= 1 ORDER BY \"table\"")),
              (QStringList{"0,<null>,<null>,<null>,12,0,0", "1,5, x ,<null>,-32768,255,2"}));
    // Only the edited entry is written: the others keep their records or stay without one.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"839\"")), 2);
}

}  // namespace
}  // namespace tlm::test
