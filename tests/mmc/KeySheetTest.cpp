// The key programming sheets MMC 722 (per station) and 723 (per keyset type): load, save
// and the copy of a keyset layout to the stations of its device types.

#include "mmc/KeyTestFixture.h"
#include "support/GuiHelpers.h"

#include "core/CustomerFiles.h"
#include "core/frmDispMsg.h"
#include "core/mduLogic.h"
#include "app/mdiOmbri.h"
#include "mmc/720/Mmc720.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tlm::test {
namespace {

constexpr int kDss = 17;        // installed feature ids
constexpr int kHold = 5;
constexpr int kShortCode = 141;

class KeySheetTest : public KeyTestFixture {
protected:
    void SetUp() override
    {
        KeyTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_main = new mdiOmbri();
        m_main->show();
        // The main window starts with no file: the customer file is opened after it.
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/sheet.tlm"), true));
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gCurItemIndex.clear();
        m_sheet = AddSheetInFront(m_main->MdiArea());
        ASSERT_EQ(ActiveSheet(), m_sheet);
        Grid().SetCols(3);
        Grid().SetFixedRows(1);
        Grid().SetFixedCols(1);
        Grid().SetRows(1);
        AddPort(5, 27, QStringLiteral("201"));
    }

    void TearDown() override
    {
        gSheetModified = false;
        KeyTestFixture::TearDown();
    }

    FlexGrid& Grid() { return *m_sheet->grdForm; }

    // The selector lists these entries of the MMC's list.
    void Choose(int mmc, const QVector<KeySetEntry>& entries)
    {
        (mmc == 723 ? gKeySetTypes : gStationKeySets) = entries;
        m_sheet->cboGroup->clear();
        for (int i = 0; i < entries.size(); ++i)
            m_sheet->cboGroup->addItem(QString::number(i));
    }
    void Load(int mmc, int group = 0)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc), t = 0, g = static_cast<std::int16_t>(group);
        LoadKeySheet(m, t, g);
        Grid().MarkLoaded();  // as the load dispatcher does
    }
    bool Save(int mmc, int group = 0)
    {
        std::int16_t m = static_cast<std::int16_t>(mmc), t = 0, g = static_cast<std::int16_t>(group);
        return SaveKeySheet(m, t, g);
    }
    QStringList Row(int row)
    {
        return {Grid().TextMatrix(row, 0), Grid().TextMatrix(row, 1), Grid().TextMatrix(row, 2)};
    }

    mdiOmbri* m_main = nullptr;
    frmChild* m_sheet = nullptr;
};

TEST_F(KeySheetTest, StationKeysLoadWithFeatureNamesAndArguments)
{
    Insert(gCustomerDb, QStringLiteral("722"), {20, 0, kDss, 5});
    Insert(gCustomerDb, QStringLiteral("722"), {20, 2, kShortCode, 90});
    Insert(gCustomerDb, QStringLiteral("722"), {20, 3, 255, 7});
    Insert(gCustomerDb, QStringLiteral("722"), {20, 4, kHold, -32768});
    Insert(gCustomerDb, QStringLiteral("722"), {20, 5, QVariant(), 7});
    Insert(gCustomerDb, QStringLiteral("722"), {21, 1, kHold, -32768});  // another station
    Choose(722, {{20, 27, 24}});

    Load(722);
    ASSERT_EQ(Grid().Rows(), 25);
    EXPECT_EQ(Row(1), (QStringList{"1", "DSS", "201"}));
    EXPECT_EQ(Row(2), (QStringList{"2", "", ""}));
    EXPECT_EQ(Row(3), (QStringList{"3", "SHORTCODE", "05*"}));
    EXPECT_EQ(Row(4), (QStringList{"4", "", ""}));
    EXPECT_EQ(Row(5), (QStringList{"5", "HOLD", ""}));
    EXPECT_EQ(Row(6), (QStringList{"6", "", ""}));
    EXPECT_EQ(Row(24), (QStringList{"24", "", ""}));
    EXPECT_EQ(Grid().RowHeight(24), 350);

    // A station whose device type has no key count shows 255 keys.
    Choose(722, {{21, 99, 255}});
    Load(722);
    EXPECT_EQ(Grid().Rows(), 256);
    EXPECT_EQ(Row(2), (QStringList{"2", "HOLD", ""}));
}

TEST_F(KeySheetTest, KeysHiddenByDeviceTypeAreStillSaved)
{
    struct Case {
        int device;
        QVector<int> hidden;
    };
    const Case cases[] = {
        {50, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 29, 30}},
        {49, {29, 30}},
        {27, {}},
    };
    for (const Case& c : cases) {
        gCustomerDb.Execute(QStringLiteral("DELETE FROM \"722\""));
        Insert(gCustomerDb, QStringLiteral("722"), {20, 11, kHold, -32768});  // key 12
        Choose(722, {{20, static_cast<std::uint8_t>(c.device), 32}});
        Load(722);
        ASSERT_EQ(Grid().Rows(), 33);
        for (int row = 1; row <= 32; ++row)
            EXPECT_EQ(Grid().IsRowHidden(row), c.hidden.contains(row)) << "device " << c.device << " row " << row;

        // Saved as loaded: nothing written, no key row added.
        ASSERT_TRUE(Save(722));
        EXPECT_EQ(Rows(QStringLiteral("722")).size(), 1) << "device " << c.device;
        EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE key_no = 11")),
                  QStringList{QStringLiteral("20,11,5,-32768")});
    }
}

