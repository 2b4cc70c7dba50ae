// The new-database dialog and the first numbering plan of a new file.

#include "app/frmNewPW.h"
#include "app/frmUpgrade.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/mduDefine.h"
#include "core/mduStartUp.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace tlm::test {
namespace {

// One flag per country id, counted from 0, so the mask needs 47 characters to cover ids 0 to 46.
const QString kAllCountries(47, QLatin1Char('1'));
const QString kAllSystems(37, QLatin1Char('1'));
const QString kAllVersions = QStringLiteral("0000009999");

// A country mask that applies only to the country id given.
QString OnlyCountry(int id)
{
    // id must lie within 0 to 46. OnlyCountry(5) sets the sixth character, which leaves the row
    // out while gCountryId is 1.
    QString mask(47, QLatin1Char('0'));
    mask[id] = QLatin1Char('1');
    return mask;
}

// One port_info row of a numbering-plan group. Both ends of the port range count: 0 to 3 stands
// for four ports. The country mask comes last with a default, so a test names it only when the row
// must be limited to one country.
struct Group {
    int syskind;
    int cabinet;
    int type;
    int start;
    int end;
    QString country = kAllCountries;
};

// One reserved name of table 724. The id is an offset, not a port: id 3 becomes port 745 on kind
// 30 and port 1625 on kind 34.
struct Reserved {
    int id;
    QString country = kAllCountries;
};

// Shared ground for the tests of InitialDialNumberPlan and of the dialog. Both take their input
// from globals, so a test sets gSystemKind, gCountryId, gDbVersion and any reference rows first,
// and only then runs the plan or constructs the dialog.
class NewDatabaseTest : public AppFixture {
protected:
    // Globals outlive a test, so each one starts from the same state: off-line, kind 30, country 1
    // and version 305. gDbPath names a file that does not exist yet, and several tests rely on
    // that to show that nothing was made.
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        gUpgradeGoOn = false;
        gDbPath = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
    }

    void TearDown() override
    {
        // The path is global and points into this test's user directory, so it must not carry over
        // to the next test.
        gDbPath.clear();
        AppFixture::TearDown();
    }

