// The card layout sheet (MMC 999): a card name put into a slot sets the slot's card and
// the devices of its ports, the upper slots take a card once, and the ports a card frees
// lose their station numbers in table 724 only when the record is applied.

#include "rules/CardLayoutRule.h"

#include "core/mduLogic.h"
#include "sheet/SheetEditFixture.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tlm::test {
namespace {

// Types card names into the card layout sheet and checks what an edit leaves in the shared maps
// gSlotCards and gPortDevices, in the record of freed ports and in the message boxes. The fixture
// loads a few cards and port groups, marks the ports with one device and opens the sheet for a
// system kind and cabinet. The maps and the record outlive an edit, so a loop over cases marks the
// ports afresh before its next edit. A derived fixture adds rows for table 724 of a customer file,
// on which ApplyFreedPorts is tried.
constexpr std::uint8_t kMark = 99;  // the device every port has before an edit
constexpr int kPortsPerSlot = 16;
constexpr int kShownPorts = 18;     // slot 0 and the first two ports of slot 1

// Devices of ports from the first one on, as runs of (device, count).
using Runs = std::vector<std::pair<int, int>>;

// Flattens runs into the form Devices returns, so both compare port by port: {{21, 4}, {255, 12},
// {kMark, 2}} becomes 18 entries. The counts of a case have to add up to the number of ports read,
// or the vectors differ in length.
std::vector<int> Expand(const Runs& runs)
{
    std::vector<int> devices;
    for (const auto& [device, count] : runs)
        devices.insert(devices.end(), std::size_t(count), device);
    return devices;
}

// The caller keeps the range inside the map, since a negative port would turn into a huge index in
// the cast.
std::vector<int> Devices(int first, int count)
{
    std::vector<int> devices;
    for (int port = first; port < first + count; ++port)
        devices.push_back(gPortDevices[std::size_t(port)]);
    return devices;
}

// Both ends are included, so PortRange(4, 15) holds twelve ports. They ascend, and FreedPorts has
// to return the same order because vectors compare by position.
std::vector<int> PortRange(int first, int last)
{
    std::vector<int> ports;
    for (int port = first; port <= last; ++port)
        ports.push_back(port);
    return ports;
}

// A row of table 724: port, tenant1_no, tenant2_no (a null QString stands for Null).
struct PlanRow {
    int port;
    QString tenant1;
    QString tenant2;
    bool operator==(const PlanRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of PlanRow.
void PrintTo(const PlanRow& row, std::ostream* out)
{
    // Null prints bare and a text in quotes, so a number of two blanks can be told from Null in a
    // failure message.
    const auto text = [](const QString& t) { return t.isNull() ? std::string("Null") : '"' + t.toStdString() + '"'; };
    *out << "{" << row.port << ", " << text(row.tenant1) << ", " << text(row.tenant2) << "}";
}

// Works on its own card and port tables, so the expected devices follow from the inserts in SetUp
// and not from the installed reference data.
class CardLayoutRuleTest : public SheetEditFixture {
protected:
    void SetUp() override
    {
        SheetEditFixture::SetUp();
        // The record of freed ports lives outside the fixture, so whatever an earlier test left in
        // it is dropped before this one starts.
        ForgetFreedPorts();
        // Only the cards of these tests.
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM card_define")));
        // The port groups go as well, because the tests count on cabinet 2 having none and on
        // slots of exactly 16 ports.
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM port_info")));
        // One transaction holds the whole series of inserts, which would otherwise be committed
        // row by row.
        ASSERT_TRUE(m_reference.BeginTransaction());
        // Every port family, cabinets 0 and 1 (cabinet 2 has none): slot s of cabinet c
        // holds ports 200c + 16s to 200c + 16s + 15.
        for (int family = 1; family <= 8; ++family) {
            for (int cabinet = 0; cabinet <= 1; ++cabinet) {
                for (int slot = 0; slot < kSlotsPerCabinet; ++slot) {
                    // Slot 11 of cabinet 0 ends at port 191 and cabinet 1 starts at 200, so the
                    // groups do not overlap. Slot 2 of cabinet 1 starts at 200 + 32 = 232.
                    const int start = 200 * cabinet + kPortsPerSlot * slot;
                    AddPortGroup(family, cabinet, slot, 1, start, start + kPortsPerSlot - 1);
                }
            }
        }
        // Card family 1 (kinds 1-8, 30-37).
        AddCard(5, "LINE4", 4, 1, 21);
        AddCard(26, "NET6", 6, 1, 22);
        AddCard(40, "CTRL", 3, 1, 23);
        AddCard(41, "OJX", 8, 1, 24);
        AddCard(42, "GZQ", 8, 1, 25);
        AddCard(43, "MISC", 8, 1, 26);
        AddCard(44, "BIG", 16, 1, 27);
        // Card family 2 (kinds 9-16).
        AddCard(3, "KEY3", 4, 2, 30);
        // Card 5 exists in families 1, 2 and 5 with devices 21, 31 and 33, so the device found in
        // a port shows which family the lookup used.
        AddCard(5, "LINE4", 4, 2, 31);
        // Cards 13 to 15 declare devices 40 to 42, but kind 9 gives them fixed devices, so these
        // three numbers should not turn up in a port.
        AddCard(13, "T13", 8, 2, 40);
        AddCard(14, "T14", 8, 2, 41);
        AddCard(15, "T15", 8, 2, 42);
        AddCard(26, "NET6", 6, 2, 32);
        // Card family 5 (kind 21).
        AddCard(5, "LINE4", 4, 5, 33);
        ASSERT_TRUE(m_reference.Commit());
        // No card here writes 99, so a port that still shows the mark was not touched by the edit.
        gPortDevices.fill(kMark);
    }
    void TearDown() override
    {
        // Emptied here too, so that a test of another fixture does not start with these ports
        // recorded.
        ForgetFreedPorts();
        SheetEditFixture::TearDown();
    }

    // The row is open to all countries, systems and versions, which leaves the family and the name
    // to decide whether a card is found. The device is what an ordinary port of the card receives.
    void AddCard(int id, const char* name, int ports, int family, int device)
    {
        Insert(QStringLiteral("card_define"),
               {QStringLiteral("card_id"), QStringLiteral("card_name"), QStringLiteral("port_count"),
                QStringLiteral("syskind"), QStringLiteral("kind"), QStringLiteral("port_device"),
                QStringLiteral("country"), QStringLiteral("\"System\""), QStringLiteral("\"Version\"")},
               {id, QString::fromLatin1(name), ports, family, 1, device, kAllCountries, kAllSystems,
                kAllVersions});
    }

    // The card layout sheet of a system kind, cabinet chosen, rows 1-12 for slots 0-11.
    frmChild* CardSheet(int kind, int cabinet)
    {
        // The kind is set before the sheet opens, so that opening it and choosing the cabinet
        // already work with the kind under test.
        gSystemKind = std::uint8_t(kind);
        // Row 0 is the header, so row r stands for slot r - 1. Column 1 holds the card names.
        frmChild* sheet = OpenSheet(999, 13, 3);
        ChooseGroup(*sheet, cabinet, 3);
        return sheet;
    }

    // A customer file whose table 724 holds these rows.
    void MakeCustomer(const std::vector<PlanRow>& rows)
    {
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/cards.tlm")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
        for (const PlanRow& row : rows) {
            // The device is 0 in these rows; the plan tests compare the port and its two numbers
            // only.
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 0, ?, ?)"),
                                            {row.port, Nullable(row.tenant1), Nullable(row.tenant2)}));
        }
    }
    // A null QString becomes an invalid QVariant, which is bound as SQL Null, while a text of
    // blanks is stored as it is.
    static QVariant Nullable(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }
    // Returns the rows in the order the table delivers them, without sorting, so an expected list
    // has to keep the order of the inserts.
    static std::vector<PlanRow> PlanRows()
    {
        std::vector<PlanRow> rows;
        Recordset rs = gCustomerDb.OpenTable(QStringLiteral("724"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Null is asked for before the text is read, so it comes back as the null QString the
            // cases are written with.
            rows.push_back({int(rs.Int(QStringLiteral("port_no"))),
                            rs.IsNull(QStringLiteral("tenant1_no")) ? QString() : rs.Text(QStringLiteral("tenant1_no")),
                            rs.IsNull(QStringLiteral("tenant2_no")) ? QString() : rs.Text(QStringLiteral("tenant2_no"))});
        }
        return rows;
    }
};

// ---- A card in a lower slot ----------------------------------------------------------------

struct LowerSlotCase {
    const char* name;
    int kind;
    const char* typed;
    int card;              // the slot's card afterwards
    Runs ports;            // ports 0-17
    // Ports recorded for table 724. The list can be empty although ports were set to 255, as the
    // kind 9 and kind 21 cases show.
    std::vector<int> freed;
};

// Types a name into row 1 of cabinet 0, which is slot 0 with ports 0 to 15; ports 16 and 17 belong
// to the next slot and have to keep the mark. LINE4 has four ports, so on kind 30 ports 0 to 3 get
// device 21, while 4 to 15 get 255 and are recorded as freed.
TEST_F(CardLayoutRuleTest, CardInALowerSlotSetsItsPorts)
{
    // NET6 has six ports: on kind 30 ports 0 to 4 get 22 and port 5 gets 15, on kind 9 all six get
    // 32. CTRL writes eight ports although its row says three, and ports 8 to 15 keep what they
    // had. T13 sets ports 0 to 5, skips 6 and 7, which its count of eight still covers, and
    // empties 8 to 15.
    const LowerSlotCase cases[] = {
        {"fewer ports than the slot", 30, "LINE4", 5, {{21, 4}, {255, 12}, {kMark, 2}}, PortRange(4, 15)},
        {"the name without regard to case", 30, "line4", 5, {{21, 4}, {255, 12}, {kMark, 2}}, PortRange(4, 15)},
        {"card 26: its last port 15", 30, "NET6", 26, {{22, 5}, {15, 1}, {255, 10}, {kMark, 2}}, PortRange(6, 15)},
        {"card 40: eight fixed devices", 30, "CTRL", 40,
         {{15, 2}, {12, 1}, {14, 1}, {13, 1}, {12, 2}, {255, 1}, {kMark, 10}}, {}},
        {"a card filling the slot", 30, "BIG", 44, {{27, 16}, {kMark, 2}}, {}},
        {"kind 5 as kind 30", 5, "LINE4", 5, {{21, 4}, {255, 12}, {kMark, 2}}, PortRange(4, 15)},
        {"kind 9: ports freed, no station numbers to empty", 9, "LINE4", 5,
         {{31, 4}, {255, 12}, {kMark, 2}}, {}},
        {"kind 9 card 3: ten ports whatever its count", 9, "KEY3", 3,
         {{18, 4}, {15, 1}, {12, 1}, {255, 3}, {16, 1}, {kMark, 8}}, {}},
        {"kind 9 card 13: six ports, the rest of its count kept", 9, "T13", 13,
         {{7, 2}, {0, 4}, {kMark, 2}, {255, 8}, {kMark, 2}}, {}},
        {"kind 9 card 14", 9, "T14", 14, {{7, 2}, {19, 4}, {kMark, 2}, {255, 8}, {kMark, 2}}, {}},
        {"kind 9 card 15", 9, "T15", 15, {{9, 2}, {0, 4}, {kMark, 2}, {255, 8}, {kMark, 2}}, {}},
        {"kind 9 card 26 has no last port 15", 9, "NET6", 26, {{32, 6}, {255, 10}, {kMark, 2}}, {}},
        {"kind 21", 21, "LINE4", 5, {{33, 4}, {255, 12}, {kMark, 2}}, {}},
        {"kind 30, a card of another family only", 30, "T13", kNoCard, {{kMark, 18}}, {}},
        {"a name no card has", 30, "NOPE", kNoCard, {{kMark, 18}}, {}},
    };
    for (const LowerSlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        gPortDevices.fill(kMark);
        // The slot's card and the record go back too; otherwise the two cases that expect no card
        // would see the card of the case before.
        gSlotCards[0][0] = kNoCard;
        ForgetFreedPorts();
        frmChild* sheet = CardSheet(c.kind, 0);
        // The box count is taken before the edit, so the check below concerns this edit alone.
        const int boxes = Boxes().size();
        EXPECT_TRUE(EditCell(*sheet, 1, 1, QString::fromLatin1(c.typed)));
        // The cell keeps the text as typed: line4 is not rewritten to LINE4, and NOPE stays
        // although the slot gets no card.
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QString::fromLatin1(c.typed));
        EXPECT_EQ(Boxes().size(), boxes);
        EXPECT_EQ(gSlotCards[0][0], c.card);
        EXPECT_EQ(Devices(0, kShownPorts), Expand(c.ports));
        EXPECT_EQ(FreedPorts(), c.freed);
    }
}

