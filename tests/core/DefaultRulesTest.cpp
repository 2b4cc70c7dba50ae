// The rules of factory-default rows: the parser on good and bad lines, the build's expansion
// into a tiny template (tlm-refdb), and the expansion on a customer file (ports of 724 by
// LineType or device, the file's country, the ports of a card save only).
#include "core/DefaultRows.h"
#include "core/DefaultRules.h"

#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace tlm {
namespace {

using defaults::KeySet;
using defaults::Rule;
using defaults::RuleError;
using defaults::Value;

// ---- The parser ------------------------------------------------------------------------

// A rule written back in a plain form, for comparing.
std::string Describe(const Rule& rule)
{
    // Ranges include both ends, and a single number is a range with equal ends: {1,1}, {3,3},
    // {5,8} comes out as "1,3,5..8".
    const auto numbers = [](const KeySet& set) {
        std::string out;
        for (size_t k = 0; k < set.ranges.size(); ++k) {
            out += (k ? "," : "") + std::to_string(set.ranges[k].first);
            if (set.ranges[k].second != set.ranges[k].first)
                out += ".." + std::to_string(set.ranges[k].second);
        }
        return out;
    };
    std::string out = rule.table;
    // Conditions are written right after the table wherever they stood in the line, so the
    // expected text of a line with "@country" after its keys has it in front. Among themselves
    // they keep their order. @cards and @givenby share one kind and are told apart by
    // givenByCards.
    for (const defaults::Condition& c : rule.conditions) {
        out += c.kind == defaults::Condition::Kind::SystemKind ? " @kind="
             : c.kind == defaults::Condition::Kind::Country    ? " @country="
             : c.givenByCards                                  ? " @givenby="
                                                               : " @cards=";
        out += numbers(c.numbers);
    }
    for (size_t k = 0; k < rule.keys.size(); ++k) {
        const auto& [key, set] = rule.keys[k];
        // A card's keys: "<cabinet>,<slot>[,<port>]=cards:..." stands for all of them.
        if (set.kind == KeySet::Kind::Cards) {
            // A cards group is stored as one key per column, numbered by `part`. Part 0 opens the
            // group after a blank; later parts join with a comma.
            out += (set.part == 0 ? " " : ",") + key;
            // The group ends when no key follows, when the next key is no cards key, or when it is
            // part 0 of another group. Its set is then written once: keys cabinet_no and slot_no
            // with card 5 become " cabinet_no,slot_no=cards:5".
            const bool last = k + 1 == rule.keys.size() || rule.keys[k + 1].second.kind != KeySet::Kind::Cards
                || rule.keys[k + 1].second.part == 0;
            if (last)
                out += "=cards:" + numbers(set);
            continue;
        }
        out += " " + key + "=";
        // A ports set names an MMC and not a list of numbers, so it is finished here.
        if (set.kind == KeySet::Kind::Ports) {
            out += "ports:" + std::to_string(set.mmc);
            continue;
        }
        // Device and card-port sets are lists like plain ones; the prefix alone keeps them apart
        // in the text.
        if (set.kind == KeySet::Kind::Devices)
            out += "devices:";
        if (set.kind == KeySet::Kind::CardPorts)
            out += "cardports:";
        out += numbers(set);
    }
    if (!rule.values.empty())
        out += " :";
    for (const auto& [column, value] : rule.values) {
        out += " " + column + "=";
        switch (value.kind) {
        case Value::Kind::Integer: out += std::to_string(value.number); break;
        case Value::Kind::Text: out += "[" + value.text + "]"; break;
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Country: out += "@country"; break;
        case Value::Kind::Key:
            // A negative offset brings its own minus sign, so a plus is added just for 0 and up. A
            // key without an offset therefore comes out as "$grp_no+0".
            out += "$" + value.text + (value.number >= 0 ? "+" : "") + std::to_string(value.number);
            break;
        }
    }
    return out;
}

TEST(DefaultRulesParseTest, GoodLines)
{
    // Left the line as written, right the form Describe gives. They differ where the parser
    // normalises: comments and extra blanks go, a run such as setting_1..setting_3 becomes three
    // columns, a doubled quote becomes one, and a # inside quotes belongs to the text.
    const struct {
        const char* line;
        const char* parsed;
    } cases[] = {
        {"501 tenant_no=0..1 timer_no=0..99 : timer_value=10",
         "501 tenant_no=0..1 timer_no=0..99 : timer_value=10"},
        {"  300 port_no=1,3,5..8   # comment", "300 port_no=1,3,5..8"},
        {"812 : country_code=@country", "812 : country_code=@country"},
        {"100 port_no=ports:100 : setting1=0 setting2=255", "100 port_no=ports:100 : setting1=0 setting2=255"},
        {"722 port_no=devices:1,25..28 key_no=0..2 : feature_arg=-32768",
         "722 port_no=devices:1,25..28 key_no=0..2 : feature_arg=-32768"},
        {"300 port_no=0 : setting_1..setting_3=7",
         "300 port_no=0 : setting_1=7 setting_2=7 setting_3=7"},
        {"300 port_no=0 : setting8..setting10=null", "300 port_no=0 : setting8=null setting9=null setting10=null"},
        {"601 grp_no=0..9 : pilot=$grp_no+500 last=$grp_no-1 same=$grp_no",
         "601 grp_no=0..9 : pilot=$grp_no+500 last=$grp_no-1 same=$grp_no+0"},
        {"201 tenant_no=0..1 : tenant_passcode='It''s # 1' empty=''",
         "201 tenant_no=0..1 : tenant_passcode=[It's # 1] empty=[]"},
        {"801 : system_password='2697'", "801 : system_password=[2697]"},
        {"860", "860"},
        {"9 k=-3..-1 : v=NULL", "9 k=-3..-1 : v=null"},
        // Conditions on the file, cards and the ports of cards.
        {"601 @kind=30..33 tenant_no=0..1 grp_no=29 : type=4", "601 @kind=30..33 tenant_no=0..1 grp_no=29 : type=4"},
        {"737 cabinet_no,slot_no=cards:5 @country=1 : value_2=0",
         "737 @country=1 cabinet_no,slot_no=cards:5 : value_2=0"},
        {"219 @cards=0..254 @kind=30,34 tenant_no=0..1", "219 @cards=0..254 @kind=30,34 tenant_no=0..1"},
        {"7361 port_no=cardports:5,20 : value_1=$port_no", "7361 port_no=cardports:5,20 : value_1=$port_no+0"},
        {"751 tenant_no=0..1 cab,slot=cards:20 : v=$slot-1", "751 tenant_no=0..1 cab,slot=cards:20 : v=$slot-1"},
        {"803 cabinet_no,slot_no,port_no=cards:0..254 : port_tenant=0",
         "803 cabinet_no,slot_no,port_no=cards:0..254 : port_tenant=0"},
        {"218 @kind=30..37 @givenby=3 port_no=28..30 : item_code=3",
         "218 @kind=30..37 @givenby=3 port_no=28..30 : item_code=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Rule> rules = defaults::ParseRules(std::string("\n# head\n") + c.line + "\n", "t.rules");
        // A column run makes several values but one line still makes one rule.
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_EQ(Describe(rules[0]), c.parsed);
        EXPECT_EQ(rules[0].line, 3);
        EXPECT_EQ(rules[0].file, "t.rules");
    }
}

TEST(DefaultRulesParseTest, BadLinesNameFileAndLine)
{
    // Covers sets, values, column runs, key offsets, names, conditions and card keys. The line
    // with a, b and c asks for 1000 * 1000 * 10 = 10,000,000 tuples and is refused while parsing,
    // before anything is expanded.
    const struct {
        const char* line;
        const char* message;  // a part of the message
    } cases[] = {
        {"300 port_no=5..1", "runs backwards"},
        {"300 port_no=1..", "bad range"},
        {"300 port_no=1,,2", "bad number"},
        {"300 port_no=", "empty set"},
        {"300 port_no=ports:x", "bad MMC"},
        {"300 port_no=devices:", "bad number"},
        {"300 port_no", "expected <key>=<set>"},
        {"300 port_no=1 :", "no value after"},
        {"300 port_no=1 : setting_1", "expected <column>=<value>"},
        {"300 port_no=1 : setting_1=abc", "bad value"},
        {"300 port_no=1 : setting_1='abc", "unterminated"},
        {"300 port_no=1 : setting_1='a'b", "bad quoted text"},
        {"300 port_no=1 : setting_1=$tenant_no", "names no key"},
        {"300 port_no=1 : setting_1=$port_no*2", "bad key offset"},
        {"300 port_no=1 : setting_1=$port_no+", "bad key offset"},
        {"300 port_no=1 : setting_3..setting_1=0", "runs backwards"},
        {"300 port_no=1 : setting_1..cid_2=0", "two prefixes"},
        {"300 port_no=1 : setting..setting_2=0", "bad column run"},
        {"300 port_no=1 : setting_1=0 setting_1=1", "named twice"},
        {"300 port_no=1 : port_no=1", "named twice"},
        {"300 port_no=1 port_no=2", "named twice"},
        {"300 port_no=1 : set-ting=1", "bad column name"},
        {"3-0 port_no=1", "bad table name"},
        {"300 a=0..999 b=0..999 c=0..9", "more than"},
        {"300 port_no=1 : a=99999999999999999999", "bad value"},
        {"300 @kinds=30 port_no=1", "unknown condition"},
        {"300 @kind=30 @kind=34 port_no=1", "named twice"},
        {"300 @kind= port_no=1", "bad number"},
        {"300 @country=x port_no=1", "bad number"},
        {"300 cabinet_no=cards:5", "takes two key columns"},
        {"300 cabinet_no,slot_no=0..2", "takes two key columns"},
        {"300 a,b,c,d=cards:5", "takes two key columns"},
        {"300 a,b,c=0..2", "takes two key columns"},
        {"300 port_no,port_no=cards:5", "named twice"},
        {"300 cabinet_no,=cards:5", "bad key column"},
        {"300 port_no=cardports:", "bad number"},
        {"218 @givenby=3 cabinet_no,slot_no=cards:3", "at most one port key"},
        {"218 @givenby=3 port_no=ports:218 other=devices:3", "at most one port key"},
        {"218 @portdevices=12..14 port_no=28..30", "@portdevices takes a @givenby line"},
        {"218 @givenby=3 @portdevices=12 port_no=ports:218", "@portdevices takes a @givenby line"},
        {"218 @givenby=3 @portdevices=12 entry_no=28", "@portdevices takes a @givenby line"},
        {"218 @givenby=3 @portdevices=12 @portdevices=13 port_no=28", "named twice"},
        {"218 @cards=3 @givenby=3 port_no=28", "named twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            // The bad line is third and has no line end after it, so the last line of a text must
            // be parsed as well.
            defaults::ParseRules(std::string("# one\n\n") + c.line, "bad.rules");
            // Reached when nothing was thrown, which would mean the bad line had been accepted.
            ADD_FAILURE() << "no error";
        } catch (const RuleError& e) {
            EXPECT_EQ(e.file, "bad.rules");
            EXPECT_EQ(e.line, 3);
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match at the start alone, so this asks that what() begins
            // with file and line.
            EXPECT_EQ(std::string(e.what()).rfind("bad.rules:3: ", 0), 0u) << e.what();
        }
    }
}

TEST(DefaultRulesParseTest, UnsetMarkersByType)
{
    using defaults::Cell;
    // The marker is what a column gets when no rule gives it a value. Byte types take 255, and
    // both 16-bit and longer integers take -32768. Text types take an empty text, and other types,
    // or none, take Null. Letter case and a length such as (8) make no difference.
    const struct {
        const char* type;
        Cell marker;
    } cases[] = {
        {"TINYINT", 255LL},        {"tinyint", 255LL},       {"BYTE", 255LL},
        {"SMALLINT", -32768LL},    {"INT16", -32768LL},      {"INTEGER", -32768LL},
        {"LONG", -32768LL},        {"VARCHAR(8)", std::string()}, {"TEXT", std::string()},
        {"REAL", std::monostate{}}, {"BLOB", std::monostate{}}, {"", std::monostate{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaults::UnsetMarker(c.type), c.marker) << c.type;
}

// ---- The build's expansion into a template -----------------------------------------------

class DefaultRulesBuildTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    void Write(const QString& name, const QByteArray& text)
    {
        // Names such as "rows/501.csv" need their folder first. mkpath succeeds when the folder is
        // already there, so a test can write the same file again.
        QDir().mkpath(QFileInfo(m_dir.filePath(name)).path());
        // Opening for writing alone empties an existing file, so new rules replace the old ones.
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Runs tlm-refdb on the schema, rows and rules written; its exit code, errors in m_errors.
    int Build()
    {
        QProcess refdb;
        refdb.start(QStringLiteral(TLM_BIN_DIR "/tlm-refdb"),
                    {QStringLiteral("--schema"), m_dir.filePath(QStringLiteral("schema.sql")),
                     QStringLiteral("--rows"), m_dir.filePath(QStringLiteral("rows")),
                     QStringLiteral("--defaults"), m_dir.filePath(QStringLiteral("defaults")),
                     QStringLiteral("--out"), m_dir.filePath(QStringLiteral("t.mdb"))});
        // The error text is complete and the exit code valid once the process has ended, so the
        // wait comes before both.
        refdb.waitForFinished(60000);
        m_errors = QString::fromUtf8(refdb.readAllStandardError());
        // After a crash the exit code means nothing; -1 keeps it apart from 0 for success and 1
        // for a reported error.
        return refdb.exitStatus() == QProcess::NormalExit ? refdb.exitCode() : -1;
    }

    QStringList Rows(const QString& sql)
    {
        Database db;
        if (!db.Open(m_dir.filePath(QStringLiteral("t.mdb")), true))
            return {QStringLiteral("no database")};
        QStringList rows;
        // Cells are written by stored type: Null as a word, integers bare, the rest in quotes.
        // That tells an empty text '' from Null, and a text '10' from the number 10.
        db.ReadRows(sql, {}, [&rows](const QueryRow& row) {
            QStringList cells;
            for (int k = 0; k < row.FieldCount(); ++k)
                cells << (row.IsNull(k) ? QStringLiteral("Null")
                                        : row.IsInteger(k) ? QString::number(row.Integer(k))
                                                           : QLatin1Char('\'') + row.Text(k) + QLatin1Char('\''));
            rows << cells.join(QLatin1Char('|'));
        });
        return rows;
    }

    QTemporaryDir m_dir;
    QString m_errors;
};

TEST_F(DefaultRulesBuildTest, AddsMissingTuplesOnlyWithUnsetMarkersByType)
{
    // Table 300 has one column of each marker type beside the columns the rules fill, so its rows
    // show the markers for SMALLINT, INTEGER, TEXT and REAL.
    Write(QStringLiteral("schema.sql"),
          "CREATE TABLE \"501\" (tenant_no TINYINT, timer_no TINYINT, timer_value TINYINT, timer_extra TINYINT);\n"
          "CREATE TABLE \"300\" (port_no SMALLINT, name VARCHAR(4), s_1 TINYINT, s_2 TINYINT, s_3 TINYINT,"
          " arg SMALLINT, big INTEGER, note TEXT, r REAL);\n"
          "CREATE TABLE one (a TINYINT, b VARCHAR(2));\n"
          "CREATE TABLE kept (a TINYINT);\n"
          "CREATE TABLE byport (port_no SMALLINT, v TINYINT);\n"
          "CREATE TABLE bycard (cabinet_no TINYINT, slot_no TINYINT, v TINYINT);\n");
    // The empty last field is stored as Null. A rule does not fill it in, since the tuple (0,1) is
    // already there.
    Write(QStringLiteral("rows/501.csv"), "tenant_no,timer_no,timer_value,timer_extra\n0,1,77,\n");
    Write(QStringLiteral("rows/kept.csv"), "a\n5\n");
    // Lines for one table are merged before rows are added: the first covers 2 * 3 = 6 tuples, the
    // second overrides (1,2) and adds (1,3). A line without keys stands for one row, added if the
    // table is empty: `one` gets it, `kept` does not. $port_no+1 is worked out per row, 8 for port
    // 7 and 10 for port 9.
    Write(QStringLiteral("defaults/a.rules"),
          "501 tenant_no=0..1 timer_no=0..2 : timer_value=10\n"
          "501 tenant_no=1 timer_no=2..3 : timer_value=30   # overrides (1,2), adds (1,3)\n"
          "300 port_no=7,9 : s_1..s_2=$port_no+1 name='x''y'\n"
          "one : b='ab'\n"
          "kept : a=1\n"
          "byport port_no=ports:100 : v=1\n"
          "bycard cabinet_no,slot_no=cards:5 : v=1\n"
          "byport @kind=30 port_no=7 : v=1\n"
          "missing_table k=0 : v=1\n");
    // The build passes over a column or table the schema lacks, here nothing_here and
    // missing_table, and still ends with 0. The check run of tlm-refdb is what reports them.
    Write(QStringLiteral("defaults/b.rules"), "300 port_no=7 : nothing_here=1\n");
    ASSERT_EQ(Build(), 0) << qPrintable(m_errors);

    // The csv row (0,1) stays as it was, first; the rules add the other tuples in order.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"501\" ORDER BY rowid")),
              QStringList({"0|1|77|Null", "0|0|10|255", "0|2|10|255", "1|0|10|255", "1|1|10|255",
                           "1|2|30|255", "1|3|30|255"}));
    // s_3 has no rule and takes 255; the other columns without a rule take the marker of their
    // type.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"300\" ORDER BY rowid")),
              QStringList({"7|'x'y'|8|8|255|-32768|-32768|''|Null", "9|'x'y'|10|10|255|-32768|-32768|''|Null"}));
    // Column a has no value in the rule, so it holds the TINYINT marker 255.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM one")), QStringList({"255|'ab'"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kept")), QStringList({"5"}));
    // Rules over the ports or cards of a file, or with a condition on it, wait for the file.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM byport")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM bycard")), QStringList());
}

TEST_F(DefaultRulesBuildTest, ErrorsFailTheBuildNamingFileAndLine)
{
    Write(QStringLiteral("schema.sql"), "CREATE TABLE t (k TINYINT, v TINYINT, s VARCHAR(2));\n");
    // The rows folder is left empty, so each error comes from the rules.
    QDir().mkpath(m_dir.filePath(QStringLiteral("rows")));
    // A value is checked against its column's type after keys and offsets are worked out. k=0..300
    // fails at 256, the first number past a TINYINT; $k+10 fails at its first key, 250 + 10 = 260.
    // Numbers and texts are not converted into one another: '1' is refused for a TINYINT and 1 for
    // a VARCHAR.
    const struct {
        const char* rules;
        const char* message;
    } cases[] = {
        {"t k=0..300", "a.rules:2: table t column k (TINYINT): 256 lies outside 0..255"},
        {"t k=0 : v=-1", "a.rules:2: table t column v (TINYINT): -1 lies outside 0..255"},
        {"t k=250..255 : v=$k+10", "a.rules:2: table t column v (TINYINT): 260 lies outside"},
        {"t k=0 : v='1'", "a.rules:2: table t column v (TINYINT): takes a whole number"},
        {"t k=0 : s=1", "a.rules:2: table t column s (VARCHAR(2)): takes a text"},
        {"t k=0 : s='abc'", "a.rules:2: table t column s (VARCHAR(2)): 'abc' is longer than 2"},
        {"t k=0..", "a.rules:2: bad range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        Write(QStringLiteral("defaults/a.rules"), QByteArray("# first\n") + c.rules + "\n");
        EXPECT_EQ(Build(), 1);
        EXPECT_TRUE(m_errors.contains(QLatin1String(c.message))) << qPrintable(m_errors);
        // The error must stop the build before any output file is left behind.
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("t.mdb"))));
    }
}

