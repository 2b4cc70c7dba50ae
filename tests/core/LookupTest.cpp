// Applicability rule, reference lookups, language texts, form localisation and message
// boxes built from language texts.
#include "core/mduLogic.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace tlm {
namespace {

// Masks for gCountryId 0 and gSystemKind 30.
const QString kAllCountries = QString(47, QLatin1Char('1'));
// 47 characters give country ids 0 to 46 one position each, because id n looks at character n + 1.
// All zeros therefore turns down each of those countries.
const QString kNoCountry = QString(47, QLatin1Char('0'));
const QString kAllSystems = QString(37, QLatin1Char('1'));
// Two five-digit fields: lowest version 200, then highest version 305. A row with this text
// applies to versions 200 to 305.
const QString kVersions = QStringLiteral("0020000305");

// Keeps the shared state a test changes and puts it back afterwards.
class SharedStateGuard {
public:
    // Copies the shared values at construction, so the guard must exist before a test assigns any
    // of them.
    SharedStateGuard()
        : m_country(gCountryId), m_system(gSystemKind), m_version(gDbVersion), m_lang(gUseLang)
    {
    }
    // Runs as well when a failed ASSERT leaves the test early, so changed values don't leak into
    // the next test.
    ~SharedStateGuard()
    {
        gCountryId = m_country;
        gSystemKind = m_system;
        gDbVersion = m_version;
        gUseLang = m_lang;
        // The language recordset and the hook are not saved. They are reset to closed and null,
        // whatever they held before.
        gLangRs.Close();
        // A test's hook captures its local variables by reference, so it must not stay installed
        // for later tests.
        gMessageBoxHook = nullptr;
    }

private:
    std::uint8_t m_country;
    std::uint8_t m_system;
    std::int16_t m_version;
    int m_lang;
};

// ---- IsRowApplicable --------------------------------------------------------------------

struct ApplicabilityCase {
    const char* name;
    int countryId;
    int systemKind;
    int dbVersion;
    QString country;
    QString system;
    QString version;
    // Expected result of IsRowApplicable once the three numbers above are in the shared state.
    bool applies;
};

// Builds an all-zero mask with a single 1, to show that exactly one position is tested.
// MaskWithOne(37, 30) sets index 29, the 30th character. A position of 0 or beyond the length
// leaves the mask all zeros.
QString MaskWithOne(int length, int oneAt /* 1-based, 0 = none */)
{
    QString mask(length, QLatin1Char('0'));
    if (oneAt > 0 && oneAt <= length)
        mask[oneAt - 1] = QLatin1Char('1');
    return mask;
}

// Calls the rule directly, without a database. Country, kind and version come from shared state,
// while the three masks are arguments. A row applies when all three tests pass, so each failing
// case spoils one of them and leaves the other two passing.
TEST(ApplicabilityTest, RuleTable)
{
    SharedStateGuard guard;
    const ApplicabilityCase cases[] = {
        // Version bounds, both ends included.
        {"below lowest", 0, 30, 199, kAllCountries, kAllSystems, kVersions, false},
        {"at lowest", 0, 30, 200, kAllCountries, kAllSystems, kVersions, true},
        {"between", 0, 30, 250, kAllCountries, kAllSystems, kVersions, true},
        {"at highest", 0, 30, 305, kAllCountries, kAllSystems, kVersions, true},
        {"above highest", 0, 30, 306, kAllCountries, kAllSystems, kVersions, false},
        // Lowest alone: the highest counts 0.
        {"five characters, at lowest", 0, 30, 200, kAllCountries, kAllSystems, "00200", false},
        {"five characters, above", 0, 30, 305, kAllCountries, kAllSystems, "00200", false},
        {"blank version", 0, 30, 305, kAllCountries, kAllSystems, "", false},
        {"blanks ignored", 0, 30, 250, kAllCountries, kAllSystems, "  200  305", true},
        {"blank inside a field", 0, 30, 305, kAllCountries, kAllSystems, "002000 305", true},
        {"blank lowest counts 0", 0, 30, 5, kAllCountries, kAllSystems, "     00305", true},
        {"extra characters after ten", 0, 30, 305, kAllCountries, kAllSystems, "0020000305xyz", true},
        // Country: character gCountryId + 1.
        {"country 0 tests first", 0, 30, 305, "1000", kAllSystems, kVersions, true},
        {"country 0 first is 0", 0, 30, 305, "0111", kAllSystems, kVersions, false},
        {"country 3 tests fourth", 3, 30, 305, "0001", kAllSystems, kVersions, true},
        {"country 3 not third", 3, 30, 305, "0010", kAllSystems, kVersions, false},
        {"country mask too short", 3, 30, 305, "111", kAllSystems, kVersions, false},
        {"empty country mask", 0, 30, 305, "", kAllSystems, kVersions, false},
        {"country 46", 46, 30, 305, MaskWithOne(47, 47), kAllSystems, kVersions, true},
        // System: character gSystemKind.
        {"kind 30 tests 30th", 0, 30, 305, kAllCountries, MaskWithOne(37, 30), kVersions, true},
        {"kind 30 not 29th", 0, 30, 305, kAllCountries, MaskWithOne(37, 29), kVersions, false},
        {"kind 30 not 31st", 0, 30, 305, kAllCountries, MaskWithOne(37, 31), kVersions, false},
        {"system mask too short", 0, 30, 305, kAllCountries, QString(29, QLatin1Char('1')), kVersions, false},
        {"kind 1 tests first", 0, 1, 305, kAllCountries, "1", kVersions, true},
        {"kind 0 has no character", 0, 0, 305, kAllCountries, kAllSystems, kVersions, false},
    };
    for (const ApplicabilityCase& c : cases) {
        // All three values are set for each case, so no case depends on what the one before it
        // left behind.
        gCountryId = std::uint8_t(c.countryId);
        gSystemKind = std::uint8_t(c.systemKind);
        gDbVersion = std::int16_t(c.dbVersion);
        EXPECT_EQ(IsRowApplicable(c.country, c.system, c.version), c.applies) << c.name;
    }
}

// The whole number of a stored value in every form a value can take, the forms a table read
// gives and those a caller makes: Null (of no type and of a number type), whole numbers at
// and beyond the 32-bit bounds, texts, reals and bytes.
TEST(StoredNumberTest, NumberFromValueReadsEveryForm)
{
    struct Case {
        QVariant value;
        // nullopt means there is no usable number, which keeps a stored Null apart from a stored
        // 0.
        std::optional<qint64> number;
        const char* what;
    };
    // Fractions are cut off, not rounded: 3.75 gives 3. Numbers outside the 32-bit range give
    // nullopt instead of wrapping, so 2147483647 is accepted and 2147483648 is not.
    const Case cases[] = {
        {QVariant(), std::nullopt, "Null"},
        {QVariant(QMetaType::fromType<qlonglong>()), std::nullopt, "Null of a whole-number type"},
        {QVariant(qlonglong(42)), 42, "whole number"},
        {QVariant(qlonglong(0)), 0, "zero"},
        {QVariant(qlonglong(-2147483648LL)), -2147483648LL, "lowest 32-bit number"},
        {QVariant(qlonglong(2147483647LL)), 2147483647LL, "highest 32-bit number"},
        {QVariant(qlonglong(2147483648LL)), std::nullopt, "beyond 32 bits"},
        {QVariant(qlonglong(-2147483649LL)), std::nullopt, "below 32 bits"},
        {QVariant(7), 7, "int"},
        {QVariant(QStringLiteral(" 12 ")), 12, "text with blanks"},
        {QVariant(QStringLiteral("")), std::nullopt, "empty text"},
        {QVariant(QStringLiteral("2.5")), 2, "text of a real"},
        {QVariant(3.75), 3, "real"},
        {QVariant(QByteArray("5")), std::nullopt, "bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFromValue(c.value), c.number) << c.what;
}

// ---- Recordset lookups over a small reference file ----------------------------------------

class LookupTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each one starts with its own empty
    // file. The guard member has already saved the shared values when this changes them.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_db.Create(m_dir.filePath(QStringLiteral("SheetInfo.mdb")))) << m_db.LastError().toStdString();
        gCountryId = 0;
        gSystemKind = 30;
        // 305 is the highest version kVersions admits, so rows carrying that text apply under
        // these settings.
        gDbVersion = 305;
    }

    // ASSERT_TRUE needs a function returning void. On failure it leaves only Exec: the failure is
    // recorded, but the calling test carries on.
    void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(m_db.Execute(sql, params)) << sql.toStdString() << ": " << m_db.LastError().toStdString();
    }

