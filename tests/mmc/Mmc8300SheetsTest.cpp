// The voice-over-IP sheets (8301, 8311, 8321, 8341, 8351, 8361, 8362, 8370) opened as the
// tree opens them on a new file of kind 30 (the installed layouts, items and defaults),
// edited, saved through the dispatchers and loaded again.

#include "mmc/TablesSheetFixture.h"

#include "core/SecretColumns.h"
#include "core/mduLogic.h"
#include "print/PrintPreview.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class Mmc8300SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({8301, 8311, 8321, 8341, 8351, 8361, 8362, 8370});
        for (const char* table : {"999", "8301", "8311", "8321", "8341", "8351", "8362", "837"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }

    void TearDown() override
    {
        gMessageBoxHook = nullptr;
        gResetRequired = false;
        TablesSheetFixture::TearDown();
    }

    static QString I(int mmc, int id) { return Item(mmc, id); }

    static QString D(int mmc, int row)
    {
        Recordset defaults = gSheetInfoDb.OpenQuery(
            QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(gDefaultTable) + QStringLiteral(" WHERE mmc_no = ?"),
            {mmc});
        return GetDefaultText(defaults, row, 1, 1, false);
    }

    // The columns first..last of the first row of the query, as QueryRows gives them.
    static QStringList Columns(const QString& sql, int first, int last)
    {
        const QStringList rows = QueryRows(sql);
        if (rows.isEmpty())
            return {};
        return rows.first().split(QLatin1Char(',')).mid(first, last - first + 1);
    }

    static QStringList Repeat(const QString& value, int n)
    {
        return QStringList(n, value);
    }

    static QStringList Codes(const QString& text)
    {
        QStringList codes;
        for (QChar c : text)
            codes << QString::number(c.unicode());
        return codes;
    }

    // Answers every message box with the button and keeps the texts asked.
    void Answer(int button)
    {
        gMessageBoxHook = [this, button](const MessageBoxRequest& request) {
            m_asked << request.text;
            return button;
        };
    }

    QStringList m_asked;
};

// ---- 8370-8375 -----------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, SipOptionRowsStoreTheirColumns)
{
    struct Case {
        int row;
        QString text;
        int first;  // column of table 837
        QStringList stored;
    };
    const Case cases[] = {
        {7, "300", 38, {"1", "44"}},
        {1, "ab c", 2, QStringList{"97", "98", "32", "99"} + Repeat("32", 10)},
        {1, "  x  ", 2, QStringList{"120"} + Repeat("32", 13)},
        {6, "", 20, Repeat("32", 18)},
        {12, "300", 44, {"1", "44"}},
        {11, "7", 52, {"7"}},
        {15, "9", 50, {"0", "9"}},
        {15, "", 50, {"255", "255"}},
        {19, "3", 58, {"2"}},
        {19, "", 58, {"255"}},
        {2, "", 16, {"0"}},
        {3, I(8370, 11), 17, {"1"}},
        {20, "", 59, {"1"}},
        {9, "", 42, {D(8370, 9)}},
    };
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        grid->SetTextMatrix(c.row, 1, c.text);
        ASSERT_TRUE(Save(8370)) << c.row;
        EXPECT_EQ(Columns("SELECT * FROM \"837\"", c.first, c.first + int(c.stored.size()) - 1), c.stored)
            << c.row << " " << qPrintable(c.text);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"837\" WHERE item = 0"), 1);
    Load(8370, 0, 0);
    EXPECT_EQ(grid->TextMatrix(7, 1), "300");
    EXPECT_EQ(grid->TextMatrix(12, 1), "300");
    EXPECT_EQ(grid->TextMatrix(1, 1), "x");
    EXPECT_EQ(grid->TextMatrix(15, 1), "65535");
    EXPECT_EQ(grid->TextMatrix(19, 1), "");
    EXPECT_EQ(grid->TextMatrix(2, 1), I(8370, 0));
    EXPECT_EQ(grid->TextMatrix(20, 1), I(8370, 31));
}

TEST_F(Mmc8300SheetsTest, SipOptionLoadsPairsAndDefaults)
{
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    // No record: every row its default text, and nothing is written.
    EXPECT_EQ(grid->TextMatrix(7, 1), D(8370, 7));
    EXPECT_EQ(grid->TextMatrix(20, 1), D(8370, 20));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"837\""), 0);

    Exec("INSERT INTO \"837\" (item, data_38, data_39, data_40, data_41, data_42, data_58, data_59) "
         "VALUES (0, NULL, 7, NULL, NULL, 255, 0, 2)");
    Load(8370, 0, 0);
    EXPECT_EQ(grid->TextMatrix(7, 1), "7");
    EXPECT_EQ(grid->TextMatrix(8, 1), "");
    EXPECT_EQ(grid->TextMatrix(9, 1), D(8370, 9));
    EXPECT_EQ(grid->TextMatrix(19, 1), "1");
    EXPECT_EQ(grid->TextMatrix(20, 1), I(8370, 32));
}