TEST_F(DefaultRulesBuildTest, CheckNamesAColumnNoTemplateHas)
{
    Write(QStringLiteral("schema.sql"), "CREATE TABLE t (k TINYINT, v TINYINT);\n");
    QDir().mkpath(m_dir.filePath(QStringLiteral("rows")));
    Write(QStringLiteral("defaults/a.rules"), "t k=0 : v=1\n");
    // The template built here is what the check runs below compare their rules with; those runs do
    // not build it again.
    ASSERT_EQ(Build(), 0) << qPrintable(m_errors);
    // Writes the given rules and runs tlm-refdb in its check mode, which is stricter than a build:
    // a table or column that the template lacks is an error.
    const auto check = [this](const QByteArray& rules) {
        Write(QStringLiteral("defaults/a.rules"), rules);
        QProcess refdb;
        refdb.start(QStringLiteral(TLM_BIN_DIR "/tlm-refdb"),
                    {QStringLiteral("--check-defaults"), m_dir.filePath(QStringLiteral("defaults")),
                     QStringLiteral("--against"), m_dir.filePath(QStringLiteral("t.mdb"))});
        refdb.waitForFinished(60000);
        m_errors = QString::fromUtf8(refdb.readAllStandardError());
        return refdb.exitCode();
    };
    EXPECT_EQ(check("t k=0 : v=1\n"), 0) << qPrintable(m_errors);
    EXPECT_EQ(check("t k=0 : v=1\nt k=0 : w=1\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:2: table t has no column \"w\""))) << qPrintable(m_errors);
    EXPECT_EQ(check("u k=0\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:1: no template has a table \"u\""))) << qPrintable(m_errors);
    // Value ranges are checked here too, not just names: 256 is one past a TINYINT.
    EXPECT_EQ(check("t k=0 : v=256\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:1: table t column v (TINYINT): 256"))) << qPrintable(m_errors);
    // Lines that only a customer file expands are checked all the same.
    EXPECT_EQ(check("t k,v=cards:5\nt @kind=30 @cards=1 k=0 : v=1\n"), 0) << qPrintable(m_errors);
    // The condition can't be decided without a customer file, yet the column name is checked
    // regardless.
    EXPECT_EQ(check("t @kind=30 k=0 : w=1\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:1: table t has no column \"w\""))) << qPrintable(m_errors);
    // Key columns of a cards set are checked like value columns: k exists, w does not.
    EXPECT_EQ(check("t k,w=cards:5\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:1: table t has no column \"w\""))) << qPrintable(m_errors);
    // No ports are known here, but the fixed value 300 can be judged without them.
    EXPECT_EQ(check("t k=cardports:5 : v=300\n"), 1);
    EXPECT_TRUE(m_errors.contains(QLatin1String("a.rules:1: table t column v (TINYINT): 300"))) << qPrintable(m_errors);
}

