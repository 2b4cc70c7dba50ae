// The import writer: rows of a preview into the tables by station number, by speed-dial
// number and by key, the overwrite questions it asks, and the one transaction of a run.

#include "tools/import/ImportWriter.h"

#include "ImportFixture.h"

#include "platform/LegacyText.h"

#include <QRegularExpression>

#include <deque>
#include <functional>

namespace tlm::test {
namespace {

// Runs the import writer over small preview grids and compares what it left behind: table rows,
// questions asked, and the rows it counted as written, skipped or cut. A test first puts records
// into gCustomerDb, then calls Run, which feeds scripted answers to the writer's questions and
// copies the results into the fixture's members. Details, Skipped and Cut turn those members into
// texts, while Rows reads the tables themselves. The database lives on between the runs of one
// test, so tests with several cases empty their tables or build on the run before. A few tests
// call IsNumericText and ImportEntryLimit directly, without a run.
struct Question {
    QString detail;
    // Whether the writer offered the answers for all remaining records: true for the questions
    // about one station text, false for the single question about a tenant's whole part.
    bool allowAll;
};

// Holds the outcome of the latest run only. A second Run in the same test replaces the answers,
// questions, counts and row lists, so check them before running again.
class ImportWriterTest : public ImportFixture {
protected:
    // A run over the preview rows with the field columns given (-1 = not given), answering
    // the questions from `answers` in order (No when none is left).
    bool Run(std::int16_t mmc, const QVector<QStringList>& rows, const QVector<int>& fields,
             std::initializer_list<std::uint8_t> answers = {}, int tenant = 0)
    {
        // Both lists start afresh, so an answer left over from an earlier run can't reach this one
        // and its questions aren't counted twice.
        m_answers.assign(answers.begin(), answers.end());
        m_questions.clear();
        ImportRun run;
        // The grid belongs to m_preview and is replaced by the next call, so the pointer is good
        // for this run only. Its row 0 is the fixed heading, which is why the first row given is
        // reported as row 1.
        run.rows = Preview(rows);
        // The position in this list is the field and the value is the grid column: {0, -1, -1, 3}
        // reads field 0 from column 0 and field 3 from column 3, and leaves fields 1 and 2 out.
        run.fieldColumns = fields;
        run.tenantIndex = tenant;
        // The titles come back in the question texts, as in "Station : 201Speed No. : 1", so the
        // expected details depend on these two strings.
        run.fieldTitle1 = QStringLiteral("Station");
        run.fieldTitle2 = QStringLiteral("Speed No.");
        run.ask = [this](const QString& detail, bool allowAll) {
            // Recorded before an answer is chosen, so a question beyond the scripted answers still
            // shows up in Details and fails the comparison there.
            m_questions.push_back({detail, allowAll});
            if (m_answers.empty())
                return kAnswerNo;
            // Copied out before pop_front, which destroys the element. The std::uint8_t type must
            // also match that of kAnswerNo, since the lambda has two returns and no declared
            // return type.
            const std::uint8_t answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        const bool written = WriteImportTable(mmc, run);
        // Copied whether or not the write succeeded, because run ends with this function and the
        // tests look at the results afterwards.
        m_written = run.written;
        m_skipped = run.skipped;
        m_cut = run.cut;
        return written;
    }

    // A failed assertion here returns from Exec alone; the test that called it is marked as failed
    // but goes on with its next statement.
    void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    QStringList Details() const
    {
        QStringList out;
        for (const Question& q : m_questions)
            out << q.detail;
        return out;
    }

    // The skipped rows of the last run as "row:key:reason".
    QStringList Skipped() const
    {
        // The row counts from 1 below the heading, the key is the cell's text as given, and the
        // reason is the number of its ImportSkip value. The order is the one in which the run
        // listed them.
        QStringList out;
        for (const SkippedRow& s : m_skipped)
            out << QStringLiteral("%1:%2:%3").arg(s.row).arg(s.key).arg(int(s.reason));
        return out;
    }

    // Used up from the front, one for each question; an empty queue means No.
    std::deque<std::uint8_t> m_answers;
    QVector<Question> m_questions;
    int m_written = 0;
    QVector<SkippedRow> m_skipped;
    // Rows in this list were written, only with a shortened text, so they are apart from
    // m_skipped.
    QVector<SkippedRow> m_cut;

    // The rows of the last run written with a text cut, as "row:key".
    QStringList Cut() const
    {
        QStringList out;
        for (const SkippedRow& c : m_cut)
            out << QStringLiteral("%1:%2").arg(c.row).arg(c.key);
        return out;
    }
};

// ---- 104, 404, 405 ------------------------------------------------------------------------

TEST_F(ImportWriterTest, StationTextsGoToThePortOfTheNumberWhenItsDeviceIsListed)
{
    // Of the seven rows three are stored: 201 and 202 have station devices, and 203 gets a record
    // even with its blank text. Nothing is deleted first, so the exact comparison also needs the
    // template's 104 to start empty.
    ASSERT_TRUE(Run(104,
                    {{QStringLiteral("201"), QStringLiteral("Reception")},
                     {QStringLiteral("202"), QStringLiteral("Twelve chars")},  // 12 -> 11
                     {QStringLiteral("203"), QString()},                       // blank -> Null
                     {QStringLiteral("801"), QStringLiteral("A trunk")},       // device 17
                     {QStringLiteral("204"), QStringLiteral("Nobody")},        // not in 724
                     {QStringLiteral("20x"), QStringLiteral("Not a number")},
                     {QString(), QStringLiteral("No number")}},
                    {0, 1}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("10|Reception"), QStringLiteral("11|Twelve char"),
                           QStringLiteral("12|-")}));
    EXPECT_TRUE(m_questions.isEmpty());
    // The row whose text was cut is named; the one not written is not.
    EXPECT_EQ(Cut(), QStringList{QStringLiteral("2:202")});