// The slot written to follows from the chosen cabinet and the row together, so slot 2 of cabinet 0
// stays without a card while slot 2 of cabinet 1 gets one.
TEST_F(CardLayoutRuleTest, SlotOfTheCabinetShownAndRowOnly)
{
    frmChild* sheet = CardSheet(30, 1);
    EXPECT_TRUE(EditCell(*sheet, 3, 1, QStringLiteral("LINE4")));  // cabinet 1, slot 2: ports 232-247
    EXPECT_EQ(gSlotCards[1][2], 5);
    EXPECT_EQ(gSlotCards[0][2], kNoCard);
    // Ports 230, 231, 248 and 249 lie just outside the slot and show that the write stops at both
    // ends.
    EXPECT_EQ(Devices(230, 20), Expand({{kMark, 2}, {21, 4}, {255, 12}, {kMark, 2}}));
    EXPECT_EQ(FreedPorts(), PortRange(236, 247));

    // Cabinet 2 has no port groups: nothing changes, the typed text stays.
    ChooseGroup(*sheet, 2, 3);
    // The first edit is still in the map and would spoil the check of ports 0 to 399, which spans
    // both cabinets that have port groups.
    gPortDevices.fill(kMark);
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("LINE4")));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QStringLiteral("LINE4"));
    EXPECT_EQ(gSlotCards[2][0], kNoCard);
    EXPECT_EQ(Devices(0, 400), Expand({{kMark, 400}}));
}

