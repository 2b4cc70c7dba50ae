// The card configuration sheet (MMC 999): the card and port maps read from tables 999 and
// 9991 with the rows those lack added, the sheet of one cabinet, the save that writes the
// maps back into 999, 9991 and 724, and its print-file section.

#include "mmc/900/CardSheet.h"

#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "rules/CardLayoutRule.h"
#include "sheet/MmcRanges.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/FailingCommit.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMap>

#include <vector>

namespace tlm::test {
namespace {

// One character for each of the country ids 0 to 46 that the last test of this file walks through,
// so a row carrying it is meant for every one of them.
const QString kAllCountries(47, QLatin1Char('1'));
const QString kAllSystems(60, QLatin1Char('1'));
const QString kAllVersions = QStringLiteral("0000099999");

QString Q(const char* text) { return QString::fromLatin1(text); }

// Gives each test a customer file copied from the template, the main window, and tree items for
// MMC 999 and 724. The work goes through global state: the combo set-up reads the tables into
// gSlotCards and gPortDevices, the loader fills the two grids, an edit changes the maps, and the
// save writes the maps back. Tests therefore either put rows in the tables before Open or change
// the maps between Open and Save.
class CardSheetTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to succeed first. A failed ASSERT inside a called function returns
        // from that function only, so the fatal state is asked for here before anything is built
        // on it; the same goes for the next call.
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        // The starting point of each test: a single-cabinet kind, and a version that has the flag
        // and power columns. Tests that need three cabinets or an older file change these before
        // they open the sheet.
        gSystemKind = 30;
        gCountryId = 0;
        gDbVersion = 305;
        gOnLine = false;
        gSheetModified = false;
        // The record of freed ports, the slot map and the port map are globals that outlast a
        // test, so they are emptied here. Otherwise the first save could take numbers from ports
        // that an earlier test freed.
        ForgetFreedPorts();
        for (auto& cabinet : gSlotCards)
            cabinet.fill(kNoCard);
        gPortDevices.fill(kNoDevice);

        // Cards and devices of these tests only; the sheet's layout, items and the port
        // groups of the current models are the installed ones.
        if (OwnCards()) {
            // The installed rows go first, so that the names, ids and port counts the tests expect
            // depend only on the few rows added below.
            for (const char* sql : {"DELETE FROM card_define", "DELETE FROM device_define"})
                ASSERT_TRUE(gSheetInfoDb.Execute(Q(sql))) << qPrintable(gSheetInfoDb.LastError());
            // Card id 0 is a real card, which is why an empty slot is 255 and not 0. The port
            // counts are picked to differ: 16 and 32 for the first slots, 8 for a smaller card,
            // and 0 for a card that has no ports to list.
            AddCard(0, "KEY16", 16, 2, 25);
            AddCard(2, "SLT8", 8, 2, 1);
            AddCard(4, "KEY32", 32, 1, 25);
            AddCard(40, "MISC", 8, 3, 255);
            AddCard(60, "OJX", 0, 3, 255);
            AddCard(4, "OTHER", 4, 2, 1, 3);  // another family: the sheets of kinds 30 and 34 never name it
            // Ids that are left out here, such as 77, serve in the tests as devices without a
            // name.
            AddDevice(1, "SLT");
            AddDevice(12, "PORUX");
            AddDevice(15, "MOH");
            AddDevice(25, "KEY12");
            AddDevice(65, "HANDSET");
        }