    // Trunk names take the trunk and not the stations.
    ASSERT_TRUE(Run(404, {{QStringLiteral("801"), QStringLiteral("Exchange")},
                          {QStringLiteral("201"), QStringLiteral("Reception")}},
                    {0, 1}));
    // The same plan gives the opposite choice here: 801 at port 400 is taken and 201 at port 10,
    // which 104 accepted, is left out.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"404\"")), QStringList{QStringLiteral("400|Exchange")});
}

TEST_F(ImportWriterTest, TextsAreCutToTheBytesOfTheirColumnOnACharacterBoundary)
{
    // Six Hangul syllables take twelve bytes in the Korean code page: eleven bytes hold
    // five of them, never half of the sixth.
    SetLegacyCodePage(LegacyCodePage::Cp949);
    // The result is only kept here and asserted after the code page is set back. An assertion at
    // this point would leave the test on failure with the Korean code page still in force.
    const bool ok = Run(104, {{QStringLiteral("201"), QStringLiteral("\uAC00\uB098\uB2E4\uB77C\uB9C8\uBC14")}}, {0, 1});
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    ASSERT_TRUE(ok);
    // Five syllables make ten bytes, so the eleventh byte of the column stays unused rather than
    // taking half a character.
    EXPECT_EQ(Rows(QStringLiteral("SELECT stn_text FROM \"104\"")),
              QStringList{QStringLiteral("\uAC00\uB098\uB2E4\uB77C\uB9C8")});
}

TEST_F(ImportWriterTest, StationNumbersAreLookedUpInTheChosenTenant)
{
    // 202 has no number in tenant 2; 301 is port 10's number there.
    ASSERT_TRUE(Run(104, {{QStringLiteral("202"), QStringLiteral("First")},
                          {QStringLiteral("301"), QStringLiteral("Second")},
                          {QStringLiteral("201"), QStringLiteral("Third")}},
                    {0, 1}, {}, 1));
    // With the lookup in tenant 1, "First" would have gone to port 11 and "Third" to port 10. The
    // single row shows that neither 202 nor 201 falls back to the other tenant's numbers.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\"")), QStringList{QStringLiteral("10|Second")});
}

TEST_F(ImportWriterTest, ANumberHeldTwiceTakesItsFirstRowInTableOrder)
{
    // 205 at port 13 before port 14; 206 first on a row without a port, which hides its
    // later row.
    SetPlan({{13, 1, "205", nullptr}, {14, 1, "205", nullptr}});
    // Written as SQL because PlanPort holds the port as an int and can't express Null. It has to
    // come before the row for port 15, as the test is about which of the two is met first.
    Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (NULL, 1, '206')"));
    SetPlan({{15, 1, "206", nullptr}});
    ASSERT_TRUE(Run(104, {{QStringLiteral("205"), QStringLiteral("First")},
                          {QStringLiteral("206"), QStringLiteral("Hidden")}},
                    {0, 1}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\"")), QStringList{QStringLiteral("13|First")});
    // The row is reported as having no station even though port 15 holds 206 as well: the search
    // stops at the first match and doesn't go on to a later usable one.
    EXPECT_EQ(Skipped(), QStringList{QStringLiteral("2:206:%1").arg(int(ImportSkip::NoStation))});
}

// Ports and devices are read as whole numbers whatever their stored type: a Null device
// is no device, a port beyond 32 bits is 0, a real is rounded; a number stored as a blob
// is no number.
TEST_F(ImportWriterTest, PlanRowsAreReadWhateverTheTypesOfTheirValues)
{
    // Three odd plan rows: a port without a device, a port of 4294967296, which is one more than
    // 32 bits can hold, and a number stored as a blob of the same characters as the text 223.
    Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (20, NULL, '221'), "
                        "(4294967296, 1, '222'), (21, 1, X'323233')"));
    const QVector<QStringList> rows = {{QStringLiteral("221"), QStringLiteral("A")},
                                       {QStringLiteral("222"), QStringLiteral("B")},
                                       {QStringLiteral("223"), QStringLiteral("C")},
                                       {QStringLiteral("224"), QStringLiteral("D")}};
    // The two reasons tell the cases apart: 221 is found but its Null device is not a listed one,
    // while the blob is not matched by 223 at all. 222 is missing here because it is written, to
    // port 0.
    const QStringList skipped = {QStringLiteral("1:221:%1").arg(int(ImportSkip::WrongDevice)),
                                 QStringLiteral("3:223:%1").arg(int(ImportSkip::NoStation))};
    ASSERT_TRUE(Run(104, rows, {0, 1}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")), QStringList{QStringLiteral("0|B")});
    // 224 is not in the plan yet, so it is expected in this first run alone; the list without it
    // is used again for the second.
    EXPECT_EQ(Skipped(), skipped + QStringList{QStringLiteral("4:224:%1").arg(int(ImportSkip::NoStation))});

    // A port and a device stored as reals (the whole plan is then read value by value).
    Exec(QStringLiteral("DELETE FROM \"104\""));
    // Rounding matters for both values: 17.5 becomes port 18, and 0.6 becomes device 1, a listed
    // station. Cut down instead, the device would be 0 and the row would be skipped.
    Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (17.5, 0.6, '224')"));
    ASSERT_TRUE(Run(104, rows, {0, 1}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")),
              (QStringList{QStringLiteral("0|B"), QStringLiteral("18|D")}));
    EXPECT_EQ(Skipped(), skipped);
}

TEST_F(ImportWriterTest, StoredStationTextsAreReplacedAsTheAnswersSay)
{
    const struct {
        const char* name;
        // Taken in the order the questions come. Where fewer are given than there are filled
        // records, the case expects the writer to stop asking by itself.
        std::initializer_list<std::uint8_t> answers;
        QStringList expected;
        QStringList asked;
    } cases[] = {
        {"No keeps each record",
         {kAnswerNo, kAnswerNo},
         {"10|Old A", "11|Old B", "12|New C"},
         {"Station : 201", "Station : 202"}},
        {"Yes replaces one record and asks again",
         {kAnswerYes, kAnswerNo},
         {"10|New A", "11|Old B", "12|New C"},
         {"Station : 201", "Station : 202"}},
        {"Yes to all replaces the rest without asking",
         {kAnswerYesToAll},
         {"10|New A", "11|New B", "12|New C"},
         {"Station : 201"}},
        {"No to all keeps the rest without asking, a blank text is filled",
         {kAnswerNoToAll},
         {"10|Old A", "11|Old B", "12|New C"},
         {"Station : 201"}},
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"104\""));
        // Port 12 holds two blanks, which count as no text, so "New C" goes in without a question
        // in all four cases, even after No to all. Only ports 10 and 11 have something to lose.
        Exec(QStringLiteral("INSERT INTO \"104\" VALUES (10, 'Old A'), (11, 'Old B'), (12, '  ')"));
        ASSERT_TRUE(Run(104, {{QStringLiteral("201"), QStringLiteral("New A")},
                              {QStringLiteral("202"), QStringLiteral("New B")},
                              {QStringLiteral("203"), QStringLiteral("New C")}},
                        {0, 1}, c.answers));
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY port_no")), c.expected) << c.name;
        // The table alone can't show how often the user was asked. After Yes to all, for example,
        // a second question about 202 would appear here as an extra detail.
        EXPECT_EQ(Details(), c.asked) << c.name;
        for (const Question& q : m_questions)
            EXPECT_TRUE(q.allowAll) << c.name;
    }
}