// ---- The expansion on a customer file ------------------------------------------------------

class DefaultRowsFileTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the rest
        // must be skipped here by hand.
        if (HasFatalFailure())
            return;
        // The global country is 0 while db_info in the file says 12. A row with 12 therefore shows
        // that the country came from the file.
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        m_rules = QDir(UserDir()).filePath(QStringLiteral("rules"));
        ASSERT_TRUE(QDir().mkpath(m_rules));
        // A database object of the test's own, handed to the functions under test as an argument.
        ASSERT_TRUE(m_db.Create(QDir(UserDir()).filePath(QStringLiteral("f.tlm"))));
        for (const char* sql : {
                 "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)",
                 "CREATE TABLE db_info (system_id TINYINT, country_id TINYINT)",
                 "INSERT INTO db_info VALUES (30, 12)",
                 "CREATE TABLE st (port_no SMALLINT, v TINYINT, w SMALLINT)",
                 "CREATE TABLE keyed (port_no SMALLINT, key_no TINYINT, v TINYINT)",
                 "CREATE TABLE country (id TINYINT, c TINYINT)",
                 "CREATE TABLE plain (k TINYINT, v TINYINT)",
             })
            ASSERT_TRUE(m_db.Execute(QString::fromLatin1(sql))) << sql << qPrintable(m_db.LastError());
        // Ports: 10-13 single-line stations (1), 14 a keyset (25), 15 a trunk (12), 16 none,
        // 17 an IP keyset (39); port 10 twice.
        for (const auto& [port, device] : std::vector<std::pair<int, int>>{
                 {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 25}, {15, 12}, {16, 255}, {17, 39}, {10, 1}})
            ASSERT_TRUE(m_db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, '', '')"), {port, device}));
    }

    // Replaces the whole rules file, so a test can set its own rules after a SetUp that wrote
    // others.
    void Rules(const QByteArray& text)
    {
        QFile file(QDir(m_rules).filePath(QStringLiteral("a.rules")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QStringList Rows(const QString& table)
    {
        QStringList rows;
        // Rowid order is the order of insertion, so the expected lists check the order in which
        // rows are added as well as their contents. Cells are plain text here, without quotes
        // around texts.
        m_db.ReadRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(table)), {},
                      [&rows](const QueryRow& row) {
                          QStringList cells;
                          for (int k = 0; k < row.FieldCount(); ++k)
                              cells << (row.IsNull(k) ? QStringLiteral("Null") : row.Text(k));
                          rows << cells.join(QLatin1Char('|'));
                      });
        return rows;
    }

    Database m_db;
    QString m_rules;
};