        m_main = new mdiOmbri();
        m_main->show();
        QApplication::setActiveWindow(m_main);
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("cards.tlm")), true));
        gMainState = 2;
        gTreeItems.clear();
        // The index is taken before the item is appended, so it equals the item's position in
        // gTreeItems. Open finds an item by its mmc_no and passes that position on.
        for (int mmc : {999, 724}) {
            TreeItem item;
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 4;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
        }
        // The loader and the saver are registered for MMC 999, which is how LoadSheetData and
        // SaveSheetData reach the card sheet. TearDown takes the registration away again.
        RegisterSheetMmc(999, LoadCardSheet, SaveCardSheet);
        InstallCardSheetSteps();
    }

    // Takes things down in the reverse direction: the sheets close while the registration still
    // stands, the events they leave behind are processed, and only then are the handlers and the
    // shared state reset.
    void TearDown() override
    {
        {
            // Keeps the closing sheets from asking about unsaved changes, which many tests leave
            // behind. The guard lives only for this block.
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        UnregisterSheetMmc(999);
        ForgetFreedPorts();
        gSheetModified = false;
        gSheetSent = false;
        // The print tests point this at a buffer that is a member of the test object, so the
        // pointer must not outlive the test.
        gPrintFile = nullptr;
        AppFixture::TearDown();
    }

    // Tells SetUp whether to replace the installed cards and devices. It is called from SetUp and
    // not from a constructor, so the override of a derived fixture takes effect.
    virtual bool OwnCards() const { return true; }

    // The family goes into the column syskind and the kind into the column kind, two different
    // things: the lists of the sheet choose by both. The row is open to every country, system and
    // version, so that a test's outcome doesn't turn on those.
    static void AddCard(int id, const char* name, int ports, int kind, int device, int family = 1)
    {
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO card_define (card_id, card_name, port_count, syskind, kind, "
                           "port_device, country, \"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, Q(name), ports, family, kind, device, kAllCountries, kAllSystems,
             kAllVersions}))
            << qPrintable(gSheetInfoDb.LastError());
    }

    static void AddDevice(int id, const char* name)
    {
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO device_define (device_id, device_name, kind, country, \"System\", "
                           "\"Version\") VALUES (?, ?, 1, ?, ?, ?)"),
            {id, Q(name), kAllCountries, kAllSystems, kAllVersions}))
            << qPrintable(gSheetInfoDb.LastError());
    }

    // ASSERT_TRUE ends this helper and not the calling test, which goes on but is marked as
    // failed, with the database's own error text in the message.
    static void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    // A row that is missing gives an invalid QVariant, which StoredCard and StoredDevice rely on
    // to tell it from a Null.
    static QVariant Value(const QString& sql, const SqlParams& params = {})
    {
        return gCustomerDb.Scalar(sql, params);
    }

    static int Count(const QString& sql, const SqlParams& params = {})
    {
        return gCustomerDb.Scalar(sql, params).toInt();
    }

    // The slot is the table slot, counted from 0, which in cabinet 0 of a three-cabinet kind is
    // not always the sheet row minus 1. The card and the power values are QVariants so that a test
    // can store Null; the flag starts at 0.
    static void AddSlot(int cabinet, int slot, const QVariant& card, const QVariant& powerType = {},
                        const QVariant& powerUse = {})
    {
        Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id, card_flag, power_type, "
                            "power_use) VALUES (?, ?, ?, 0, ?, ?)"),
             {cabinet, slot, card, powerType, powerUse});
    }

    // Files a port under its cabinet, slot and position, with slot and position counted from 0.
    // The placement is stored as given and isn't worked out from the port number, so a test can
    // file a port wherever it likes.
    static void AddPort(int port, const QVariant& device, int cabinet, int slot, int position)
    {
        Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device, cabinet, slot, port) VALUES (?, ?, ?, ?, ?)"),
             {port, device, cabinet, slot, position});
    }

    // Adds the port's line in the numbering plan, where tenant1 is the number that a freed port
    // loses with the save.
    static void AddPlanPort(int port, int device, const QVariant& tenant1 = {})
    {
        Exec(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, '')"),
             {port, device, tenant1});
    }

    // The card of a table row of 999 (-1 when the row is missing, -2 when Null).
    static int StoredCard(int cabinet, int slot)
    {
        // The coalesce turns a Null into -2, so that the three outcomes stay apart: a missing row
        // -1, a Null -2, and a card its own id, 0 included.
        const QVariant card = Value(QStringLiteral("SELECT coalesce(card_id, -2) FROM \"999\" "
                                                   "WHERE cabinet_no = ? AND slot_no = ?"),
                                    {cabinet, slot});
        return card.isValid() ? card.toInt() : -1;
    }

    // The device of a port in a table (-1 when the row is missing, -2 when Null).
    static int StoredDevice(const char* table, int port)
    {
        // The tables have digits for names, so the name must be quoted to be read as a table and
        // not as a number.
        const QVariant device = Value(QStringLiteral("SELECT coalesce(device, -2) FROM %1 WHERE port_no = ?")
                                          .arg(Database::QuoteIdentifier(Q(table))),
                                      {port});
        return device.isValid() ? device.toInt() : -1;
    }

    // Opens the sheet as the tree does: the combo set-up reads the maps, the loader fills
    // the grids. The sheet in front afterwards.
    frmChild* Open(int mmc = 999)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems.at(i).mmc_no != mmc)
                continue;
            // The tree hands over its choice as the item's position in text form, and OpenMmcSheet
            // takes it from this global.
            gCurItemIndex = QString::number(i);
            OpenMmcSheet();
            QCoreApplication::processEvents();
            frmChild* sheet = ActiveSheet();
            // Without a sheet in front, or with another one there, the failure is noted and null
            // comes back. That is why the callers check the pointer before they use it.
            if (!sheet || sheet->Mmc() != mmc) {
                ADD_FAILURE() << "the sheet of MMC " << mmc << " did not open";
                return nullptr;
            }
            return sheet;
        }
        ADD_FAILURE() << "no item of MMC " << mmc;
        return nullptr;
    }

    // The sheet again for a cabinet: maps read afresh, then the loader.
    static void Show(frmChild& sheet, int cabinet)
    {
        std::int16_t mmc = 999, tenant = 0, group = static_cast<std::int16_t>(cabinet);
        // Reading the maps afresh replaces whatever the test or an edit put in them without
        // saving. The loader must come after it, since it shows what the maps hold.
        FillSheetCombos(mmc, tenant, group);
        {
            // The cabinet number is also the index in the combo. The signals are held back so that
            // setting it doesn't start a load of its own besides the one below.
            const QSignalBlocker blocker(sheet.cboGroup);
            sheet.cboGroup->setCurrentIndex(cabinet);
        }
        LoadSheetData(mmc, tenant, group);
    }

    // The cabinet matters only for the flags, which are read from the grid on show. The cards and
    // devices come from the maps, and those are written for every cabinet of the kind whichever
    // one is passed.
    static bool Save(int cabinet = 0)
    {
        std::int16_t mmc = 999, tenant = 0, group = static_cast<std::int16_t>(cabinet);
        return SaveSheetData(mmc, tenant, group);
    }

    // Does by hand what follows an edit: the old text must be kept before the new one goes in, as
    // the after-edit step runs when the cell has already changed. The editor and the before-edit
    // step are passed over; ChooseCard is the way through those. The result tells whether the cell
    // was accepted.
    static bool EditCell(frmChild& sheet, int row, int col, const QString& text)
    {
        FlexGrid& grid = *sheet.grdForm;
        grid.Select(row, col);
        gOldCellValue = grid.TextMatrix(row, col).trimmed();
        grid.SetTextMatrix(row, col, text);
        sheet.grdForm_AfterEdit(row, col);
        return gCellValid;
    }

    // Both ends are included. Row 0 is the heading, so slot rows start at 1.
    static QStringList Column(const FlexGrid& grid, int col, int first, int last)
    {
        QStringList texts;
        for (int r = first; r <= last; ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }

    mdiOmbri* m_main = nullptr;
};

// ---- The maps and the rows the tables lack ----------------------------------------------

TEST_F(CardSheetTest, EmptyTablesGainTheRowsOfTheKind)
{
    // The counts follow from the kind: 12 slots for one cabinet, 36 for three, and ports numbered
    // 0 to 383 or 0 to 959.
    struct Case {
        int kind;
        bool single;
        int slotRows;
        int cabinets;
        int portRows;  // card ports and extra ports
    };
    const Case cases[] = {
        {30, true, 12, 1, 384},
        {34, false, 36, 3, 960},
        {6, false, 36, 3, 960},
        {1, false, 12, 1, 960},  // one cabinet, the three-cabinet port numbering
        {17, false, 12, 1, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Exec(QStringLiteral("DELETE FROM \"999\""));
        Exec(QStringLiteral("DELETE FROM \"9991\""));
        // 7 marks the elements that the loader doesn't write. After the load it must be gone from
        // the cabinets of the kind and still stand in the others.
        for (auto& cabinet : gSlotCards)
            cabinet.fill(7);
        gSystemKind = std::uint8_t(c.kind);
        EXPECT_TRUE(c.single ? LoadCardPortMapsSingleCabinet() : LoadCardPortMapsMultiCabinet());
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), c.slotRows);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\" WHERE card_id = 255")), c.slotRows);
        // Cabinet times 100 plus slot gives each slot its own number, for example 211 for slot 11
        // of cabinet 2. A slot added twice would make this count smaller than the row count.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(DISTINCT cabinet_no * 100 + slot_no) FROM \"999\"")),
                  c.slotRows);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"9991\"")), c.portRows);
        for (int cabinet = 0; cabinet < kCabinets; ++cabinet) {
            for (int slot = 0; slot < kSlotsPerCabinet; ++slot)
                EXPECT_EQ(gSlotCards[cabinet][slot], cabinet < c.cabinets ? kNoCard : 7) << cabinet << "/" << slot;
        }
    }
}