    // Replaces the numbering-plan groups and the reserved port names of the test's copy
    // of the reference database.
    void SetReference(const QVector<Group>& groups, const QVector<Reserved>& reserved)
    {
        Database ref;
        ASSERT_TRUE(ref.Open(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/SheetInfo.mdb"))));
        // Only cabinets from 200 up are numbering-plan groups. Installed rows of lower cabinets
        // stay in place and must not show up in a plan.
        ASSERT_TRUE(ref.Execute(QStringLiteral("DELETE FROM port_info WHERE cabinet >= 200")));
        ASSERT_TRUE(ref.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no = 724")));
        // Columns a test doesn't vary are fixed here: slot 255, system 'G' and a mask for every
        // version. The column name end is quoted because END is an SQL keyword.
        for (const Group& g : groups)
            ASSERT_TRUE(ref.Execute(
                QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, type, start, \"end\", "
                               "system, country, \"Version\") VALUES (?, ?, 255, ?, ?, ?, 'G', ?, ?)"),
                {g.syskind, g.cabinet, g.type, g.start, g.end, g.country, kAllVersions}));
        // Each name is the same 'R', since the tests compare port numbers and devices, never the
        // names.
        for (const Reserved& r : reserved)
            ASSERT_TRUE(ref.Execute(
                QStringLiteral("INSERT INTO item_info (mmc_no, id, name, country, \"System\", "
                               "\"Version\") VALUES (724, ?, 'R', ?, ?, ?)"),
                {r.id, r.country, kAllSystems, kAllVersions}));
    }

    // A customer database holding only an empty table 724.
    void OpenPlanOnlyDatabase()
    {
        // The file is always plan.tlm, so a loop that calls this once per pass closes and removes
        // the file at the end of the pass.
        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("plan.tlm"))));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, "
            "tenant2_no TEXT)")));
    }

    // port -> device of every row of 724 of the open database; a port listed twice fails.
    static std::map<int, int> PlanRows()
    {
        // Columns are read by position, in the order of the CREATE TABLE above: port, device, then
        // the two tenant numbers.
        std::map<int, int> rows;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"724\""));
        EXPECT_TRUE(rs.IsOpen());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const int port = int(rs.Int(0));
            // Checked before the assignment below, because the map would silently merge a port
            // that has two rows.
            EXPECT_EQ(rows.count(port), 0u) << "port listed twice: " << port;
            rows[port] = int(rs.Int(1));
            EXPECT_EQ(rs.Value(2).toString(), QString()) << port;
            // A null value also reads as an empty string in the line above, so only this check
            // tells an empty tenant number from a missing one.
            EXPECT_FALSE(rs.IsNull(2)) << port;
            EXPECT_FALSE(rs.IsNull(3)) << port;
        }
        return rows;
    }

    // The dialog filled in: country, model index, passcode and its confirmation.
    static void Fill(frmNewPW& dialog, const QString& country, int model, const QString& passcode,
                     const QString& confirmation)
    {
        // findText gives -1 for a country that isn't listed, and setting that index would clear
        // the selection instead of failing.
        const int index = dialog.cboCountry->findText(country);
        ASSERT_GE(index, 0) << qPrintable(country);
        // The country goes first because changing it puts the model back to index 0. In the other
        // order, Korea with model 1 would end up as kind 30 instead of 34.
        dialog.cboCountry->setCurrentIndex(index);
        dialog.cboSystem->setCurrentIndex(model);
        dialog.txtPassword->setText(passcode);
        dialog.txtConfirm->setText(confirmation);
    }

    // Runs fn on the version choice dialog as soon as it is shown.
    static void OnVersionChoice(std::function<void(frmUpgrade*)> fn)
    {
        // Call this before cmdOk_Click, which blocks while the version choice is open. The zero
        // timer then fires inside that dialog's own event loop, when it is the active modal
        // widget. fn is captured by value because this function has returned by then.
        QTimer::singleShot(0, [fn] {
            auto* upgrade = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
            ASSERT_NE(upgrade, nullptr);
            fn(upgrade);
        });
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file gives an empty array, so comparing with known text also
        // proves that the file is still there.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The first row of db_info of the file at path.
    static Recordset Header(Database& db, const QString& path)
    {
        // The caller owns db and keeps it alive while it reads the returned record set.
        EXPECT_TRUE(db.Open(path, true));
        Recordset rs = db.OpenTable(QStringLiteral("db_info"));
        rs.MoveFirst();
        return rs;
    }
};

// ---- First numbering plan -----------------------------------------------------------------