TEST_F(Mmc8300SheetsTest, SipGroupsKeepTheirOwnRecords)
{
    Exec("INSERT INTO \"837\" (item, data_2, data_3) VALUES (0, 65, 66)");
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "AB");
    // "SIP URI": the cells of the option group are gone; a text of 70 characters keeps 64.
    Load(8370, 0, 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    EXPECT_EQ(grid->TextMatrix(7, 1), "");
    grid->SetTextMatrix(1, 1, QString(70, QLatin1Char('u')));
    ASSERT_TRUE(Save(8370, 0, 1));
    EXPECT_EQ(Columns("SELECT * FROM \"837\" WHERE item = 1", 2, 65), Repeat("117", 64));
    Load(8370, 0, 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString(64, QLatin1Char('u')));

    // "SVR Option": the defaults of its own page without a record; an emptied code stores 0,
    // an address its octets.
    Load(8370, 0, 2);
    EXPECT_EQ(grid->TextMatrix(2, 1), D(8372, 2));
    grid->SetTextMatrix(2, 1, "");
    grid->SetTextMatrix(3, 1, "10.0.0.1");
    grid->SetTextMatrix(4, 1, "");
    ASSERT_TRUE(Save(8370, 0, 2));
    EXPECT_EQ(Columns("SELECT * FROM \"837\" WHERE item = 2", 3, 11),
              (QStringList{"0", "10", "0", "0", "1", "<null>", "<null>", "<null>", "<null>"}));
    Load(8370, 0, 2);
    EXPECT_EQ(grid->TextMatrix(2, 1), I(8372, 5));
    EXPECT_EQ(grid->TextMatrix(3, 1), "10.0.0.1");

    // A text that is no address is refused; nothing changes.
    grid->SetTextMatrix(7, 1, "10.0.0");
    Answer(QMessageBox::Ok);
    EXPECT_FALSE(Save(8370, 0, 2));
    EXPECT_EQ(Columns("SELECT * FROM \"837\" WHERE item = 2", 14, 17), Repeat("<null>", 4));
    EXPECT_EQ(Rows("837", "item"), (QStringList{QueryRows("SELECT * FROM \"837\" WHERE item = 0").value(0),
                                                QueryRows("SELECT * FROM \"837\" WHERE item = 1").value(0),
                                                QueryRows("SELECT * FROM \"837\" WHERE item = 2").value(0)}));
    EXPECT_EQ(Columns("SELECT * FROM \"837\" WHERE item = 0", 2, 3), (QStringList{"65", "66"}));
}

TEST_F(Mmc8300SheetsTest, SipCellRulesFollowTheGroup)
{
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    Answer(QMessageBox::Ok);
    // "SIP Option": row 7 is a port number of 1024-65535.
    TypeInto(*grid, 7, 1, "80");
    EXPECT_EQ(grid->TextMatrix(7, 1), D(8370, 7));
    TypeInto(*grid, 7, 1, "5060");
    EXPECT_EQ(grid->TextMatrix(7, 1), "5060");
    // "SVR Option": row 3 is an address typed as twelve digits; row 7 too.
    {
        QComboBox* box = ActiveSheet()->cboGroup;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(2);
    }
    Load(8370, 0, 2);
    TypeInto(*grid, 3, 1, "192168001010");
    EXPECT_EQ(grid->TextMatrix(3, 1), "192.168.1.10");
    TypeInto(*grid, 7, 1, "80");
    EXPECT_EQ(grid->TextMatrix(7, 1), "");
}