// Checks the numbering at its edges. A cabinet has 200 ports: 32 each in slots 0 to 2, 16 each in
// slots 3 to 8, and 8 option ports filed under slot 10. Port 150 is 54 past 96, so slot 6,
// position 6. With three cabinets, port 395 is port 195 of cabinet 1, so slot 10, position 3.
TEST_F(CardSheetTest, MissingPortsTakeTheirPlaceAndDevice)
{
    struct Case {
        int kind;
        int port;
        int device;
        int cabinet;
        int slot;
        int position;
    };
    // The fixed ports follow the last cabinet, at 200 for kind 30 and at 600 for kind 34, and have
    // devices of their own instead of 255. The last block, from 264 or 720, is filed under slot 11
    // with positions that start again after 32: port 383 is 119 past 264, and 119 less 96 gives
    // 23.
    const Case cases[] = {
        {30, 150, 255, 0, 6, 6},  {30, 95, 255, 0, 2, 31},  {30, 96, 255, 0, 3, 0},
        {30, 199, 255, 0, 10, 7}, {30, 200, 15, 0, 10, 8},  {30, 201, 34, 0, 10, 9},
        {30, 223, 5, 0, 12, 21},  {30, 224, 58, 0, 12, 22}, {30, 264, 65, 0, 11, 0},
        {30, 383, 65, 0, 11, 23}, {34, 218, 255, 1, 0, 18}, {34, 395, 255, 1, 10, 3},
        {34, 599, 255, 2, 10, 7}, {34, 639, 5, 0, 12, 37},  {34, 640, 58, 0, 12, 38},
        {34, 720, 65, 0, 11, 0},  {34, 959, 65, 0, 11, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // Emptied for each case, because a load adds only what is missing and would leave the
        // numbering of the kind before it.
        Exec(QStringLiteral("DELETE FROM \"9991\""));
        gSystemKind = std::uint8_t(c.kind);
        ASSERT_TRUE(c.kind == 30 ? LoadCardPortMapsSingleCabinet() : LoadCardPortMapsMultiCabinet());
        const QVariantList row{Value(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = ?"), {c.port}),
                               Value(QStringLiteral("SELECT cabinet FROM \"9991\" WHERE port_no = ?"), {c.port}),
                               Value(QStringLiteral("SELECT slot FROM \"9991\" WHERE port_no = ?"), {c.port}),
                               Value(QStringLiteral("SELECT port FROM \"9991\" WHERE port_no = ?"), {c.port})};
        EXPECT_EQ(row, (QVariantList{c.device, c.cabinet, c.slot, c.position}));
        // A port must be added once only, even where one range of ports ends and the next begins.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"9991\" WHERE port_no = ?"), {c.port}), 1);
    }
}

// In cabinet 0 of this kind the map is turned against the table from slot 8 on: table slot 8 goes
// to element 11, and 9, 10 and 11 go to 8, 9 and 10. The other cabinets keep table order, as slot
// 11 of cabinet 2 shows.
TEST_F(CardSheetTest, StoredCardsAndDevicesFillTheMaps)
{
    gSystemKind = 34;
    AddSlot(0, 8, 7);
    AddSlot(0, 9, 4);
    AddSlot(0, 10, QVariant());    // Null: rewritten as no card
    AddSlot(0, 11, 9);
    AddSlot(1, 3, 300);            // outside a byte: read as no card, left as it is
    AddSlot(2, 11, 2);
    AddSlot(2, 11, 5);             // a second row of a slot is not read
    AddPort(5, QVariant(), 0, 0, 5);
    AddPort(6, 12, 0, 0, 6);
    AddPort(7, 999, 0, 0, 7);
    AddPort(450, 25, 2, 1, 18);
    AddPort(720, 69, 0, 11, 0);    // an extra port keeps what it holds

    ASSERT_TRUE(LoadCardPortMapsMultiCabinet());
    EXPECT_EQ(gSlotCards[0][11], 7);
    EXPECT_EQ(gSlotCards[0][8], 4);
    EXPECT_EQ(gSlotCards[0][9], kNoCard);
    EXPECT_EQ(gSlotCards[0][10], 9);
    EXPECT_EQ(gSlotCards[1][3], kNoCard);
    EXPECT_EQ(gSlotCards[2][11], 2);
    EXPECT_EQ(StoredCard(0, 10), 255);
    EXPECT_EQ(StoredCard(1, 3), 300);
    // 36 slots and the second row of slot 11 in cabinet 2: the load adds the slots that lack a row
    // but doesn't remove a duplicate.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), 37);

    EXPECT_EQ(gPortDevices[5], kNoDevice);
    // Unlike a Null card, which is rewritten as 255, a Null device stays Null in the table and
    // only reads as no device. A device too large for a byte is treated the same way: no device in
    // the map, 999 still in the table.
    EXPECT_EQ(StoredDevice("9991", 5), -2);
    EXPECT_EQ(gPortDevices[6], 12);
    EXPECT_EQ(gPortDevices[7], kNoDevice);
    EXPECT_EQ(StoredDevice("9991", 7), 999);
    EXPECT_EQ(gPortDevices[450], 25);
    EXPECT_EQ(StoredDevice("9991", 720), 69);

    // Without a row for table slot 8, the last element of cabinet 0 is empty.
    Exec(QStringLiteral("DELETE FROM \"999\" WHERE cabinet_no = 0 AND slot_no = 8"));
    // The second load must clear the card 7 that element 11 had from the first one, and put the
    // missing row back as an empty slot.
    ASSERT_TRUE(LoadCardPortMapsMultiCabinet());
    EXPECT_EQ(gSlotCards[0][11], kNoCard);
    EXPECT_EQ(StoredCard(0, 8), 255);
}

// The turn depends on the kind alone. Kinds 1 and 12 are loaded by the same multi-cabinet function
// as 34 and 5 but have one cabinet, and there table slot 8 stays at element 8.
TEST_F(CardSheetTest, OnlyTheThreeCabinetKindsRotate)
{
    struct Case {
        int kind;
        int element;  // where the card of table slot 8 of cabinet 0 is found
    };
    for (const Case& c : {Case{34, 11}, Case{5, 11}, Case{1, 8}, Case{12, 8}, Case{30, 8}}) {
        SCOPED_TRACE(c.kind);
        Exec(QStringLiteral("DELETE FROM \"999\""));
        AddSlot(0, 8, 7);
        // Cleared between the kinds, so that a card found in the expected element was put there by
        // this load.
        for (auto& cabinet : gSlotCards)
            cabinet.fill(kNoCard);
        gSystemKind = std::uint8_t(c.kind);
        ASSERT_TRUE(c.kind == 30 ? LoadCardPortMapsSingleCabinet() : LoadCardPortMapsMultiCabinet());
        EXPECT_EQ(gSlotCards[0][c.element], 7);
    }
}

// Port 300 belongs to cabinet 1: 200 for the cabinet before it, 96 for slots 0 to 2, then position
// 4 of slot 3. The single-cabinet load must leave such entries of the maps alone.
TEST_F(CardSheetTest, ASingleCabinetLoadLeavesTheOtherCabinets)
{
    gSystemKind = 34;
    AddSlot(1, 2, 7);
    AddPort(300, 12, 1, 3, 4);
    ASSERT_TRUE(LoadCardPortMapsMultiCabinet());
    gSystemKind = 30;
    ASSERT_TRUE(LoadCardPortMapsSingleCabinet());
    EXPECT_EQ(gSlotCards[1][2], 7);
    EXPECT_EQ(gPortDevices[300], 12);
}

TEST_F(CardSheetTest, AFailedRepairIsTakenBackAndReported)
{
    // The refused port lies in the middle of the range, so rows have to be taken back as well as
    // not added. The rows of 999 and of 9991 stand or fall together: after the failure both tables
    // are as empty as before, and the user gets message 2566.
    gSystemKind = 30;
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"9991\" WHEN NEW.port_no = 150 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(LoadCardPortMapsSingleCabinet());
    EXPECT_TRUE(BoxShown(2566));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"9991\"")), 0);
}

// ---- The sheet -------------------------------------------------------------------------