TEST_F(NewDatabaseTest, PlanFromGroupsReservedNamesAndInternalPorts)
{
    SetReference(
        {
            {7, 200, 250, 0, 3},          // free ports: no device
            {7, 201, 20, 10, 11},         // device group
            {7, 202, 104, 742, 760},      // reserved group: rows come from the names only
            {7, 203, 250, 200, 201},      // the internal ports, whatever the group gives
            {7, 204, 21, 30, 31, OnlyCountry(5)},   // another country's group
            {7, 150, 22, 40, 41},         // a card row, not a numbering-plan group
            {8, 200, 23, 50, 51},         // the other model's group
        },
        {{0}, {3}, {150}, {151}, {7, OnlyCountry(5)}});

    struct Case {
        std::uint8_t kind;
        std::map<int, int> expected;
    };
    // Reserved ids are added to a base of 742 or 1622: 0, 3 and 150 give 742, 745 and 892 on kind
    // 30. Id 151 gives no row, and id 7 drops out because its mask is for country 5. The range of
    // group 202 sets no limit, as 892 lies beyond its end of 760.
    const Case cases[] = {
        {30,
         {{0, 255}, {1, 255}, {2, 255}, {3, 255}, {10, 20}, {11, 20}, {200, 107}, {201, 108},
          {742, 104}, {745, 104}, {892, 104}}},
        // Kind 34 takes the other family's groups and offsets; ports 600/601 have no row.
        {34, {{50, 23}, {51, 23}, {1622, 104}, {1625, 104}, {1772, 104}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The kind selects both the group family and the port offsets, so it must be set before
        // the plan is built.
        gSystemKind = c.kind;
        OpenPlanOnlyDatabase();
        ASSERT_TRUE(frmNewPW::InitialDialNumberPlan());
        EXPECT_EQ(PlanRows(), c.expected);
        gCustomerDb.Close();
        QFile::remove(QDir(UserDir()).filePath(QStringLiteral("plan.tlm")));
    }
}

TEST_F(NewDatabaseTest, InternalPortsOfTheOtherModelAndAnInternalGroup)
{
    // Kind 34 has its internal ports at 600 and 601, in the middle of a free range, so the ports
    // on both sides must keep device 255. Group 7 gives a real device, 106, to 200 and 201, and
    // the internal ports must still win there. With no reserved names, no port gets device 104.
    SetReference({{8, 200, 250, 598, 603}, {7, 200, 106, 200, 203}}, {});
    gSystemKind = 34;
    OpenPlanOnlyDatabase();
    ASSERT_TRUE(frmNewPW::InitialDialNumberPlan());
    EXPECT_EQ(PlanRows(), (std::map<int, int>{{598, 255}, {599, 255}, {600, 107}, {601, 108},
                                               {602, 255}, {603, 255}}));
    gCustomerDb.Close();

    gSystemKind = 31;
    // A second file name, because plan.tlm is closed but still on disk.
    ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("plan2.tlm"))));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
    ASSERT_TRUE(frmNewPW::InitialDialNumberPlan());
    EXPECT_EQ(PlanRows(), (std::map<int, int>{{200, 107}, {201, 108}, {202, 106}, {203, 106}}));
}

TEST_F(NewDatabaseTest, PlanThatCannotBeWrittenAddsNothing)
{
    SetReference({{7, 200, 250, 0, 9}}, {{0}});
    OpenPlanOnlyDatabase();
    // The group covers ports 0 to 9, so refusing port 5 fails the plan partway. ABORT undoes just
    // the refused statement. Rows already added vanish only if the whole transaction is rolled
    // back, which is what the empty table and the ended transaction show.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON \"724\" WHEN NEW.port_no = 5 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    EXPECT_FALSE(frmNewPW::InitialDialNumberPlan());
    EXPECT_TRUE(PlanRows().empty());
    EXPECT_FALSE(gCustomerDb.InTransaction());

    // With no table to write to, the plan must report failure through its return value as well.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE \"724\"")));
    EXPECT_FALSE(frmNewPW::InitialDialNumberPlan());
}

// The installed groups of each model: no port in two groups, the internal ports and the
// reserved ports where the numbering plan expects them, and the group that comes last in
// cabinet order ends at the highest port (the numbering plan sheet sizes its copy so).
TEST_F(NewDatabaseTest, InstalledPortGroupsMakeAConsistentPlan)
{
    struct Case {
        std::uint8_t kind;
        int family;
        int moh;
        int firstReserved;
    };
    // Kinds 30 and 34 stand for families 7 and 8. SetReference isn't called, so the installed rows
    // themselves are under test.
    for (const Case& c : {Case{30, 7, 200, 742}, Case{34, 8, 600, 1622}}) {
        SCOPED_TRACE(int(c.kind));
        gSystemKind = c.kind;
        OpenPlanOnlyDatabase();
        ASSERT_TRUE(frmNewPW::InitialDialNumberPlan());
        // PlanRows fails on a port listed twice, and that is how overlapping groups are caught.
        const std::map<int, int> rows = PlanRows();
        // at() throws for a port without a row, so a missing port fails the test instead of
        // reading as device 0.
        EXPECT_EQ(rows.at(c.moh), 107);
        EXPECT_EQ(rows.at(c.moh + 1), 108);
        EXPECT_EQ(rows.at(c.firstReserved), 104);
        EXPECT_EQ(rows.at(0), 255);

        Recordset groups = gSheetInfoDb.OpenQuery(
            QStringLiteral("SELECT * FROM port_info WHERE syskind = ? and cabinet >= 200 "
                           "ORDER BY cabinet"),
            {c.family});
        ASSERT_GT(groups.RecordCount(), 0);
        int highest = 0;
        std::set<QString> names;
        for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
            // Column 5 is the end of the group's range. The maximum is taken over all the groups,
            // to compare with the last one in cabinet order.
            highest = std::max(highest, int(groups.Int(5)));
            EXPECT_TRUE(names.insert(groups.Text(7).trimmed()).second) << "group name twice";
        }
        groups.MoveLast();
        EXPECT_EQ(groups.Int(5), highest);
        // The map is sorted by port, so its last key is the highest port in the plan.
        EXPECT_LE(rows.rbegin()->first, highest);
        gCustomerDb.Close();
        QFile::remove(QDir(UserDir()).filePath(QStringLiteral("plan.tlm")));
    }
}