TEST_F(ImportWriterTest, AnEqualStoredTextIsRewrittenWithoutAQuestion)
{
    // The blanks around the stored text are left out of the comparison, so nothing is asked. The
    // record is still written, which the check below sees because the blanks are gone.
    Exec(QStringLiteral("INSERT INTO \"104\" VALUES (10, ' Same ')"));
    ASSERT_TRUE(Run(104, {{QStringLiteral("201"), QStringLiteral("Same")}}, {0, 1}));
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\"")), QStringList{QStringLiteral("10|Same")});
    // A text stored cut to its width asks nothing when the same long text comes again.
    ASSERT_TRUE(Run(104, {{QStringLiteral("202"), QStringLiteral("Twelve chars")}}, {0, 1}));
    // The new text must be cut before it is compared: the stored "Twelve char" differs from the
    // full "Twelve chars" and would otherwise raise a question at each repeated import.
    ASSERT_TRUE(Run(104, {{QStringLiteral("202"), QStringLiteral("Twelve chars")}}, {0, 1}));
    EXPECT_TRUE(m_questions.isEmpty());
}

// ---- 105 ------------------------------------------------------------------------------------

TEST_F(ImportWriterTest, StationSpeedDialWithinTheStationsAllocation)
{
    Exec(QStringLiteral("DELETE FROM \"606\""));
    // Two blocks of ten give port 10 the numbers 0 to 19, so 19 is taken and 20 is not. A count of
    // 255 gives port 11 no list of its own, which leaves the numbers 0 to 9. Port 12 has no row
    // and gets the same ten.
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (10, 2), (11, 255)"));
    // Fields: station, speed number, name, destination, digits.
    ASSERT_TRUE(Run(105,
                    {{QStringLiteral("201"), QStringLiteral("19"), QStringLiteral("Last"), QString(), QStringLiteral("0123")},
                     {QStringLiteral("201"), QStringLiteral("20"), QStringLiteral("Beyond"), QString(), QStringLiteral("1")},
                     {QStringLiteral("202"), QStringLiteral("9"), QStringLiteral("Default"), QString(), QStringLiteral("2")},
                     {QStringLiteral("202"), QStringLiteral("10"), QStringLiteral("Beyond"), QString(), QStringLiteral("3")},
                     {QStringLiteral("203"), QString(), QStringLiteral("Twelve chars"), QStringLiteral("202"),
                      QString(30, QLatin1Char('5'))},
                     {QStringLiteral("203"), QStringLiteral("1"), QString(), QStringLiteral("590"), QStringLiteral("4")},
                     {QStringLiteral("203"), QStringLiteral("2"), QString(), QStringLiteral("801"), QStringLiteral("5")},
                     {QStringLiteral("203"), QStringLiteral("3"), QString(), QStringLiteral("999"), QStringLiteral("6")},
                     {QStringLiteral("203"), QStringLiteral("-1"), QString(), QString(), QStringLiteral("7")}},
                    {0, 1, 2, 3, 4}));
    // The columns are port, number of entries, speed number, name, destination port and digits.
    // The entry count is the station's allocation, 20 or 10. -32768 stands where no destination
    // was found, and the record is kept all the same. Names end at 11 characters and digits at 24,
    // so the thirty fives are shortened. The speed number -1 leaves no record.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"105\" ORDER BY port_no, spd_no")),
              (QStringList{
                  QStringLiteral("10|20|19|Last|-32768|0123"),
                  QStringLiteral("11|10|9|Default|-32768|2"),
                  // An empty speed cell is number 0; the destination is a listed station.
                  QStringLiteral("12|10|0|Twelve char|11|") + QString(24, QLatin1Char('5')),
                  // Port 744 is the one further destination of kind 30; a trunk and an
                  // unknown number are none.
                  QStringLiteral("12|10|1|-|744|4"),
                  QStringLiteral("12|10|2|-|-32768|5"),
                  QStringLiteral("12|10|3|-|-32768|6"),
              }));
}

TEST_F(ImportWriterTest, StationSpeedDialListsAreAsLongAs105ShowsThem)
{
    // 5 blocks, the most 606's cell takes, give 50 entries; 6, 25 or 30 blocks and 606's
    // unset values give no list of their own, so the ten entries of a station without a row.
    struct Case {
        // A piece of SQL and not a value, so that one of the cases can be NULL.
        const char* blocks;
        // The last number the list should hold; beyond is the number right after it. With 5 blocks
        // these are 49 and 50, because the 50 entries count from 0.
        const char* fits;
        const char* beyond;
        const char* stored;
    };
    const Case cases[] = {
        {"5", "49", "50", "10|50|49|Fits|-32768|1"},
        {"6", "9", "10", "10|10|9|Fits|-32768|1"},
        {"25", "9", "10", "10|10|9|Fits|-32768|1"},
        {"30", "9", "10", "10|10|9|Fits|-32768|1"},
        {"-32768", "9", "10", "10|10|9|Fits|-32768|1"},
        {"NULL", "9", "10", "10|10|9|Fits|-32768|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        Exec(QStringLiteral("DELETE FROM \"105\""));
        Exec(QStringLiteral("DELETE FROM \"606\""));
        // Put into the statement as text, since a bound "NULL" would be stored as a string of four
        // letters instead of a Null.
        Exec(QStringLiteral("INSERT INTO \"606\" VALUES (10, %1)").arg(QLatin1String(c.blocks)));
        ASSERT_TRUE(Run(105,
                        {{QStringLiteral("201"), QLatin1String(c.fits), QStringLiteral("Fits"), QString(),
                          QStringLiteral("1")},
                         {QStringLiteral("201"), QLatin1String(c.beyond), QStringLiteral("Beyond"), QString(),
                          QStringLiteral("2")}},
                        {0, 1, 2, 3, 4}));
        // Comparing the whole table covers three things at once: the last number is stored, the
        // one beyond is not, and the second column holds the length of the list.
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"105\"")), QStringList{QLatin1String(c.stored)});
    }
}

TEST_F(ImportWriterTest, StationSpeedDialAsksWhenTheStoredNameOrDigitsDiffer)
{
    // The three records differ from the imported rows in one way each that matters: 1 in its name,
    // 2 in its digits, and 3 has no stored name.
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (10, 10, 1, 'Name', -32768, '111'), "
                        "(10, 10, 2, 'Name', -32768, '222'), (10, 10, 3, NULL, -32768, '333')"));
    ASSERT_TRUE(Run(105,
                    {{QStringLiteral("201"), QStringLiteral("1"), QStringLiteral("Other"), QString(), QStringLiteral("111")},
                     {QStringLiteral("201"), QStringLiteral("2"), QStringLiteral("Name"), QString(), QStringLiteral("999")},
                     {QStringLiteral("201"), QStringLiteral("3"), QStringLiteral("New"), QString(), QStringLiteral("000")}},
                    {0, 1, 2, 3, 4}, {kAnswerNo, kAnswerYes}));
    // Number 3 is not asked about although its digits change from 333 to 000: without a stored
    // name the record is replaced straight away. The two titles follow each other with nothing
    // between the first value and the second title.
    EXPECT_EQ(Details(), (QStringList{QStringLiteral("Station : 201Speed No. : 1"),
                                      QStringLiteral("Station : 201Speed No. : 2")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT spd_no, spd_name, spd_digits FROM \"105\" ORDER BY spd_no")),
              (QStringList{QStringLiteral("1|Name|111"), QStringLiteral("2|Name|999"),
                           QStringLiteral("3|New|000")}));
}