    // Item rows: mmc_no, text_id, text, country, System, Version.
    void MakeItemTable()
    {
        Exec(QStringLiteral("CREATE TABLE item_english (mmc_no INTEGER, text_id INTEGER, text TEXT, "
                            "country TEXT, System TEXT, Version TEXT)"));
        const QVariant null;
        const QVariant a = kAllCountries, s = kAllSystems, v = kVersions;
        const QVariant no = kNoCountry;
        // The row for another country goes in before the two that apply. A lookup of id 5 must
        // pass over it and then stop at the first match, without going on to "On (later)".
        AddItem(5, "Off (other country)", no, s, v);
        AddItem(5, "  On  ", a, s, v);
        AddItem(5, "On (later)", a, s, v);
        AddItem(6, "Never", no, s, v);
        // This version text covers 306 to 400, so version 305 falls just below it.
        AddItem(6, "Too new", a, s, QStringLiteral("0030600400"));
        AddItem(7, null, a, s, v);
        AddItem(8, "Null country", null, s, v);
        AddItem(9, "Null system", a, null, v);
        AddItem(10, "Null version", a, s, null);
        AddItem(11, "O'Brien", a, s, v);
        AddItem(null, "No id", a, s, v);
        // With the two leading blanks kept, the character for country 0 would be a blank and not a
        // 1. The row applies only if the mask is trimmed first.
        AddItem(12, "Padded mask", QVariant(QStringLiteral("  ") + kAllCountries), s,
                QVariant(QStringLiteral(" ") + kVersions + QStringLiteral(" ")));
    }