// ---- The dialog ------------------------------------------------------------------------------

TEST_F(NewDatabaseTest, CountriesSortedAndModelNamesFollowTheCountry)
{
    frmNewPW dialog;
    EXPECT_EQ(dialog.windowTitle(), Lang(350));
    EXPECT_EQ(dialog.cmdOk->text(), Lang(355));
    // The same 47 as the length of the country masks.
    ASSERT_EQ(dialog.cboCountry->count(), 47);
    QStringList names;
    for (int i = 0; i < dialog.cboCountry->count(); ++i)
        names << dialog.cboCountry->itemText(i);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(dialog.cboCountry->currentIndex(), 0);
    EXPECT_TRUE(dialog.cboCountry->isEnabled());
    EXPECT_EQ(dialog.txtPassword->maxLength(), 4);
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);

    struct Case {
        QString country;
        QString model0;
        QString model1;
    };
    for (const Case& c : {Case{"USA", "ZorvK70M R2", "ZorvK70L R2"},
                          Case{"Korea", "Tarrowline K70M", "Tarrowline K70L"}}) {
        // Model 1 is selected before the country changes, so that index 0 afterwards proves a
        // reset and not just the starting state.
        dialog.cboSystem->setCurrentIndex(1);
        dialog.cboCountry->setCurrentIndex(dialog.cboCountry->findText(c.country));
        ASSERT_EQ(dialog.cboSystem->count(), 2);
        EXPECT_EQ(dialog.cboSystem->itemText(0), c.model0);
        EXPECT_EQ(dialog.cboSystem->itemText(1), c.model1);
        EXPECT_EQ(dialog.cboSystem->currentIndex(), 0);
    }
}

TEST_F(NewDatabaseTest, CountriesOnlyWhereTheirRowsApply)
{
    Database ref;
    ASSERT_TRUE(ref.Open(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/SheetInfo.mdb"))));
    // Narrows the version range of one country's name so that it leaves out version 200. Both this
    // and gDbVersion must be set before the dialog is constructed, as the list is read right
    // after.
    ASSERT_TRUE(ref.Execute(
        QStringLiteral("UPDATE item_english SET \"Version\" = '0030000399' WHERE mmc_no = 812 "
                       "and text_id = 23")));
    gDbVersion = 200;
    frmNewPW dialog;
    EXPECT_EQ(dialog.cboCountry->count(), 46);
    EXPECT_EQ(dialog.cboCountry->findText(QStringLiteral("Australia")), -1);
}

TEST_F(NewDatabaseTest, RegistersInItsDialogSlotWhileShown)
{
    {
        // The inner block destroys the dialog while it is still shown, so the checks after it
        // prove that destruction alone frees the slot.
        frmNewPW dialog;
        dialog.show();
        EXPECT_EQ(gDialogs[DialogSlot::frmNewPW], &dialog);
        EXPECT_TRUE(gDialogOpen[DialogSlot::frmNewPW]);
    }
    EXPECT_EQ(gDialogs[DialogSlot::frmNewPW], nullptr);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmNewPW]);
}