TEST_F(CardSheetTest, SingleCabinetSheet)
{
    // Slot 0 gets card id 0, to show that it appears as a card and not as an empty slot. Slot 4
    // gets a power type of 255 and a Null use, which the sheet shows as TYPE 0 and 0, just like a
    // slot with no card.
    AddSlot(0, 0, 0);
    AddSlot(0, 3, 2, 1, 20);
    AddSlot(0, 4, 2, 255, QVariant());
    AddPort(0, 25, 0, 0, 0);
    AddPort(1, 255, 0, 0, 1);
    AddPort(2, 77, 0, 0, 2);  // a device without a name
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    const FlexGrid& grid = *sheet->grdForm;
    // The heading and 12 slots, so the slot is the row minus 1.
    ASSERT_EQ(grid.Rows(), 13);
    EXPECT_EQ(Column(grid, 0, 1, 12), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "RWQ2-OP1",
                                                   "RWQ2-OP2", "RWQ2-OP3"}));
    EXPECT_EQ(Column(grid, 1, 1, 5), (QStringList{"KEY16", "", "", "SLT8", "SLT8"}));
    // With one cabinet there is nothing to choose, so the cabinet combo is locked.
    EXPECT_FALSE(sheet->cboGroup->isEnabled());
    EXPECT_EQ(Column(grid, 2, 1, 12), QStringList(12, Q("NO")));
    EXPECT_EQ((QStringList{grid.TextMatrix(4, 3), grid.TextMatrix(4, 4)}), (QStringList{"TYPE 1", "20"}));
    EXPECT_EQ((QStringList{grid.TextMatrix(5, 3), grid.TextMatrix(5, 4)}), (QStringList{"TYPE 0", "0"}));
    EXPECT_EQ((QStringList{grid.TextMatrix(2, 3), grid.TextMatrix(2, 4)}), (QStringList{"TYPE 0", "0"}));
    // Off-line the flag and power columns are there but not shown.
    for (int col : {2, 3, 4})
        EXPECT_EQ(grid.ColWidth(col), 0) << col;

    // The ports of the 16-port card in slot 0.
    const FlexGrid& ports = *sheet->grdToll;
    // The heading and the 16 ports of the card. The first column is the port number counted from
    // 0, the second the place on the card counted from 1, so the last port reads 15 in the first
    // column.
    EXPECT_EQ(ports.Rows(), 17);
    EXPECT_EQ((QStringList{ports.TextMatrix(1, 0), ports.TextMatrix(1, 1), ports.TextMatrix(1, 2)}),
              (QStringList{"0", "1", "KEY12"}));
    // Three ways to an empty name: a port stored without a device, one whose device 77 has no
    // name, and one that had no row before the sheet was opened.
    EXPECT_EQ(Column(ports, 2, 2, 4), (QStringList{"", "", ""}));
    EXPECT_EQ(ports.TextMatrix(16, 0), Q("15"));
}

TEST_F(CardSheetTest, ThreeCabinetSheetListsTheSlotsRotated)
{
    // Cabinet 0 is shown in map order, so its last four rows are table slots 9, 10, 11 and 8. The
    // power values have to follow the same turn as the cards, or a slot would show those of its
    // neighbour.
    gSystemKind = 34;
    AddSlot(0, 8, 2, 2, 40);
    AddSlot(0, 9, 40, 3, 50);
    AddSlot(2, 0, 4);
    AddPort(400, 25, 2, 0, 0);
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    const FlexGrid& grid = *sheet->grdForm;
    EXPECT_TRUE(sheet->cboGroup->isEnabled());
    EXPECT_EQ(Column(grid, 0, 9, 12), (QStringList{"DJX2-OP1", "DJX2-OP2", "DJX2-OP3", "RWQ2-OP3"}));
    // Table slot 8 is the last row, table slot 9 the first of the option slots, each with
    // its own power columns.
    EXPECT_EQ((QStringList{grid.TextMatrix(12, 1), grid.TextMatrix(12, 3), grid.TextMatrix(12, 4)}),
              (QStringList{"SLT8", "TYPE 2", "40"}));
    EXPECT_EQ((QStringList{grid.TextMatrix(9, 1), grid.TextMatrix(9, 3), grid.TextMatrix(9, 4)}),
              (QStringList{"MISC", "TYPE 3", "50"}));
    // No card in slot 0: the port grid keeps its header alone.
    EXPECT_EQ(sheet->grdToll->Rows(), 1);

    // Cabinet 2 isn't turned. Its slot 0 starts at port 400, after two cabinets of 200, so a
    // 32-port card lists ports 400 to 431 as places 1 to 32.
    Show(*sheet, 2);
    EXPECT_EQ(Column(grid, 0, 10, 12), (QStringList{"HZW2-OP1", "HZW2-OP2", "HZW2-OP3"}));
    EXPECT_EQ(grid.TextMatrix(1, 1), Q("KEY32"));
    const FlexGrid& ports = *sheet->grdToll;
    ASSERT_EQ(ports.Rows(), 33);
    EXPECT_EQ((QStringList{ports.TextMatrix(1, 0), ports.TextMatrix(1, 1), ports.TextMatrix(1, 2)}),
              (QStringList{"400", "1", "KEY12"}));
    EXPECT_EQ((QStringList{ports.TextMatrix(32, 0), ports.TextMatrix(32, 1)}), (QStringList{"431", "32"}));
}

TEST_F(CardSheetTest, OlderDatabasesLeaveTheFlagAndPowerColumns)
{
    // The stored flag and power values are there, but for this version the sheet leaves the cells
    // empty instead of showing defaults such as NO or TYPE 0.
    gDbVersion = 208;
    AddSlot(0, 3, 2, 1, 20);
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(Column(*sheet->grdForm, 2, 1, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Column(*sheet->grdForm, 3, 1, 4), (QStringList{"", "", "", ""}));
}

// ---- Saving ------------------------------------------------------------------------------

TEST_F(CardSheetTest, SaveWritesTheMapsBackInTableOrder)
{
    gSystemKind = 34;
    AddSlot(0, 8, 2, 2, 40);
    AddSlot(1, 5, 0, 1, 7);
    AddPort(5, 25, 0, 0, 5);
    AddPort(6, 25, 0, 0, 6);
    AddPlanPort(5, 25);
    AddPlanPort(150, 25);
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    // Opening the sheet added this row, so it is removed afterwards to see what the save does with
    // a port that has no row. The save only changes rows: port 150 is updated in 724 and stays
    // missing in 9991. The count is therefore taken after the delete.
    Exec(QStringLiteral("DELETE FROM \"9991\" WHERE port_no = 150"));
    const int portRows = Count(QStringLiteral("SELECT count(*) FROM \"9991\""));

    // The cards go straight into the map, with the grid left as it was, so what is stored below
    // shows that the save takes cards from the map. For cabinet 0 it must undo the turn: elements
    // 8, 9 and 10 go to table slots 9, 10 and 11, and element 11 goes to table slot 8.
    gSlotCards[0][8] = 4;
    gSlotCards[0][9] = 40;
    gSlotCards[0][10] = 60;
    gSlotCards[0][11] = 0;
    gSlotCards[1][8] = 2;
    gSlotCards[2][11] = 0;
    gPortDevices[5] = kNoDevice;
    gPortDevices[6] = 1;
    gPortDevices[150] = 1;
    ASSERT_TRUE(Save());

    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), 36);
    EXPECT_EQ(StoredCard(0, 8), 0);
    EXPECT_EQ(StoredCard(0, 9), 4);
    EXPECT_EQ(StoredCard(0, 10), 40);
    EXPECT_EQ(StoredCard(0, 11), 60);
    EXPECT_EQ(StoredCard(1, 8), 2);
    // Cabinets 1 and 2 are written without the turn, and although the save is called for cabinet
    // 0, their cards are saved too.
    EXPECT_EQ(StoredCard(2, 11), 0);
    // The power columns stay with their table slot.
    EXPECT_EQ(Value(QStringLiteral("SELECT power_type || '/' || power_use FROM \"999\" "
                                   "WHERE cabinet_no = 0 AND slot_no = 8")),
              QVariant(Q("2/40")));
    // The card of this slot didn't change, and its power values are left as well.
    EXPECT_EQ(Value(QStringLiteral("SELECT power_type || '/' || power_use FROM \"999\" "
                                   "WHERE cabinet_no = 1 AND slot_no = 5")),
              QVariant(Q("1/7")));

    EXPECT_EQ(StoredDevice("9991", 5), 255);
    EXPECT_EQ(StoredDevice("724", 5), 255);
    EXPECT_EQ(StoredDevice("9991", 6), 1);
    EXPECT_EQ(StoredDevice("724", 150), 1);
    EXPECT_EQ(StoredDevice("9991", 150), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"9991\"")), portRows);
    // The extra ports past the cabinets keep the device that the load gave them.
    EXPECT_EQ(StoredDevice("9991", 720), 65);

    // Loaded again, the sheet shows what was saved.
    Show(*sheet, 0);
    // Rows 9 to 12 are elements 8 to 11, so the names come back in the order in which the map was
    // set: ids 4, 40, 60 and 0.
    EXPECT_EQ(Column(*sheet->grdForm, 1, 9, 12), (QStringList{"KEY32", "MISC", "OJX", "KEY16"}));
}

