// The key programming sheets' after-edit rules: the feature name of column 1 (completed
// from the feature list, the value pop-up, single-key features) and the argument of
// column 2 (by the feature's code: ranges, the two bands, the three-character code, wait
// codes, arguments that can't be stored, and no two keys with one feature and argument).

#include "sheet/SheetEditFixture.h"

#include "core/CustomerFiles.h"
#include "core/mduLogic.h"
#include "rules/RuleFamilies.h"
#include "sheet/frmCellSelection.h"
#include "sheet/mduSheet.h"

#include <QListWidget>

#include <optional>

namespace tlm::test {
namespace {

// The item number under which the feature list is stored. The DELETE in SetUp spells it out, so
// the two must change together.
constexpr int kKeyItems = 7223;

// The feature list of these tests: code and name.
struct Feature {
    int code;
    const char* name;
    // False stores the feature for no system kind at all, so it exists in the list but must not be
    // offered.
    bool applies;
};
// The order here is not by name, so a pop-up that matches kApplicableByName has been sorted. GONE
// is the one entry that does not apply.
constexpr Feature kFeatures[] = {
    {1, "LINEONE", true},    {5, "HOLD", true},        {9, "GONE", false},
    {17, "DSS", true},       {16, "FEATCODE", true},   {203, "HUNTGROUP", true},
    {73, "HUNTJOIN", true},  {74, "HUNTLEAVE", true},  {0, "SPEED", true},
    {10, "KEYJUMP", true},   {23, "CAMPS", true},      {39, "BANDS", true},
    {55, "ONETOUCH", true},  {140, "ACCOUNT", true},   {141, "SHORTCODE", true},
};
// Must list each applicable name of kFeatures in alphabetical order. A feature added there has to
// be added here too, or the tests that expect the whole list fail.
const QStringList kApplicableByName = {
    QStringLiteral("ACCOUNT"),   QStringLiteral("BANDS"),    QStringLiteral("CAMPS"),
    QStringLiteral("DSS"),       QStringLiteral("FEATCODE"), QStringLiteral("HOLD"),
    QStringLiteral("HUNTGROUP"), QStringLiteral("HUNTJOIN"), QStringLiteral("HUNTLEAVE"),
    QStringLiteral("KEYJUMP"),   QStringLiteral("LINEONE"),  QStringLiteral("ONETOUCH"),
    QStringLiteral("SHORTCODE"), QStringLiteral("SPEED"),
};

// Calls the two column rules directly instead of going through the sheet's event. The rules report
// through globals: gCellValid says whether the entry stands, and gOldCellValue supplies the text
// that a refusal brings back.
class KeyFeatureRulesTest : public SheetEditFixture {
protected:
    void SetUp() override
    {
        SheetEditFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the databases are used.
        if (HasFatalFailure())
            return;
        // The feature list below is written into the sheet information database, so this must come
        // before the DELETE and the inserts.
        MakeSheetInfoWritable();
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/keys.tlm"), true));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"824\"")));
        // The open data as the sheet fixture has it, whatever the template holds.
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        // Removes the feature rows already there, so that the pop-ups can be compared with a fixed
        // list.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no = 7223")));
        for (const Feature& f : kFeatures)
            AddFeature(f.code, QString::fromLatin1(f.name), f.applies);
        // Keyset types and argument names share the MMC; they are never features.
        AddFeature(320, QStringLiteral("HUNTKEYSET"), true);
        // This name begins with HOLD as HUNTKEYSET begins with HUNT. Were these codes taken for
        // features, "hunt" would offer a fourth name.
        AddFeature(400, QStringLiteral("HOLDNAME"), true);
        gOption25 = false;
        gCellSelection.clear();
        // Opened after the data is in place. Rows 1 to 5 are the keys, with the feature in column
        // 1 and the argument in column 2.
        m_sheet = OpenSheet(722, 6, 3);
        // Column 0 holds the key number, which the range of KEYJUMP is read from.
        for (int r = 1; r < 6; ++r)
            Grid().SetTextMatrix(r, 0, QString::number(r));
    }
    // These globals outlive the test, so they are put back for whichever test runs next in the
    // same process.
    void TearDown() override
    {
        gOption25 = false;
        gCellSelection.clear();
        SheetEditFixture::TearDown();
    }

    // Whether a feature applies is controlled by the system column alone; country and version are
    // open to all. The database error is added to the output if the insert fails.
    static void AddFeature(int code, const QString& name, bool applies)
    {
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO item_info (mmc_no, id, name, country, \"System\", "
                           "country_default, \"Version\") VALUES (?, ?, ?, ?, ?, NULL, ?)"),
            {kKeyItems, code, name, kAllCountries, applies ? kAllSystems : kNoSystem, kAllVersions}))
            << qPrintable(gSheetInfoDb.LastError());
    }

    FlexGrid& Grid() { return *m_sheet->grdForm; }

    // Writes the cells without running a rule, to set up a starting state. Leaving out the
    // argument empties it.
    void SetKey(int row, const QString& feature, const QString& argument = {})
    {
        Grid().SetTextMatrix(row, 1, feature);
        Grid().SetTextMatrix(row, 2, argument);
    }

    // The user types text into (row, col), which held old, and the rule of the column runs
    // as the after-edit event runs it.
    void Type(int row, int col, const QString& text, int mmc = 722)
    {
        Grid().Select(row, col);
        // Has to be read before the new text overwrites the cell, or a refusal would restore the
        // typed text.
        gOldCellValue = TrimBlanks(Grid().TextMatrix(row, col));
        Grid().SetTextMatrix(row, col, text);
        // Starts as valid, as the rules are expected to clear it when they refuse an entry.
        gCellValid = true;
        RuleCell cell;
        cell.mmc = static_cast<std::int16_t>(mmc);
        cell.row = row;
        cell.col = col;
        // The rule gets the text without blanks at its ends, while the grid still holds it as
        // typed.
        cell.value = TrimBlanks(text);
        cell.grid = &Grid();
        // Column 1 is the feature name; any other column is treated as the argument.
        if (col == 1)
            CheckKeyFeatureEntry(cell);
        else
            CheckKeyArgumentEntry(cell);
    }

    // Types with the value pop-up answered: its entries are recorded, and the entry pick is
    // chosen (none: the list is left without a pick).
    QStringList TypeWithPopUp(int row, int col, const QString& text, const QString& pick = {})
    {
        QStringList shown;
        // Must exist before Type runs, because the pop-up is modal and Type does not return until
        // it has been closed.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* form = qobject_cast<frmCellSelection*>(modal);
            // Any other modal window is closed at once, so that an unexpected one can't hold up
            // the test. The list then stays empty and the comparison fails.
            if (!form) {
                modal->close();
                return;
            }
            for (int i = 0; i < form->lstCellItem->count(); ++i)
                shown << form->lstCellItem->item(i)->text();
            // Only an exact match is chosen. A pick that the list doesn't offer ends like no pick
            // at all.
            const QList<QListWidgetItem*> found = form->lstCellItem->findItems(pick, Qt::MatchExactly);
            if (!pick.isEmpty() && !found.isEmpty()) {
                form->lstCellItem->setCurrentItem(found.first());
                // 13 is the Enter key, which takes the current item.
                form->Form_KeyPress(13);
            } else {
                form->Form_KeyPress(27);  // Escape: left without a pick
            }
        });
        Type(row, col, text);
        EXPECT_FALSE(watcher.Seen().isEmpty()) << "no pop-up for " << qPrintable(text);
        return shown;
    }

    // Feature and argument together, so one comparison shows what a rule did to both cells.
    QStringList Key(int row) { return {Grid().TextMatrix(row, 1), Grid().TextMatrix(row, 2)}; }

    QString RangeText(int minimum, int maximum)
    {
        return Lang(2025) + QStringLiteral(" %1 ").arg(minimum) + Lang(2026) + QStringLiteral(" %1").arg(maximum)
               + Lang(2027);
    }

    frmChild* m_sheet = nullptr;
};

