// The row work of the version steps: added option rows, deleted texts and ports, the codec
// row of 2.14, the VoIP record carried into 8362 at 3.04 and the handset ports of 3.05.

#include "ConvertFixture.h"

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

class ConvertStepsTest : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        m_db.Close();
        m_path = MakeFile();
        Open();
    }
    void TearDown() override
    {
        m_db.Close();
        ConvertFixture::TearDown();
    }
    // The test's own connection to m_path; its writes need no sync to the disk.
    void Open()
    {
        m_db.Close();
        ASSERT_TRUE(m_db.Open(m_path));
        m_db.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    QVariant Value(const QString& sql, const SqlParams& params = {}) { return m_db.Scalar(sql, params); }
    // A value read from the current template, whose tables a step makes with their rows.
    static QVariant TemplateValue(const QString& sql, const SqlParams& params = {})
    {
        Database current;
        EXPECT_TRUE(current.Open(TemplatePath(true), true));
        return current.Scalar(sql, params);
    }
    int Count(const QString& sql, const SqlParams& params = {}) { return m_db.Scalar(sql, params).toInt(); }
    void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(m_db.Execute(sql, params)) << qPrintable(m_db.LastError());
    }

    QString m_path;
    Database m_db;
};

TEST_F(ConvertStepsTest, OptionRowsAreAddedOnlyForTenantsThatHaveRows)
{
    // Tenant 0 has rows, one of them item 55 with a value of its own; tenant 1 has none.
    // The template's timers and options are taken away, so that only tenant 1 has 501 rows
    // and only tenant 0 has 210 rows.
    Exec(QStringLiteral("DELETE FROM \"501\""));
    Exec(QStringLiteral("DELETE FROM \"210\""));
    Exec(QStringLiteral("INSERT INTO \"210\" VALUES (0, 1, 9, 9), (0, 55, 4, 3)"));
    Exec(QStringLiteral("INSERT INTO \"501\" VALUES (1, 2, 9, 9)"));
    ASSERT_TRUE(RunSteps(m_path, 206));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"210\" WHERE tenant_no = 1")), 0);
    const auto item = [this](int number) {
        QVariantList row;
        m_db.ReadRows(QStringLiteral("SELECT * FROM \"210\" WHERE tenant_no = 0 AND item_no = ?"), {number},
                      [&row](const QueryRow& r) {
                          for (int i = 0; i < r.FieldCount(); ++i)
                              row << r.Value(i);
                      });
        return row;
    };
    EXPECT_EQ(item(54), (QVariantList{0, 54, 0, 255}));
    EXPECT_EQ(item(55), (QVariantList{0, 55, 4, 3}));
    EXPECT_EQ(item(56), (QVariantList{0, 56, 0, 255}));
    EXPECT_EQ(Count(QStringLiteral("SELECT timer_value FROM \"501\" WHERE tenant_no = 1 AND timer_no = 76")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"501\" WHERE tenant_no = 0")), 0);

    // Running the additions again adds nothing.
    const int rows = Count(QStringLiteral("SELECT count(*) FROM \"210\""));
    ASSERT_TRUE(RunSteps(m_path, 206));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"210\"")), rows);
}