TEST_F(NewDatabaseTest, EmptyPasscodeIsAskedForAndMismatchClearsOnlyTheConfirmation)
{
    frmNewPW dialog;
    dialog.show();
    // An empty passcode box says what is missing and leaves both boxes as they are.
    Fill(dialog, QStringLiteral("USA"), 0, QString(), QStringLiteral("12"));
    dialog.cmdOk_Click();
    // Boxes() keeps every box shown during the test, so the second attempt below expects two and
    // looks at index 1.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].text, Lang(2730));
    EXPECT_EQ(Boxes()[0].title, Lang(2024));
    EXPECT_EQ(Boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialog.txtConfirm->text(), QStringLiteral("12"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(gDbPath));

    // The passcodes differ only in the order of their digits. The passcode stays and the
    // confirmation is cleared, so the user retypes just one box.
    Fill(dialog, QStringLiteral("USA"), 0, QStringLiteral("1234"), QStringLiteral("1243"));
    dialog.cmdOk_Click();
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes()[1].text, Lang(2204));
    EXPECT_EQ(Boxes()[1].title, Lang(2024));
    EXPECT_EQ(Boxes()[1].icon, QMessageBox::Critical);
    EXPECT_EQ(dialog.txtPassword->text(), QStringLiteral("1234"));
    EXPECT_EQ(dialog.txtConfirm->text(), QString());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(gDbPath));
}

TEST_F(NewDatabaseTest, EnterMovesToTheConfirmationAndThenRunsOk)
{
    frmNewPW dialog;
    dialog.show();
    dialog.activateWindow();
    // Focus is reported only for the active window, so the checks below must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtPassword);
    QTest::keyClicks(dialog.txtPassword, QStringLiteral("12"));
    // Return here and the keypad's Enter below: both keys have to work.
    QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtConfirm);
    // The first Enter only moves the focus. No passcode check has run yet, although the
    // confirmation is still empty.
    EXPECT_TRUE(Boxes().isEmpty());
    QTest::keyClicks(dialog.txtConfirm, QStringLiteral("13"));
    QTest::keyClick(dialog.txtConfirm, Qt::Key_Enter);
    // 12 against 13 is a mismatch, so this box proves that the second Enter ran OK.
    EXPECT_TRUE(BoxShown(2204));
    EXPECT_TRUE(dialog.txtConfirm->text().isEmpty());
}