// A text that equals the cell's own once the blanks around it are dropped counts as no change, so
// neither the maps nor the clash check come into play.
TEST_F(CardLayoutRuleTest, RetypingTheSlotsCardChangesNothing)
{
    frmChild* sheet = CardSheet(30, 0);
    FlexGrid& grid = *sheet->grdForm;
    // What the maps hold is left alone even where it disagrees with the name.
    grid.SetTextMatrix(1, 1, QStringLiteral("LINE4"));
    // 77 is no card of these tables; an edit that was carried out would replace it with 5.
    gSlotCards[0][0] = 77;
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral(" LINE4 ")));
    EXPECT_EQ(gSlotCards[0][0], 77);
    EXPECT_EQ(Devices(0, kShownPorts), Expand({{kMark, kShownPorts}}));
    EXPECT_TRUE(FreedPorts().empty());

    // Nor is it refused among the upper slots when another one holds the same card.
    grid.SetTextMatrix(11, 1, QStringLiteral("OJX"));
    grid.SetTextMatrix(12, 1, QStringLiteral("OJX"));
    const int boxes = Boxes().size();
    // Newly typed, OJX would clash with row 12. Row 11 shows it already, so the edit passes
    // without a message.
    EXPECT_TRUE(EditCell(*sheet, 11, 1, QStringLiteral("OJX")));
    EXPECT_EQ(Boxes().size(), boxes);
}