// ---- Feature names ---------------------------------------------------------------------

TEST_F(KeyFeatureRulesTest, WholeNameInAnyCaseIsTakenInCapitalsWithoutPopUp)
{
    // A key with an argument, so that the change of feature has something to empty.
    SetKey(1, QStringLiteral("DSS"), QStringLiteral("201"));
    Type(1, 1, QStringLiteral("hold"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"HOLD", ""}));  // another feature: the argument goes
    EXPECT_TRUE(Boxes().isEmpty());

    // The same feature typed again keeps the argument.
    SetKey(2, QStringLiteral("DSS"), QStringLiteral("202"));
    // The name is compared without its blanks and in any letter case, so this is still DSS and
    // counts as no change.
    Type(2, 1, QStringLiteral(" Dss "));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(2), (QStringList{"DSS", "202"}));
}

// An entry made only of letters that begins applicable names offers those names. Any other entry
// offers the whole list, and even the full name GONE counts as such, because that feature does not
// apply.
TEST_F(KeyFeatureRulesTest, PopUpOffersTheApplicableFeaturesTheEntryStandsFor)
{
    const QStringList hunts = {QStringLiteral("HUNTGROUP"), QStringLiteral("HUNTJOIN"),
                               QStringLiteral("HUNTLEAVE")};
    const struct {
        const char* typed;
        QStringList offered;
    } cases[] = {
        {"hunt", hunts},                   // beginnings, any letter case; no keyset or name rows
        {"HuNt", hunts},
        {"?", kApplicableByName},          // the whole list, by name
        {"h1", kApplicableByName},         // anything but letters: the whole list
        {"hunt join", kApplicableByName},
        {"h%", kApplicableByName},         // no pattern characters reach the query
        {"_", kApplicableByName},
        {"zz", kApplicableByName},         // begins no name
        {"gone", kApplicableByName},       // a name that does not apply
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Restored for each case, so the check for the old feature and argument doesn't depend on
        // the case before.
        SetKey(1, QStringLiteral("DSS"), QStringLiteral("201"));
        EXPECT_EQ(TypeWithPopUp(1, 1, QString::fromLatin1(c.typed)), c.offered);
        // Left without a pick: the old feature and its argument stay; the edit is refused.
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(Key(1), (QStringList{"DSS", "201"}));
    }
    // None of the cases may have shown a message: the pop-up alone deals with an unclear name.
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(KeyFeatureRulesTest, PickedFeatureIsTakenAndEmptiesTheArgumentWhenItChanged)
{
    SetKey(1, QStringLiteral("HUNTGROUP"), QStringLiteral("11"));
    // The pick decides, not the typed text: "hu" fits three features, and choosing a different one
    // from before empties the argument.
    TypeWithPopUp(1, 1, QStringLiteral("hu"), QStringLiteral("HUNTJOIN"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"HUNTJOIN", ""}));

    SetKey(2, QStringLiteral("HUNTGROUP"), QStringLiteral("12"));
    // Picking the feature that stood there before counts as no change, so 12 stays.
    TypeWithPopUp(2, 1, QStringLiteral("hu"), QStringLiteral("HUNTGROUP"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(2), (QStringList{"HUNTGROUP", "12"}));
}

TEST_F(KeyFeatureRulesTest, SingleKeyFeatureOnASecondKeyIsRefused)
{
    // Key 3 already has HOLD, which may stand on one key only. The refusal has to bring back both
    // cells of key 1.
    SetKey(3, QStringLiteral("HOLD"));
    SetKey(1, QStringLiteral("DSS"), QStringLiteral("201"));
    Type(1, 1, QStringLiteral("hold"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"DSS", "201"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);

    // Multi-key features may stand on several keys; 723 has the same rule.
    SetKey(3, QStringLiteral("FEATCODE"));
    Type(1, 1, QStringLiteral("featcode"), 723);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"FEATCODE", ""}));
    // Still the one box of the refusal above, so the second FEATCODE passed without a message.
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(KeyFeatureRulesTest, NoApplicableFeatureIsRefusedWithAMessage)
{
    // Without a WHERE clause this reaches each row, so no feature applies any longer. Even the
    // whole name "hold" is then refused, with a message in place of an empty pop-up.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("UPDATE item_info SET \"System\" = ?"), {kNoSystem}));
    SetKey(1, QStringLiteral("DSS"), QStringLiteral("201"));
    Type(1, 1, QStringLiteral("hold"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"DSS", "201"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, Lang(2023));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
}

TEST_F(KeyFeatureRulesTest, OtherSheetsAndColumnsAreLeftAlone)
{
    SetKey(1, QStringLiteral("DSS"), QStringLiteral("201"));
    // On sheet 724 neither rule acts: "zz" is no feature and stays, and the argument is not
    // emptied. Both texts are those that Type itself wrote.
    Type(1, 1, QStringLiteral("zz"), 724);
    Type(1, 2, QStringLiteral("zz"), 724);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"zz", "zz"}));
    EXPECT_TRUE(Boxes().isEmpty());
}