// Every group of the SIP sheet filters keys, checks and lists by its own rows, whatever
// rows "SIP Option" has at the same place: a URI takes 64 characters, the three server
// addresses twelve digits, and the option rows of "SVR Option" their own item texts.
TEST_F(Mmc8300SheetsTest, SipGroupsTakeWhatIsTypedIntoThem)
{
    const QString uri = QStringLiteral("sip:pbx@example.net");
    const QString longUri = QStringLiteral("sips:operator.desk@branch-office.example.net");  // 44 characters
    Exec("INSERT INTO \"837\" (item) VALUES (0)");
    {
        QStringList codes = Codes(QStringLiteral("sip:old-server@example.org"));
        Exec("INSERT INTO \"837\" (item, " +
             [] { QStringList c; for (int k = 2; k <= 27; ++k) c << QStringLiteral("data_%1").arg(k); return c.join(", "); }() +
             ") VALUES (4, " + codes.join(", ") + ")");
    }
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    Answer(QMessageBox::No);
    const auto showGroup = [&](int group) {
        QComboBox* box = ActiveSheet()->cboGroup;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(group);
        Load(8370, 0, group);
    };

    struct Typed {
        int group;
        int row;
        QString keys;
        QString shown;
        int first;  // column of table 837
        QStringList stored;
    };
    const Typed typed[] = {
        {2, 7, "192168001010", "192.168.1.10", 14, {"192", "168", "1", "10"}},
        {2, 4, "010000000254", "10.0.0.254", 8, {"10", "0", "0", "254"}},
        {1, 1, uri, uri, 2, Codes(uri) + Repeat("32", 64 - int(uri.size()))},
        {3, 1, longUri, longUri, 2, Codes(longUri) + Repeat("32", 64 - int(longUri.size()))},
        {4, 1, longUri, longUri, 2, Codes(longUri) + Repeat("32", 64 - int(longUri.size()))},
        {1, 1, QString(70, QLatin1Char('w')), QString(64, QLatin1Char('w')), 2, Repeat("119", 64)},
    };
    for (const Typed& t : typed) {
        showGroup(t.group);
        m_asked.clear();
        TypeInto(*grid, t.row, 1, t.keys);
        EXPECT_EQ(grid->TextMatrix(t.row, 1).toStdString(), t.shown.toStdString()) << t.group << "/" << t.row;
        EXPECT_EQ(m_asked.join('|').toStdString(), "") << t.group << "/" << t.row;
        ASSERT_TRUE(Save(8370, 0, t.group)) << t.group << "/" << t.row;
        EXPECT_EQ(Columns(QStringLiteral("SELECT * FROM \"837\" WHERE item = %1").arg(t.group), t.first,
                          t.first + int(t.stored.size()) - 1)
                      .join(',')
                      .toStdString(),
                  t.stored.join(',').toStdString())
            << t.group << "/" << t.row;
    }

    // The lists offered before an edit: "SVR Option" rows by their own blocks of item ids,
    // none on its address rows.
    struct Listed {
        int group;
        int row;
        QStringList entries;
    };
    const Listed listed[] = {
        {2, 1, {I(8372, 0), I(8372, 1)}},  {2, 2, {I(8372, 5), I(8372, 6)}}, {2, 3, {}}, {2, 4, {}},
        {2, 5, {I(8372, 10), I(8372, 11)}}, {2, 6, {I(8372, 15), I(8372, 16)}}, {2, 7, {}},
        {0, 3, {I(8370, 10), I(8370, 11)}},
    };
    for (const Listed& l : listed) {
        showGroup(l.group);
        grid->UserMoveTo(l.row, 1);
        grid->UserClick();
        grid->UserDblClick();
        QStringList entries = FlexGrid::ComboEntries(grid->ComboList());
        entries.removeAll(QString());
        EXPECT_EQ(entries.join('|').toStdString(), l.entries.join('|').toStdString()) << l.group << "/" << l.row;
        grid->CancelEdit();
    }

    // A pick of a "SVR Option" list is stored as the code of its block.
    showGroup(2);
    grid->SetTextMatrix(5, 1, I(8372, 11));
    ASSERT_TRUE(Save(8370, 0, 2));
    EXPECT_EQ(Columns("SELECT * FROM \"837\" WHERE item = 2", 12, 12), QStringList{"1"});
}

// ---- 8351 ----------------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, CodecFlagsByDataVersion)
{
    struct Case {
        int version;
        int group;
        int row;
        QString text;
        int column;
        QString stored;
        QString shown;  // after a reload
    };
    const Case cases[] = {
        {305, 0, 20, "10000001", 24, "129", "10000001"}, {305, 0, 20, "1", 24, "128", "10000000"},
        {305, 0, 20, "11111111", 24, "255", "11111111"}, {305, 1, 4, "1", 25, "128", "10000000"},
        {305, 2, 3, "0", 26, "0", "00000000"},            {200, 0, 25, "1", 24, "16", "10000"},
        {200, 0, 26, "101", 25, "20", "10100"},
    };
    for (const Case& c : cases) {
        gDbVersion = std::int16_t(c.version);
        Exec("DELETE FROM \"8351\"");
        FlexGrid* grid = Open(8351);
        ASSERT_NE(grid, nullptr);
        Load(8351, 0, c.group);
        grid->SetTextMatrix(c.row, 1, c.text);
        ASSERT_TRUE(Save(8351, 0, c.group)) << c.version << "/" << c.row;
        EXPECT_EQ(Columns("SELECT * FROM \"8351\"", c.column, c.column), QStringList{c.stored})
            << c.version << "/" << c.row << " " << qPrintable(c.text);
        Load(8351, 0, c.group);
        EXPECT_EQ(grid->TextMatrix(c.row, 1), c.shown) << c.version << "/" << c.row;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc8300SheetsTest, CodecFlatRowsBelowVersion203)
{
    gDbVersion = 200;
    struct Case {
        int row;
        QString text;
        QString stored;  // column row - 1
    };
    const Case cases[] = {
        {21, "40 ms", "4"}, {22, "80 ms", "8"}, {1, I(8351, 4), "4"}, {20, I(8351, 31), "1"}, {23, "", "0"}, {6, "", "40"},
    };
    FlexGrid* grid = Open(8351);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Rows(), 31);
    for (const Case& c : cases) {
        grid->SetTextMatrix(c.row, 1, c.text);
        ASSERT_TRUE(Save(8351)) << c.row;
        EXPECT_EQ(Columns("SELECT * FROM \"8351\"", c.row - 1, c.row - 1), QStringList{c.stored}) << c.row;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8351\""), 1);
    // A packet time written without its blank is no item text of the row: refused.
    grid->SetTextMatrix(21, 1, "20ms");
    Answer(QMessageBox::Ok);
    EXPECT_FALSE(Save(8351));
    EXPECT_EQ(Columns("SELECT * FROM \"8351\"", 20, 20), QStringList{"4"});
}