// ---- The upper slots -----------------------------------------------------------------------

struct UpperSlotCase {
    const char* name;
    int kind;
    int cabinet;
    int filledRow;  // holds `filled` in the card column
    const char* filled;
    int row;        // the edited row
    const char* typed;
    // A refused edit makes EditCell return false, shows one message box and puts the old text
    // back.
    bool refused;
};

// In these cases rows 10 to 12 are upper slots on kinds 5, 30 and 34. Row 9 joins them in cabinet
// 0 on kinds 5 and 34, but not on kind 30, nor in cabinet 1 on kind 34. OJX and GZQ exclude each
// other as if they were one card, and kinds 9 and 21 accept a card twice.
TEST_F(CardLayoutRuleTest, UpperSlotsTakeACardOnce)
{
    const UpperSlotCase cases[] = {
        {"kind 34 cabinet 0: row 9 counts", 34, 0, 9, "LINE4", 11, "LINE4", true},
        {"kind 34 cabinet 1: row 9 does not", 34, 1, 9, "LINE4", 11, "LINE4", false},
        {"kind 34 cabinet 1: row 10 counts", 34, 1, 10, "LINE4", 11, "LINE4", true},
        {"kind 5 cabinet 0: row 9 counts", 5, 0, 9, "LINE4", 12, "LINE4", true},
        {"kind 30 cabinet 0: row 9 does not", 30, 0, 9, "LINE4", 11, "LINE4", false},
        {"kind 34 cabinet 0: typed into row 9", 34, 0, 12, "BIG", 9, "BIG", true},
        {"kind 30: typed into row 9 is no upper slot", 30, 0, 10, "BIG", 9, "BIG", false},
        {"OJX beside GZQ", 30, 0, 10, "GZQ", 11, "OJX", true},
        {"GZQ beside OJX", 30, 0, 12, "OJX", 10, "GZQ", true},
        {"names compare exactly", 30, 0, 10, "line4", 11, "LINE4", false},
        {"other cards side by side", 30, 0, 10, "MISC", 11, "LINE4", false},
        {"kind 9 has no such check", 9, 0, 10, "LINE4", 11, "LINE4", false},
        {"kind 21 has no such check", 21, 0, 10, "LINE4", 11, "LINE4", false},
    };
    for (const UpperSlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        gPortDevices.fill(kMark);
        // The cases vary cabinet and row, so the whole map is cleared and not just one slot.
        for (auto& cabinet : gSlotCards)
            cabinet.fill(kNoCard);
        frmChild* sheet = CardSheet(c.kind, c.cabinet);
        FlexGrid& grid = *sheet->grdForm;
        grid.SetTextMatrix(c.filledRow, 1, QString::fromLatin1(c.filled));
        // The old text has to differ from the typed one, or the edit would count as retyping and
        // skip the check. It also gives a refusal something to restore.
        grid.SetTextMatrix(c.row, 1, QStringLiteral("OLD"));
        // The same card in another column is no clash.
        grid.SetTextMatrix(c.row == 12 ? 11 : 12, 2, QString::fromLatin1(c.typed));
        const int boxes = Boxes().size();
        EXPECT_EQ(EditCell(*sheet, c.row, 1, QString::fromLatin1(c.typed)), !c.refused);
        const std::uint8_t slotCard = gSlotCards[c.cabinet][c.row - 1];
        if (c.refused) {
            EXPECT_EQ(Boxes().size(), boxes + 1);
            // EXPECT_EQ lets the test run on after a failure, so the last box is looked at only if
            // one was added.
            if (Boxes().size() > boxes) {
                EXPECT_EQ(Boxes().last().text, Lang(2038));
                EXPECT_EQ(Boxes().last().title, Lang(2024));
                EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
            }
            EXPECT_EQ(grid.TextMatrix(c.row, 1), QStringLiteral("OLD"));
            EXPECT_EQ(slotCard, kNoCard);
            // A refusal must come before any port is written, so the whole map is compared and not
            // just the slot.
            EXPECT_EQ(Devices(0, kPorts), Expand({{kMark, kPorts}}));
        } else {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(grid.TextMatrix(c.row, 1), QString::fromLatin1(c.typed));
            EXPECT_NE(slotCard, kNoCard);
        }
    }
}

