#include "rules/CardLayoutRule.h"

#include "rules/CellRules.h"
#include "rules/RuleFamilies.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/SecondaryGrid.h"

#include <QMessageBox>

#include <algorithm>
#include <bitset>
#include <initializer_list>

// The card layout of the MMC 999 sheet: a card name put into the slot of a row (cabinet =
// the group selector, slot = row - 1) sets the card of the slot in gSlotCards and the
// devices of the slot's ports in gPortDevices. Only one refusal: a card that may stand
// once among the upper slots of a cabinet. (A name the slot's list does not offer never
// reaches the rule: the grid refuses it first, as it does any text a list cell does not
// offer.)

namespace tlm {

namespace {

constexpr int kCardCol = 1;  // where the sheet shows the card names
constexpr int kLastSlotRow = 12;

// The ports freed by cards in slots 0-8 whose station numbers await the save.
std::bitset<kPorts> gFreedPorts;

constexpr bool KindIn(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

// The card_define family of a system kind; 0 for a kind without cards.
int CardFamily(int kind)
{
    if (KindIn(kind, 1, 8) || KindIn(kind, 30, 37))
        return 1;
    if (KindIn(kind, 9, 16))
        return 2;
    if (KindIn(kind, 17, 18))
        return 3;
    if (KindIn(kind, 19, 20))
        return 4;
    if (kind == 21)
        return 5;
    return 0;
}

std::uint8_t ToByte(qint64 value)
{
    return std::uint8_t(std::clamp<qint64>(value, 0, 255));
}

void SetDevice(qint64 port, std::uint8_t device)
{
    if (port >= 0 && port < kPorts)
        gPortDevices[std::size_t(port)] = device;
}

void SetDevices(qint64 first, qint64 last, std::uint8_t device)
{
    for (qint64 port = std::max<qint64>(first, 0); port <= last && port < kPorts; ++port)
        gPortDevices[std::size_t(port)] = device;
}

// Devices from `first` on, one per port, in the order given.
void SetDeviceRun(qint64 first, std::initializer_list<std::uint8_t> devices)
{
    for (const std::uint8_t device : devices)
        SetDevice(first++, device);
}

void RecordFreed(qint64 first, qint64 last)
{
    for (qint64 port = std::max<qint64>(first, 0); port <= last && port < kPorts; ++port)
        gFreedPorts.set(std::size_t(port));
}

// The card of the family whose name (column 1) is the text, compared without regard to
// case as the card list's own lookups are.
struct Card {
    std::uint8_t id = kNoCard;
    qint64 portCount = 0;
    std::uint8_t device = kNoDevice;
};

bool FindCard(int family, const QString& name, Card& card)
{
    if (family == 0)
        return false;
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
    Recordset cards = gSheetInfoDb.OpenQuery(gSql, {family});
    if (!cards.IsOpen() || cards.FieldCount() < 6)
        return false;
    const bool found = cards.FindFirst([&name](const Recordset& rs) {
        return rs.Text(1).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!found)
        return false;
    card.id = ToByte(cards.Int(0, kNoCard));
    card.portCount = cards.Int(2, 0);
    card.device = ToByte(cards.Int(5, kNoDevice));
    return true;
}

QString CellText(const FlexGrid& grid, int row, int col)
{
    return row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols()
               ? TrimBlanks(grid.TextMatrix(row, col))
               : QString();
}

// The upper slots of a cabinet take each card once, and OJX and GZQ exclude each other.
// The upper slots start at row 9 in cabinet 0 of kinds 5-8 and 34-37, else at row 10.
bool UpperSlotTaken(const RuleCell& cell, const QString& value)
{
    const bool nineUp = cell.group == 0 && (KindIn(gSystemKind, 5, 8) || KindIn(gSystemKind, 34, 37));
    const int first = nineUp ? 9 : 10;
    if (cell.row < first)
        return false;
    const QString ojx = QStringLiteral("OJX");
    const QString gzq = QStringLiteral("GZQ");
    for (int r = first; r <= kLastSlotRow; ++r) {
        if (r == cell.row)
            continue;
        const QString other = CellText(*cell.grid, r, cell.col);
        if (other == value || (value == ojx && other == gzq) || (value == gzq && other == ojx))
            return true;
    }
    return false;
}

// Kinds 9-16: cards 3 and 13-15 have fixed devices.
void SetCardPortsNineToSixteen(const Card& card, qint64 start, qint64 end)
{
    switch (card.id) {
    case 3:
        SetDeviceRun(start, {18, 18, 18, 18, 15, 12, 255, 255, 255, 16});
        return;
    case 13:
        SetDeviceRun(start, {7, 7, 0, 0, 0, 0});
        break;
    case 14:
        SetDeviceRun(start, {7, 7, 19, 19, 19, 19});
        break;
    case 15:
        SetDeviceRun(start, {9, 9, 0, 0, 0, 0});
        break;
    default:
        SetDevices(start, start + card.portCount - 1, card.device);
        break;
    }
    SetDevices(start + card.portCount, end, kNoDevice);
}

// The other kinds (1-8, 17-20, 30-37).
void SetCardPortsOtherKinds(const RuleCell& cell, const Card& card, qint64 start, qint64 end)
{
    if (card.id == 40) {
        SetDeviceRun(start, {15, 15, 12, 14, 13, 12, 12, 255});
        return;
    }
    if (cell.row >= 10) {
        // An upper slot keeps its ports while another upper slot holds MISC; the last
        // upper slot never changes them.
        if (cell.row == kLastSlotRow)
            return;
        for (int r = 10; r <= kLastSlotRow; ++r) {
            if (r != cell.row && CellText(*cell.grid, r, cell.col) == QLatin1String("MISC"))
                return;
        }
        SetDevices(start, start + 7, kNoDevice);
        return;
    }
    SetDevices(start, start + card.portCount - 1, card.device);
    // The ports the card leaves free lose their devices now and their station numbers
    // when the sheet is saved.
    RecordFreed(start + card.portCount, end);
    SetDevices(start + card.portCount, end, kNoDevice);
    if (card.id == 26)
        SetDevice(start + card.portCount - 1, 15);
}

}  // namespace

void RunCardLayoutRule(RuleCell& cell)
{
    if (cell.mmc != 999 || !cell.grid || !cell.ports)
        return;
    const int cabinet = cell.group;
    const int slot = cell.row - 1;
    const bool found = cell.ports->FindFirst([cabinet, slot](const Recordset& rs) {
        return rs.Int(QStringLiteral("cabinet"), -1) == cabinet && rs.Int(QStringLiteral("slot"), -1) == slot;
    });
    if (!found)
        return;
    const qint64 start = cell.ports->Int(QStringLiteral("start"), 0);
    const qint64 end = cell.ports->Int(QStringLiteral("end"), -1);

    const QString value = CellText(*cell.grid, cell.row, cell.col);
    if (value == gOldCellValue)
        return;

    const int kind = gSystemKind;
    const bool otherKinds = !KindIn(kind, 9, 16) && kind != 21;
    if (otherKinds && UpperSlotTaken(cell, value)) {
        LangMessageBox(QMessageBox::Critical, 2038, 2024);
        RefuseCell(*cell.grid, cell.row, cell.col);
        return;
    }

    Card card;
    if (!FindCard(CardFamily(kind), value, card))
        return;
    if (cabinet >= 0 && cabinet < kCabinets && slot >= 0 && slot < kSlotsPerCabinet)
        gSlotCards[std::size_t(cabinet)][std::size_t(slot)] = card.id;

    if (KindIn(kind, 9, 16)) {
        SetCardPortsNineToSixteen(card, start, end);
    } else if (kind == 21) {
        SetDevices(start, start + card.portCount - 1, card.device);
        SetDevices(start + card.portCount, end, kNoDevice);
    } else {
        SetCardPortsOtherKinds(cell, card, start, end);
    }
}

std::vector<int> FreedPorts()
{
    std::vector<int> ports;
    for (int port = 0; port < kPorts; ++port) {
        if (gFreedPorts.test(std::size_t(port)))
            ports.push_back(port);
    }
    return ports;
}

bool ApplyFreedPorts(Database& customer)
{
    const bool ownTransaction = !customer.InTransaction();
    if (ownTransaction && !customer.BeginTransaction())
        return false;
    // The first row of the port, as a search of the table finds it.
    static const QString kSql[] = {
        QStringLiteral("UPDATE \"724\" SET tenant1_no = NULL WHERE rowid = "
                       "(SELECT rowid FROM \"724\" WHERE port_no = ? ORDER BY rowid LIMIT 1) "
                       "AND tenant1_no IS NOT NULL AND TRIM(tenant1_no) <> ''"),
        QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE rowid = "
                       "(SELECT rowid FROM \"724\" WHERE port_no = ? ORDER BY rowid LIMIT 1) "
                       "AND tenant2_no IS NOT NULL AND TRIM(tenant2_no) <> ''"),
    };
    bool ok = true;
    for (const int port : FreedPorts()) {
        for (const QString& sql : kSql) {
            if (!customer.Execute(sql, {port})) {
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
    }
    if (ownTransaction) {
        if (ok)
            ok = customer.Commit();
        if (!ok)
            customer.Rollback();
    }
    return ok;
}

void ForgetFreedPorts()
{
    gFreedPorts.reset();
}

}  // namespace tlm