TEST_F(Mmc8300SheetsTest, CodecCodesFromVersion214)
{
    ExecReference("INSERT INTO item_english VALUES (8351, 125, 'G.723 20ms', 125, ?, ?, '0000099999')",
                  {QString(60, '1'), QString(60, '1')});
    struct Case {
        int group;
        int row;
        QString text;
        int column;
        QString stored;
    };
    const Case cases[] = {
        {0, 8, "G.711 20ms", 7, "32"}, {0, 8, "", 7, "50"},  {0, 8, I(8351, 118), 7, "49"}, {0, 8, "G.723 20ms", 7, "25"},
        {1, 2, "G.711 20ms", 20, "17"}, {1, 2, "", 20, "20"}, {1, 2, "G.729a 60ms", 20, "22"}, {2, 1, "", 21, "16"},
    };
    FlexGrid* grid = Open(8351);
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        Load(8351, 0, c.group);
        grid->SetTextMatrix(c.row, 1, c.text);
        ASSERT_TRUE(Save(8351, 0, c.group)) << qPrintable(c.text);
        EXPECT_EQ(Columns("SELECT * FROM \"8351\"", c.column, c.column), QStringList{c.stored}) << qPrintable(c.text);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8351\""), 1);
    Load(8351, 0, 0);
    EXPECT_EQ(grid->TextMatrix(8, 1), I(8351, 125));
    grid->SetTextMatrix(8, 1, "");
    ASSERT_TRUE(Save(8351, 0, 0));
    Load(8351, 0, 0);
    EXPECT_EQ(grid->TextMatrix(8, 1), I(8351, 150));
    grid->SetTextMatrix(8, 1, "G.731 20ms");
    Answer(QMessageBox::Ok);
    EXPECT_FALSE(Save(8351, 0, 0));
}

TEST_F(Mmc8300SheetsTest, CodecRowsLeftAsLoadedKeepWhatTheyHold)
{
    // Block 0 row 6 and block 1 row 5 hold numbers beyond their columns, which show as unset
    // (the row's default); a save of another row of the block stores it and keeps them.
    Exec("INSERT INTO \"8351\" (b0_option_1, b0_value_5, b1_number_1, b1_number_2) VALUES (0, 300, 40000, 7)");
    FlexGrid* grid = Open(8351);
    ASSERT_NE(grid, nullptr);
    Load(8351, 0, 0);
    ASSERT_EQ(grid->TextMatrix(6, 1), "40");
    grid->SetTextMatrix(2, 1, I(8351, 11));
    ASSERT_TRUE(Save(8351, 0, 0));
    EXPECT_EQ(Columns("SELECT * FROM \"8351\"", 1, 5), (QStringList{"1", "<null>", "<null>", "<null>", "300"}));
    Load(8351, 0, 1);
    ASSERT_EQ(grid->TextMatrix(5, 1), "40");
    grid->SetTextMatrix(6, 1, "9");
    ASSERT_TRUE(Save(8351, 0, 1));
    EXPECT_EQ(Columns("SELECT * FROM \"8351\"", 27, 28), (QStringList{"40000", "9"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8351\""), 1);
}

// An emptied row stores the default its row shows at the file's data version: the default
// rows of the older flat layout come first in the reference rows and must not be taken.
TEST_F(Mmc8300SheetsTest, CodecEmptiedRowsStoreTheDefaultOfTheirVersion)
{
    struct Case {
        int version;
        int row;
        int column;
        QString stored;
        QString shown;  // after a reload
    };
    const Case cases[] = {
        {305, 19, 19, "0", "Off"}, {305, 20, 24, "0", "00000000"}, {305, 21, 31, "0", "0"},
        {205, 19, 19, "0", "Off"}, {205, 20, 24, "0", "00000000"},
        {200, 19, 18, "4", I(8351, 4)}, {200, 21, 20, "2", "20 ms"},
    };
    for (const Case& c : cases) {
        gDbVersion = std::int16_t(c.version);
        Exec("DELETE FROM \"8351\"");
        Exec("INSERT INTO \"8351\" (b1_codec_kind, b0_option_19, b1_codec, b0_flags, b0_value_31) VALUES (1, 1, 6, 3, 7)");
        FlexGrid* grid = Open(8351);
        ASSERT_NE(grid, nullptr);
        Load(8351, 0, 0);
        grid->SetTextMatrix(c.row, 1, "");
        ASSERT_TRUE(Save(8351, 0, 0)) << c.version << "/" << c.row;
        EXPECT_EQ(Columns("SELECT * FROM \"8351\"", c.column, c.column), QStringList{c.stored})
            << c.version << "/" << c.row;
        Load(8351, 0, 0);
        EXPECT_EQ(grid->TextMatrix(c.row, 1), c.shown) << c.version << "/" << c.row;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc8300SheetsTest, SipOptionNewRecordLeavesItsBlankRowsUnset)
{
    // Without a record the rows without a default text show blank; a save of row 1 adds the
    // record, and they stay unset and show blank again.
    FlexGrid* grid = Open(8370);
    ASSERT_NE(grid, nullptr);
    QStringList blank;
    for (int r = 2; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 1).isEmpty())
            blank << QString::number(r);
    }
    ASSERT_TRUE(blank.contains("12") && blank.contains("13")) << qPrintable(blank.join(' '));
    grid->SetTextMatrix(1, 1, "ab");
    ASSERT_TRUE(Save(8370));
    // Rows 2-5 show their default texts (UDP, Off, Off, None): the new record takes them.
    EXPECT_EQ(Columns("SELECT * FROM \"837\"", 16, 19), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(Columns("SELECT * FROM \"837\"", 44, 47), (QStringList{"<null>", "<null>", "<null>", "<null>"}));
    Load(8370, 0, 0);
    QStringList still;
    for (int r = 2; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 1).isEmpty())
            still << QString::number(r);
    }
    EXPECT_EQ(still, blank);
}