// ---- 705 ------------------------------------------------------------------------------------

TEST_F(ImportWriterTest, SystemSpeedDialNumbersWithinTheSystemsAllocation)
{
    const struct {
        const char* name;
        // The last case binds a value that fits in 32 bits but not in 16, which should leave the
        // same 200 numbers as having no row at all.
        QVariant alloc;  // spd_alloc of the system row 9999; invalid = no row
        // Rows of entry count, number, destination, digits and name. The first column is 200 or
        // 50, and the last number allowed is 500 plus that count less one: 699 or 549.
        QStringList expected;
    } cases[] = {
        {"no system row: 500-699", QVariant(),
         {"200|500|-32768|1|-", "200|549|-32768|3|-", "200|699|-32768|2|-"}},
        {"five blocks: 500-549", 5, {"50|500|-32768|1|-", "50|549|-32768|3|-"}},
        // A stored allocation no block count reaches counts as none.
        {"beyond 16 bits: as no row", qint64(2147483647),
         {"200|500|-32768|1|-", "200|549|-32768|3|-", "200|699|-32768|2|-"}},
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"705\""));
        Exec(QStringLiteral("DELETE FROM \"606\""));
        // An invalid value skips the insert, so 606 stays empty and the system has no row, rather
        // than a row holding Null.
        if (c.alloc.isValid())
            Exec(QStringLiteral("INSERT INTO \"606\" VALUES (9999, ?)"), {c.alloc});
        // Fields: number, name (not given), destination (not given), digits.
        ASSERT_TRUE(Run(705,
                        {{QStringLiteral("500"), QStringLiteral("n"), QString(), QStringLiteral("1")},
                         {QStringLiteral("699"), QStringLiteral("n"), QString(), QStringLiteral("2")},
                         {QStringLiteral("549"), QStringLiteral("n"), QString(), QStringLiteral("3")},
                         {QStringLiteral("499"), QStringLiteral("n"), QString(), QStringLiteral("4")},
                         {QStringLiteral("700"), QStringLiteral("n"), QString(), QStringLiteral("5")},
                         {QStringLiteral("5x0"), QStringLiteral("n"), QString(), QStringLiteral("6")}},
                        {0, -1, -1, 3}));
        // The grid does have an "n" in the name column, but that field's column is -1. A stored n
        // instead of "-" would mean that the writer reads the column by its position and ignores
        // the mapping.
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"705\" ORDER BY spd_no")), c.expected) << c.name;
    }
}

// A speed-dial number is any numeric text of a whole value: signs, blanks, leading zeros,
// a point or an exponent; a fraction or a value beyond 32 bits is no number.
TEST_F(ImportWriterTest, SystemSpeedDialNumbersInEveryNumericForm)
{
    // The first eight are whole numbers in different spellings, for example 6.02e2 for 602 and
    // 60700e-2 for 607. The other six must fail: a fraction, numbers outside the list, one value
    // just above the largest signed 32-bit number, and a blank between digits.
    const QStringList keys = {QStringLiteral("+600"),       QStringLiteral("\t601\r"),    QStringLiteral("6.02e2"),
                              QStringLiteral("603."),       QStringLiteral("0604"),       QStringLiteral("+000000605"),
                              QStringLiteral("0000000606"), QStringLiteral("60700e-2"),   QStringLiteral("608.5"),
                              QStringLiteral("-0"),         QStringLiteral("-500"),       QStringLiteral("2147483648"),
                              QStringLiteral("999999999"),  QStringLiteral("6 09")};
    QVector<QStringList> rows;
    for (const QString& key : keys)
        rows << QStringList{key, QString(), QString(), QStringLiteral("1")};
    Exec(QStringLiteral("DELETE FROM \"705\""));  // the imported numbers alone
    // 606 keeps what the template brings. The run needs room for 607 there, which means at least
    // 108 entries counted from 500.
    ASSERT_TRUE(Run(705, rows, {0, -1, -1, 3}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT spd_no FROM \"705\" ORDER BY spd_no")),
              (QStringList{QStringLiteral("600"), QStringLiteral("601"), QStringLiteral("602"), QStringLiteral("603"),
                           QStringLiteral("604"), QStringLiteral("605"), QStringLiteral("606"),
                           QStringLiteral("607")}));
    const int noNumber = int(ImportSkip::NoNumber);
    const int range = int(ImportSkip::OutOfRange);
    // The keys are the cells as typed, not the parsed values: "-0" stays "-0". It parses to zero,
    // so it is a number outside the range, while 608.5 and 2147483648 are refused earlier as no
    // numbers at all.
    EXPECT_EQ(Skipped(), (QStringList{QStringLiteral("9:608.5:%1").arg(noNumber), QStringLiteral("10:-0:%1").arg(range),
                                      QStringLiteral("11:-500:%1").arg(range),
                                      QStringLiteral("12:2147483648:%1").arg(noNumber),
                                      QStringLiteral("13:999999999:%1").arg(range),
                                      QStringLiteral("14:6 09:%1").arg(noNumber)}));
}

TEST_F(ImportWriterTest, TheSystemsAllocationRowDependsOnTheKind)
{
    // Kinds 30-37 keep the system's row under port 9999, the others under 999.
    const struct {
        int kind;
        int rowPort;
        // A value of 50 shows that the row with five blocks was found. 200 shows that it was
        // ignored and the default applied, as it must be when the row lies under the port of the
        // other kinds.
        int entries;  // column 0 of a new record: the limit + 1
    } cases[] = {{30, 9999, 50}, {30, 999, 200}, {5, 999, 50}, {5, 9999, 200}};
    for (const auto& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        Exec(QStringLiteral("DELETE FROM \"705\""));
        Exec(QStringLiteral("DELETE FROM \"606\""));
        Exec(QStringLiteral("INSERT INTO \"606\" VALUES (?, 5)"), {c.rowPort});
        // 500 is the first number of the list and fits both lengths, so a record is written in
        // each case and its entry count can be read.
        ASSERT_TRUE(Run(705, {{QStringLiteral("500"), QString(), QString(), QStringLiteral("1")}}, {0, -1, -1, 3}));
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT spd_total FROM \"705\"")).toInt(), c.entries)
            << c.kind << " " << c.rowPort;
    }
}