TEST_F(DefaultRowsFileTest, NewFileTakesPortsDevicesCountryAndPlainRules)
{
    // ports:100 lists the stations of MMC 100's LineType row (devices 1, 2, 25-28, 39, 49, 50).
    Rules("st port_no=ports:100 : v=1\n"
          "st port_no=11 : w=$port_no\n"
          "keyed port_no=devices:12,25 key_no=0..1 : v=$key_no\n"
          "country : id=0 c=@country\n"
          "plain k=0..1 : v=3\n");
    // Rows already there for port 12 and for k = 1, with values no rule gives, so an overwrite
    // would show.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("INSERT INTO st VALUES (12, 99, 99)")));
    ASSERT_TRUE(m_db.Execute(QStringLiteral("INSERT INTO plain VALUES (1, 44)")));
    ASSERT_TRUE(AddDefaultRowsOfNewFile(m_db, m_rules)) << qPrintable(m_db.LastError());

    // Port 10 stands twice in 724 but gets one row. Port 11 is covered by both lines, so it has v
    // from the first and w = 11 from the second; the others have w at the marker -32768. Port 12
    // keeps its old row. Ports 15 (device 12) and 16 (device 255) are not in MMC 100's list.
    EXPECT_EQ(Rows(QStringLiteral("st")),
              QStringList({"12|99|99", "10|1|-32768", "11|1|11", "13|1|-32768", "14|1|-32768", "17|1|-32768"}));
    // Devices 12 and 25 are ports 15 and 14. Each port is combined with both key numbers, in port
    // order, and $key_no gives the number of the row's own key.
    EXPECT_EQ(Rows(QStringLiteral("keyed")), QStringList({"14|0|0", "14|1|1", "15|0|0", "15|1|1"}));
    EXPECT_EQ(Rows(QStringLiteral("country")), QStringList({"0|12"}));
    // A plain rule fills what the file lacks too (a table a conversion added).
    EXPECT_EQ(Rows(QStringLiteral("plain")), QStringList({"1|44", "0|3"}));

    // A second run finds nothing missing.
    ASSERT_TRUE(AddDefaultRowsOfNewFile(m_db, m_rules));
    // Tuples are compared with the rows in the table, so the same rules can be run again without
    // doubling anything.
    EXPECT_EQ(Rows(QStringLiteral("st")).size(), 6);
    EXPECT_EQ(Rows(QStringLiteral("keyed")).size(), 4);
    EXPECT_EQ(Rows(QStringLiteral("country")).size(), 1);
}