// Which numbers a tenant lacks is told for each tenant apart, as SQL compares the stored
// values (a row without tenant belongs to none; 55.5 is not item 55).
TEST_F(ConvertStepsTest, OptionRowsFollowWhatEachTenantHolds)
{
    using Rows = QVector<QVariantList>;
    struct Case {
        const char* name;
        Rows before;
        Rows added;  // after the rows before, in the order they are added
    };
    const QVariant null;
    const Case cases[] = {
        {"tenant 1 alone", {{1, 1, 9, 9}}, {{1, 54, 0, 255}, {1, 55, 1, 255}, {1, 56, 0, 255}}},
        {"each tenant holds another number", {{0, 56, 7, 7}, {1, 54, 8, 8}},
         {{0, 54, 0, 255}, {0, 55, 1, 255}, {1, 55, 1, 255}, {1, 56, 0, 255}}},
        {"a row without tenant", {{null, 54, 1, 1}}, {}},
        {"a number that is not one of them", {{0, 55.5, 3, 3}}, {{0, 54, 0, 255}, {0, 55, 1, 255}, {0, 56, 0, 255}}},
        {"all held", {{0, 54, 1, 1}, {0, 55, 1, 1}, {0, 56, 1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM \"210\""));
        for (const QVariantList& row : c.before)
            Exec(QStringLiteral("INSERT INTO \"210\" VALUES (?, ?, ?, ?)"), row.toVector());
        ASSERT_TRUE(RunSteps(m_path, 206));
        Rows rows;
        m_db.ReadRows(QStringLiteral("SELECT * FROM \"210\" ORDER BY rowid"), {}, [&rows](const QueryRow& r) {
            QVariantList row;
            for (int i = 0; i < r.FieldCount(); ++i)
                row << r.Value(i);
            rows << row;
        });
        EXPECT_EQ(rows, c.before + c.added);
    }
}

// A file made from the older template holds its timers for both tenants, so the steps
// give both the timers later versions add.
TEST_F(ConvertStepsTest, TimersOfTheOlderTemplateGainTheLaterTimers)
{
    ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"501\" WHERE timer_no IN (73, 74, 76, 78)")), 0);
    ASSERT_TRUE(RunSteps(m_path, 206));
    ASSERT_TRUE(RunSteps(m_path, 210));
    ASSERT_TRUE(RunSteps(m_path, 304));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"501\" WHERE timer_no IN (73, 74, 76, 78)")), 8);
    EXPECT_EQ(Count(QStringLiteral("SELECT sum(timer_value) FROM \"501\" WHERE tenant_no = 1 AND "
                                   "timer_no IN (73, 74, 76, 78)")),
              60 + 30 + 5 + 60);
}

TEST_F(ConvertStepsTest, TextsAbove9AreDeletedAt204)
{
    Exec(QStringLiteral("DELETE FROM \"719\""));  // the file's own texts only
    Exec(QStringLiteral("INSERT INTO \"719\" (text_no) VALUES (0), (9), (10), (30)"));
    ASSERT_TRUE(RunSteps(m_path, 204));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"719\"")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT max(text_no) FROM \"719\"")), 9);
}

TEST_F(ConvertStepsTest, CodecRowOf214)
{
    struct Case {
        QVariant c0, c7, c18, c20;
        int codec, frame;
    };
    const QVariant null;
    const Case cases[] = {
        {3, 4, 3, 6, 52, 22},
        {2, 2, 1, 5, 34, 17},
        {2, 2, 1, null, 34, 20},      // column 20 Null: the start value
        {1, 7, 2, 5, 32, 20},
        {4, 1, 3, 2, 65, 18},
        {9, 4, 3, null, 50, 20},
        {null, 4, null, 6, 50, 20},   // Null sources give the start values
        {4, 250, 3, 250, 50, 20},     // a sum beyond a byte keeps the start value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec * 1000 + c.frame);
        Exec(QStringLiteral("DELETE FROM \"8351\""));
        Exec(QStringLiteral("INSERT INTO \"8351\" (b0_codec_kind, b0_codec) VALUES (?, ?)"), {c.c0, c.c7});
        Exec(QStringLiteral("INSERT INTO \"8351\" (b0_codec_kind, b0_codec) VALUES (1, 1)"));  // only the first row
        const QStringList names = m_db.ColumnNames(QStringLiteral("8351"));
        Exec(QStringLiteral("UPDATE \"8351\" SET %1 = ?, %2 = ? WHERE rowid = (SELECT min(rowid) FROM \"8351\")")
                 .arg(Database::QuoteIdentifier(names[18]), Database::QuoteIdentifier(names[20])),
             {c.c18, c.c20});
        ASSERT_TRUE(RunSteps(m_path, 214));
        QVector<QVariantList> rows;
        m_db.ReadRows(QStringLiteral("SELECT * FROM \"8351\" ORDER BY rowid"), {}, [&rows](const QueryRow& r) {
            rows << QVariantList{r.Value(7), r.Value(20), r.Value(21)};
        });
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], (QVariantList{c.codec, c.frame, 16}));
        EXPECT_EQ(rows[1][0].toInt(), 1);
    }
    // No row: nothing to convert, the rest of 2.14 is made.
    Exec(QStringLiteral("DELETE FROM \"8351\""));
    ASSERT_TRUE(RunSteps(m_path, 214));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8351\"")), 0);
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("9901")).size(), 65);
}