    // Values are bound as parameters, so the apostrophe in O'Brien and Null values need no special
    // treatment. mmc_no is 100 in each row.
    void AddItem(const QVariant& id, const QVariant& text, const QVariant& country,
                 const QVariant& system, const QVariant& version)
    {
        Exec(QStringLiteral("INSERT INTO item_english VALUES (100, ?, ?, ?, ?, ?)"),
             {id, text, country, system, version});
    }

    // The order of these members matters. They are destroyed in reverse, so the guard closes
    // gLangRs first, then the database goes, and the directory holding its file is removed last.
    QTemporaryDir m_dir;
    Database m_db;
    SharedStateGuard m_guard;
};

// An id can have several rows. The lookup returns the trimmed text of the first one that applies,
// and an empty string when none applies or a needed value is Null.
TEST_F(LookupTest, GetTextByIdPassesOverRowsThatDoNotApply)
{
    MakeItemTable();
    Recordset rs = m_db.OpenTable(QStringLiteral("item_english"));
    ASSERT_TRUE(rs.IsOpen());
    const struct {
        int id;
        QString expected;
    } cases[] = {
        {5, "On"},          // first row of id 5 is for another country; trimmed
        {6, ""},            // matching rows exist but none applies
        {7, ""},            // Null text
        {8, ""},            // Null country
        {9, ""},            // Null System
        {10, ""},           // Null Version
        {12, "Padded mask"},  // masks are trimmed before the test
        {99, ""},           // no such id
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTextById(rs, c.id), c.expected) << "text_id " << c.id;
}