TEST_F(DefaultRowsFileTest, PortsOfASaveTakeOnlyTheirOwnRows)
{
    Rules("st port_no=ports:100 : v=1\n"
          "keyed port_no=devices:1 key_no=0..1\n"
          "country : c=@country\n"
          "plain k=0..1 : v=3\n");
    // Port 16 became a single-line station, port 15 a keyset; only 16 is reported changed.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("UPDATE \"724\" SET device = 1 WHERE port_no = 16")));
    // Port 15 now fits ports:100 as well, but it is not among the ports handed over, so it must
    // get nothing.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("UPDATE \"724\" SET device = 25 WHERE port_no = 15")));
    // The save's own transaction is open around the call, and the commit afterwards is the
    // caller's.
    ASSERT_TRUE(m_db.BeginTransaction());
    // Port 99 has no row in 724, so it matches no set and is passed over without an error.
    ASSERT_TRUE(AddDefaultRowsOfPorts(m_db, {16, 99}, {}, m_rules)) << qPrintable(m_db.LastError());
    ASSERT_TRUE(m_db.Commit());
    // Ports 10 to 14 and 17 lack rows in `st` too, but just the port reported changed is served.
    EXPECT_EQ(Rows(QStringLiteral("st")), QStringList({"16|1|-32768"}));
    // The rule gives no value for v, so both rows hold the marker 255.
    EXPECT_EQ(Rows(QStringLiteral("keyed")), QStringList({"16|0|255", "16|1|255"}));
    // Rules without ports wait for a new file.
    EXPECT_EQ(Rows(QStringLiteral("country")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("plain")), QStringList());

    // No port changed: nothing at all.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("DELETE FROM st")));
    // With no ports and no places there is nothing to expand, so the emptied table stays empty
    // even though its rules would match many ports.
    ASSERT_TRUE(AddDefaultRowsOfPorts(m_db, {}, {}, m_rules));
    EXPECT_EQ(Rows(QStringLiteral("st")), QStringList());
}