TEST_F(Mmc8300SheetsTest, CodecEmptyTableOpensWithoutAWrite)
{
    FlexGrid* grid = Open(8351);
    ASSERT_NE(grid, nullptr);
    Load(8351, 0, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8351\""), 0);
    ASSERT_EQ(grid->Rows(), 9);
    QStringList shown;
    for (int r = 1; r < grid->Rows(); ++r)
        shown << grid->TextMatrix(r, 1);
    EXPECT_EQ(shown, (QStringList{D(8351, 41), I(8351, 120), I(8351, 30), "", D(8351, 45), D(8351, 46), D(8351, 47),
                                  I(8351, 11)}));
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, "");
    ASSERT_TRUE(Save(8351, 0, 1));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8351\""), 1);
    const QStringList all = QueryRows("SELECT * FROM \"8351\"").value(0).split(',');
    QStringList block1;
    for (int c : {18, 20, 22, 25, 27, 28, 32, 34})
        block1 << all.value(c);
    EXPECT_EQ(block1, (QStringList{"0", "20", "0", "0", "-32768", "-32768", "1", "1"}));
    EXPECT_EQ(all.value(0), "<null>");  // block 0 untouched
}

// ---- 8311 ------------------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, CardsShowTheirVersionAndKeepIt)
{
    Exec("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 56), (0, 4, 53), (1, 0, 57), (1, 1, 18)");
    Exec("INSERT INTO \"8311\" (cabinet_no, slot_no, addr1_1, addr1_2, addr1_3, addr1_4, card_version, option2, option3) "
         "VALUES (0, 3, 10, 1, 2, 3, 18, 1, 1), (0, 4, NULL, 0, 0, 0, 18, 255, 255), (1, 0, 0, 0, 0, 0, 26, 0, 0), "
         "(2, 7, 1, 1, 1, 1, 17, 0, 0)");
    FlexGrid* grid = Open(8311);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Row(*grid, 1).mid(0, 7), (QStringList{"1", "4", "10.1.2.3", "", "", "", "V1.2"}));
    EXPECT_EQ(Row(*grid, 2).mid(2, 5), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(grid->TextMatrix(3, 6), "V1.10");
    // From data version 2.20 column 7 shows option1; a card without option1 shows item 0.
    EXPECT_EQ(grid->TextMatrix(2, 7), I(8311, 0));
    EXPECT_EQ(grid->TextMatrix(2, 8), I(8311, 10));
    EXPECT_EQ(grid->ColWidth(5), 0);

    grid->SetTextMatrix(1, 3, "255.255.255.0");
    ASSERT_TRUE(Save(8311));
    // The version byte stays; the card in slot 2-8, which the sheet doesn't list, keeps its record.
    EXPECT_EQ(QueryRows("SELECT cabinet_no, slot_no, card_version, addr1_1, addr2_1 FROM \"8311\" ORDER BY cabinet_no, slot_no"),
              (QStringList{"0,3,18,10,255", "0,4,18,<null>,<null>", "1,0,26,0,<null>", "2,7,17,1,<null>"}));

    // A card without a record adds one once a cell of its row is edited; left as loaded, it
    // stays without one.
    Exec("DELETE FROM \"8311\" WHERE cabinet_no = 1");
    Load(8311, 0, 0);
    EXPECT_EQ(Row(*grid, 3).mid(2), (QStringList{"", "", "", "", "", I(8311, 0), I(8311, 10), ""}));
    ASSERT_TRUE(Save(8311));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8311\" WHERE cabinet_no = 1"), 0);
    grid->SetTextMatrix(3, 2, "10.0.0.1");
    ASSERT_TRUE(Save(8311));
    EXPECT_EQ(QueryRows("SELECT option1, card_version, option2, option3 FROM \"8311\" WHERE cabinet_no = 1"),
              QStringList{"0,<null>,0,0"});

    // A code at the top of 32 bits is beyond its byte column: shown as an unset one, kept as
    // stored.
    Exec("UPDATE \"8311\" SET option3 = 2147483647 WHERE cabinet_no = 0 AND slot_no = 3");
    Load(8311, 0, 0);
    EXPECT_EQ(grid->TextMatrix(1, 8), I(8311, 10));
    grid->SetTextMatrix(1, 2, "10.1.2.4");
    ASSERT_TRUE(Save(8311));
    EXPECT_EQ(QueryRows("SELECT addr1_4, option3 FROM \"8311\" WHERE cabinet_no = 0 AND slot_no = 3"),
              QStringList{"4,2147483647"});
}