// ---- Arguments -------------------------------------------------------------------------

struct ArgumentCase {
    const char* feature;
    int kind;
    const char* typed;
    // An empty optional is what a case written with {} gets. It differs from an empty string,
    // which would mean a box without text.
    std::optional<QString> message;  // nothing: accepted without a message
};

TEST_F(KeyFeatureRulesTest, ArgumentRangesByFeatureAndSystemKind)
{
    // KEYJUMP takes the upper end of its range from this cell: with 24 here, 24 passes and 25 gets
    // the range 1 to 24.
    Grid().SetTextMatrix(5, 0, QStringLiteral("24"));  // the key number of the last row
    // The two bands are named in one message, with the second "to" text between 500 and 999.
    const QString bands = Lang(2025) + QStringLiteral(" 0 ") + Lang(2026) + QStringLiteral(" 49 , 500 ")
                          + Lang(2026) + QStringLiteral(" 999") + Lang(2027);
    // The fraction shows a difference between the rules: SPEED takes "2.5" and leaves it as typed,
    // while BANDS refuses "49.5" because it lies above 49. The limit of CAMPS depends on the kind:
    // 20 for kind 30, while kind 34 takes 99.
    const ArgumentCase cases[] = {
        {"SPEED", 30, "999", {}},
        {"SPEED", 30, "1000", RangeText(0, 999)},
        {"SPEED", 30, "2.5", {}},                  // read as 2
        {"KEYJUMP", 30, "24", {}},
        {"KEYJUMP", 30, "25", RangeText(1, 24)},
        {"CAMPS", 34, "99", {}},
        {"CAMPS", 30, "21", RangeText(1, 20)},
        {"BANDS", 30, "49", {}},
        {"BANDS", 30, "500", {}},
        {"BANDS", 30, "999", {}},
        {"BANDS", 30, "50", bands},
        {"BANDS", 30, "499", bands},
        {"BANDS", 30, "-1", bands},
        {"BANDS", 30, "1000", bands},
        {"BANDS", 30, "49.5", bands},              // not rounded
        {"BANDS", 1, "250", bands},
        {"BANDS", 5, "250", {}},                   // kinds 5-8 from version 206 outside country 1
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(std::string(c.feature) + " " + c.typed + " kind " + std::to_string(c.kind));
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        // 7 is the old argument, and it must stand again after each refusal.
        SetKey(1, QString::fromLatin1(c.feature), QStringLiteral("7"));
        const int boxes = Boxes().size();
        Type(1, 2, QString::fromLatin1(c.typed));
        if (!c.message) {
            EXPECT_TRUE(gCellValid);
            EXPECT_EQ(Key(1).at(1), QString::fromLatin1(c.typed));
            // The text after the comparison is put together only if it fails. A box has been added
            // by then, so there is a last one to print.
            EXPECT_EQ(Boxes().size(), boxes) << qPrintable(Boxes().last().text);
            continue;
        }
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(Key(1).at(1), QStringLiteral("7"));
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, *c.message);
        EXPECT_EQ(Boxes().last().title, Lang(2028));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    }
}