TEST_F(ConvertStepsTest, NumberingPlanPortsLeaveAt220ByKind)
{
    struct Case {
        int kind;
        int low;
    };
    for (const Case& c : {Case{33, 384}, Case{30, 384}, Case{34, 960}, Case{9, 960}}) {
        SCOPED_TRACE(c.kind);
        Exec(QStringLiteral("DELETE FROM \"724\""));
        for (int port : {383, 384, 431, 432, 959, 960, 1007, 1008})
            Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device) VALUES (?, 255)"), {port});
        ASSERT_TRUE(RunSteps(m_path, 220, c.kind));
        QVariantList left;
        m_db.ReadRows(QStringLiteral("SELECT port_no FROM \"724\" ORDER BY port_no"), {},
                      [&left](const QueryRow& r) { left << r.Integer(0); });
        QVariantList expected;
        for (int port : {383, 384, 431, 432, 959, 960, 1007, 1008}) {
            if (port < c.low || port > c.low + 47)
                expected << port;
        }
        EXPECT_EQ(left, expected);
    }
}

TEST_F(ConvertStepsTest, VoipRecordCarriedInto8362At304)
{
    struct Case {
        const char* name;
        QVariant text8;
        QVariant number15;
        QVector<std::pair<int, QVariant>> expected;
    };
    const QVariant null;
    QVector<std::pair<int, QVariant>> ab{{10, 97}, {11, 98}};
    for (int c = 12; c <= 43; ++c)
        ab.push_back({c, 32});
    ab.push_back({100, 1});
    ab.push_back({101, 2});
    const Case cases[] = {
        {"text and number", QStringLiteral("ab   "), 258, ab},
        // A Null text carries nothing: the settings record keeps the template's blanks.
        {"Null number", null, null, {{10, 32}, {43, 32}, {100, 255}, {101, 255}}},
        {"unset number", QStringLiteral(""), -32768, {{10, 32}, {43, 32}, {100, 255}, {101, 255}}},
        {"other negative", null, -2, {{100, 255}, {101, 254}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.Close();
        m_path = MakeFile();
        Open();
        Exec(QStringLiteral("UPDATE \"8361\" SET choice_0 = 7, addr2_4 = 44, string_8 = ?, number_15 = ?, "
                            "choice_22 = 22, choice_23 = 23, rec_byte_24 = 99"),
             {c.text8, c.number15});
        Exec(QStringLiteral("INSERT INTO \"8361\" (choice_0) VALUES (8)"));  // only the first row is carried
        ASSERT_TRUE(RunSteps(m_path, 304));
        // The carried record is the settings record (item 0), once; the template's other
        // records of 8362 stay as they are.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8362\" WHERE item <> 0")),
                  TemplateValue(QStringLiteral("SELECT count(*) FROM \"8362\" WHERE item <> 0")).toInt());
        ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8362\" WHERE item = 0")), 1);
        QVariantList row;
        m_db.ReadRows(QStringLiteral("SELECT * FROM \"8362\" WHERE item = 0"), {}, [&row](const QueryRow& r) {
            for (int i = 0; i < r.FieldCount(); ++i)
                row << r.Value(i);
        });
        ASSERT_EQ(row.size(), 130);
        EXPECT_EQ(row[0].toInt(), 0);
        EXPECT_EQ(row[2].toInt(), 7);     // column 0
        EXPECT_EQ(row[47].toInt(), 44);   // column 12
        EXPECT_EQ(row[108].toInt(), 22);  // columns 22 and 23 join the record
        EXPECT_EQ(row[109].toInt(), 23);
        EXPECT_FALSE(row[110].isValid()); // nothing from column 24 on
        EXPECT_FALSE(row[1].isValid());
        for (const auto& [column, value] : c.expected)
            EXPECT_EQ(row[column], value) << column;
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8361\"")), 2);  // 8361 stays
    }

    // Texts fill their runs of 34, 34 and 18 characters; longer ones are cut to them.
    m_db.Close();
    m_path = MakeFile();
    Open();
    const QString long34 = QString(40, QLatin1Char('x'));
    Exec(QStringLiteral("UPDATE \"8361\" SET string_13 = ?, string_14 = ?"),
         {long34, QStringLiteral("0123456789ABCDEFGH")});
    ASSERT_TRUE(RunSteps(m_path, 304));
    QVariantList row;
    m_db.ReadRows(QStringLiteral("SELECT * FROM \"8362\" WHERE item = 0"), {}, [&row](const QueryRow& r) {
        for (int i = 0; i < r.FieldCount(); ++i)
            row << r.Value(i);
    });
    ASSERT_EQ(row.size(), 130);
    EXPECT_EQ(row[48].toInt(), 'x');
    EXPECT_EQ(row[81].toInt(), 'x');
    EXPECT_EQ(row[82].toInt(), '0');
    EXPECT_EQ(row[99].toInt(), 'H');  // 18 characters, up to column 99

    // A file with its own 8362 but no settings record gets one, after a write that found no
    // record of the key; its other records stay as they are.
    m_db.Close();
    m_path = MakeFile();
    Open();
    Exec(TemplateValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '8362'")).toString());
    Exec(QStringLiteral("INSERT INTO \"8362\" (item, byte_2) VALUES (5, 55)"));
    Exec(QStringLiteral("UPDATE \"8361\" SET choice_0 = 7"));
    ASSERT_TRUE(RunSteps(m_path, 304));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8362\"")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT byte_2 FROM \"8362\" WHERE item = 0")), 7);
    EXPECT_EQ(Count(QStringLiteral("SELECT byte_2 FROM \"8362\" WHERE item = 5")), 55);

    // An empty 8361 adds no row to the template's; the rest of 3.04 is made.
    m_db.Close();
    m_path = MakeFile();
    Open();
    Exec(QStringLiteral("DELETE FROM \"8361\""));
    ASSERT_TRUE(RunSteps(m_path, 304));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8362\"")),
              TemplateValue(QStringLiteral("SELECT count(*) FROM \"8362\"")).toInt());
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("300")).size(), 20);
}