// Each kind has its own last port for the save. No sheet is open in this test: the maps alone feed
// what is checked here.
TEST_F(CardSheetTest, SaveWritesThePortsOfTheKind)
{
    struct Case {
        int kind;
        int slotRows;
        int lastPort;
    };
    for (const Case& c : {Case{30, 12, 199}, Case{17, 12, 15}, Case{19, 12, 0}, Case{12, 12, 117}}) {
        SCOPED_TRACE(c.kind);
        Exec(QStringLiteral("DELETE FROM \"724\""));
        // Adds port 0, the last port of the kind and the one after it. For kind 19 the last port
        // is port 0 itself, and the test for an empty table keeps it from being added twice.
        for (int port : {0, c.lastPort, c.lastPort + 1}) {
            if (port > 0 || c.lastPort > 0 || Count(QStringLiteral("SELECT count(*) FROM \"724\"")) == 0)
                AddPlanPort(port, 25);
        }
        gSystemKind = std::uint8_t(c.kind);
        ASSERT_TRUE(c.kind == 30 ? LoadCardPortMapsSingleCabinet() : LoadCardPortMapsMultiCabinet());
        // Table 9991 isn't emptied between the kinds, so this port may hold the default device or
        // one from an earlier pass. The value is taken before the save and compared with
        // afterwards.
        const int after = StoredDevice("9991", c.lastPort + 1);
        // Every port's device changed (to one no row holds, another for each kind): the
        // ports of the kind are written, the ports past them are not.
        gPortDevices.fill(std::uint8_t(c.kind));
        ASSERT_TRUE(Save());
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), c.slotRows);
        EXPECT_EQ(StoredDevice("724", 0), c.kind);
        EXPECT_EQ(StoredDevice("724", c.lastPort), c.kind);
        EXPECT_EQ(StoredDevice("724", c.lastPort + 1), 25);
        EXPECT_EQ(StoredDevice("9991", c.lastPort + 1), after);
        EXPECT_EQ(StoredDevice("9991", c.lastPort), c.kind);
    }
}

TEST_F(CardSheetTest, SaveOfATableWithoutThePowerColumns)
{
    // The table has only the four columns an older file has, so the load, which adds the 11
    // missing slots, and the save must both do without the power columns.
    gDbVersion = 200;
    Exec(QStringLiteral("DROP TABLE \"999\""));
    Exec(QStringLiteral("CREATE TABLE \"999\" (cabinet_no TINYINT, slot_no TINYINT, card_id TINYINT, "
                        "card_flag TINYINT)"));
    Exec(QStringLiteral("INSERT INTO \"999\" VALUES (0, 3, 2, 1)"));
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->grdForm->TextMatrix(4, 1), Q("SLT8"));
    gSlotCards[0][5] = 0;
    ASSERT_TRUE(Save());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\"")), 12);
    EXPECT_EQ(StoredCard(0, 5), 0);
    // The flag is left at 1, because the save writes flags only from version 209 on.
    EXPECT_EQ(Value(QStringLiteral("SELECT card_flag FROM \"999\" WHERE slot_no = 3")), QVariant(1));
}

TEST_F(CardSheetTest, SaveMarksTheFlaggedSlotsOfTheCabinetShown)
{
    gSystemKind = 34;
    gDbVersion = 209;
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    // Sets a known start. In SQL a Null is neither equal to 0 nor different from it, so a Null
    // flag would slip past the count of flags other than 0 below.
    Exec(QStringLiteral("UPDATE \"999\" SET card_flag = 0"));

    Show(*sheet, 1);
    FlexGrid& grid = *sheet->grdForm;
    // The flag text is compared without regard to spaces around it or to upper and lower case.
    grid.SetTextMatrix(1, 2, Q(" YES "));
    grid.SetTextMatrix(3, 2, Q("yes"));
    // A flag that is no item text refuses the save; the flags stay as stored.
    grid.SetTextMatrix(4, 2, Q("MAYBE"));
    EXPECT_FALSE(Save(1));
    // The two good flags in rows 1 and 3 weren't written either: one bad flag stops the save as a
    // whole.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\" WHERE card_flag <> 0")), 0);
    grid.SetTextMatrix(4, 2, Q("NO"));
    ASSERT_TRUE(Save(1));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\" WHERE card_flag = 1")), 2);
    // Rows 1 and 3 are slots 0 and 2, as cabinet 1 is shown in table order.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"999\" WHERE card_flag = 1 AND cabinet_no = 1 "
                                   "AND slot_no IN (0, 2)")),
              2);

    // The flags of the other cabinet, which the sheet doesn't show, stay as they are.
    Show(*sheet, 0);
    // Row 12 of cabinet 0 is table slot 8 and row 9 is table slot 9, so the flags must take the
    // same turn as the cards. In table order the result would have been slots 11 and 8.
    grid.SetTextMatrix(12, 2, Q("YES"));
    grid.SetTextMatrix(9, 2, Q("YES"));
    ASSERT_TRUE(Save(0));
    // The inner query sorts the rows first, so that the joined text comes out in cabinet and slot
    // order.
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(cabinet_no || '-' || slot_no, ',') FROM (SELECT cabinet_no, "
                                   "slot_no FROM \"999\" WHERE card_flag = 1 ORDER BY cabinet_no, slot_no)")),
              QVariant(Q("0-8,0-9,1-0,1-2")));

    // Before 2.09 the flags are kept as they were.
    gDbVersion = 208;
    // Written as in the newer version, this would add 0-2 to the list below.
    grid.SetTextMatrix(3, 2, Q("YES"));
    ASSERT_TRUE(Save(0));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(cabinet_no || '-' || slot_no, ',') FROM (SELECT cabinet_no, "
                                   "slot_no FROM \"999\" WHERE card_flag = 1 ORDER BY cabinet_no, slot_no)")),
              QVariant(Q("0-8,0-9,1-0,1-2")));
}