TEST_F(Mmc8300SheetsTest, CardListFollowsTheSystemKind)
{
    Exec("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 1, 31), (0, 2, 32), (0, 3, 53), (0, 4, 54), "
         "(0, 5, 56), (0, 6, 57), (0, 7, 18)");
    struct Case {
        int kind;
        QStringList places;  // column 1 of the rows
    };
    const Case cases[] = {
        {12, {"2", "3"}}, {5, {"4", "5", "6", "7"}}, {30, {"4", "5", "6", "7"}}, {36, {"4", "5", "6", "7"}}, {19, {}},
    };
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        FlexGrid* grid = Open(8311);
        ASSERT_NE(grid, nullptr);
        QStringList places;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            places << grid->TextMatrix(r, 1);
        EXPECT_EQ(places, c.places) << c.kind;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 8321 ------------------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, ListsSaveOneDirection)
{
    Exec("INSERT INTO \"8321\" VALUES (0, 1, 'in', NULL, 1, 2, 3, 4, 5, 1)");
    FlexGrid* grid = Open(8321);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"0", "", "", "", "", "", "", "", I(8321, 0)}));
    grid->SetTextMatrix(1, 1, "  out ");
    grid->SetTextMatrix(1, 3, "12");
    grid->SetTextMatrix(2, 8, I(8321, 2));
    ASSERT_TRUE(Save(8321, 0, 0));
    // Only the two edited entries are written; no record is added for the others.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8321\" WHERE in_out = 0"), 2);
    EXPECT_EQ(QueryRows("SELECT * FROM \"8321\" WHERE in_out = 0 AND table_no < 2 ORDER BY table_no"),
              (QStringList{"0,0,out,<null>,12,255,255,255,255,0", "1,0,<null>,<null>,255,255,255,255,255,2"}));
    EXPECT_EQ(QueryRows("SELECT * FROM \"8321\" WHERE in_out = 1"), QStringList{"0,1,in,<null>,1,2,3,4,5,1"});

    Load(8321, 0, 1);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"0", "in", "", "1", "2", "3", "4", "5", I(8321, 1)}));
    EXPECT_EQ(grid->ColWidth(5), 0);
    grid->SetTextMatrix(1, 8, "Gatekeeper 2");
    Answer(QMessageBox::Ok);
    EXPECT_FALSE(Save(8321, 0, 1));
    EXPECT_EQ(QueryRows("SELECT * FROM \"8321\" WHERE in_out = 1"), QStringList{"0,1,in,<null>,1,2,3,4,5,1"});
}

// ---- 8341 ------------------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, SettingsRecordOf8341)
{
    FlexGrid* grid = Open(8341);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(2, 1), D(8341, 2));
    EXPECT_EQ(grid->TextMatrix(15, 1), D(8341, 15));
    EXPECT_TRUE(grid->IsRowHidden(5));
    grid->SetTextMatrix(15, 1, "5000");
    grid->SetTextMatrix(18, 1, "5");
    grid->SetTextMatrix(1, 1, " gk ");
    grid->SetTextMatrix(16, 1, "");
    ASSERT_TRUE(Save(8341));
    const QStringList all = QueryRows("SELECT * FROM \"8341\"").value(0).split(',');
    EXPECT_EQ(all.mid(14, 6), (QStringList{"19", "136", "255", "255", D(8341, 17), "4"}));
    EXPECT_EQ(all.value(0), "gk");
    // The defaults became the values of the unset columns: the code of "Enable", of "Off".
    EXPECT_EQ(all.value(1), "1");
    EXPECT_EQ(all.value(21), "0");
    Load(8341, 0, 0);
    EXPECT_EQ(grid->TextMatrix(15, 1), "5000");
    EXPECT_EQ(grid->TextMatrix(16, 1), "65535");
    EXPECT_EQ(grid->TextMatrix(18, 1), "5");
    grid->SetTextMatrix(18, 1, "");
    ASSERT_TRUE(Save(8341));
    Load(8341, 0, 0);
    EXPECT_EQ(grid->TextMatrix(18, 1), D(8341, 18));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8341\""), 1);
}

// ---- 8361, 8362 --------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, SettingsRecordOf8362AndItsLists)
{
    Exec("INSERT INTO \"8362\" (item, byte_1, byte_100, byte_101, byte_110, byte_129) VALUES (0, 9, NULL, 7, 11, 12)");
    Exec("INSERT INTO \"8362\" (item, byte_1, byte_2, byte_3) VALUES (3, 5, 52, 53)");
    FlexGrid* grid = Open(8362);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(10, 1), "7");
    EXPECT_EQ(grid->TextMatrix(19, 1), D(8362, 19));
    EXPECT_EQ(grid->TextMatrix(35, 1), "45");
    EXPECT_TRUE(grid->IsRowHidden(13));
    grid->SetTextMatrix(6, 1, "abc");
    grid->SetTextMatrix(10, 1, "300");
    grid->SetTextMatrix(19, 1, "123");
    grid->SetTextMatrix(7, 1, "10.0.0.1");
    ASSERT_TRUE(Save(8362));
    // The settings and the one edited list are written; the lists left as loaded get no record.
    EXPECT_EQ(QueryRows("SELECT item, byte_1 FROM \"8362\" ORDER BY rowid"), (QStringList{"0,9", "3,5", "1,<null>"}));
    const QString settings = "SELECT * FROM \"8362\" WHERE item = 0";
    EXPECT_EQ(Columns(settings, 10, 43), Codes("abc") + Repeat("32", 31));
    EXPECT_EQ(Columns(settings, 44, 47), (QStringList{"10", "0", "0", "1"}));
    EXPECT_EQ(Columns(settings, 100, 101), (QStringList{"1", "44"}));
    EXPECT_EQ(Columns(settings, 110, 110), QStringList{"11"});
    EXPECT_EQ(Columns(settings, 129, 129), QStringList{"12"});
    EXPECT_EQ(Columns("SELECT * FROM \"8362\" WHERE item = 1", 2, 17), Codes("123") + Repeat("32", 13));
    EXPECT_EQ(Columns("SELECT * FROM \"8362\" WHERE item = 3", 2, 3), (QStringList{"52", "53"}));
    Load(8362, 0, 0);
    EXPECT_EQ(grid->TextMatrix(6, 1), "abc" + QString(31, ' '));
    EXPECT_EQ(grid->TextMatrix(10, 1), "300");
    grid->SetTextMatrix(10, 1, "");
    ASSERT_TRUE(Save(8362));
    Load(8362, 0, 0);
    EXPECT_EQ(grid->TextMatrix(10, 1), "65535");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8362\""), 3);
}