TEST_F(ConvertStepsTest, HandsetPortsReworkedAt305)
{
    struct Case {
        int kind;
        int first;
        int last;
    };
    for (const Case& c : {Case{31, 324, 383}, Case{35, 840, 959}, Case{9, 840, 959}}) {
        SCOPED_TRACE(c.kind);
        m_db.Close();
        m_path = MakeFile(true);
        Open();
        // Two rows for the first port, one outside the range, then one of the third port;
        // 840 names the second port; 724 and 9991 list all but the last port of the range.
        // The template's handset rows are taken away: the file holds these alone (rowids 1-4).
        Exec(QStringLiteral("DELETE FROM \"844\""));
        Exec(QStringLiteral("INSERT INTO \"844\" VALUES (?, 5), (?, 6), (?, 7), (?, 8)"),
             {c.first, c.first, c.first - 1, c.first + 2});
        Exec(QStringLiteral("INSERT INTO \"840\" (port_no, text16) VALUES (?, ' Hs2 '), (?, '   ')"),
             {c.first + 1, c.first + 2});
        for (int p = c.first - 1; p < c.last; ++p) {
            Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device) VALUES (?, 1)"), {p});
            Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, 1)"), {p});
        }
        ASSERT_TRUE(RunSteps(m_path, 305, c.kind));

        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"844\" WHERE port_no BETWEEN ? AND ?"), {c.first, c.last}),
                  c.last - c.first + 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT port_no) FROM \"844\" WHERE port_no BETWEEN ? AND ?"),
                        {c.first, c.last}),
                  c.last - c.first + 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT handset_code FROM \"844\" WHERE port_no = ?"), {c.first - 1}), 7);
        EXPECT_EQ(Count(QStringLiteral("SELECT handset_code FROM \"844\" WHERE port_no = ?"), {c.first}), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT handset_code FROM \"844\" WHERE port_no = ?"), {c.first + 1}), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT handset_code FROM \"844\" WHERE port_no = ?"), {c.first + 2}), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT handset_code FROM \"844\" WHERE port_no = ?"), {c.last}), 1);
        // As port after port: the first port's row comes after every row but its own old ones
        // (the third port's old row still there), the others follow it in port order.
        const QString rowid = QStringLiteral("SELECT rowid FROM \"844\" WHERE port_no = ?");
        EXPECT_EQ(Count(rowid, {c.first - 1}), 3);
        EXPECT_EQ(Count(rowid, {c.first}), 5);
        EXPECT_EQ(Count(rowid, {c.first + 2}), 7);
        EXPECT_EQ(Count(rowid, {c.last}), 5 + c.last - c.first);
        for (const char* table : {"724", "9991"}) {
            SCOPED_TRACE(table);
            const QString sql = QStringLiteral("SELECT device FROM \"%1\" WHERE port_no = ?").arg(QLatin1String(table));
            EXPECT_EQ(Count(sql, {c.first - 1}), 1);
            EXPECT_EQ(Count(sql, {c.first}), 69);
            EXPECT_EQ(Count(sql, {c.first + 1}), 65);
            EXPECT_EQ(Count(sql, {c.last - 1}), 69);
            EXPECT_FALSE(Value(sql, {c.last}).isValid());  // not listed, not added
        }
    }
}