TEST_F(NewDatabaseTest, LatestVersionMakesTheFileWithItsHeaderAndPlan)
{
    struct Case {
        QString country;
        int model;
        int kind;
        int countryId;
        int wbsType;
    };
    for (const Case& c : {Case{"USA", 0, 30, 1, 0}, Case{"Korea", 1, 34, 0, 1}}) {
        SCOPED_TRACE(qPrintable(c.country));
        // Drops the previous pass's file, so the second pass must build its own and the count of
        // one file at the end holds.
        gCustomerDb.Close();
        QFile::remove(gDbPath);
        frmNewPW dialog;
        // Four characters, the most the box takes. It matches a plain 12 and is later verified as
        // 12, so the surrounding blanks are trimmed before comparing and storing.
        Fill(dialog, c.country, c.model, QStringLiteral(" 12 "), QStringLiteral("12"));
        AnswerBoxes({QMessageBox::Yes});   // the latest version
        dialog.cmdOk_Click();
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes().back().text, Lang(2396).arg(QStringLiteral("V3.06")));
        EXPECT_FALSE(BoxShown(2418));

        // The test began at 305, so 306 comes from the answer to the box. The header splits it
        // into major 3 and minor 6.
        EXPECT_EQ(gDbVersion, 306);
        EXPECT_EQ(gSystemKind, c.kind);
        EXPECT_EQ(gCountryId, c.countryId);
        EXPECT_EQ(gWbsType, c.wbsType);
        EXPECT_TRUE(gOption33);
        EXPECT_FALSE(gOption5);
        ASSERT_TRUE(gCustomerDb.IsOpen());
        EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(),
                  QFileInfo(gDbPath).canonicalFilePath());
        // The current template, not converted: it has the wireless table.
        EXPECT_TRUE(gCustomerDb.TableExists(QStringLiteral("8455")));
        EXPECT_GT(PlanRows().size(), 0u);

        // A second connection reads the header from the file at gDbPath, independently of
        // gCustomerDb.
        Database db;
        Recordset header = Header(db, gDbPath);
        EXPECT_EQ(header.Int(QStringLiteral("system_id")), c.kind);
        EXPECT_EQ(header.Int(QStringLiteral("country_id")), c.countryId);
        EXPECT_EQ(header.Text(QStringLiteral("country")), c.country);
        EXPECT_EQ(header.Int(QStringLiteral("major")), 3);
        EXPECT_EQ(header.Int(QStringLiteral("minor")), 6);
        const QString stored = header.Text(QStringLiteral("passcode"));
        // The passcode must not be stored as typed. A longer encoded text may contain 12 by
        // chance, so that alone doesn't fail the check.
        EXPECT_FALSE(stored.contains(QStringLiteral("12")) && stored.size() <= 4);
        EXPECT_TRUE(VerifyPasscode(stored, QStringLiteral("12")));
        EXPECT_FALSE(VerifyPasscode(stored, QStringLiteral("21")));
        // Nothing of the build is left beside the file.
        EXPECT_EQ(QDir(UserDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(NewDatabaseTest, BlankPasscodeIsStoredEmptyAndOpensWithAnEmptyEntry)
{
    frmNewPW dialog;
    // Three blanks aren't an empty box, so the request for a passcode doesn't appear. Trimmed,
    // they equal the empty confirmation and are stored as an empty string, not as null.
    Fill(dialog, QStringLiteral("USA"), 0, QStringLiteral("   "), QString());
    dialog.cmdOk_Click();
    ASSERT_TRUE(QFile::exists(gDbPath));
    Database db;
    Recordset header = Header(db, gDbPath);
    EXPECT_FALSE(header.IsNull(QStringLiteral("passcode")));
    EXPECT_EQ(header.Text(QStringLiteral("passcode")), QString());
    EXPECT_TRUE(VerifyPasscode(header.Text(QStringLiteral("passcode")), QString()));
}

TEST_F(NewDatabaseTest, CancelledVersionChoiceMakesNoFileAndKeepsAnExistingOne)
{
    // Stands in for a customer file that already has the chosen name. Its exact bytes are compared
    // afterwards.
    QFile old(gDbPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier customer file");
    old.close();

    frmNewPW dialog;
    Fill(dialog, QStringLiteral("Germany"), 1, QStringLiteral("77"), QStringLiteral("77"));
    AnswerBoxes({QMessageBox::No});   // another version
    // Button 1 cancels the version choice and button 0, used in the next test, accepts it.
    OnVersionChoice([](frmUpgrade* upgrade) { upgrade->cmdButtons_Click(1); });
    dialog.cmdOk_Click();

    EXPECT_FALSE(gUpgradeGoOn);
    // Asking for another version sets 200 before the choice is made, and cancelling leaves it
    // there.
    EXPECT_EQ(gDbVersion, 200);
    EXPECT_EQ(gSystemKind, 34);
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_EQ(ReadAll(gDbPath), QByteArray("an earlier customer file"));
    EXPECT_EQ(QDir(UserDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The dialog still closes as accepted, so its result doesn't tell whether a file was made.
    // Here gUpgradeGoOn is false and no database is open.
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

// A step after the template copy fails (here the header's version label is missing):
// nothing is made, an existing file of the name stays as it was, and the database that
// was open before is open again.
TEST_F(NewDatabaseTest, FailedStepAfterTheCopyLeavesNoFileBehind)
{
    {
        Database ref;
        ASSERT_TRUE(ref.Open(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/SheetInfo.mdb"))));
        // Version 200 is the one the dialog falls back to below, so removing its row makes the
        // build fail after the template has been copied.
        ASSERT_TRUE(ref.Execute(QStringLiteral("DELETE FROM version_info WHERE current = 200")));
    }
    QFile old(gDbPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    const QString previous = QDir(UserDir()).filePath(QStringLiteral("previous.tlm"));
    // Leaves gCustomerDb open on previous.tlm, which is the database that has to be open again at
    // the end.
    ASSERT_TRUE(CopyTemplateDatabase(previous, true));

    frmNewPW dialog;
    Fill(dialog, QStringLiteral("USA"), 0, QStringLiteral("5"), QStringLiteral("5"));
    // A version text that names no version keeps 200, whose row is gone.
    AnswerBoxes({QMessageBox::No});
    OnVersionChoice([](frmUpgrade* upgrade) {
        upgrade->cboVersion->setEditText(QStringLiteral("none"));
        upgrade->cmdButtons_Click(0);
    });
    dialog.cmdOk_Click();

    EXPECT_TRUE(BoxShown(2418));
    EXPECT_EQ(Boxes().back().icon, QMessageBox::Critical);
    EXPECT_EQ(ReadAll(gDbPath), QByteArray("keep me"));
    ASSERT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(),
              QFileInfo(previous).canonicalFilePath());
    // The two files are site.tlm and previous.tlm, so no temporary file of the failed build
    // remains.
    EXPECT_EQ(QDir(UserDir()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(NewDatabaseTest, CancelAsksAndMakesNothing)
{
    frmNewPW dialog;
    dialog.show();
    // Answers are queued before the click, since the question is asked within cmdCancel_Click. No
    // keeps the dialog open.
    AnswerBoxes({QMessageBox::No});
    dialog.cmdCancel_Click();
    // Off-line Cancel gives up making the file, and says so.
    EXPECT_TRUE(BoxShown(2206));
    EXPECT_EQ(Boxes().back().title, Lang(2201));
    EXPECT_TRUE(dialog.isVisible());

    AnswerBoxes({QMessageBox::Yes});
    dialog.reject();   // Escape runs Cancel too
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_FALSE(QFile::exists(gDbPath));
}

TEST_F(NewDatabaseTest, OnLineTakesTheLinkedSystemsCountryModelAndVersion)
{
    // Set before the dialog is constructed, because the linked system's values fill and lock its
    // lists.
    gOnLine = true;
    gCountryId = 1;
    gSystemKind = 35;
    gDbVersion = 305;
    frmNewPW dialog;
    ASSERT_EQ(dialog.cboCountry->count(), 1);
    EXPECT_EQ(dialog.cboCountry->currentText(), QStringLiteral("USA"));
    EXPECT_EQ(dialog.cboSystem->currentText(), QStringLiteral("ZorvK70L R2"));
    EXPECT_FALSE(dialog.cboCountry->isEnabled());
    EXPECT_FALSE(dialog.cboSystem->isEnabled());

    dialog.txtPassword->setText(QStringLiteral("9"));
    dialog.txtConfirm->setText(QStringLiteral("9"));
    dialog.cmdOk_Click();
    EXPECT_FALSE(BoxShown(2396));   // the system's version, no question
    // Kind 35 shows the same model name that an off-line choice turns into 34. It must stay 35,
    // here and in the header, so the kind comes from the system and not from the list index.
    EXPECT_EQ(gSystemKind, 35);
    ASSERT_TRUE(QFile::exists(gDbPath));
    Database db;
    Recordset header = Header(db, gDbPath);
    EXPECT_EQ(header.Int(QStringLiteral("system_id")), 35);
    EXPECT_EQ(header.Int(QStringLiteral("country_id")), 1);
    // SetUp resets this only for tests of this fixture, so it is put back here for others in the
    // same program.
    gOnLine = false;
}

}  // namespace
}  // namespace tlm::test