TEST_F(Mmc8300SheetsTest, SettingsRecordOf8361KeepsItsTravellingBytes)
{
    // 8361 is the table of files up to data version 3.03.
    gDbVersion = 303;
    QStringList columns = {"choice_0", "choice_1", "choice_2", "choice_3", "addr1_1", "addr1_2", "addr1_3", "addr1_4",
                           "string_8 VARCHAR(34)", "addr2_1", "addr2_2", "addr2_3", "addr2_4", "string_13 VARCHAR(34)",
                           "string_14 VARCHAR(18)", "number_15 SMALLINT"};
    for (int c = 16; c <= 23; ++c)
        columns << (c == 20 ? QStringLiteral("number_20") : QStringLiteral("choice_%1").arg(c));
    for (int c = 24; c <= 43; ++c)
        columns << QStringLiteral("rec_byte_%1").arg(c);
    Exec("CREATE TABLE \"8361\" (" + columns.join(", ") + ")");
    Exec("INSERT INTO \"8361\" (choice_0, number_15, number_20, rec_byte_24, rec_byte_43) VALUES (1, -32768, 255, 3, 4)");
    FlexGrid* grid = Open(8361);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), I(8361, 1));
    EXPECT_EQ(grid->TextMatrix(10, 1), "999");
    EXPECT_EQ(grid->TextMatrix(15, 1), "30");
    EXPECT_TRUE(grid->IsRowHidden(2));
    grid->SetTextMatrix(9, 1, "  pw  ");
    ASSERT_TRUE(Save(8361));
    // Only the edited row is stored: the unset numbers that showed their defaults stay unset.
    EXPECT_EQ(QueryRows("SELECT choice_0, string_14, number_15, number_20, rec_byte_24, rec_byte_43 FROM \"8361\""),
              QStringList{"1,pw,-32768,255,3,4"});
    // Row 9 is the SIP password: once stored it shows the mark, and a save that leaves it
    // as loaded keeps it.
    Load(8361, 0, 0);
    EXPECT_EQ(grid->TextMatrix(9, 1), kSecretMark);
    grid->SetTextMatrix(15, 1, "40");
    ASSERT_TRUE(Save(8361));
    EXPECT_EQ(QueryRows("SELECT string_14, number_20 FROM \"8361\""), QStringList{"pw,40"});
}

// The SIP password of 8362 lies in byte_82-byte_99 of the settings record (item 0): row 9
// shows the mark for a stored one, as the passcode sheets do, so the preview shows it too;
// the same columns of a number list's record (item 1: its number 6 in byte_82-byte_97) show
// as they are. Typing shows what is typed; a save that leaves the cell as loaded keeps the
// stored bytes.
TEST_F(Mmc8300SheetsTest, SipPasswordOf8362ShowsTheMark)
{
    const auto insert = [](int item, const QStringList& codes) {
        QStringList columns{QStringLiteral("item")};
        QStringList values{QString::number(item)};
        for (int k = 0; k < codes.size(); ++k) {
            columns << QStringLiteral("byte_%1").arg(82 + k);
            values << codes.at(k);
        }
        Exec(QStringLiteral("INSERT INTO \"8362\" (%1) VALUES (%2)").arg(columns.join(','), values.join(',')));
    };
    const QString password = "s3cret";
    const QStringList stored = Codes(password) + Repeat("32", 12);
    struct Case {
        const char* name;
        QStringList codes;
        QString shown;
    };
    const Case cases[] = {
        {"a password", stored, kSecretMark},
        {"blanks", Repeat("32", 18), QString()},
        {"nothing", {}, QString()},
    };
    FlexGrid* grid = Open(8362);
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        Exec("DELETE FROM \"8362\"");
        insert(0, c.codes);
        Load(8362, 0, 0);
        EXPECT_EQ(grid->TextMatrix(9, 1), c.shown) << c.name;
    }

    Exec("DELETE FROM \"8362\"");
    insert(0, stored);
    insert(1, Codes("5551234") + Repeat("32", 11));
    Load(8362, 0, 0);
    EXPECT_EQ(grid->TextMatrix(9, 1), kSecretMark);
    EXPECT_EQ(grid->TextMatrix(24, 1), "5551234" + QString(9, ' '));
    const QStringList preview = PreviewOfSheet();
    EXPECT_TRUE(preview.filter(password).isEmpty()) << qPrintable(preview.join('\n'));
    EXPECT_EQ(grid->TextMatrix(9, 0), "Password");
    EXPECT_TRUE(preview.contains(QStringLiteral("Password").leftJustified(30) + ": " + kSecretMark))
        << qPrintable(preview.join('\n'));

    const QString settings = "SELECT * FROM \"8362\" WHERE item = 0";
    grid->SetTextMatrix(6, 1, "abc");
    ASSERT_TRUE(Save(8362));
    EXPECT_EQ(Columns(settings, 82, 99), stored);

    TypeInto(*grid, 9, 1, "n3w pw");
    EXPECT_EQ(grid->TextMatrix(9, 1), "n3w pw");
    ASSERT_TRUE(Save(8362));
    EXPECT_EQ(Columns(settings, 82, 99), Codes("n3w pw") + Repeat("32", 12));
    Load(8362, 0, 0);
    EXPECT_EQ(grid->TextMatrix(9, 1), kSecretMark);
}