// The cards of table 999 and their ports in 9991: cabinet 0 slot 0 and cabinet 1 slot 0 hold
// card 5, cabinet 0 slot 2 card 20, cabinet 0 slot 1 is empty (255); a second row of place
// 0/0 (card 7) does not count. Port 2 of place 0/0 has no device: no port of its card.
class DefaultRowsCardsTest : public DefaultRowsFileTest {
protected:
    void SetUp() override
    {
        DefaultRowsFileTest::SetUp();
        if (HasFatalFailure())
            return;
        // The rows are deliberately out of order: cabinet 1 stands before cabinet 0 in 999, and
        // port 3 before port 0 in 9991. Results in sorted order then come from the expansion and
        // not from the table.
        for (const char* sql : {
                 "CREATE TABLE \"999\" (cabinet_no TINYINT, slot_no TINYINT, card_id TINYINT)",
                 "INSERT INTO \"999\" VALUES (1, 0, 5), (0, 0, 5), (0, 1, 255), (0, 2, 20), (0, 0, 7)",
                 "CREATE TABLE \"9991\" (port_no SMALLINT, device TINYINT, cabinet TINYINT, slot TINYINT, port TINYINT)",
                 "INSERT INTO \"9991\" VALUES (3, 17, 0, 0, 3), (0, 17, 0, 0, 0), (1, 17, 0, 0, 1), (2, 255, 0, 0, 2), (5, 255, 0, 1, 0),"
                 " (4, 69, 0, 2, 0), (200, 17, 1, 0, 0), (201, 17, 1, 0, 1)",
                 "CREATE TABLE bycard (cabinet_no TINYINT, slot_no TINYINT, v TINYINT)",
                 "CREATE TABLE byport (port_no SMALLINT, v TINYINT)",
                 "CREATE TABLE kinded (k TINYINT, v TINYINT)",
                 "CREATE TABLE times (k TINYINT, v TINYINT)",
             })
            ASSERT_TRUE(m_db.Execute(QString::fromLatin1(sql))) << sql << qPrintable(m_db.LastError());
        // One line or more for each way a rule can depend on the file: the card at a place, the
        // ports of a card, the system kind, the country, and whether a card is placed at all. Card
        // 20 is covered by two lines to show the later one winning.
        Rules("bycard cabinet_no,slot_no=cards:5,20 : v=1\n"
              "bycard cabinet_no,slot_no=cards:20 : v=2\n"
              "byport port_no=cardports:5\n"
              "kinded @kind=34..37 k=0..3 : v=1\n"
              "kinded @kind=30..33 k=0..1 : v=2\n"
              "kinded k=1 : v=9\n"
              "country @country=12 id=0 : c=1\n"
              "country @country=1 id=0 : c=2\n"
              "times @cards=0..254 k=0..1 : v=0\n");
    }
};