struct UpperPortsCase {
    const char* name;
    int row;
    const char* typed;
    int miscRow;  // 0: no row holds MISC
    Runs ports;   // the 16 ports of the edited slot
};

// On kind 30 a card in row 10 or 11 empties the first eight ports of its slot, whatever its own
// count or device: BIG has 16 ports of device 27 and still leaves 255 in eight. MISC in another
// upper row turns this off, while CTRL writes its eight fixed devices either way.
TEST_F(CardLayoutRuleTest, CardInAnUpperSlot)
{
    const UpperPortsCase cases[] = {
        {"row 10: the first eight ports emptied", 10, "LINE4", 0, {{255, 8}, {kMark, 8}}},
        {"row 11: the same", 11, "BIG", 0, {{255, 8}, {kMark, 8}}},
        {"row 10, row 11 holding MISC", 10, "LINE4", 11, {{kMark, 16}}},
        {"row 10, row 12 holding MISC", 10, "LINE4", 12, {{kMark, 16}}},
        {"row 11, row 10 holding MISC", 11, "LINE4", 10, {{kMark, 16}}},
        {"MISC typed itself counts for no other row", 10, "MISC", 0, {{255, 8}, {kMark, 8}}},
        {"row 12 changes no port", 12, "LINE4", 0, {{kMark, 16}}},
        {"card 40 whatever MISC", 11, "CTRL", 10,
         {{15, 2}, {12, 1}, {14, 1}, {13, 1}, {12, 2}, {255, 1}, {kMark, 8}}},
    };
    for (const UpperPortsCase& c : cases) {
        SCOPED_TRACE(c.name);
        gPortDevices.fill(kMark);
        ForgetFreedPorts();
        frmChild* sheet = CardSheet(30, 0);
        if (c.miscRow != 0)
            sheet->grdForm->SetTextMatrix(c.miscRow, 1, QStringLiteral("MISC"));
        EXPECT_TRUE(EditCell(*sheet, c.row, 1, QString::fromLatin1(c.typed)));
        EXPECT_NE(gSlotCards[0][c.row - 1], kNoCard);
        // Row 11 is slot 10, so its ports are 160 to 175.
        const int start = kPortsPerSlot * (c.row - 1);
        EXPECT_EQ(Devices(start, kPortsPerSlot), Expand(c.ports));
        EXPECT_EQ(Devices(start - 2, 2), Expand({{kMark, 2}}));
        // Upper slots record nothing even where ports became 255, so their station numbers are not
        // up for emptying.
        EXPECT_TRUE(FreedPorts().empty());
    }
}