// The reverse lookup, from text to id, with 0 as the answer for no match. Case is ignored but
// blanks count, so "On" does not find the stored "  On  ", although GetTextById returns that text
// trimmed.
TEST_F(LookupTest, GetIdByTextIgnoresCaseOnly)
{
    MakeItemTable();
    Recordset rs = m_db.OpenTable(QStringLiteral("item_english"));
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {"On (later)", 5},
        {"ON (LATER)", 5},
        {"o'brien", 11},           // an apostrophe is an ordinary character
        {"O'Brien' OR '1'='1", 0},
        {"Off (other country)", 0},  // only row doesn't apply
        {"Too new", 0},
        {"No id", 0},              // text_id Null
        {"On", 0},                 // stored text is "  On  ": compared exactly
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIdByText(rs, c.text), c.expected) << c.text.toStdString();
}

// 32767 is the answer when no number can be given: no row with that id, no row that applies, a
// Null language number, or one too large.
TEST_F(LookupTest, GetValueByIdReadsTheCaptionLanguageNumber)
{
    Exec(QStringLiteral("CREATE TABLE mmc_text (mmc_no INTEGER, text_id INTEGER, caption_text TEXT, "
                        "caption_lang_id INTEGER, country TEXT, System TEXT, Version TEXT)"));
    const auto add = [&](int id, const QVariant& lang, const QString& country, const QString& version) {
        Exec(QStringLiteral("INSERT INTO mmc_text VALUES (100, ?, 'caption', ?, ?, ?, ?)"),
             {id, lang, country, kAllSystems, version});
    };
    add(1, 2011, kAllCountries, kVersions);
    add(2, QVariant(), kAllCountries, kVersions);
    // Id 3 has a row that does not apply ahead of one that does, so 4001 is expected and not 4000.
    add(3, 4000, kNoCountry, kVersions);
    add(3, 4001, kAllCountries, kVersions);
    // With only five characters the highest version counts as 0, so version 305 lies above it and
    // the row is passed over.
    add(4, 5000, kAllCountries, QStringLiteral("00200"));
    // 70000 does not fit a signed 16-bit number, whose highest value is 32767, so the fallback is
    // expected and not a wrapped value.
    add(5, 70000, kAllCountries, kVersions);
    Recordset rs = m_db.OpenTable(QStringLiteral("mmc_text"));
    const struct {
        int id;
        int expected;
    } cases[] = {{1, 2011}, {2, 32767}, {3, 4001}, {4, 32767}, {5, 32767}, {42, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(GetValueById(rs, c.id), c.expected) << "text_id " << c.id;
}

// A default text is found by the pair of index and other. The last argument decides whether the
// option must match too. When it is false the option passed is ignored, so 3 and 99 both give
// "first".
TEST_F(LookupTest, GetDefaultTextUsesOptionOnlyWhenAsked)
{
    Exec(QStringLiteral("CREATE TABLE default_english (mmc_no INTEGER, mmc_field_index INTEGER, "
                        "mmc_field_other INTEGER, default_text TEXT, option INTEGER, country TEXT, "
                        "System TEXT, Version TEXT)"));
    const auto add = [&](int index, int other, const QString& text, int option, const QString& country) {
        Exec(QStringLiteral("INSERT INTO default_english VALUES (100, ?, ?, ?, ?, ?, ?, ?)"),
             {index, other, text, option, country, kAllSystems, kVersions});
    };
    // This row comes first and is the only one with option 0, but its country mask turns it down.
    // It must be passed over without the option test and give nothing with it.
    add(1, 2, "not here", 0, kNoCountry);
    add(1, 2, " first ", 7, kAllCountries);
    add(1, 2, "option 3", 3, kAllCountries);
    add(2, 2, "other index", 3, kAllCountries);
    Recordset rs = m_db.OpenTable(QStringLiteral("default_english"));
    EXPECT_EQ(GetDefaultText(rs, 1, 2, 3, false), "first");
    EXPECT_EQ(GetDefaultText(rs, 1, 2, 99, false), "first");
    EXPECT_EQ(GetDefaultText(rs, 1, 2, 3, true), "option 3");
    EXPECT_EQ(GetDefaultText(rs, 1, 2, 0, true), "");  // the only option-0 row doesn't apply
    EXPECT_EQ(GetDefaultText(rs, 2, 2, 3, true), "other index");
    // Index 2 exists only with other 2, so asking for other 1 finds nothing: both numbers have to
    // match.
    EXPECT_EQ(GetDefaultText(rs, 2, 1, 3, false), "");
}

TEST_F(LookupTest, EmptyOrUnopenedRecordsetGivesEmptyValues)
{
    MakeItemTable();
    // The rows all have mmc_no 100, so this filter leaves a recordset that is open but has no
    // rows. The other recordset below is never opened, and both must give the same fallback
    // values.
    Recordset empty = m_db.OpenTable(QStringLiteral("item_english"), QStringLiteral("mmc_no = ?"), {999});
    ASSERT_TRUE(empty.IsOpen());
    ASSERT_EQ(empty.RecordCount(), 0);
    Recordset unopened;
    for (Recordset* rs : {&empty, &unopened}) {
        EXPECT_EQ(GetTextById(*rs, 5), "");
        EXPECT_EQ(GetValueById(*rs, 5), 32767);
        EXPECT_EQ(GetIdByText(*rs, "On (later)"), 0);
        EXPECT_EQ(GetDefaultText(*rs, 1, 2, 3, true), "");
    }
}

TEST_F(LookupTest, LookupsFollowTheOpenFilesCountryKindAndVersionAndEditedRows)
{
    // Rows of one id for country 0 / country 1, kinds 30 / 31, and up to / from version 3.06.
    Exec(QStringLiteral("CREATE TABLE item_english (mmc_no INTEGER, text_id INTEGER, text TEXT, "
                        "country TEXT, System TEXT, Version TEXT)"));
    const auto add = [&](int id, const QString& text, const QString& country, const QString& system,
                         const QString& version) {
        Exec(QStringLiteral("INSERT INTO item_english VALUES (100, ?, ?, ?, ?, ?)"),
             {id, text, country, system, version});
    };
    // Covers versions 0 to 99999, so the version test never decides for ids 1 and 2. Each id
    // varies in one respect only: country for 1, kind for 2 and version for 3.
    const QString everyVersion = QStringLiteral("0000099999");
    add(1, "country 0", MaskWithOne(47, 1), kAllSystems, everyVersion);
    add(1, "country 1", MaskWithOne(47, 2), kAllSystems, everyVersion);
    add(2, "kind 30", kAllCountries, MaskWithOne(37, 30), everyVersion);
    add(2, "kind 31", kAllCountries, MaskWithOne(37, 31), everyVersion);
    add(3, "up to 3.05", kAllCountries, kAllSystems, kVersions);
    add(3, "from 3.06", kAllCountries, kAllSystems, QStringLiteral("0030600400"));
    // Closed here because the file is opened again below through other Database objects.
    m_db.Close();
    const QString path = m_dir.filePath(QStringLiteral("SheetInfo.mdb"));

    struct Case {
        int country;
        int kind;
        int version;
        const char* one;
        const char* two;
        const char* three;
    };
    // Each line after the first changes one or more settings. Country 2, kind 32 and version 100
    // match none of the rows, so all three texts are empty. The last line repeats the first, which
    // would expose an answer held over from earlier settings.
    const Case cases[] = {
        {0, 30, 305, "country 0", "kind 30", "up to 3.05"},
        {1, 30, 305, "country 1", "kind 30", "up to 3.05"},
        {1, 31, 305, "country 1", "kind 31", "up to 3.05"},
        {1, 31, 306, "country 1", "kind 31", "from 3.06"},
        {2, 32, 100, "", "", ""},
        {0, 30, 305, "country 0", "kind 30", "up to 3.05"},
    };
    // The same recordset asked again after each change, and the reference file read as
    // the program reads it (immutable: a second read hands out the rows of the first).
    for (const bool immutable : {false, true}) {
        SCOPED_TRACE(immutable ? "immutable" : "ordinary");
        Database db;
        ASSERT_TRUE(immutable ? db.OpenImmutable(path) : db.Open(path, true));
        // Opened once, before the settings change, and asked again for each case. The recordset
        // opened inside the loop is new each time, and both must give the same texts.
        Recordset kept = db.OpenQuery(QStringLiteral("SELECT * FROM item_english"));
        for (const Case& c : cases) {
            gCountryId = std::uint8_t(c.country);
            gSystemKind = std::uint8_t(c.kind);
            gDbVersion = std::int16_t(c.version);
            Recordset again = db.OpenQuery(QStringLiteral("SELECT * FROM item_english"));
            for (Recordset* rs : {&kept, &again}) {
                EXPECT_EQ(GetTextById(*rs, 1), c.one) << c.country << " " << c.kind << " " << c.version;
                EXPECT_EQ(GetTextById(*rs, 2), c.two) << c.country << " " << c.kind << " " << c.version;
                EXPECT_EQ(GetTextById(*rs, 3), c.three) << c.country << " " << c.kind << " " << c.version;
            }
        }
    }

    // A row's mask changed through an editable recordset counts at the next lookup.
    ASSERT_TRUE(m_db.Open(path));
    gCountryId = 0;
    gSystemKind = 30;
    gDbVersion = 305;
    Recordset rows = m_db.OpenTable(QStringLiteral("item_english"));
    EXPECT_EQ(GetTextById(rows, 1), "country 0");
    // Makes the first row, "country 0", the current one, since Edit works on the current record.
    rows.MoveFirst();
    ASSERT_TRUE(rows.Edit());
    // The 1 moves to the third character, which stands for country 2. Under country 0 neither row
    // of id 1 applies any more, so the next lookup gives an empty text.
    ASSERT_TRUE(rows.SetValue(QStringLiteral("country"), MaskWithOne(47, 3)));
    ASSERT_TRUE(rows.Update());
    EXPECT_EQ(GetTextById(rows, 1), "");
    rows.MoveFirst();
    ASSERT_TRUE(rows.Delete());
    // With the first row deleted, the row with a 1 in its second character remains, and country 1
    // selects it.
    gCountryId = 1;
    EXPECT_EQ(GetTextById(rows, 1), "country 1");
    ASSERT_TRUE(rows.AddNew());
    for (const auto& [name, value] : {std::pair{"text_id", QVariant(1)}, {"text", QVariant("added")},
                                      {"country", QVariant(kAllCountries)}, {"System", QVariant(kAllSystems)},
                                      {"Version", QVariant(kVersions)}})
        ASSERT_TRUE(rows.SetValue(QString::fromLatin1(name), value));
    ASSERT_TRUE(rows.Update());
    // The remaining older row of id 1 serves country 1 alone. Under country 3 only the row just
    // added can answer, so this shows that new rows are seen.
    gCountryId = 3;
    EXPECT_EQ(GetTextById(rows, 1), "added");
}

// ---- Language texts ---------------------------------------------------------------------

class LangTextTest : public LookupTest {
protected:
    // The base SetUp has to run first, because it creates the database that Exec writes to.
    void SetUp() override
    {
        LookupTest::SetUp();
        // The number comes first and the ten languages follow, so gUseLang n reads column n + 1,
        // counting lang_id as column 0.
        QString columns = QStringLiteral("lang_id INTEGER");
        for (const char* name : {"english", "korean", "german", "portugal", "norsk", "danish",
                                 "dutch", "italian", "spanish", "swedish"})
            columns += QStringLiteral(", %1 TEXT").arg(QLatin1String(name));
        Exec(QStringLiteral("CREATE TABLE lang_table (%1)").arg(columns));
        AddText(2011, {"  Save  ", "Korean save", "Speichern"});
        AddText(2012, {QVariant(), "only Korean"});
        // Only the first and the tenth language have a text here. The Nulls between them push
        // "Vänta" into the swedish column, which gUseLang 9 reads.
        AddText(6028, {"Please wait", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant(), "Vänta"});
        AddText(10, {"OK"});
        AddText(11, {"Cancel"});
        AddText(12, {"Options"});
        AddText(13, {"Enabled"});
        AddText(14, {"File"});
        AddText(15, {"Open"});
        AddText(16, {"Form title"});
        AddText(17, {"Tab"});
        // GetLangText reads this shared recordset, so it has to be open before any text is asked
        // for. The guard closes it after the test.
        gLangRs = m_db.OpenTable(QStringLiteral("lang_table"));
        ASSERT_TRUE(gLangRs.IsOpen());
        gUseLang = 0;
    }

    void AddText(int id, QVector<QVariant> texts)
    {
        // Pads a short list with Null values up to ten. Together with the id that makes the eleven
        // parameters the INSERT expects.
        texts.resize(10);
        SqlParams params{id};
        params += texts;
        Exec(QStringLiteral("INSERT INTO lang_table VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), params);
    }
};

// Checks both ends of the language range. A Null text and an unknown number both give an empty
// string, with no falling back to English: number 2012 under language 0 stays empty although a
// Korean text exists.
TEST_F(LangTextTest, ReadsTheColumnOfTheLanguageInUse)
{
    const struct {
        int lang;
        int number;
        QString expected;
    } cases[] = {
        {0, 2011, "Save"},
        {1, 2011, "Korean save"},  // gUseLang 1 reads column 2
        {2, 2011, "Speichern"},
        {3, 2011, ""},             // Null text
        {0, 2012, ""},
        {1, 2012, "only Korean"},
        {9, 6028, "Vänta"},        // last column
        {0, 4242, ""},             // no such number
        {1, -1, ""},
    };
    for (const auto& c : cases) {
        gUseLang = c.lang;
        EXPECT_EQ(GetLangText(c.number), c.expected) << "lang " << c.lang << " number " << c.number;
    }
}

TEST_F(LangTextTest, ClosedLanguageRecordsetGivesEmptyText)
{
    gLangRs.Close();
    EXPECT_EQ(GetLangText(2011), "");
}

// Captions are replaced by the language number held in a control's Tag property. Controls with no
// tag, a blank one or one that is not a number keep their caption.
TEST_F(LangTextTest, LocalizeFormSetsCaptionsOfTaggedControlsOnly)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Untouched"));
    // Number 16 does have a text, so the unchanged window title shows that the form itself is left
    // out even when tagged.
    SetLangTag(&form, 16);
    auto* layout = new QVBoxLayout(&form);
    auto* ok = new QPushButton(QStringLiteral("ok"), &form);
    SetLangTag(ok, 10);
    auto* cancel = new QLabel(QStringLiteral("cancel"), &form);
    // The tag is set as text with blanks around it, which must still be read as 11.
    cancel->setProperty("Tag", QStringLiteral(" 11 "));
    auto* group = new QGroupBox(QStringLiteral("group"), &form);
    SetLangTag(group, 12);
    // Its parent is the group box and not the form, so it is reached only if the search goes below
    // the form's direct children.
    auto* check = new QCheckBox(QStringLiteral("check"), group);  // nested in the group box
    check->setProperty("Tag", QStringLiteral("12.6"));             // rounded to 13
    auto* plain = new QLabel(QStringLiteral("plain"), &form);
    auto* blank = new QLabel(QStringLiteral("blank"), &form);
    blank->setProperty("Tag", QStringLiteral("   "));
    auto* bad = new QLabel(QStringLiteral("bad"), &form);
    bad->setProperty("Tag", QStringLiteral("abc"));
    auto* missing = new QLabel(QStringLiteral("missing"), &form);
    // No text has this number. Unlike a control without a usable tag, this one loses its old
    // caption and becomes empty.
    SetLangTag(missing, 4242);
    for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(group),
                       static_cast<QWidget*>(plain), static_cast<QWidget*>(blank),
                       static_cast<QWidget*>(bad), static_cast<QWidget*>(missing)})
        layout->addWidget(w);
    auto* bar = new QMenuBar(&form);
    QMenu* file = bar->addMenu(QStringLiteral("file"));
    SetLangTag(file, 14);
    QAction* open = file->addAction(QStringLiteral("open"));
    SetLangTag(open, 15);
    QAction* untagged = file->addAction(QStringLiteral("exit"));
    // Belongs to the form but to no menu, so a walk through the menus alone would miss it.
    auto* formAction = new QAction(QStringLiteral("tab"), &form);
    SetLangTag(formAction, 17);

    LocalizeForm(&form);

    EXPECT_EQ(form.windowTitle(), "Untouched");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_EQ(group->title(), "Options");
    EXPECT_EQ(check->text(), "Enabled");
    EXPECT_EQ(plain->text(), "plain");
    EXPECT_EQ(blank->text(), "blank");
    EXPECT_EQ(bad->text(), "bad");
    EXPECT_EQ(missing->text(), "");  // untranslated caption shows empty
    EXPECT_EQ(file->title(), "File");
    // A QMenu shares its title with its menu action, so the caption seen in the menu bar changes
    // too.
    EXPECT_EQ(file->menuAction()->text(), "File");
    EXPECT_EQ(open->text(), "Open");
    EXPECT_EQ(untagged->text(), "exit");
    EXPECT_EQ(formAction->text(), "Tab");

    // The language in use changes the captions on the next localisation.
    gUseLang = 2;
    LocalizeForm(&form);
    // Number 10 has only an English text. Language 2 finds Null and clears the caption, which
    // shows that it is looked up again from the tag and the earlier "OK" is not kept.
    EXPECT_EQ(ok->text(), "");
    LocalizeForm(nullptr);  // harmless
}

// With a hook installed, the request goes to the hook in place of a box on screen, and the hook's
// return value becomes the answer.
TEST_F(LangTextTest, LangMessageBoxBuildsFromLanguageTexts)
{
    MessageBoxRequest seen;
    int calls = 0;
    gMessageBoxHook = [&](const MessageBoxRequest& request) {
        seen = request;
        ++calls;
        return int(QMessageBox::No);
    };
    // The first number selects the text and the second the title, so 6028 gives "Please wait" and
    // 2011 gives "Save".
    const int answer = LangMessageBox(QMessageBox::Question, 6028, 2011,
                                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.text, "Please wait");
    EXPECT_EQ(seen.title, "Save");
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);

    // Without a buttons argument the request carries Ok alone. The hook still returns No, and that
    // comes back as it is, without a check against the buttons offered. The unknown number 4242
    // gives an empty text.
    EXPECT_EQ(LangMessageBox(QMessageBox::Information, 4242, 2011), QMessageBox::No);
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

// No hook is set here, so LangMessageBox blocks until the box is answered. The timer fires inside
// the box's own event loop and presses the button, without which the test would hang.
TEST_F(LangTextTest, LangMessageBoxWithoutHookShowsAModalBox)
{
    QString shownText;
    QString shownTitle;
    // Answers the box as soon as it is up.
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up. Returning here leaves it running, so it tries
        // again 10 ms later.
        if (!box)
            return;
        // Stopped before the click so that no further tick handles the same box. The text and
        // title are copied first as well, while the box is certain to exist.
        answerer.stop();
        shownText = box->text();
        shownTitle = box->windowTitle();
        box->button(QMessageBox::Yes)->click();
    });
    answerer.start();
    // The numbers are the other way round from the hook test, so mixing up text and title would
    // show here too.
    const int answer = LangMessageBox(QMessageBox::Question, 2011, 6028,
                                      QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_EQ(shownText, "Save");
    EXPECT_EQ(shownTitle, "Please wait");
}

}  // namespace
}  // namespace tlm