TEST_F(DefaultRowsCardsTest, NewFileTakesTheRowsOfItsKindCountryAndCards)
{
    ASSERT_TRUE(AddDefaultRowsOfNewFile(m_db, m_rules)) << qPrintable(m_db.LastError());
    // Cabinet and slot order; the later line overrides the card it covers.
    EXPECT_EQ(Rows(QStringLiteral("bycard")), QStringList({"0|0|1", "0|2|2", "1|0|1"}));
    // Ports 0, 1 and 3 belong to the card at 0/0, 200 and 201 to the one at 1/0. Port 2 is missing
    // because its device is 255, and port 4 because it is on a card 20.
    EXPECT_EQ(Rows(QStringLiteral("byport")), QStringList({"0|255", "1|255", "3|255", "200|255", "201|255"}));
    // Kind 30: the kind 30-33 line and the plain line; the kind 34-37 line is passed over.
    EXPECT_EQ(Rows(QStringLiteral("kinded")), QStringList({"0|2", "1|9"}));
    // The file's country is 12, so the first country line holds and the one for country 1 does
    // not.
    EXPECT_EQ(Rows(QStringLiteral("country")), QStringList({"0|1"}));
    // @cards=0..254 holds if a placed card is in that range; here 5 and 20 are. The rule gives its
    // rows once, not once per card.
    EXPECT_EQ(Rows(QStringLiteral("times")), QStringList({"0|0", "1|0"}));

    // Kind 34 of another country, no card placed.
    for (const char* table : {"bycard", "byport", "kinded", "country", "times", "999"})
        ASSERT_TRUE(m_db.Execute(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(QLatin1String(table)))));
    // The file's kind changes while gSystemKind stays 30, so the rows below show that @kind is
    // decided by db_info in the file.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("UPDATE db_info SET system_id = 34, country_id = 1")));
    ASSERT_TRUE(AddDefaultRowsOfNewFile(m_db, m_rules));
    // Now the line for 34 to 37 covers k = 0 to 3 with 1, and the later plain line overrides k = 1
    // with 9.
    EXPECT_EQ(Rows(QStringLiteral("kinded")), QStringList({"0|1", "1|9", "2|1", "3|1"}));
    EXPECT_EQ(Rows(QStringLiteral("country")), QStringList({"0|2"}));
    // With table 999 empty no place holds a card, so card keys, card ports and the @cards
    // condition all yield nothing.
    for (const char* table : {"bycard", "byport", "times"})
        EXPECT_EQ(Rows(QLatin1String(table)), QStringList()) << table;
}

TEST_F(DefaultRowsCardsTest, ASaveTakesTheRowsOfTheCardsItsPortsAreOnOnly)
{
    // The ASSERTs inside return from the lambda alone. Each call is therefore wrapped in
    // ASSERT_NO_FATAL_FAILURE, which stops the test when one of them failed.
    const auto placed = [this](const QSet<int>& ports, const QSet<std::pair<int, int>>& places = {}) {
        ASSERT_TRUE(m_db.BeginTransaction());
        ASSERT_TRUE(AddDefaultRowsOfPorts(m_db, ports, places, m_rules)) << qPrintable(m_db.LastError());
        ASSERT_TRUE(m_db.Commit());
    };
    // A port of the empty slot: no card of any rule, and @cards takes no empty slot.
    ASSERT_NO_FATAL_FAILURE(placed({5}));
    // Port 5 is at place 0/1, whose card number is 255; that lies outside 0..254, so @cards does
    // not hold for this save.
    for (const char* table : {"bycard", "byport", "kinded", "country", "times"})
        EXPECT_EQ(Rows(QLatin1String(table)), QStringList()) << table;

    // The port of the card-20 card: its card's rows, and @cards holds.
    ASSERT_NO_FATAL_FAILURE(placed({4}));
    // Port 4 leads to place 0/2 in 9991 and from there to card 20 in 999. The value is 2 because
    // the later line overrides the first for this card.
    EXPECT_EQ(Rows(QStringLiteral("bycard")), QStringList({"0|2|2"}));
    // The cardports line names card 5 alone, so a port of card 20 gets no row from it.
    EXPECT_EQ(Rows(QStringLiteral("byport")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("times")), QStringList({"0|0", "1|0"}));

    // One port of a card-5 card: the card's row, and the row of that port only.
    ASSERT_NO_FATAL_FAILURE(placed({0, 99}));
    // Port 0 leads to place 0/0. Its row comes after 0/2 because rows are appended save by save;
    // port 99 is at no place and adds nothing.
    EXPECT_EQ(Rows(QStringLiteral("bycard")), QStringList({"0|2|2", "0|0|1"}));
    // Ports 1 and 3 are on the same card and still lack rows, but they were not handed over.
    EXPECT_EQ(Rows(QStringLiteral("byport")), QStringList({"0|255"}));
    // Rules without ports or cards wait for a new file; nothing is added twice.
    EXPECT_EQ(Rows(QStringLiteral("kinded")), QStringList());
    // A condition on the country alone does not tie a line to the save's ports or cards, so it is
    // left out even though it holds.
    EXPECT_EQ(Rows(QStringLiteral("country")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("times")).size(), 2);

    // A card that takes the devices the card before it took changes no port: the save names
    // its place, which takes its card's rows and those of its ports with a device.
    ASSERT_NO_FATAL_FAILURE(placed({}, {{1, 0}}));
    // The place {1, 0} is cabinet 1, slot 0. It was given without any port and still brings the
    // card's row.
    EXPECT_EQ(Rows(QStringLiteral("bycard")), QStringList({"0|2|2", "0|0|1", "1|0|1"}));
    // A place stands for its card's ports, so both 200 and 201 come, unlike a save that names one
    // port.
    EXPECT_EQ(Rows(QStringLiteral("byport")), QStringList({"0|255", "200|255", "201|255"}));
}