// 250 lies in the gap between the bands and so shows whether the gap is open. With the option on,
// the refusal names the single range 0 to 999 instead of two bands.
TEST_F(KeyFeatureRulesTest, BothBandsOpenWithOptionTwentyFiveFromVersion206)
{
    SetKey(1, QStringLiteral("BANDS"), QStringLiteral("7"));
    gOption25 = true;
    gDbVersion = 206;
    Type(1, 2, QStringLiteral("250"));
    EXPECT_TRUE(gCellValid);
    Type(1, 2, QStringLiteral("1000"));
    EXPECT_FALSE(gCellValid);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, RangeText(0, 999));

    // Kinds 5-8 take the whole band only outside country 1.
    gSystemKind = 5;
    // Option 25 and version 206 are still set here, so for kind 5 the country decides: the same
    // 250 that passed before is now refused.
    gCountryId = 1;
    Type(1, 2, QStringLiteral("250"));
    EXPECT_FALSE(gCellValid);
}

// The code needs exactly three characters. A longer one is cut to three if the question is
// answered with Yes, and what remains must still pass the limit.
TEST_F(KeyFeatureRulesTest, ShortCodeTakesThreeCharactersUpToFortyNine)
{
    const QString tooShort = Lang(2033) + QStringLiteral(" (3) ") + Lang(2034);
    const QString overFortyNine = Lang(2025) + QStringLiteral(" (000) ") + Lang(2026) + QStringLiteral(" (49*)")
                                  + Lang(2027);
    // "1234" with Yes becomes "123" and stands; with No the old "051" returns. "5012" with Yes
    // becomes "501", which is above 49*, so the question is followed by the range message. "12" is
    // too short and is refused without a question.
    const struct {
        const char* typed;
        QMessageBox::StandardButton answer;
        const char* stands;  // the argument afterwards
        bool valid;
        QString message;     // the last box
    } cases[] = {
        {"49*", QMessageBox::Ok, "49*", true, {}},
        {"12", QMessageBox::Ok, "051", false, tooShort},
        {"501", QMessageBox::Ok, "051", false, overFortyNine},
        {"1234", QMessageBox::Yes, "123", true, {}},
        {"1234", QMessageBox::No, "051", false, {}},
        {"5012", QMessageBox::Yes, "051", false, overFortyNine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetKey(1, QStringLiteral("SHORTCODE"), QStringLiteral("051"));
        const int boxes = Boxes().size();
        // Ok marks the cases in which no question is expected, so no answer is queued for them.
        if (c.answer != QMessageBox::Ok)
            AnswerBoxes({c.answer});  // the truncation question
        Type(1, 2, QString::fromLatin1(c.typed));
        EXPECT_EQ(gCellValid, c.valid);
        EXPECT_EQ(Key(1).at(1), QString::fromLatin1(c.stands));
        if (QString::fromLatin1(c.typed).size() > 3) {
            ASSERT_GT(Boxes().size(), boxes);
            // The box at this index is the first one of the edit. The question has to come before
            // any refusal, so it is not looked for at the end.
            EXPECT_EQ(Boxes().at(boxes).icon, QMessageBox::Question);
            EXPECT_TRUE(Boxes().at(boxes).text.contains(QStringLiteral(" (3) ")));
        }
        if (!c.message.isEmpty()) {
            ASSERT_GT(Boxes().size(), boxes);
            EXPECT_EQ(Boxes().last().text, c.message);
            EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
        }
    }
}

// The entry counts as valid although its text is dropped, so neither a message nor the old 4 comes
// back.
TEST_F(KeyFeatureRulesTest, FeatureWithoutArgumentEmptiesItSilently)
{
    SetKey(1, QStringLiteral("HOLD"), QStringLiteral("4"));
    Type(1, 2, QStringLiteral("77"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"HOLD", ""}));
    // A key without a known feature as well.
    SetKey(2, QStringLiteral("NOSUCH"));
    Type(2, 2, QStringLiteral("77"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(Key(2), (QStringList{"NOSUCH", ""}));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(KeyFeatureRulesTest, WaitCodeFeatureWithoutWaitCodesGetsTheOldArgumentBack)
{
    // 51 has to return although it is just as little backed by a wait code as 52: the old text is
    // restored without being checked.
    SetKey(1, QStringLiteral("ACCOUNT"), QStringLiteral("51"));
    Type(1, 2, QStringLiteral("52"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"ACCOUNT", "51"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, Lang(2023));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
}

TEST_F(KeyFeatureRulesTest, OneTouchArgumentThatCannotBeStoredIsRefusedBeforeItsDomain)
{
    SetKey(1, QStringLiteral("ONETOUCH"), QStringLiteral("5551"));
    // Each of the three gets the same message in two lines. Exactly one box is allowed, so the
    // entry goes no further than this check.
    for (const char* typed : {"0123", "12345", "12a"}) {
        SCOPED_TRACE(typed);
        const int boxes = Boxes().size();
        Type(1, 2, QString::fromLatin1(typed));
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(Key(1).at(1), QStringLiteral("5551"));
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, Lang(2490) + QStringLiteral("\r\n") + Lang(2491));
    }
}

// A duplicate needs both the same feature and the same argument, compared with the other keys of
// the sheet.
TEST_F(KeyFeatureRulesTest, SameFeatureWithSameArgumentOnAnotherKeyIsRefused)
{
    // Key 1 starts with 14, which is free, so the refusal of 15 can bring back an argument that
    // causes no clash.
    SetKey(4, QStringLiteral("SPEED"), QStringLiteral("15"));
    SetKey(1, QStringLiteral("SPEED"), QStringLiteral("14"));
    Type(1, 2, QStringLiteral("15"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"SPEED", "14"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Boxes().last().title, Lang(2024));

    // Another argument, or the same argument under another feature, stands.
    Type(1, 2, QStringLiteral("16"));
    EXPECT_TRUE(gCellValid);
    // Key 4 now holds 3 under KEYJUMP, so typing 3 under SPEED repeats only the argument and
    // stands.
    SetKey(4, QStringLiteral("KEYJUMP"), QStringLiteral("3"));
    SetKey(1, QStringLiteral("SPEED"), QStringLiteral("14"));
    Type(1, 2, QStringLiteral("3"));
    EXPECT_TRUE(gCellValid);

    // A feature code whose argument names a feature: the second key loses both.
    SetKey(4, QStringLiteral("FEATCODE"), QStringLiteral("Call Back"));
    SetKey(2, QStringLiteral("FEATCODE"), QStringLiteral("Night"));
    // FEATCODE is treated differently from SPEED: the old "Night" does not return, and feature and
    // argument are both emptied. The key that had the pair first is not touched.
    Type(2, 2, QStringLiteral("Call Back"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(2), (QStringList{"", ""}));
    EXPECT_EQ(Key(4), (QStringList{"FEATCODE", "Call Back"}));
    // One box for each of the two refusals; the accepted entries between them added none.
    EXPECT_EQ(Boxes().size(), 2);
}

TEST_F(KeyFeatureRulesTest, RefusedArgumentIsNotComparedWithTheOtherKeys)
{
    // Two keys already share feature and argument; a value out of range brings the old
    // argument back with the range message only.
    SetKey(4, QStringLiteral("SPEED"), QStringLiteral("15"));
    // This pair is a duplicate from the start. If the comparison ran after the old 15 was
    // restored, it would add a second box to the range message.
    SetKey(1, QStringLiteral("SPEED"), QStringLiteral("15"));
    Type(1, 2, QStringLiteral("1000"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Key(1), (QStringList{"SPEED", "15"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, RangeText(0, 999));
}

}  // namespace
}  // namespace tlm::test