TEST_F(ConvertStepsTest, BaseStationsOf845CarriedInto8455At300)
{
    // 845 rows: the interface card (position p holds p), base station 1 twice (the first row
    // is the one the sheet showed), station 3 with channel 0, station 4 with channel 15 and
    // a wbs_no no sheet shows.
    const auto row845 = [this](int wbs, int base, int channel) {
        QStringList marks;
        SqlParams values{wbs, 0};
        for (int p = 2; p <= 55; ++p)
            values << (p == 40 && wbs > 0 ? channel : base + p);
        for (int k = 0; k < values.size(); ++k)
            marks << QStringLiteral("?");
        Exec(QStringLiteral("INSERT INTO \"845\" VALUES (%1)").arg(marks.join(QLatin1Char(','))), values);
    };
    struct Case {
        int country;
        int item;  // the base-station type the file opens with
        const char* type;
    };
    for (const Case& c : {Case{0, 1, "COMBO WBS"}, Case{5, 2, "BASIC WBS"}}) {
        SCOPED_TRACE(c.country);
        m_db.Close();
        m_path = MakeFile();
        Open();
        Exec(QStringLiteral("UPDATE db_info SET country_id = ?"), {c.country});
        Exec(QStringLiteral("DELETE FROM \"845\""));  // the file's own 845 rows only
        row845(0, 0, 0);
        row845(1, 100, 7);
        row845(1, 150, 9);
        row845(3, 100, 0);
        row845(4, 100, 15);
        row845(9, 100, 5);
        ASSERT_TRUE(RunSteps(m_path, 300));

        const auto field = [this](int item, int wbs, int position) {
            QVariant value;
            m_db.ReadRows(QStringLiteral("SELECT * FROM \"8455\" WHERE item_no = ? AND wbs_no = ?"), {item, wbs},
                          [&](const QueryRow& r) { value = r.Value(position); });
            return value;
        };
        // The carried records are the system record (0, 0) and stations 0, 2 and 3 of the
        // type; a record the template holds is carried into, never added a second time.
        int added = 0;
        for (const auto& [item, wbs] : {std::pair{0, 0}, std::pair{c.item, 0}, std::pair{c.item, 2}, std::pair{c.item, 3}})
            added += TemplateValue(QStringLiteral("SELECT count(*) FROM \"8455\" WHERE item_no = ? AND wbs_no = ?"),
                                   {item, wbs}).toInt() == 0 ? 1 : 0;
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8455\"")),
                  TemplateValue(QStringLiteral("SELECT count(*) FROM \"8455\"")).toInt() + added);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT item_no, wbs_no FROM \"8455\")")),
                  Count(QStringLiteral("SELECT count(*) FROM \"8455\"")));
        // The system record: the fields both tables share, the type left as the template has it.
        for (int p : {2, 12, 14, 30, 33, 45, 48, 51, 52, 55})
            EXPECT_EQ(field(0, 0, p), QVariant(qlonglong(p))) << "position " << p;
        for (int p : {13, 46, 47})  // region and channel flags mean other things in 8455
            EXPECT_FALSE(field(0, 0, p).isValid()) << "position " << p;
        EXPECT_EQ(field(0, 0, 56), QVariant(qlonglong(255)));
        // The stations under the type the file opens with, numbered from 0.
        for (int p : {2, 13, 19, 39})
            EXPECT_EQ(field(c.item, 0, p), QVariant(qlonglong(100 + p))) << "position " << p;
        EXPECT_EQ(field(c.item, 0, 40), QVariant(qlonglong(7)));
        EXPECT_EQ(field(c.item, 2, 2), QVariant(qlonglong(102)));
        EXPECT_FALSE(field(c.item, 2, 40).isValid());  // channel 0 is none in 8455
        EXPECT_FALSE(field(c.item, 3, 40).isValid());  // neither is 15
        // wbs_no 9 is no base station: station 8 stays as the template has it.
        EXPECT_EQ(field(c.item, 8, 2),
                  TemplateValue(QStringLiteral("SELECT option_2 FROM \"8455\" WHERE item_no = ? AND wbs_no = 8"), {c.item}));
        // 845 is kept as it was.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"845\"")), 6);

        QFile log(QDir(UserDir()).filePath(QStringLiteral("steps.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString text = FromLegacyBytes(log.readAll());
        // An entry without a note is followed by an empty line, as every entry of the log.
        EXPECT_TRUE(text.contains(QStringLiteral("  01 : Create a new table [MMC844]\r\n\r\n"
                                                 "  -- : Create a new table [MMC8455]\r\n\r\n"
                                                 "  -- : Carry the base stations of MMC845 into MMC8455\r\n"
                                                 "       ==> 4 records carried, the base stations as %1; MMC845 is kept\r\n"
                                                 "  02 : ")
                                      .arg(QLatin1String(c.type))))
            << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("  -- : Create a new table [MMC8471]\r\n")));
    }
}