// ---- 8301 ------------------------------------------------------------------------------------------

TEST_F(Mmc8300SheetsTest, AddressesSavedOffLineAndOnLine)
{
    FlexGrid* grid = Open(8301);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(4, 1), I(8301, 0));
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    ASSERT_TRUE(Save(8301));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM \"8301\""), 0);  // unchanged: no record is added
    grid->SetTextMatrix(3, 1, "10.0.0.1");
    ASSERT_TRUE(Save(8301));
    EXPECT_EQ(QueryRows("SELECT addr1_1, addr1_4, reset_flag, row4_code, addr8_4 FROM \"8301\""),
              QStringList{"<null>,<null>,0,0,<null>"});

    // On-line, Yes: the record is marked and, once committed, the sheet is to end the link.
    Exec("UPDATE \"8301\" SET spare_12 = 7, spare_49 = 8");
    grid->SetTextMatrix(1, 1, "192.168.1.200");
    gOnLine = true;
    Answer(QMessageBox::Yes);
    ASSERT_TRUE(Save(8301));
    gOnLine = false;
    EXPECT_EQ(m_asked, QStringList{GetLangText(2330)});
    EXPECT_TRUE(gResetRequired);
    EXPECT_EQ(QueryRows("SELECT addr1_1, addr1_2, addr1_3, addr1_4, reset_flag, spare_12, spare_49 FROM \"8301\""),
              QStringList{"192,168,1,200,1,7,8"});

    // A refused cell: no question, no record change, and the link is not to end.
    grid->SetTextMatrix(5, 1, "10.0.0.300");
    gOnLine = true;
    m_asked.clear();
    Answer(QMessageBox::Yes);
    EXPECT_FALSE(Save(8301));
    gOnLine = false;
    EXPECT_FALSE(gResetRequired);
    EXPECT_FALSE(m_asked.isEmpty());
    EXPECT_FALSE(m_asked.contains(GetLangText(2330)));
    EXPECT_EQ(QueryRows("SELECT reset_flag FROM \"8301\""), QStringList{"1"});
}

// ---- previews of the opened sheets ---------------------------------------------------------------

// The preview lines of the active sheet, as the Print Preview command builds them.
QStringList PreviewOfActiveSheet()
{
    PrintPreview form;
    form.CopySheet(*ActiveSheet());
    std::int16_t mmc = ActiveSheet()->Mmc();
    form.PrintForEachMMC(mmc);
    return form.vpPrint.Lines();
}

TEST_F(Mmc8300SheetsTest, PreviewsOfNewSheetsKeepTheirNamesInsideTheNameColumn)
{
    Exec("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, 56), (0, 4, 53)");
    struct Case {
        int mmc;
        int version;
        int colon;       // where ": " follows the padded name
        QString header;  // the group line, when the preview has one
    };
    const Case cases[] = {
        {8301, 305, 14, {}}, {8301, 200, 14, {}}, {8311, 305, 11, {}},  {8341, 305, 23, {}}, {8351, 305, 23, "Gateway : XEQ 3"},
        {8351, 200, 23, {}}, {8361, 305, 30, {}}, {8362, 305, 30, {}},
    };
    for (const Case& c : cases) {
        gDbVersion = std::int16_t(c.version);
        ASSERT_NE(Open(c.mmc), nullptr) << c.mmc;
        QStringList lines = PreviewOfActiveSheet();
        if (!c.header.isEmpty()) {
            EXPECT_EQ(lines.takeFirst(), c.header) << c.mmc;
        }
        ASSERT_FALSE(lines.isEmpty()) << c.mmc << "/" << c.version;
        for (const QString& line : lines) {
            if (c.mmc == 8311 && line.startsWith(QLatin1Char('(')))
                continue;  // the title line of a card
            EXPECT_EQ(line.indexOf(QStringLiteral(": ")), c.colon) << c.mmc << "/" << c.version << ": " << qPrintable(line);
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }

    // 8321: fields of 20 characters after the six of the table number, the heading in seven.
    gDbVersion = 305;
    ASSERT_NE(Open(8321), nullptr);
    const QStringList lines = PreviewOfActiveSheet();
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines.mid(1)) {
        for (qsizetype at = 13; at < line.size(); at += 20) {
            EXPECT_EQ(line.at(at), QLatin1Char(':')) << qPrintable(line);
        }
    }
}

}  // namespace
}  // namespace tlm::test