TEST_F(ImportWriterTest, SystemSpeedDialUpdatesKeepTheEntryCountAndAskOnDifferences)
{
    Exec(QStringLiteral("DELETE FROM \"705\""));  // the file's own numbers alone
    // Each record tests another reason for asking or not: a differing name, a blank stored name,
    // blank stored digits, and differing digits with a name.
    Exec(QStringLiteral("INSERT INTO \"705\" VALUES (200, 510, -32768, '111', 'Old'), "
                        "(200, 511, -32768, '222', NULL), (200, 512, -32768, NULL, 'Kept?'), "
                        "(200, 513, -32768, '444', 'Old')"));
    ASSERT_TRUE(Run(705,
                    {{QStringLiteral("510"), QStringLiteral("New"), QStringLiteral("202"), QStringLiteral("111")},
                     {QStringLiteral("511"), QStringLiteral("New"), QStringLiteral("202"), QStringLiteral("222")},
                     {QStringLiteral("512"), QStringLiteral("New"), QStringLiteral("202"), QStringLiteral("333")},
                     {QStringLiteral("513"), QString(20, QLatin1Char('x')), QStringLiteral("202"), QString(25, QLatin1Char('4'))}},
                    {0, 1, 2, 3}, {kAnswerNo, kAnswerYes}));
    // 510: equal digits, other name: asked, No. 511: equal digits, blank name: no
    // question. 512: blank digits: no question. 513: other digits: asked, Yes.
    EXPECT_EQ(Details(), (QStringList{QStringLiteral("Station : 510"), QStringLiteral("Station : 513")}));
    // The No for 510 keeps the whole record, its missing destination included. The other three
    // take port 11, where number 202 is. 513 also shows both widths: twenty letters become 11 and
    // twenty-five digits become 24.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"705\" ORDER BY spd_no")),
              (QStringList{QStringLiteral("200|510|-32768|111|Old"), QStringLiteral("200|511|11|222|New"),
                           QStringLiteral("200|512|11|333|New"),
                           QStringLiteral("200|513|11|") + QString(24, QLatin1Char('4')) + QStringLiteral("|")
                               + QString(11, QLatin1Char('x'))}));
}

// ---- 707, 708, 714, 728 ---------------------------------------------------------------------

TEST_F(ImportWriterTest, AnEmptyTenantPartAsksNothingAndIsNumberedInKeyTextOrder)
{
    Exec(QStringLiteral("DELETE FROM \"708\""));  // tenant 0's part empty, tenant 1's own entry
    // This row makes the table as a whole not empty. A writer that looked at the table and not at
    // the tenant's part would ask here.
    Exec(QStringLiteral("INSERT INTO \"708\" VALUES (0, 1, '5555')"));
    ASSERT_TRUE(Run(708, {{QStringLiteral("999")}, {QStringLiteral("1000")}, {QStringLiteral("12")},
                          {QStringLiteral("1234567890123")}},
                    {0}));
    EXPECT_TRUE(m_questions.isEmpty());
    // Entries are numbered by comparing the keys as texts: "1000" comes before "12", then the 13
    // digits cut to 12, then "999". Order by value would have put 12 first. Tenant 1 keeps its own
    // entry 0, so numbers are unique only within a tenant.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"708\" ORDER BY tenant_no, entry_no")),
              (QStringList{QStringLiteral("0|0|1000"), QStringLiteral("1|0|12"),
                           QStringLiteral("2|0|123456789012"), QStringLiteral("3|0|999"),
                           QStringLiteral("0|1|5555")}));
}

TEST_F(ImportWriterTest, AFilledTenantPartIsAskedAboutOnce)
{
    const struct {
        const char* name;
        std::uint8_t answer;
        // Columns are entry, tenant, code and class. In both cases the tenant's entries are
        // numbered again from 0 in the order of their codes, so after No the kept 1111 moves from
        // entry 6 to 0 and 2222 from 5 to 1. The class 5 from the file is stored as 4.
        QStringList expected;
    } cases[] = {
        {"Yes empties the tenant's part", kAnswerYes,
         {"0|0|2222|4", "1|0|3333|0", "0|1|9999|0"}},
        {"No keeps it and updates the same keys", kAnswerNo,
         {"0|0|1111|0", "1|0|2222|4", "2|0|3333|0", "0|1|9999|0"}},
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"707\""));
        // Entries 5 and 6 leave a gap at the start and stand against the order of their codes, so
        // the new numbering can be seen. The row of tenant 1 must come through both answers
        // unchanged.
        Exec(QStringLiteral("INSERT INTO \"707\" VALUES (5, 0, '2222', 9), (6, 0, '1111', 0), (0, 1, '9999', 0)"));
        ASSERT_TRUE(Run(707, {{QStringLiteral("2222"), QStringLiteral("5")}, {QStringLiteral("3333")}},
                        {0, 1}, {c.answer}));
        // Stops the test at a wrong count, because the lines below read the first question and
        // there may be none.
        ASSERT_EQ(m_questions.size(), 1) << c.name;
        // A question about the whole part names no record, so its detail is empty, unlike those of
        // the tables asked about record by record.
        EXPECT_EQ(m_questions[0].detail, QString()) << c.name;
        EXPECT_FALSE(m_questions[0].allowAll) << c.name;
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"707\" ORDER BY tenant_no, entry_no")), c.expected)
            << c.name;
    }
}

TEST_F(ImportWriterTest, AuthorisationCodesByKind)
{
    const struct {
        int kind;
        const char* code;
        // For kind 30 a code needs four characters and keeps four; for kind 34 it keeps up to ten.
        // A letter in the code rules it out.
        const char* stored;  // nullptr: not written
    } cases[] = {
        {30, "12345", "1234"},
        {30, "1234", "1234"},
        {30, "123", nullptr},     // under four characters: no record with a Null key
        {34, "12345", "12345"},
        {34, "123456789012", "1234567890"},
        {30, "12a4", nullptr},
    };
    for (const auto& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        Exec(QStringLiteral("DELETE FROM \"707\""));
        ASSERT_TRUE(Run(707, {{QString::fromLatin1(c.code)}}, {0}));
        EXPECT_EQ(Rows(QStringLiteral("SELECT auth_code FROM \"707\"")),
                  c.stored ? QStringList{QString::fromLatin1(c.stored)} : QStringList())
            << c.kind << " " << c.code;
    }
    // A code cut to its width is found again by its cut form: a second run updates it.
    gSystemKind = 30;
    Exec(QStringLiteral("DELETE FROM \"707\""));
    // Stores 12345 as 1234. The next run answers No so that this record stays and must be matched;
    // its class changing to 2 in a single row shows an update and not a second record.
    ASSERT_TRUE(Run(707, {{QStringLiteral("12345")}}, {0}));
    ASSERT_TRUE(Run(707, {{QStringLiteral("12345"), QStringLiteral("3")}}, {0, 1}, {kAnswerNo}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT auth_code, value_3 FROM \"707\"")), QStringList{QStringLiteral("1234|2")});
}