TEST_F(ConvertStepsTest, AFileWithItsOwn8455KeepsItAt300)
{
    QStringList columns;
    for (int p = 0; p <= 65; ++p)
        columns << QStringLiteral("c%1 TINYINT").arg(p);
    Exec(QStringLiteral("CREATE TABLE \"8455\" (%1)").arg(columns.join(QLatin1Char(','))));
    Exec(QStringLiteral("INSERT INTO \"8455\" (c0, c1, c2) VALUES (2, 0, 77)"));
    QStringList marks;
    SqlParams values{1, 0};
    for (int p = 2; p <= 55; ++p)
        values << 1;
    for (int k = 0; k < values.size(); ++k)
        marks << QStringLiteral("?");
    Exec(QStringLiteral("INSERT INTO \"845\" VALUES (%1)").arg(marks.join(QLatin1Char(','))), values);
    ASSERT_TRUE(RunSteps(m_path, 300));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"8455\"")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT option_2 FROM \"8455\"")), 77);
    QFile log(QDir(UserDir()).filePath(QStringLiteral("steps.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = FromLegacyBytes(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("  -- : Rebuild the table [MMC8455], its rows kept\r\n\r\n  02 : ")));
    EXPECT_FALSE(text.contains(QStringLiteral("MMC845 into")));
}

TEST_F(ConvertStepsTest, RowsDeletedByAStepAreLogged)
{
    Exec(QStringLiteral("DELETE FROM \"719\""));  // the file's own texts only
    Exec(QStringLiteral("INSERT INTO \"719\" (text_no) VALUES (0), (10), (30)"));
    ASSERT_TRUE(RunSteps(m_path, 204));
    QFile log(QDir(UserDir()).filePath(QStringLiteral("steps.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromLegacyBytes(log.readAll())
                    .contains(QStringLiteral("[ Conversion to V2.04 ]\r\n"
                                             "  -- : Delete the texts above number 9 on MMC719\r\n"
                                             "       ==> 2 rows deleted\r\n"
                                             "  -- : Rebuild the table [MMC8351], its rows kept\r\n\r\n"
                                             "  01 : Create a new field [VMS_MBX_DOWN] on MMC860\r\n")));
    log.close();

    Exec(QStringLiteral("DELETE FROM \"724\""));
    for (int port : {383, 384, 431})
        Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device) VALUES (?, 255)"), {port});
    ASSERT_TRUE(RunSteps(m_path, 220, 30));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FromLegacyBytes(log.readAll())
                    .contains(QStringLiteral("  -- : Delete the ports 384-431 on MMC724\r\n       ==> 2 rows deleted\r\n")));
}

TEST_F(ConvertStepsTest, AFailedStepEndsItsVersionWithTheReason)
{
    Exec(QStringLiteral("DROP TABLE \"719\""));
    EXPECT_FALSE(RunSteps(m_path, 204));
    QFile log(QDir(UserDir()).filePath(QStringLiteral("steps.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = FromLegacyBytes(log.readAll());
    EXPECT_TRUE(text.endsWith(QStringLiteral("[ Conversion to V2.04 ]\r\n       ==> ") + Lang(2702).arg(719) +
                              QStringLiteral("\r\n")));
    // The rest of the version was not made.
    EXPECT_EQ(m_db.ColumnNames(QStringLiteral("860")).size(), 8);
}

}  // namespace
}  // namespace tlm::test