TEST_F(CardLayoutRuleTest, NoPortOutsideTheMapIsWritten)
{
    // A slot reaching past the last port, and one before the first.
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM port_info WHERE syskind = 7 AND cabinet = 0 AND slot IN (0, 1)")));
    // Kind 30 takes its ports from port family 7, although its cards come from card family 1.
    // LINE4 owns ports 666 to 669; of the rest of the group only 670 and 671 exist, and only these
    // are emptied and recorded.
    AddPortGroup(7, 0, 0, 1, 666, 679);
    AddPortGroup(7, 0, 1, 1, -3, 6);
    frmChild* sheet = CardSheet(30, 0);
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("LINE4")));
    EXPECT_EQ(Devices(664, 8), Expand({{kMark, 2}, {21, 4}, {255, 2}}));
    EXPECT_EQ(FreedPorts(), PortRange(670, 671));

    gPortDevices.fill(kMark);
    ForgetFreedPorts();
    EXPECT_TRUE(EditCell(*sheet, 2, 1, QStringLiteral("NET6")));  // ports -3 to 2 its own, 2 the last
    // The card's ports are counted from the group's start, even below zero: ports -3 to 1 are the
    // first five, so 22 shows in 0 and 1 only, and the sixth, port 2, gets 15.
    EXPECT_EQ(Devices(0, 8), Expand({{22, 2}, {15, 1}, {255, 4}, {kMark, 1}}));
    EXPECT_EQ(FreedPorts(), PortRange(3, 6));
}

// ---- The station numbers of freed ports ------------------------------------------------------

class CardLayoutPlanTest : public CardLayoutRuleTest {
protected:
    // Ports 4-15 of slot 0 are freed by LINE4 (four ports) on kind 30.
    const std::vector<PlanRow> m_before{
        {3, "203", "303"},          // the card's own port
        {4, "204", QString()},
        {5, "  ", "305"},           // a blank number stays as it is
        {6, QString(), "306"},
        {7, "207", "307"},
        {7, "2070", "3070"},        // a second row of the port is not the port's row
        {16, "216", "316"},         // the next slot
    };
    // The two numbers of a row are treated separately: port 5 keeps its blanks and loses 305. Of
    // the two rows of port 7 only the first is emptied, and ports 3 and 16 lie outside the freed
    // range.
    const std::vector<PlanRow> m_applied{
        {3, "203", "303"},
        {4, QString(), QString()},
        {5, "  ", QString()},
        {6, QString(), QString()},
        {7, QString(), QString()},
        {7, "2070", "3070"},
        {16, "216", "316"},
    };