// Follows three numbers through a card change: port 3 stays on the smaller card, port 20 falls off
// it, and port 40 belongs to slot 1 and has nothing to do with it.
TEST_F(CardSheetTest, FreedPortsLoseTheirNumbersWithTheSave)
{
    AddPlanPort(3, 25, Q("203"));
    AddPlanPort(20, 25, Q("220"));
    AddPlanPort(40, 25, Q("240"));
    for (int port : {3, 20, 40})  // the port map has the devices 724 has
        Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, 25)"), {port});
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    // Slot 0 holds 32 ports; a 16-port card frees ports 16-31.
    ASSERT_TRUE(EditCell(*sheet, 1, 1, Q("KEY16")));
    // The edit changes the map at once but only records the freed ports. Their numbers stay in 724
    // until the save, so closing the sheet without saving loses nothing.
    EXPECT_EQ(gSlotCards[0][0], 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 20")), QVariant(Q("220")));

    // A save that fails keeps every table as it was, the record included.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"999\" BEGIN SELECT RAISE(ABORT, 'x'); END"));
    EXPECT_FALSE(Save());
    EXPECT_EQ(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 20")), QVariant(Q("220")));
    EXPECT_EQ(StoredCard(0, 0), 255);
    EXPECT_EQ(StoredDevice("724", 3), 25);
    // The record must survive the failed save, or the next one would store the smaller card and
    // leave the number on port 20.
    EXPECT_FALSE(FreedPorts().empty());

    Exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 20")).isNull());
    // The port keeps both its number and its device 25, since the new card has the same device for
    // its ports. Port 20, now without a card, gets device 255.
    EXPECT_EQ(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 3")), QVariant(Q("203")));
    EXPECT_EQ(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 40")), QVariant(Q("240")));
    EXPECT_EQ(StoredCard(0, 0), 0);
    EXPECT_EQ(StoredDevice("724", 3), 25);
    EXPECT_EQ(StoredDevice("724", 20), 255);
    EXPECT_TRUE(FreedPorts().empty());

    // Showing the sheet again forgets a card change that was not saved.
    ASSERT_TRUE(EditCell(*sheet, 2, 1, Q("SLT8")));
    EXPECT_FALSE(FreedPorts().empty());
    Show(*sheet, 0);
    EXPECT_TRUE(FreedPorts().empty());
}

// Differs from the failed save above in where it fails: there a write is refused, here the writes
// succeed. The record may therefore be emptied only after the commit, not once the numbers have
// been cleared.
TEST_F(CardSheetTest, AFailedCommitKeepsTheFreedPortsForTheNextSave)
{
    AddPlanPort(20, 25, Q("220"));
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(EditCell(*sheet, 1, 1, Q("KEY16")));  // frees ports 16-31 of slot 0

    // Every write succeeds, the commit does not: the file keeps the number, and so does
    // the record of the ports still to be emptied. The card change edits the slot's row.
    FailCommitsThatAddTo(gCustomerDb, Q("999"));
    // The helper's trigger watches for added rows, but the save changes rows that opening the
    // sheet has already added. It is replaced by one that fires on an update and puts the same
    // kind of row into commit_guard_child.
    Exec(QStringLiteral("DROP TRIGGER commit_guard"));
    Exec(QStringLiteral("CREATE TRIGGER commit_guard AFTER UPDATE ON \"999\" "
                        "BEGIN INSERT INTO commit_guard_child VALUES (1); END"));
    EXPECT_FALSE(Save());
    EXPECT_EQ(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 20")), QVariant(Q("220")));
    EXPECT_FALSE(FreedPorts().empty());

    LetCommitsThrough(gCustomerDb);
    // The same card change is saved without editing again, so the map and the record must both
    // still hold it.
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Value(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 20")).isNull());
    EXPECT_TRUE(FreedPorts().empty());
}

// ---- Port grid ----------------------------------------------------------------------------

class CardPortGridTest : public CardSheetTest {
protected:
    // These tests choose from the lists that the slots really offer, so the installed cards and
    // devices stay.
    bool OwnCards() const override { return false; }

    // Opens the editor on a slot's card cell and picks a card of its list.
    static void ChooseCard(FlexGrid& grid, int row, const QString& card)
    {
        // Goes the way a user does, through the cell's editor, so the before-edit step builds the
        // list and the commit runs the checks. The list is looked at first, because a card it
        // lacks would be refused.
        grid.UserMoveTo(row, 1);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing());
        ASSERT_TRUE(FlexGrid::ComboEntries(grid.ComboList()).contains(card)) << qPrintable(grid.ComboList());
        grid.SetEditText(card);
        grid.CommitEdit();
    }
};

// No save is needed for the port grid to follow: it takes the port count from the card just
// chosen. The second case replaces the card of the first in the same slot, so the grid must also
// shrink, from 17 rows to 9.
TEST_F(CardPortGridTest, AChosenCardShowsItsPortsAtOnce)
{
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    FlexGrid& cards = *sheet->grdForm;
    FlexGrid& ports = *sheet->grdToll;
    struct Case {
        int row;
        const char* card;
        int portRows;  // its ports and the heading
    };
    for (const Case c : {Case{2, "DLI16", 17}, Case{2, "SLI8", 9}, Case{4, "TRK4", 5}}) {
        SCOPED_TRACE(c.card);
        ChooseCard(cards, c.row, Q(c.card));
        EXPECT_EQ(cards.TextMatrix(c.row, 1), Q(c.card));
        EXPECT_EQ(ports.Rows(), c.portRows);
        EXPECT_EQ(ports.TextMatrix(1, 1), Q("1"));
    }
}

// A card name typed into a slot whose list does not offer it places no card: the cell is
// refused and keeps its card, and the message names the cards the slot takes.
TEST_F(CardPortGridTest, ATypedCardTheSlotDoesNotOfferIsRefused)
{
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    FlexGrid& cards = *sheet->grdForm;
    // The slot gets a card first, so that a refusal has something to go back to that isn't an
    // empty cell.
    ChooseCard(cards, 4, Q("TRK4"));
    cards.UserMoveTo(4, 1);
    cards.UserClick();
    cards.UserDblClick();
    ASSERT_TRUE(cards.IsEditing());
    const QStringList offered = FlexGrid::ComboEntries(cards.ComboList());
    // Makes sure that the name is really outside the list of this slot; otherwise the refusal
    // below would prove nothing.
    ASSERT_FALSE(offered.contains(Q("DTI30"))) << qPrintable(cards.ComboList());
    const qsizetype before = Boxes().size();
    cards.SetEditText(Q("DTI30"));
    cards.CommitEdit();
    EXPECT_EQ(cards.TextMatrix(4, 1), Q("TRK4"));
    // Exactly one message, which holds both the refused name and a card the slot does take.
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_TRUE(Boxes().back().text.contains(Q("DTI30")) && Boxes().back().text.contains(Q("TRK4")))
        << qPrintable(Boxes().back().text);
}

TEST_F(CardPortGridTest, ADigitalStationCardOffersNoSingleLineSet)
{
    frmChild* sheet = Open();
    ASSERT_TRUE(sheet);
    ChooseCard(*sheet->grdForm, 1, Q("DLI16"));
    FlexGrid& ports = *sheet->grdToll;
    ports.UserMoveTo(1, 2);
    // The click makes the grid editable for the cell, and the before-edit step then builds its
    // list of devices. Both are called directly, in the order in which a user would set them off.
    sheet->grdToll_Click();
    ASSERT_EQ(ports.Editable(), FlexGrid::EditKeyboardMouse);
    bool cancel = false;
    sheet->grdToll_BeforeEdit(1, 2, cancel);
    const QStringList offered = FlexGrid::ComboEntries(ports.ComboList());
    EXPECT_TRUE(offered.contains(Q("Keyset 12 Buttons"))) << qPrintable(ports.ComboList());
    EXPECT_TRUE(offered.contains(Q("Keyset 8 Buttons"))) << qPrintable(ports.ComboList());
    EXPECT_FALSE(offered.contains(Q("SLT"))) << qPrintable(ports.ComboList());
}

// ---- Print file --------------------------------------------------------------------------

class CardPrintTest : public CardSheetTest {
protected:
    // Sends the print output to memory. The failed flag is a global too, so it is cleared in case
    // an earlier test left it set.
    void SetUp() override
    {
        CardSheetTest::SetUp();
        m_buffer.open(QIODevice::WriteOnly);
        gPrintFile = &m_buffer;
        gPrintFileFailed = false;
    }

    QStringList Print()
    {
        // The buffer is emptied and the position set back, so that a second call in the same test
        // returns only its own lines.
        m_buffer.buffer().clear();
        m_buffer.seek(0);
        std::int16_t mmc = 999;
        gSql = QStringLiteral("SELECT * FROM \"999\"");
        Recordset rows = gCustomerDb.OpenQuery(gSql);
        EXPECT_TRUE(PrintFileCardSheet(rows, mmc));
        QStringList lines = QString::fromLatin1(m_buffer.data()).split(QStringLiteral("\r\n"));
        // Each line ends with a line break, so splitting leaves one empty text at the end. Taking
        // it off also checks that the last line was finished.
        EXPECT_EQ(lines.takeLast(), QString());
        return lines;
    }

    // The port entries are filled up to 22 characters so that they stand in columns.
    static QString Entry(const char* text) { return FillTo(Q(text), 22); }

    QBuffer m_buffer;
};

TEST_F(CardPrintTest, SlotsAndThePortsOfTheirCards)
{
    // The rows are added out of order and the print must sort them by cabinet and slot. The maps
    // aren't loaded here, so the tables stay as they are and only the slots with a row are
    // printed. The option slots appear by their table slot plus 1, without the sheet's turn.
    gSystemKind = 34;
    AddSlot(0, 2, 255);
    AddSlot(0, 0, 0);
    AddSlot(1, 10, 40);
    AddSlot(1, 9, 60);
    AddSlot(2, 5, QVariant());
    // Only stored ports are listed, under their place on the card: positions 0, 1, 8 and 9 become
    // 01, 02, 09 and 10. Three fit on a line, so the fourth starts a new one, indented to stand
    // under the first.
    for (int position : {0, 1, 8, 9})
        AddPort(position, position == 1 ? 255 : 25, 0, 0, position);
    // Port 392 is the first option port of cabinet 1: 200 for the cabinet before it, then 192.
    AddPort(392, 15, 1, 10, 0);
    AddPort(393, QVariant(), 1, 10, 1);
    AddPort(380, 25, 1, 9, 0);  // no MISC port: only the MISC ports are listed

    const QString none = Lang(10000);
    const QString ports = Q(" ") + Lang(9012) + Q(": ");
    const QString cab = Lang(227);
    const QString slot = Lang(228);
    EXPECT_EQ(Print(), (QStringList{
                           Q("( ") + cab + Q("1-") + slot + Q("01 : KEY16 )"),
                           ports + Entry("(01) KEY12") + FillTo(Q("(02) ") + none, 22) + Entry("(09) KEY12"),
                           Q("       ") + Entry("(10) KEY12"),
                           Q("( ") + cab + Q("1-") + slot + Q("03 : ") + none + Q(" )"),
                           Q("( ") + cab + Q("2-") + slot + Q("10 : OJX )"),
                           Q("( ") + cab + Q("2-") + slot + Q("11 : MISC )"),
                           ports + Entry("(01) MOH") + FillTo(Q("(02) ") + none, 22),
                           Q("( ") + cab + Q("3-") + slot + Q("06 : ") + none + Q(" )"),
                       }));
}

TEST_F(CardPrintTest, ExactlyThreeEntriesMakeOneLine)
{
    AddSlot(0, 3, 2);
    for (int position : {0, 1, 2})
        AddPort(96 + position, 1, 0, 3, position);
    const QStringList lines = Print();
    ASSERT_EQ(lines.size(), 2);
    // The line is written when it is full, and nothing may follow it: a further line with only the
    // indent would make the count 3.
    EXPECT_EQ(lines.at(1), Q(" ") + Lang(9012) + Q(": ") + Entry("(01) SLT") + Entry("(02) SLT") + Entry("(03) SLT"));
}

TEST_F(CardPrintTest, KindsSeventeenAndEighteenListFourPortsASlot)
{
    gSystemKind = 17;
    // The kind 17 sheet takes its cards from another family, syskind 3, so the card is added under
    // that one.
    ASSERT_TRUE(gSheetInfoDb.Execute(
        QStringLiteral("INSERT INTO card_define (card_id, card_name, port_count, syskind, kind, port_device, "
                       "country, \"System\", \"Version\") VALUES (5, 'FOUR', 4, 3, 1, 1, ?, ?, ?)"),
        {kAllCountries, kAllSystems, kAllVersions}));
    AddSlot(0, 2, 5);
    AddSlot(0, 3, 255);
    // The ports are all filed under slot 0 with positions that run on through the cabinet. Slot 2
    // takes positions 8 to 11, four for each slot before it; ports 7 and 12 are there to show that
    // neither neighbour is taken in. The slot number in the heading isn't filled up to two digits
    // here.
    for (int port = 7; port <= 12; ++port)
        AddPort(port, 1, 0, 0, port);
    EXPECT_EQ(Print(), (QStringList{
                           Q("( ") + Lang(227) + Q("1-") + Lang(228) + Q("3 : FOUR )"),
                           Q(" ") + Lang(9012) + Q(": ") + Entry("(09) SLT") + Entry("(10) SLT") + Entry("(11) SLT"),
                           Q("       ") + Entry("(12) SLT"),
                           Q("( ") + Lang(227) + Q("1-") + Lang(228) + Q("4 : ") + Lang(10000) + Q(" )"),
                       }));
}

// A card lists its own ports: a MISC card in an option slot the option ports of its
// cabinet (not the fixed ports after them, which table 9991 files under the same slot),
// any other card no position past its port count.
TEST_F(CardPrintTest, ACardListsItsOwnPortsOnly)
{
    struct Case {
        int kind;
        int miscSlot;
        int firstOption;  // the cabinet's first option port
        int fixedPort;    // the system's fixed ports, filed as slot 10, positions 8 and 9
    };
    for (const Case c : {Case{30, 9, 192, 200}, Case{30, 11, 192, 200}, Case{34, 9, 192, 600}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " slot " << c.miscSlot);
        gSystemKind = std::uint8_t(c.kind);
        for (const char* table : {"DELETE FROM \"999\"", "DELETE FROM \"9991\""})
            Exec(Q(table));
        AddSlot(0, 3, 2);  // an 8-port card in a slot of 16 ports
        AddSlot(0, c.miscSlot, 40);
        // Fills all 16 positions of the slot; those from 8 on lie past the card's port count and
        // must not be printed.
        for (int position = 0; position < 16; ++position)
            AddPort(96 + position, 1, 0, 3, position);
        // The option ports are filed under slot 10, whichever option slot the MISC card is in. The
        // print therefore can't match them by the card's own slot number, which is 9 or 11 in
        // these cases.
        for (int position = 0; position < 8; ++position)
            AddPort(c.firstOption + position, 25, 0, 10, position);
        // If these were taken for option ports, they would appear as places 09 and 10 with the
        // names MOH and PORUX.
        AddPort(c.fixedPort, 15, 0, 10, 8);
        AddPort(c.fixedPort + 1, 12, 0, 10, 9);

        const QString ports = Q(" ") + Lang(9012) + Q(": ");
        const QString pad(7, QLatin1Char(' '));
        const QString slot = Q("( ") + Lang(227) + Q("1-") + Lang(228);
        EXPECT_EQ(Print(), (QStringList{
                               slot + Q("04 : SLT8 )"),
                               ports + Entry("(01) SLT") + Entry("(02) SLT") + Entry("(03) SLT"),
                               pad + Entry("(04) SLT") + Entry("(05) SLT") + Entry("(06) SLT"),
                               pad + Entry("(07) SLT") + Entry("(08) SLT"),
                               slot + QStringLiteral("%1 : MISC )").arg(c.miscSlot + 1, 2, 10, QLatin1Char('0')),
                               ports + Entry("(01) KEY12") + Entry("(02) KEY12") + Entry("(03) KEY12"),
                               pad + Entry("(04) KEY12") + Entry("(05) KEY12") + Entry("(06) KEY12"),
                               pad + Entry("(07) KEY12") + Entry("(08) KEY12"),
                           }));
    }
}

// ---- The reference rows a new file works with -----------------------------------------------

class InstalledCardsTest : public CardSheetTest {
protected:
    bool OwnCards() const override { return false; }
};

// Takes a placed card all the way to another sheet: the save passes the card's device on to 724,
// and the numbering plan then shows it by name with its slot and place.
TEST_F(InstalledCardsTest, PlacedCardPortsAreListedInTheNumberingPlan)
{
    for (int kind : {30, 34}) {
        SCOPED_TRACE(kind);
        gSystemKind = std::uint8_t(kind);
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"999\""));
        Exec(QStringLiteral("DELETE FROM \"9991\""));
        // The plan starts with ports that have no device, so each device found below came from the
        // save.
        for (int port = 0; port < 200; ++port)
            AddPlanPort(port, 255);
        frmChild* sheet = Open();
        ASSERT_TRUE(sheet);
        // A 16-port keyset card in slot 0, a line card in slot 4.
        ASSERT_TRUE(EditCell(*sheet, 1, 1, Q("DLI16")));
        // Row 5 is slot 4. Its first port is 112: 96 for slots 0 to 2 and 16 for slot 3.
        ASSERT_TRUE(EditCell(*sheet, 5, 1, Q("SLI8")));
        ASSERT_TRUE(Save());
        EXPECT_EQ(StoredDevice("724", 3), 25);
        // Port 16 is still in slot 0, but past the 16 ports of the card.
        EXPECT_EQ(StoredDevice("724", 16), 255);
        EXPECT_EQ(StoredDevice("724", 112), 1);
        {
            // The card sheet is closed before the plan is opened, so that the plan is filled from
            // the tables after the save.
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }

        frmChild* plan = Open(724);
        ASSERT_TRUE(plan);
        const FlexGrid& grid = *plan->grdForm;
        // Keyed by the port number in the first column, so the check doesn't depend on the order
        // or number of the rows. The slot and place are shown counted from 1: port 3 is slot 1,
        // place 4.
        QMap<QString, QStringList> rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            rows.insert(grid.TextMatrix(r, 0), {grid.TextMatrix(r, 2), grid.TextMatrix(r, 3), grid.TextMatrix(r, 4)});
        EXPECT_EQ(rows.value(Q("3")), (QStringList{"1", "4", "Keyset 12 Buttons"}));
        EXPECT_EQ(rows.value(Q("112")), (QStringList{"5", "1", "SLT"}));
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
    }
}

// Reads only the installed reference rows, so it needs neither the window nor the replaced cards
// of CardSheetTest.
class InstalledCardRowsTest : public AppFixture {};

TEST_F(InstalledCardRowsTest, EverySlotOffersCardsWhoseRangeHoldsTheirPorts)
{
    // The card lists of the sheet's rows (kind and cabinet), as the before-edit rule
    // reads them from card_define.
    struct Query {
        const char* where;
        int row;
    };
    // Goes through the cards of one list, skips those that don't apply to the current country,
    // kind and version, and checks that each of the others has no more ports than the slot can
    // hold. It returns how many applied, so that the caller can also refuse an empty list.
    const auto check = [](const QString& where, int lastPortCount) {
        // The brackets are needed because the conditions contain "or", which would otherwise let
        // in cards of other families.
        Recordset cards = gSheetInfoDb.OpenQuery(
            QStringLiteral("SELECT * FROM card_define WHERE syskind = 1 AND (%1)").arg(where));
        int applicable = 0;
        for (cards.MoveFirst(); cards.IsOpen() && !cards.Eof(); cards.MoveNext()) {
            // The answer depends on the globals set in the loops below, so these must be set
            // before each call.
            if (!CurrentRowApplies(cards))
                continue;
            ++applicable;
            // Columns are read by position: 1 is the card's name and 2 its port count.
            EXPECT_LE(cards.Int(2), lastPortCount) << qPrintable(cards.Text(1));
        }
        return applicable;
    };
    // The smallest slot a list serves: 32 ports in slots 0-2, 16 in 3-8, 8 in the
    // option slots.
    const std::vector<std::pair<QString, int>> lists = {
        {Q("kind = 1 or kind = 2"), 32}, {Q("kind = 2"), 16}, {Q("kind = 3 or kind = 6"), 8},
        {Q("kind = 3 or kind = 5"), 8}, {Q("kind = 3"), 8}, {Q("kind = 4"), 8},
        {Q("kind = 3 or kind = 4 or kind = 6"), 8}, {Q("kind = 3 or kind = 4"), 8},
        {Q("kind >= 3 and kind <= 5"), 8}};
    // 47 countries, 2 kinds and 2 versions with 9 lists each make 1692 checks, so a single country
    // left without a card for some slot is found and named in the message.
    for (int country = 0; country <= 46; ++country) {
        for (int kind : {30, 34}) {
            for (int version : {200, 305}) {
                gCountryId = std::uint8_t(country);
                gSystemKind = std::uint8_t(kind);
                gDbVersion = std::int16_t(version);
                for (const auto& [where, ports] : lists)
                    EXPECT_GT(check(where, ports), 0) << country << " " << kind << " " << qPrintable(where);
            }
        }
    }
    // Every card port's device has a name.
    Recordset missing = gSheetInfoDb.OpenQuery(QStringLiteral(
        "SELECT card_name FROM card_define WHERE syskind = 1 AND port_device <> 255 AND port_device NOT IN "
        "(SELECT device_id FROM device_define)"));
    // Cards whose device is 255 are left out, as they give their ports no device that would need a
    // name.
    EXPECT_EQ(missing.RecordCount(), 0);
}

}  // namespace
}  // namespace tlm::test