// A card's ports counted from 0, as many as its type has (card_define of kind 30's family:
// card 5 and card 0 have 8 and 16 ports; card 200 is no type).
TEST_F(DefaultRowsCardsTest, ACardsSetOnThreeKeysTakesEachPortOfTheCardsType)
{
    ASSERT_TRUE(m_db.Execute(QStringLiteral("CREATE TABLE perport (cabinet_no SMALLINT, slot_no TINYINT, port_no SMALLINT, v TINYINT)")));
    // Turns the card at 1/0 into card 0, so the two places differ in their number of ports: 8 at
    // 0/0 and 16 at 1/0.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("UPDATE \"999\" SET card_id = 0 WHERE cabinet_no = 1")));
    // Card 200 is named in the rule but has no type and so no port count. Place 0/3 must get no
    // rows, and the call must still succeed.
    ASSERT_TRUE(m_db.Execute(QStringLiteral("INSERT INTO \"999\" VALUES (0, 3, 200)")));
    Rules("perport cabinet_no,slot_no,port_no=cards:0,5,200 : v=$port_no\n");
    // Counts the rows per place as "cabinet/slot". It also checks that v equals port_no in each
    // row, which shows $port_no taking the card's own port number, counted from 0, and not the
    // port number of table 9991.
    const auto perCard = [this] {
        std::map<QString, int> ports;
        for (const QString& row : Rows(QStringLiteral("perport"))) {
            const QStringList cells = row.split(QLatin1Char('|'));
            EXPECT_EQ(cells.value(2), cells.value(3)) << qPrintable(row);
            ++ports[cells.value(0) + QLatin1Char('/') + cells.value(1)];
        }
        return ports;
    };

    // A save that placed the card of cabinet 1 only: that card's sixteen ports.
    ASSERT_TRUE(m_db.BeginTransaction());
    // No ports are handed over, just the place. The ports counted here come from the card's type,
    // so all sixteen appear although 9991 lists two for this place.
    ASSERT_TRUE(AddDefaultRowsOfPorts(m_db, {}, {{1, 0}}, m_rules)) << qPrintable(m_db.LastError());
    ASSERT_TRUE(m_db.Commit());
    EXPECT_EQ(perCard(), (std::map<QString, int>{{QStringLiteral("1/0"), 16}}));

    // A new file: every card's ports once, the rows already there kept.
    ASSERT_TRUE(AddDefaultRowsOfNewFile(m_db, m_rules)) << qPrintable(m_db.LastError());
    // Place 0/0 is new with 8 rows; 1/0 stays at 16, so its rows were recognised as present and
    // not added again.
    EXPECT_EQ(perCard(), (std::map<QString, int>{{QStringLiteral("0/0"), 8}, {QStringLiteral("1/0"), 16}}));
    // The first row is still the one the save added: the second run appended after it and did not
    // rebuild the table.
    EXPECT_EQ(Rows(QStringLiteral("perport")).front(), QStringLiteral("1|0|0|0"));
}

TEST_F(DefaultRowsFileTest, AFaultAddsNothing)
{
    // The second group's value doesn't fit: the first group's rows go too.
    Rules("plain k=0..1 : v=3\n"
          "st port_no=devices:1 : v=$port_no+250\n");
    // Port 10 gives 10 + 250 = 260, too large for the TINYINT v. The function returns false, and
    // it must undo the rows of `plain` as well, so that a file has the defaults of all the rules
    // or of none.
    EXPECT_FALSE(AddDefaultRowsOfNewFile(m_db, m_rules));
    // The rule for `plain` is valid by itself and comes first, so an empty table here shows that
    // the whole run was undone and not just the failing table.
    EXPECT_EQ(Rows(QStringLiteral("plain")), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("st")), QStringList());
    // No rules folder: nothing to add.
    EXPECT_TRUE(AddDefaultRowsOfNewFile(m_db, QDir(UserDir()).filePath(QStringLiteral("none"))));
}

}  // namespace
}  // namespace tlm