    // Fills the record through a real edit, so the plan tests start from what the sheet itself
    // produces.
    void FreeSlotZeroPorts()
    {
        frmChild* sheet = CardSheet(30, 0);
        ASSERT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("LINE4")));
        ASSERT_EQ(FreedPorts(), PortRange(4, 15));
    }
};

TEST_F(CardLayoutPlanTest, NumbersStayUntilTheRecordIsApplied)
{
    MakeCustomer(m_before);
    FreeSlotZeroPorts();
    // The edit has only recorded the ports; the table still holds its numbers.
    EXPECT_EQ(PlanRows(), m_before);

    ASSERT_TRUE(gCustomerDb.BeginTransaction());
    EXPECT_TRUE(ApplyFreedPorts(gCustomerDb));
    EXPECT_TRUE(gCustomerDb.InTransaction());  // the commit is the caller's
    ASSERT_TRUE(gCustomerDb.Commit());
    EXPECT_EQ(PlanRows(), m_applied);
    // Applying does not use up the record, which keeps its ports until ForgetFreedPorts.
    EXPECT_EQ(FreedPorts(), PortRange(4, 15));

    // A bigger card later does not bring the numbers back, nor does the record shrink.
    frmChild* sheet = CardSheet(30, 0);
    // BIG uses all 16 ports of the slot again, yet ports 4 to 15 stay recorded.
    EXPECT_TRUE(EditCell(*sheet, 1, 1, QStringLiteral("BIG")));
    EXPECT_EQ(FreedPorts(), PortRange(4, 15));
}

// With an empty record the apply still returns true, so having nothing to do is no failure.
TEST_F(CardLayoutPlanTest, ForgottenRecordEmptiesNothing)
{
    MakeCustomer(m_before);
    FreeSlotZeroPorts();
    ForgetFreedPorts();
    EXPECT_TRUE(FreedPorts().empty());
    ASSERT_TRUE(gCustomerDb.BeginTransaction());
    EXPECT_TRUE(ApplyFreedPorts(gCustomerDb));
    ASSERT_TRUE(gCustomerDb.Commit());
    EXPECT_EQ(PlanRows(), m_before);
}

TEST_F(CardLayoutPlanTest, FailedApplyLeavesTheRowsAfterRollback)
{
    MakeCustomer(m_before);
    // Port 6 comes after ports 4 and 5, which are changed by then.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TRIGGER refuse6 BEFORE UPDATE ON \"724\" WHEN OLD.port_no = 6 "
        "BEGIN SELECT RAISE(ABORT, 'port 6 is locked'); END")));
    FreeSlotZeroPorts();

    ASSERT_TRUE(gCustomerDb.BeginTransaction());
    // RAISE(ABORT) undoes only the failing statement, so the changes to ports 4 and 5 stay in the
    // open transaction until the caller rolls back.
    EXPECT_FALSE(ApplyFreedPorts(gCustomerDb));
    EXPECT_TRUE(gCustomerDb.LastError().contains(QStringLiteral("locked"))) << qPrintable(gCustomerDb.LastError());
    ASSERT_TRUE(gCustomerDb.Rollback());
    EXPECT_EQ(PlanRows(), m_before);

    // Without a transaction of the caller's it undoes its own steps.
    EXPECT_FALSE(ApplyFreedPorts(gCustomerDb));
    EXPECT_FALSE(gCustomerDb.InTransaction());
    EXPECT_EQ(PlanRows(), m_before);

    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TRIGGER refuse6")));
    // The failed attempts kept the record, so the same call can be repeated. With no transaction
    // open it commits its own work.
    EXPECT_TRUE(ApplyFreedPorts(gCustomerDb));
    EXPECT_FALSE(gCustomerDb.InTransaction());
    EXPECT_EQ(PlanRows(), m_applied);
}

// The record is filled first, because an apply with no freed ports would return true.
TEST_F(CardLayoutPlanTest, CustomerFileWithoutTheTableFails)
{
    ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/empty.tlm")));
    FreeSlotZeroPorts();
    ASSERT_TRUE(gCustomerDb.BeginTransaction());
    EXPECT_FALSE(ApplyFreedPorts(gCustomerDb));
    ASSERT_TRUE(gCustomerDb.Rollback());
}

}  // namespace
}  // namespace tlm::test