TEST_F(ImportWriterTest, AuthorisationCodeClass)
{
    // Classes 1 to 30 are stored less one. Anything else is stored as 0, the same value as class
    // 1, so the table can't tell a wrong class from the first.
    const struct {
        const char* cell;
        int stored;
    } cases[] = {{"1", 0}, {"30", 29}, {"31", 0}, {"", 0}, {"0", 0}, {"x", 0}, {"7", 6}};
    QVector<QStringList> rows;
    // Codes of four digits are stored whole for kind 30, and counting upwards keeps them distinct
    // and in the order of the cases.
    int code = 1000;
    for (const auto& c : cases)
        rows.append({QString::number(code++), QString::fromLatin1(c.cell)});
    ASSERT_TRUE(Run(707, rows, {0, 1}));
    QStringList expected;
    // Counted again from the start, so that the expected codes match the ones given to the rows
    // above.
    code = 1000;
    for (const auto& c : cases)
        expected << QStringLiteral("%1|%2").arg(code++).arg(c.stored);
    EXPECT_EQ(Rows(QStringLiteral("SELECT auth_code, value_3 FROM \"707\" ORDER BY auth_code")), expected);
    // Without the class field every code stores 0.
    ASSERT_TRUE(Run(707, {{QStringLiteral("2000"), QStringLiteral("9")}}, {0, -1}, {kAnswerNo}));
    // The preview does hold a 9 for this code, which would be stored as 8. The 0 shows that a
    // field without a column is not read.
    EXPECT_EQ(Rows(QStringLiteral("SELECT value_3 FROM \"707\" WHERE auth_code = '2000'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(ImportWriterTest, DidKeysAndRingDestinations)
{
    // Fields: digits, six ring destinations, name, field 9, destination of column 4,
    // fields 11 and 12.
    QVector<QStringList> rows = {
        {QStringLiteral("*56#"), QStringLiteral("b"), QStringLiteral("503"), QStringLiteral("201"),
         QStringLiteral("801"), QStringLiteral("777"), QString(), QStringLiteral("Front desk 1"),
         QStringLiteral("y"), QStringLiteral("560"), QStringLiteral("3"), QString()},
        {QStringLiteral("56A")},
        {QStringLiteral("5 6")},
        {QStringLiteral("12345678901234567"), QString(), QString(), QString(), QString(), QString(),
         QString(), QString(), QString(), QStringLiteral("special destination"), QString(), QStringLiteral("2")},
    };
    // The second and third rows have a letter and a blank in their digits and are left out, while
    // "*" and "#" are accepted. The last row has 17 digits, one more than is stored.
    ASSERT_TRUE(Run(714, rows, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The ring cells become pairs of value and type: "b" gives type 4 without a value, 503 type 2
    // with 3, 201 type 1 with its port 10. The trunk 801, the unknown 777 and the empty cell give
    // type 0. 560 is found at port 690, and "special destination" is stored as 2000. The name
    // keeps its blank at the eleventh character. "*56#" gets entry 0 because "*" sorts before
    // digits.
    EXPECT_EQ(Rows(QStringLiteral("SELECT entry_no, incom_digit, dest_port, dest_value_1, dest_value_2, "
                                  "dest_value_3, dest_value_4, dest_value_5, dest_value_6, dest_type_1, "
                                  "dest_type_2, dest_type_3, dest_type_4, dest_type_5, dest_type_6, "
                                  "option_17, did_name, option_2, option_19 FROM \"714\" ORDER BY entry_no")),
              (QStringList{
                  QStringLiteral("0|*56#|690|-32768|3|10|-32768|-32768|-32768|4|2|1|0|0|0|1|Front desk |3|1"),
                  QStringLiteral("1|1234567890123456|2000|-32768|-32768|-32768|-32768|-32768|-32768|0|0|0|0|0|0|0|-|0|2"),
              }));
    // Ring destinations 2-6, the name and fields 9-12 not given.
    Exec(QStringLiteral("DELETE FROM \"714\""));
    ASSERT_TRUE(Run(714, {{QStringLiteral("77"), QStringLiteral("201")}}, {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Fields that aren't given leave their unset values: -32768 for ports, 0 for types and options
    // and Null for the name. option_19 is the exception and starts at 1, as it did above for an
    // empty cell.
    EXPECT_EQ(Rows(QStringLiteral("SELECT dest_port, dest_value_1, dest_value_2, dest_type_1, dest_type_2, "
                                  "option_17, did_name, option_2, option_19 FROM \"714\"")),
              QStringList{QStringLiteral("-32768|10|-32768|1|0|0|-|0|1")});
}

TEST_F(ImportWriterTest, ClipNumbersAreFoundAgainByTheirStoredForm)
{
    // One digit longer than the 14 characters stored, with a leading zero that a conversion to a
    // number would lose.
    const QString fifteen = QStringLiteral("012345678901234");
    ASSERT_TRUE(Run(728, {{fifteen, QString(17, QLatin1Char('n'))}, {QStringLiteral("12*34"), QStringLiteral("x")},
                          {QStringLiteral("999"), QString()}},
                    {0, 1}));
    EXPECT_TRUE(m_questions.isEmpty());
    // No keeps the part, so the fifteen digits have to be cut to 14 before the search. Searched
    // for at full length, they would not match and would add a second record.
    ASSERT_TRUE(Run(728, {{fifteen, QStringLiteral("Again")}}, {0, 1}, {kAnswerNo}));
    EXPECT_EQ(m_questions.size(), 1);
    // "Again" has replaced the long name of the first run, and there are still two records. The
    // number with a "*" was never stored, and 999 has Null for its blank name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"728\" ORDER BY entry_no")),
              (QStringList{QStringLiteral("0|01234567890123|Again"), QStringLiteral("1|999|-")}));
    // The text is not taken when its field has no column.
    ASSERT_TRUE(Run(728, {{QStringLiteral("999"), QStringLiteral("Name")}}, {0, -1}, {kAnswerNo}));
    // The last run did offer "Name" for this number. The Null left from the first run shows that
    // an update without a name column doesn't touch the name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT clip_name FROM \"728\" WHERE \"number\" = '999'")),
              QStringList{QStringLiteral("-")});
}

TEST_F(ImportWriterTest, RowsPastTheEntryLimitAreNotWritten)
{
    QVector<QStringList> rows;
    // The 420 keys have equal length, so text order and number order agree: 100000 gets entry 0
    // and the last twenty find no place.
    for (int i = 0; i < 420; ++i)
        rows.append({QString::number(100000 + i)});
    ASSERT_TRUE(Run(728, rows, {0}));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"728\"")).toInt(), 400);
    // Together with the next check this rules out two ways of keeping the surplus rows: numbered
    // past 399, or stored without an entry number.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT MAX(entry_no) FROM \"728\"")).toInt(), 399);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"728\" WHERE entry_no IS NULL")).toInt(), 0);
    // Existing keys are still updated when the part is full.
    ASSERT_TRUE(Run(728, {{QStringLiteral("100000"), QStringLiteral("Updated")}, {QStringLiteral("200000")}},
                    {0, 1}, {kAnswerNo}));
    // The part was full before this run, so the new key 200000 is dropped while the known key
    // 100000 is updated.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"728\"")).toInt(), 400);
    EXPECT_EQ(Rows(QStringLiteral("SELECT clip_name FROM \"728\" WHERE entry_no = 0")),
              QStringList{QStringLiteral("Updated")});
}

TEST_F(ImportWriterTest, EntryLimitsByKind)
{
    const struct {
        int kind;
        // Each value is the highest entry number and not a count: 399 allows 400 records. -1 lies
        // below entry 0 and appears for two of the tables at kind 25.
        int l707, l708, l714, l728;
    } cases[] = {
        {1, 249, 499, 399, 399},   {5, 449, 999, 998, 1499}, {9, 249, 499, 499, 349},
        {17, 29, 199, 199, 199},   {21, 29, 199, 199, 199},  {30, 249, 499, 399, 399},
        {37, 449, 999, 998, 1499}, {25, 29, 199, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportEntryLimit(707, c.kind), c.l707) << c.kind;
        EXPECT_EQ(ImportEntryLimit(708, c.kind), c.l708) << c.kind;
        EXPECT_EQ(ImportEntryLimit(714, c.kind), c.l714) << c.kind;
        EXPECT_EQ(ImportEntryLimit(728, c.kind), c.l728) << c.kind;
    }
}

// ---- Rows written earlier in the same run ---------------------------------------------------

// A key met twice in one preview finds the row the run itself wrote for it the first time:
// the second row is compared with it (and asked about) instead of adding a second row.
TEST_F(ImportWriterTest, AKeyMetAgainFindsTheRowTheRunWroteForIt)
{
    // Without allocation rows the default lists apply, and both speed-dial numbers used here, 1
    // and 510, fall within them.
    Exec(QStringLiteral("DELETE FROM \"606\""));
    const struct {
        const char* name;
        std::int16_t mmc;
        QVector<QStringList> rows;
        QVector<int> fields;
        QString query;
        QStringList expected;
        // Nothing is stored beforehand, so a question can only come from the record that the first
        // row of the same run left behind.
        QStringList asked;
    } cases[] = {
        {"station text", 104, {{"201", "First"}, {"201", "Second"}}, {0, 1},
         "SELECT * FROM \"104\"", {"10|First"}, {"Station : 201"}},
        {"station speed dial", 105, {{"201", "1", "First", "", "111"}, {"201", "1", "Second", "", "222"}},
         {0, 1, 2, 3, 4}, "SELECT spd_no, spd_name, spd_digits FROM \"105\"", {"1|First|111"},
         {"Station : 201Speed No. : 1"}},
        {"system speed dial", 705, {{"510", "First", "", "111"}, {"510", "Second", "", "222"}}, {0, 1, -1, 3},
         "SELECT spd_no, spd_name, spd_digits FROM \"705\"", {"510|First|111"}, {"Station : 510"}},
        // A whole table part takes the later row of a key without asking.
        {"clip number", 728, {{"999", "First"}, {"999", "Second"}}, {0, 1},
         "SELECT * FROM \"728\"", {"0|999|Second"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is named by the number itself, which SQL accepts as a name only when quoted.
        Exec(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(QString::number(c.mmc))));
        ASSERT_TRUE(Run(c.mmc, c.rows, c.fields, {kAnswerNo}));
        EXPECT_EQ(Rows(c.query), c.expected);
        EXPECT_EQ(Details(), c.asked);
        // Both rows count when nothing is asked. A question is answered No here and takes its row
        // off the count, so the first three cases write 1 and the clip number 2.
        EXPECT_EQ(m_written, 2 - int(c.asked.size()));
    }
}

// A key column whose declared type compares otherwise than the writer's numbers (a text
// column holding the port) still finds the stored row, as SQLite's comparison finds it.
TEST_F(ImportWriterTest, StoredRowsAreFoundAsTheColumnsTypeComparesThem)
{
    Exec(QStringLiteral("DROP TABLE \"104\""));
    // The ports become texts in this table. Matching them against the numbers 10 and 11 only by
    // equal type would miss both records, ask nothing and add two more.
    Exec(QStringLiteral("CREATE TABLE \"104\" (port_no TEXT, stn_text VARCHAR(11))"));
    Exec(QStringLiteral("INSERT INTO \"104\" VALUES ('10', 'Old'), ('11', 'Old')"));
    ASSERT_TRUE(Run(104, {{QStringLiteral("201"), QStringLiteral("New")}, {QStringLiteral("202"), QStringLiteral("New")}},
                    {0, 1}, {kAnswerYes, kAnswerNo}));
    EXPECT_EQ(Details(), (QStringList{QStringLiteral("Station : 201"), QStringLiteral("Station : 202")}));
    // Read in row order, so the count and the places of the rows are checked too: a record added
    // or put in anew would come after the one for port 11.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"104\" ORDER BY rowid")),
              (QStringList{QStringLiteral("10|New"), QStringLiteral("11|Old")}));
}

// ---- One transaction ------------------------------------------------------------------------

TEST_F(ImportWriterTest, AFailedWriteLeavesTheTableAsItWas)
{
    Exec(QStringLiteral("INSERT INTO \"728\" VALUES (0, '111', 'Old'), (1, '222', 'Old')"));
    // Lets the two smaller keys in and refuses the last. ABORT undoes only the failing statement,
    // so the earlier insertions and the deletion go away only if the writer rolls back its own
    // transaction.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"728\" WHEN NEW.\"number\" = '666' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Taken before the run and in row order, so the comparison would also notice records that had
    // been deleted and put back in other places.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM \"728\" ORDER BY rowid"));
    // Yes empties the table first; the third row fails: the deletion is undone too.
    EXPECT_FALSE(Run(728, {{QStringLiteral("333")}, {QStringLiteral("444")}, {QStringLiteral("666")}},
                     {0}, {kAnswerYes}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"728\" ORDER BY rowid")), before);
    // A failed run has to end its transaction as well; left open, it would take in whatever is
    // written to the customer file next.
    EXPECT_FALSE(gCustomerDb.InTransaction());
}

TEST_F(ImportWriterTest, NumericCellTexts)
{
    // "inf" and "0x10" are among the cases because C's strtod reads both as numbers, and "1e"
    // because such a parser would stop after the 1.
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {{"12", true},  {" 3.5 ", true}, {"-1", true},  {"2E3", true},   {".5", true},
                 {"", false},   {"  ", false},   {"12*34", false}, {"1 2", false}, {"inf", false},
                 {"0x10", false}, {"1e", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericText(QString::fromLatin1(c.text)), c.numeric) << c.text;
}

// The check of a numeric cell accepts exactly the texts this expression accepts (blanks and
// digits of ASCII only): a table of the forms that matter, then every text of up to four
// characters from a small alphabet of signs, points, exponents, blanks and other digits.
TEST_F(ImportWriterTest, NumericCellTextsAreThoseOfTheNumberExpression)
{
    // The pattern is used without the Unicode property option, so \d and \s match ASCII characters
    // only. That makes it the measure for the foreign digits and blanks below.
    const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    const QStringList cases = {
        QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("\t\n\v\f\r"), QStringLiteral("0"),
        QStringLiteral("007"), QStringLiteral("+1"), QStringLiteral("-0"), QStringLiteral("+-1"), QStringLiteral("--1"),
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("+."), QStringLiteral("1."),
        QStringLiteral(".5"), QStringLiteral("-.5"), QStringLiteral("1.5"), QStringLiteral("1..5"),
        QStringLiteral("1.5.2"), QStringLiteral("1e5"), QStringLiteral("1E+5"), QStringLiteral("1e-05"),
        QStringLiteral(".5e3"), QStringLiteral("1.e3"), QStringLiteral("e3"), QStringLiteral(".e3"),
        QStringLiteral("1e"), QStringLiteral("1e+"), QStringLiteral("1e5.0"), QStringLiteral("1e5e5"),
        QStringLiteral("1ee5"), QStringLiteral(" \t12 \r\n"), QStringLiteral("12\n"), QStringLiteral("\n12"),
        QStringLiteral("1 2"), QStringLiteral("- 1"), QStringLiteral("1 e5"), QStringLiteral("12*34"),
        QStringLiteral("1,5"), QStringLiteral("0x10"), QStringLiteral("inf"), QStringLiteral("nan"),
        QStringLiteral("1d"), QStringLiteral("1f"), QString(QChar(0)) + QStringLiteral("1"),
        QStringLiteral("1") + QChar(0), QStringLiteral("12345678901234567890123"),
        // Digits and blanks beyond ASCII: Arabic-Indic and full-width digits, superscript
        // two, no-break space, next line, em space, ideographic space, full-width plus.
        QString(QChar(0x0661)), QStringLiteral("1") + QChar(0x0662), QString(QChar(0xFF11)), QString(QChar(0x00B2)),
        QString(QChar(0x00A0)) + QStringLiteral("1"), QStringLiteral("1") + QChar(0x00A0),
        QString(QChar(0x0085)) + QStringLiteral("1"), QStringLiteral("1") + QChar(0x2003),
        QString(QChar(0x3000)) + QStringLiteral("1"), QString(QChar(0xFF0B)) + QStringLiteral("1"),
        // A lone surrogate half.
        QStringLiteral("1") + QChar(0xD800), QString(QChar(0xDC00)) + QStringLiteral("1"),
    };
    // A failure prints the bytes in hex, since many of these texts are blanks or control
    // characters that would not be visible. For a lone surrogate the expression reports no match,
    // so the check must say no as well.
    for (const QString& text : cases)
        EXPECT_EQ(IsNumericText(text), number.match(text).hasMatch()) << qPrintable(text.toUtf8().toHex());

    // Fourteen characters, which makes 41371 texts of up to four characters, the empty one
    // included. The x and the three characters beyond ASCII can't be part of an accepted text.
    const QString alphabet = QStringLiteral(" \t\n+-.eE05x") + QChar(0x00A0) + QChar(0x0661) + QChar(0x2003);
    int numeric = 0;
    // One text is shared by all levels of the recursion. Each level must take off what it added,
    // or the levels above would go on with the wrong beginning.
    QString text;
    // A std::function and not a plain auto, because the lambda calls itself by this name and
    // captures it by reference.
    const std::function<void(int)> every = [&](int length) {
        // The text is tested before it is made longer, so the shorter ones are covered on the way
        // and not only those of full length.
        const bool expected = number.match(text).hasMatch();
        numeric += expected ? 1 : 0;
        // Reports only the texts that differ and carries on, so one run shows them all.
        if (IsNumericText(text) != expected)
            ADD_FAILURE() << qPrintable(text.toUtf8().toHex());
        if (length == 4)
            return;
        for (const QChar c : alphabet) {
            text.append(c);
            every(length + 1);
            text.chop(1);
        }
    };
    every(0);
    // Guards against a loop that tests nothing: if no text ever matched, the check and the
    // expression would agree on "no" throughout and the test would pass.
    EXPECT_GT(numeric, 500);   // the alphabet does reach the numeric forms
}

// Each target counts the rows it wrote and names the ones it skipped with the reason.
TEST_F(ImportWriterTest, SkippedRowsCarryTheirReason)
{
    const auto why = [](ImportSkip reason) { return int(reason); };
    const int noNumber = why(ImportSkip::NoNumber);
    const int range = why(ImportSkip::OutOfRange);
    const int limit = why(ImportSkip::PastLimit);
    QVector<QStringList> manyCodes;
    // 31 codes against the limit of 29 for table 707 at kind 17: entries 0 to 29 take 1000 to
    // 1029, and 1030 is the one left over.
    for (int i = 0; i < 31; ++i)
        manyCodes << QStringList{QString::number(1000 + i)};
    struct Case {
        const char* name;
        std::int16_t mmc;
        int kind;
        QVector<QStringList> rows;
        QVector<int> fields;
        // In each case this and the skipped rows add up to the rows given, so a row can't drop out
        // without being named.
        int written;
        QStringList skipped;
    };
    const QVector<Case> cases{
        {"speed-dial number beyond the allocation", 105, 30,
         {{QStringLiteral("201"), QStringLiteral("9")}, {QStringLiteral("201"), QStringLiteral("10")}},
         {0, 1, -1, -1, -1}, 1, {QStringLiteral("2:201:%1").arg(range)}},
        {"system speed-dial number outside the list", 705, 30,
         {{QStringLiteral("499")}, {QStringLiteral("500")}, {QStringLiteral("x")}},
         {0, -1, -1, -1}, 1, {QStringLiteral("1:499:%1").arg(range), QStringLiteral("3:x:%1").arg(noNumber)}},
        {"authorisation code too short", 707, 30, {{QStringLiteral("123")}, {QStringLiteral("1234")}},
         {0, -1}, 1, {QStringLiteral("1:123:%1").arg(range)}},
        {"entries past the table's last", 707, 17, manyCodes, {0, -1}, 30,
         {QStringLiteral("31:1030:%1").arg(limit)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case because the limits and code widths depend on it; the next test gets
        // kind 30 back from SetUp.
        gSystemKind = c.kind;
        // Leaves no stored records, so the cases for 707 meet an empty part and no row is lost to
        // a question answered No.
        Exec(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(QString::number(c.mmc))));
        ASSERT_TRUE(Run(c.mmc, c.rows, c.fields));
        EXPECT_EQ(m_written, c.written);
        EXPECT_EQ(Skipped(), c.skipped);
    }
}

}  // namespace
}  // namespace tlm::test