TEST_F(KeySheetTest, SavingAStationWritesOnlyTheKeysChanged)
{
    Insert(gCustomerDb, QStringLiteral("722"), {20, 0, kHold, -32768});
    Insert(gCustomerDb, QStringLiteral("722"), {20, 30, kHold, -32768});  // beyond the keys shown
    Insert(gCustomerDb, QStringLiteral("722"), {21, 0, kHold, -32768});
    Choose(722, {{20, 27, 24}});
    Load(722);
    Grid().SetTextMatrix(1, 1, QString());
    Grid().SetTextMatrix(3, 1, QStringLiteral("dss"));
    Grid().SetTextMatrix(3, 2, QStringLiteral("201"));

    ASSERT_TRUE(Save(722));
    // Key 1 edited in place, key 3 added; the keys left as loaded get no row, and the key
    // beyond those shown stays.
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 20")),
              (QStringList{"20,0,255,-32768", "20,30,5,-32768", "20,2,17,5"}));
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 21")),
              QStringList{QStringLiteral("21,0,5,-32768")});
}

TEST_F(KeySheetTest, NamesThatAreNoFeatureAreRefusedAndNoneStoresNoArgument)
{
    // A new file holds an empty layout of every keyset type of the reference rows; keyset 4
    // here is this test's own, of three keys, without rows.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"723\" WHERE keyset = 4")));
    Choose(723, {{4, 27, 3}});
    Load(723);
    ASSERT_EQ(Grid().Rows(), 4);
    Grid().SetTextMatrix(1, 1, Lang(10000));          // "None" with an argument
    Grid().SetTextMatrix(1, 2, QStringLiteral("201"));
    Grid().SetTextMatrix(2, 1, QStringLiteral("No Such Feature"));
    Grid().SetTextMatrix(2, 2, QStringLiteral("42"));
    Grid().SetTextMatrix(3, 1, QStringLiteral("SHORTCODE"));
    Grid().SetTextMatrix(3, 2, QStringLiteral("123"));

    // A name that is no feature is refused before any write.
    EXPECT_FALSE(Save(723));
    EXPECT_TRUE(Rows(QStringLiteral("723"), QStringLiteral("WHERE keyset = 4")).isEmpty());

    // Without a name, a key stores no argument. Table 723 keeps the argument before the
    // feature.
    Grid().SetTextMatrix(2, 1, QString());
    ASSERT_TRUE(Save(723));
    EXPECT_EQ(Rows(QStringLiteral("723"), QStringLiteral("WHERE keyset = 4")),
              (QStringList{"4,0,-32768,255", "4,1,-32768,255", "4,2,291,141"}));

    Load(723);
    EXPECT_EQ(Row(3), (QStringList{"3", "SHORTCODE", "123"}));
    EXPECT_EQ(Row(2), (QStringList{"2", "", ""}));
}

TEST_F(KeySheetTest, KeysetLayoutReplacesTheKeysOfItsStations)
{
    AddDevice(226, 12);
    AddDevice(227, 12);
    AddDevice(228, 12, false);
    AddDevice(26, 64);
    AddPort(30, 26, QStringLiteral("230"));
    AddPort(31, 226, QStringLiteral("231"));
    AddPort(32, 227, QStringLiteral("232"));
    AddPort(33, 228, QStringLiteral("233"));
    for (int port : {30, 31, 32, 33})
        Insert(gCustomerDb, QStringLiteral("722"), {port, 9, kHold, -32768});

    // A layout of device 26 goes to the stations of device 26 only: its stored keys (the
    // keys typed; a key left as loaded gets no row) replace the station's.
    Choose(723, {{7, 26, 2}, {8, 226, 12}});
    Load(723, 0);
    Grid().SetTextMatrix(1, 1, QStringLiteral("DSS"));
    Grid().SetTextMatrix(1, 2, QStringLiteral("201"));
    ASSERT_TRUE(Save(723, 0));
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 30")),
              (QStringList{"30,0,17,5"}));
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 31")),
              QStringList{QStringLiteral("31,9,5,-32768")});

    // Another device type: every applicable device type with that many keys.
    Load(723, 1);
    ASSERT_EQ(Grid().Rows(), 13);
    Grid().SetTextMatrix(12, 1, QStringLiteral("Hold"));
    ASSERT_TRUE(Save(723, 1));
    for (int port : {31, 32}) {
        const QStringList rows = Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = %1").arg(port));
        ASSERT_EQ(rows.size(), 1) << port;
        EXPECT_EQ(rows.last(), QStringLiteral("%1,11,5,-32768").arg(port));
    }
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 33")),
              QStringList{QStringLiteral("33,9,5,-32768")});
    EXPECT_EQ(Rows(QStringLiteral("722"), QStringLiteral("WHERE port_no = 30")).size(), 1);
}

TEST_F(KeySheetTest, NoChosenEntryShowsAndWritesNothing)
{
    Insert(gCustomerDb, QStringLiteral("722"), {20, 0, kHold, -32768});
    Choose(722, {{20, 27, 24}});
    Load(722);
    ASSERT_EQ(Grid().Rows(), 25);

    // A list that no longer matches the selector (not rebuilt for it) is not used.
    m_sheet->cboGroup->addItem(QStringLiteral("extra"));
    Load(722);
    EXPECT_EQ(Grid().Rows(), Grid().FixedRows());
    EXPECT_TRUE(Save(722));

    // An empty list: nothing shown, nothing written.
    Choose(722, {});
    Load(722);
    EXPECT_EQ(Grid().Rows(), Grid().FixedRows());
    EXPECT_TRUE(Save(722));
    EXPECT_EQ(Rows(QStringLiteral("722")), QStringList{QStringLiteral("20,0,5,-32768")});

    // Rows on show without a station to write them to: the save fails.
    Grid().SetRows(3);
    EXPECT_FALSE(Save(722));
}

TEST_F(KeySheetTest, OneTouchDialArgumentThatCannotBeStoredAsTypedIsRefused)
{
    constexpr int kOneTouchDial = 55;
    AddPort(7, 27, QStringLiteral("0201"));  // a station number that begins with 0
    const std::int16_t old = TextToPackedDigits(QStringLiteral("5551"));
    // The key's domain: the pilots of the station groups of types 1 and 4 (kind 30: group
    // number + 672).
    const char* pilots[] = {"201", "0201", "1234", "9", "4321"};
    for (int g = 0; g < 5; ++g) {
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type) VALUES (0, ?, ?)"), {g, g % 2 ? 4 : 1}));
        AddPort(672 + g, 102, QString::fromLatin1(pilots[g]));
    }
    m_sheet->txtMmc->setText(QStringLiteral("722"));
    Choose(722, {{20, 27, 4}});
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"0123", false},   // digits beginning with 0 read back as the station of a port
        {"0", false},
        {"1000", false},   // packs to 4096, a port as well
        {"12345", false},  // more than four digits
        {"12a", false},    // would come back as "120"
        {"201", true},     // a station of tenant 1
        {"0201", true},
        {"1234", true},    // dialled digits
        {"9", true},
        {" 4321 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"722\"")));
        Insert(gCustomerDb, QStringLiteral("722"), {20, 0, kOneTouchDial, old});
        Load(722);
        ASSERT_EQ(Row(1), (QStringList{"1", "ONETOUCH", "5551"}));

        // Typed into the argument cell through the grid's events.
        gSheetModified = false;
        Grid().Select(1, 2);
        m_sheet->grdForm_Click();
        Grid().SetTextMatrix(1, 2, QString::fromLatin1(c.typed));
        const int boxes = Boxes().size();
        m_sheet->grdForm_AfterEdit(1, 2);
        const QString typed = QString::fromLatin1(c.typed).trimmed();
        if (c.accepted) {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_TRUE(gSheetModified);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, Lang(2490) + QStringLiteral("\r\n") + Lang(2491));
            EXPECT_EQ(Boxes().last().title, Lang(2024));
            EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
            EXPECT_EQ(Row(1).at(2), QStringLiteral("5551"));
            EXPECT_FALSE(gSheetModified);
        }

        // What stands is what comes back after a save and a reload.
        ASSERT_TRUE(Save(722));
        Load(722);
        EXPECT_EQ(Row(1).at(2), c.accepted ? typed : QStringLiteral("5551"));
    }
}

TEST_F(KeySheetTest, EveryFillOfTheStationSelectorRebuildsTheKeyList)
{
    InstallKeySheetSteps();
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM device_define WHERE device_id = 27")));
    AddDevice(27, 8);
    AddPort(6, 27, QStringLiteral("200"), QStringLiteral("600"));
    m_sheet->txtMmc->setText(QStringLiteral("722"));
    std::int16_t mmc = 722, tenant = 0, group = 0;

    FillSheetCombos(mmc, tenant, group);
    ASSERT_EQ(m_sheet->cboGroup->count(), 2);
    EXPECT_EQ(m_sheet->cboGroup->itemText(0), QStringLiteral("200"));
    ASSERT_EQ(gStationKeySets.size(), 2);
    EXPECT_EQ(gStationKeySets[0].id, 6);
    EXPECT_EQ(gStationKeySets[1].id, 5);
    EXPECT_EQ(gStationKeySets[1].key_count, 8);

    // A tenant without stations leaves an empty list, not the last one.
    tenant = 1;
    gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL"));
    FillSheetCombos(mmc, tenant, group);
    EXPECT_EQ(m_sheet->cboGroup->count(), 0);
    EXPECT_TRUE(gStationKeySets.isEmpty());
}

}  // namespace
}  // namespace tlm::test
