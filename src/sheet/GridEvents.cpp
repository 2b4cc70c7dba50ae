// The events of the sheet grid grdForm: entering a cell (old value, card slot,
// editability), opening the editor, the key filter of the open editor, the drop-down list
// before an edit and the checks after it. Most cells go to the cell edit rules
// (gCellRuleHooks, installed by rules/CellRules.h); the few sheets whose cells the window
// judges itself are handled here in front of them.

#include "sheet/GridEvents.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/DigitsNumber.h"
#include "sheet/SheetCells.h"
#include "sheet/SystemKinds.h"
#include "sheet/ValueForms.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

// Key codes of the grid's KeyDown and KeyPressEdit events.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyPageUp = 33;  // 33-36 Page Up, Page Down, End, Home; 37-40 the arrows
constexpr int kKeyDown = 40;

bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

// What a cell of a sheet judged here takes from the keyboard.
struct KeyRule {
    enum Kind { Any, None, Digits, Binary, AnyWhile };
    Kind kind = Any;
    int limit = 0;  // bytes the text may hold before the key (Digits, Binary, AnyWhile)

    bool Accepts(int key, int length) const
    {
        switch (kind) {
        case Any:
            return true;
        case None:
            return false;
        case Digits:
            return IsDigitKey(key) && length < limit;
        case Binary:
            return (key == '0' || key == '1') && length < limit;
        case AnyWhile:
            return length < limit;
        }
        return false;
    }
};

constexpr KeyRule Any() { return {KeyRule::Any, 0}; }
constexpr KeyRule NoKey() { return {KeyRule::None, 0}; }
constexpr KeyRule Digits(int n) { return {KeyRule::Digits, n}; }
constexpr KeyRule Binary(int n) { return {KeyRule::Binary, n}; }
constexpr KeyRule AnyWhile(int n) { return {KeyRule::AnyWhile, n}; }

bool InRows(int row, std::initializer_list<int> rows)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// MMC 8351 from data version 203 on, by group index and row.
KeyRule Mmc8351KeyRule(int group, int row)
{
    const bool from214 = gDbVersion >= 214;
    if (group == 1) {
        if (row == 2) return Digits(2);
        if (row == 4) return Binary(9);
        if (row == 5 || row == 6) return Digits(4);
        if (!from214 && (row == 1 || row == 7)) return Any();
        return NoKey();
    }
    if (group == 2) {
        if (row == 3) return Binary(9);
        if (row == 4 || row == 5) return Digits(4);
        if (!from214 && row == 1) return Digits(2);
        if (!from214 && row == 6) return Any();
        return NoKey();
    }
    if (row >= 1 && row <= 5) return Any();
    if (InRows(row, {6, 7, 10, 14, 15, 18})) return Digits(3);
    if (row == 8) return from214 ? NoKey() : Digits(2);
    if (InRows(row, {9, 16, 17, 19})) return Any();
    if (row >= 11 && row <= 13) return Digits(4);
    if (row == 20) return Binary(9);
    if (row == 21) return Digits(2);
    return NoKey();
}

// MMC 841 from data version 206 on, by row.
KeyRule Mmc841KeyRule(int row)
{
    if (row >= 1 && row <= 10) return Digits(8);
    if (row == 21) return Digits(13);
    if (InRows(row, {27, 41, 42, 49, 50, 52, 84})) return Any();
    if (row == 28 || row == 34) return AnyWhile(9);
    if (row == 35) return Digits(4);
    if (row == 43) return Digits(5);
    if (row == 51) return Binary(9);
    if ((row >= 58 && row <= 78) || (row >= 85 && row <= 112)) return Digits(3);
    return NoKey();
}

// MMC 8351 from data version 203 on: the rows a click opens for editing.
bool Mmc8351RowEditable(int group, int row)
{
    if (group == 1)
        return row == 1 || row == 2 || (row >= 4 && row <= 7);
    if (group == 2)
        return (row >= 3 && row <= 6) || (row == 1 && gDbVersion < 214);
    return true;
}

// MMC 841 from data version 206 on: the rows a click opens for editing.
bool Mmc841RowEditable(int row)
{
    return (row >= 1 && row <= 10) || InRows(row, {21, 27, 28, 34, 35}) || (row >= 41 && row <= 43)
           || (row >= 49 && row <= 52) || (row >= 58 && row <= 78) || (row >= 84 && row <= 112)
           || row == 124;
}

// Devices of table 724 whose station cells of MMC 112 take no keys.
bool IsMmc112LockedDevice(qint64 device)
{
    switch (device) {
    case 5: case 6: case 19: case 29: case 45: case 106: case 111:
        return true;
    default:
        return false;
    }
}

// ---- After-edit building blocks (the edited cell of the sheet grid) ----------------------

void ExactLengthMessage(int length)
{
    ShowMessageBox(QMessageBox::Critical,
                   GetLangText(2033) + QStringLiteral(" (%1) ").arg(length) + GetLangText(2034),
                   GetLangText(2024));
}

// A cell that is empty after trimming gets its old text back; the edit still counts.
void NotEmpty(FlexGrid& grid, int row, int col)
{
    if (TrimBlanks(grid.TextMatrix(row, col)).isEmpty())
        grid.SetTextMatrix(row, col, gOldCellValue);
}

void Range(FlexGrid& grid, int row, int col, std::int16_t minimum, std::int32_t maximum)
{
    CheckValueRange(minimum, maximum, CellWholeNumber(grid.TextMatrix(row, col)));
}

void ExactlyEight(FlexGrid& grid, int row, int col)
{
    const int length = grid.TextMatrix(row, col).size();
    if (length > 8) {
        AskTruncation(grid, row, col, 8);
    } else if (length < 8) {
        ExactLengthMessage(8);
        RefuseCell(grid, row, col);
    }
}

void SmallRange(FlexGrid& grid, int row, int col, std::int16_t minimum)
{
    if (gDbVersion < 214)
        Range(grid, row, col, minimum, 9);
    else
        NotEmpty(grid, row, col);
}

void Mmc8351AfterEdit(FlexGrid& grid, int group, int row, int col)
{
    if (group == 1) {
        if (row == 1 || row == 7) NotEmpty(grid, row, col);
        else if (row == 2) SmallRange(grid, row, col, 2);
        else if (row == 4) ExactlyEight(grid, row, col);
        else if (row == 5 || row == 6) Range(grid, row, col, 0, 300);
        return;
    }
    if (group == 2) {
        if (row == 1) SmallRange(grid, row, col, 2);
        else if (row == 3) ExactlyEight(grid, row, col);
        else if (row == 4 || row == 5) Range(grid, row, col, 0, 300);
        else if (row == 6) NotEmpty(grid, row, col);
        return;
    }
    if ((row >= 1 && row <= 5) || InRows(row, {9, 16, 17, 19})) NotEmpty(grid, row, col);
    else if (row == 6 || row == 7) Range(grid, row, col, 0, 63);
    else if (row == 8) SmallRange(grid, row, col, 1);
    else if (row == 10) Range(grid, row, col, 0, 12);
    else if (row == 11 || row == 12) Range(grid, row, col, 0, 300);
    else if (row == 13) Range(grid, row, col, 500, 700);
    else if (row == 14 || row == 15) Range(grid, row, col, 0, 25);
    else if (row == 18) Range(grid, row, col, 0, 16);
    else if (row == 20) ExactlyEight(grid, row, col);
    else if (row == 21) Range(grid, row, col, 0, 4);
}

// Twelve digits typed without dots become a dotted address: "192168001010" 192.168.1.10.
void AddressCell(FlexGrid& grid, int row, int col)
{
    const QString text = grid.TextMatrix(row, col);
    if (text.size() <= 11) {
        ExactLengthMessage(12);
        RefuseCell(grid, row, col);
        return;
    }
    const QString trimmed = TrimBlanks(text);
    if (trimmed.contains(QLatin1Char('.'))) {
        ShowMessageBox(QMessageBox::Critical,
                       GetLangText(2390) + QStringLiteral("\r\n") + GetLangText(2391),
                       GetLangText(2024));
        RefuseCell(grid, row, col);
        return;
    }
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        const std::int32_t value = CellWholeNumber(trimmed.mid(i * 3, 3));
        if (value > 255) {
            ShowMessageBox(QMessageBox::Critical,
                           GetLangText(2025) + QStringLiteral(" 0 ") + GetLangText(2026)
                               + QStringLiteral(" 255 ") + GetLangText(2027),
                           GetLangText(2028));
            RefuseCell(grid, row, col);
            return;
        }
        octets << QString::number(value);
    }
    grid.SetTextMatrix(row, col, octets.join(QLatin1Char('.')));
}

void Mmc841AfterEdit(FlexGrid& grid, int row, int col)
{
    const auto value = [&] { return CellWholeNumber(grid.TextMatrix(row, col)); };
    if ((row >= 1 && row <= 5) || (row >= 7 && row <= 10)) {
        Range(grid, row, col, 0, 9999);
        if (!gCellValid)
            return;
        // Written as a version label: 305 V3.05, 1203 V12.03.
        const QString t = TrimBlanks(grid.TextMatrix(row, col));
        if (t.size() < 3)
            grid.SetTextMatrix(row, col, gOldCellValue);
        else if (t.size() == 3)
            grid.SetTextMatrix(row, col, QStringLiteral("V") + t.at(0) + QLatin1Char('.') + t.mid(1, 2));
        else
            grid.SetTextMatrix(row, col, QStringLiteral("V") + t.left(2) + QLatin1Char('.') + t.mid(2, 2));
        // The field keeps a version as its 16-bit pattern; V80.00 would be its unset marker.
        if (t.size() >= 3 && VersionValue(grid.TextMatrix(row, col)) == 0x8000)
            RefuseCell(grid, row, col);
    } else if (row == 6) {
        Range(grid, row, col, 0, 254);
        if (gCellValid)
            grid.SetTextMatrix(row, col, QString::number(value()));
    } else if (row == 21) {
        AddressCell(grid, row, col);
    } else if (InRows(row, {27, 41, 42, 49, 50, 52, 84})) {
        NotEmpty(grid, row, col);
    } else if (row == 28 || row == 34) {
        AskTruncation(grid, row, col, 8);
    } else if (row == 35) {
        Range(grid, row, col, 0, 250);
    } else if (row == 43) {
        const std::int32_t v = value();
        if (v == 0)
            return;
        Range(grid, row, col, 30, 1800);
        if (gCellValid && v % 10 != 0) {
            ShowMessageBox(QMessageBox::Critical, GetLangText(2039), GetLangText(2024));
            grid.SetTextMatrix(row, col, gOldCellValue);
        }
    } else if (row == 51) {
        ExactlyEight(grid, row, col);
    } else if ((row >= 58 && row <= 78) || (row >= 89 && row <= 112)) {
        Range(grid, row, col, 0, 63);
    } else if (row == 85) {
        Range(grid, row, col, 0, 23);
    } else if (row == 86) {
        Range(grid, row, col, 0, 59);
    } else if (row == 87) {
        if (value() != 0)
            Range(grid, row, col, 5, 99);
    } else if (row == 88) {
        if (!TrimBlanks(grid.TextMatrix(row, col)).isEmpty())
            Range(grid, row, col, 0, 99);
    }
}

// ---- Lists before an edit ------------------------------------------------------------------

// Items of the list, in the order given, joined by "|".
QString Items(Recordset& items, std::initializer_list<int> ids)
{
    QStringList entries;
    for (int id : ids)
        entries << GetTextById(items, id);
    return entries.join(QLatin1Char('|'));
}

// An empty first entry, then the items first..last that have a text.
QString OpenItemList(Recordset& items, int first, int last)
{
    QString list;
    for (int id = first; id <= last; ++id) {
        const QString text = GetTextById(items, id);
        if (!text.isEmpty())
            list += QLatin1Char('|') + text;
    }
    return list;
}

// The key feature list of the key programming sheets: the arguments of the feature named
// in column 1 of the row.
QString KeyFeatureList(const QString& feature)
{
    Recordset rows = gSheetInfoDb.OpenTable(QStringLiteral("item_info"), QStringLiteral("mmc_no = 7223"));
    if (!rows.IsOpen() || rows.IsEmpty())
        return {};
    const auto applicableRow = [&rows](const Recordset::Predicate& match) {
        rows.MoveFirst();
        bool found = rows.FindFirst(match);
        while (found && !rows.NoMatch()) {
            if (CurrentRowApplies(rows))
                return true;
            found = rows.FindNext(match);
        }
        return false;
    };
    const bool named = applicableRow([&feature](const Recordset& r) {
        return r.Text(QStringLiteral("name")).compare(feature, Qt::CaseInsensitive) == 0;
    });
    if (!named)
        return {};
    const qint64 id = rows.Int(1);
    if (id == 16)
        return QStringLiteral("PERS|STN|SYS");
    if (id != 11)
        return {};
    QString list;
    for (int argument = 400; argument <= 407; ++argument) {
        if (!applicableRow([argument](const Recordset& r) { return r.Int(1) == argument; }))
            continue;
        const QString name = rows.Text(2);
        list += argument == 400 ? name : QLatin1Char('|') + name;
    }
    return list;
}

// The list the window gives a cell of its own sheets; nullopt sends the cell on to the
// BeforeEdit table.
std::optional<QString> SheetComboList(const frmChild& sheet, Recordset& items, int row, int col)
{
    const FlexGrid& grid = *sheet.grdForm;
    const int mmc = sheet.Mmc();
    const int group = sheet.cboGroup->currentIndex();
    const auto cell = [&grid](int r, int c) { return TrimBlanks(grid.TextMatrix(r, c)); };
    const auto item = [&items](int id) { return GetTextById(items, id); };
    const auto range = [&items](int first, int last) { return ItemList(items, first, last); };

    switch (mmc) {
    case 411:
        if (col == 2)
            return range(0, 4);
        if (col == 3) {
            const QString kind = cell(row, 2);
            if (kind == item(4))
                return QString();
            if (gCountryId == 0 || gCountryId == 1 || kind == item(0))
                return range(10, 12);
            return range(20, 37);
        }
        return QString();
    case 425:
    case 430: {
        const int shift = mmc == 425 ? 0 : 1;
        if (col == 24 + shift)
            return range(30, 36);
        if (col == 25 + shift)
            return range(40, 46);
        if (col == 26 + shift)
            return Items(items, {60, 61});
        break;
    }
    case 4251:
        if (col == 22)
            return range(20, 26);
        if (col == 23)
            return range(30, 36);
        break;
    case 6011:
        if (row == 3)
            return CellWholeNumber(grid.TextMatrix(0, col)) == 3 ? Items(items, {0, 1, 4})
                                                                 : Items(items, {0, 1});
        if (row == 4)
            return cell(3, col) == item(0) ? range(10, 12) : range(10, 11);
        return QString();
    case 701:
        if (col == 2) {
            const int selector = gSystemKind >= 30 && gSystemKind <= 37 ? 248 : 240;
            return CellNumber(grid.TextMatrix(row, 0)) == selector ? range(10, 17) : range(0, 1);
        }
        break;
    case 716:
        if (group == 0 || group == -1)
            return range(10, 11);
        if (group == 1)
            return col == 2 ? range(20, 23) : QString();
        if (group == 3)
            return QStringLiteral("1|2|3|4");
        return QString();
    case 722:
    case 723:
        return col == 2 ? KeyFeatureList(cell(row, 1)) : QString();
    case 725:
        if (row == 25)
            return range(0, 1);
        break;
    case 7531:
        return cell(row, col) == QLatin1String("None") ? QString() : QStringLiteral("No|Yes");
    case 805:
        if (row < 65 || row == 74 || row == 75) {
            QString list = item(0);
            for (int id = 1; id <= 7; ++id) {
                const QString text = item(id);
                if (!text.isEmpty())
                    list += QLatin1Char('|') + text;
            }
            return list;
        }
        return QString();
    case 810:
        if (HaltLevelOfGroup(gSystemKind, group) == 2)
            return col == 3 ? range(0, 1) : QString();
        return col == 1 ? range(0, 1) : QString();
    case 823:
        if (col == 2) {
            const double value = CellNumber(grid.TextMatrix(row, 0));
            if (value >= 48)
                return value == 50 ? range(0, 3) : QStringLiteral("0|1|2|3");
            return range(10, 11);
        }
        break;
    case 826:
        if (col == 1)
            return QStringLiteral("1|2|3|SELF");
        if (col == 2)
            return QStringLiteral("1|2|3|4|5|6|7|8|9|SELF");
        return QString();
    case 8351:
        if (gDbVersion < 203)
            break;
        if (group == 1) {
            if (row == 1) return Items(items, {1, 3});
            if (row == 2 && gDbVersion >= 214) return QStringLiteral("|") + range(117, 124);
            if (row == 7) return range(10, 11);
            return QString();
        }
        if (group == 2)
            return row == 6 ? range(10, 11) : QString();
        if (row == 1) return range(1, 4);
        if ((row >= 2 && row <= 5) || InRows(row, {9, 16, 17})) return range(10, 11);
        if (row == 8 && gDbVersion >= 214) return OpenItemList(items, 132, 172);
        if (row == 19) return range(30, 33);
        return QString();
    case 8362:
        if (row >= 19)
            return QString();
        break;
    case 837:
        if (row >= 25) {
            if (row == 25) return Items(items, {45, 46});
            if (row == 26) return Items(items, {50, 51});
            if (row == 28) return Items(items, {55, 56});
            if (row == 30) return Items(items, {35, 36});
            return QString();
        }
        break;
    case 841:
        if (gDbVersion < 206)
            break;
        if (row == 27) return range(10, 12);
        if (row == 41 || row == 42) return Items(items, {50, 51});
        if (row == 49) return range(21, 24);
        if (row == 50) return range(21, 29);
        if (row == 52) return Items(items, {40, 41});
        if (row == 84) return range(60, 62);
        if (row == 124) return range(0, 1);
        return QString();
    case 860:
        if (row >= 9)
            return Items(items, {15, 16});
        break;
    default:
        break;
    }
    return std::nullopt;
}

// ---- A text that is no entry of its cell's list -------------------------------------------

constexpr int kTextNoEntryOfList = 2546;

// The entries of a cell's list, trimmed, its blank ones left out.
QStringList ListEntries(const QString& list)
{
    QStringList entries;
    for (const QString& entry : FlexGrid::ComboEntries(list)) {
        const QString text = TrimBlanks(entry);
        if (!text.isEmpty())
            entries << text;
    }
    return entries;
}

// The entries of a cell's list when the cell also takes typing and the list offers item
// texts of the MMC (what its column stores is the item's code); empty for a list of numbers
// or stations, a list that takes no typing, and no list.
QStringList TypedItemEntries(const QString& list, std::int16_t mmc)
{
    if (!FlexGrid::ComboAcceptsTyping(list))
        return {};
    const QStringList entries = ListEntries(list);
    if (entries.isEmpty())
        return {};
    Recordset items = OpenItemRows(mmc);
    for (const QString& entry : entries) {
        if (GetTextById(items, GetIdByText(items, entry)).compare(entry, Qt::CaseInsensitive) != 0)
            return {};
    }
    return entries;
}

// The entries of a cell's list when the cell takes no typing: it holds one of them or
// nothing; empty for a list that takes typing, and no list.
QStringList FixedListEntries(const QString& list)
{
    if (list.isEmpty() || FlexGrid::ComboAcceptsTyping(list))
        return {};
    return ListEntries(list);
}

// The columns whose list offers a placeholder item beside the whole numbers typed into them:
// 714's Priority, DGP Tone and SLT Cadence offer "Not Set" and store a typed number. (840's
// request column and 849's setting column, lists of one item too, store item codes only.)
bool TakesNumbersBesideItems(std::int16_t mmc, int col)
{
    return mmc == 714 && col >= 19 && col <= 21;
}

void RefuseAsNoEntryOf(FlexGrid& grid, int row, int col, const QString& text, const QStringList& entries)
{
    ShowMessageBox(QMessageBox::Critical, GetLangText(kTextNoEntryOfList).arg(text, entries.join(QStringLiteral(", "))),
                   GetLangText(2024));
    RefuseCell(grid, row, col);
}

}  // namespace

bool RefusedAsNoEntry(FlexGrid& grid, int row, int col, const QString& text, std::int16_t mmc)
{
    if (text.isEmpty())
        return false;
    if (TakesNumbersBesideItems(mmc, col) && DigitsNumber(text))
        return false;
    const QString list = grid.ComboList();
    const bool typing = FlexGrid::ComboAcceptsTyping(list);
    if (!typing && gCellRuleHooks.listsValueDomain(mmc, row, col))
        return false;
    const QStringList entries = typing ? TypedItemEntries(list, mmc) : FixedListEntries(list);
    if (entries.isEmpty())
        return false;
    for (const QString& entry : entries) {
        if (entry.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        // An entry typed in another letter case is shown as the list spells it.
        if (entry != text)
            grid.SetTextMatrix(row, col, entry);
        return false;
    }
    RefuseAsNoEntryOf(grid, row, col, text, entries);
    return true;
}

void SheetGridPageBreak(const FlexGrid& grid, int row, bool& mayBreak)
{
    for (int col = 0; col < grid.Cols(); ++col) {
        if (grid.MergedRange(row, col).top() < row) {
            mayBreak = false;
            return;
        }
    }
}

// ---- Entering a cell -----------------------------------------------------------------------

namespace {

// The MMC the rules know the sheet by: MMC 845 by its sub-table (8450 or 8451).
std::int16_t RulesMmc(const frmChild& sheet)
{
    if (sheet.Mmc() == 845)
        return static_cast<std::int16_t>(sheet.txtTemp->text().trimmed().toInt());
    // The SIP sheet's groups have their own rule rows, under 8370 + the group's index.
    if (sheet.Mmc() >= 8370 && sheet.Mmc() <= 8375 && sheet.cboGroup && sheet.cboGroup->currentIndex() >= 0
        && sheet.cboGroup->currentIndex() <= 5)
        return static_cast<std::int16_t>(8370 + sheet.cboGroup->currentIndex());
    return sheet.Mmc();
}

// The shared sheet state and the rules describe the sheet in front: a window that is
// not in front (one being set up behind it) leaves them alone.
bool IsFront(const frmChild* sheet) { return ActiveSheet() == sheet; }

}  // namespace

void frmChild::grdForm_Click()
{
    if (!IsFront(this))
        return;
    FlexGrid& grid = *grdForm;
    const int row = grid.Row();
    const int col = grid.Col();
    if (col < grid.FixedCols() || row < grid.FixedRows())
        return;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    gOldCellValue = text;
    const std::int16_t mmc = Mmc();
    if (mmc == 999)
        mCardSlot = static_cast<std::uint8_t>(row - 1);

    if (mmc == 845) {
        gCellRuleHooks.setCellEditable(RulesMmc(*this), row, col);
    } else if (mmc == 8455) {
        int key = 0;
        gCellRuleHooks.mmc8455Cell(0, text, row, col, key);
    } else if (mmc == 8351 && gDbVersion >= 203) {
        grid.SetEditable(Mmc8351RowEditable(cboGroup->currentIndex(), row) ? FlexGrid::EditKeyboardMouse
                                                                           : FlexGrid::EditNone);
    } else if (mmc == 8362 && row >= 19) {
        grid.SetEditable(FlexGrid::EditKeyboardMouse);
    } else if (mmc == 841 && gDbVersion >= 206) {
        grid.SetEditable(Mmc841RowEditable(row) ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone);
    } else if (mmc == 8471) {
        grid.SetEditable(text == GetLangText(10000) ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
    } else {
        // On the MMC 999 sheet this also lists the ports of the slot in grdToll.
        gCellRuleHooks.setCellEditable(mmc, row, col);
    }
}

void frmChild::grdForm_RowColChange()
{
    if (!IsFront(this))
        return;
    FlexGrid& grid = *grdForm;
    const int row = grid.Row();
    const int col = grid.Col();
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    gOldCellValue = text;
    const std::int16_t mmc = Mmc();
    if (mmc == 999) {
        mCardSlot = row < grid.FixedRows() ? 0 : static_cast<std::uint8_t>(row - 1);
        gCellRuleHooks.setCellEditable(999, row, col);
    } else if (mmc == 845) {
        gCellRuleHooks.setCellEditable(RulesMmc(*this), row, col);
    } else if (mmc == 8455) {
        int key = 0;
        gCellRuleHooks.mmc8455Cell(0, text, row, col, key);
    } else if (mmc == 8471) {
        grid.SetEditable(text == GetLangText(10000) ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
    } else {
        gCellRuleHooks.setCellEditable(mmc, row, col);
    }
}

// ---- Opening the editor --------------------------------------------------------------------

void frmChild::grdForm_DblClick()
{
    if (grdForm->Editable() == FlexGrid::EditKeyboardMouse)
        grdForm->EditCell();
}

void frmChild::grdForm_KeyDown(int& keyCode, int shift)
{
    // The arrows, Page Up and Down, Home and End move between cells; every other plain key
    // opens the editor.
    const bool moves = keyCode >= kKeyPageUp && keyCode <= kKeyDown;
    if (shift == 0 && !moves && Mmc() != 714)
        grdForm->EditCell();
}

// ---- Keys typed into the editor ------------------------------------------------------------

void frmChild::grdForm_KeyPressEdit(int row, int col, int& keyAscii)
{
    FlexGrid& grid = *grdForm;
    if (keyAscii == kKeyEnter) {
        // Enter ends the edit and goes on to the row below, except on the last row.
        if (grid.Row() < grid.Rows() - 1)
            grid.SetRow(grid.Row() + 1);
        return;
    }
    if (keyAscii == kKeyBackspace)
        return;
    if (!IsFront(this))
        return;

    // Bytes of the code page before the key lands, held in 8 bits (a longer text counts 255).
    const int length = std::min(CountLegacyBytes(grid.EditText()), 255);
    const int key = keyAscii;
    const auto apply = [&](const KeyRule& rule) {
        if (!rule.Accepts(key, length))
            keyAscii = 0;
    };
    const std::int16_t mmc = Mmc();
    const int group = cboGroup->currentIndex();

    if (mmc == 112 && (col == 5 || col == 9 || col == 13)) {
        // Station cells of ports whose device takes no station number stay empty. A port
        // without a row in the numbering plan only has the length limit.
        Recordset plan;
        if (gCustomerDb.IsOpen())
            plan = gCustomerDb.OpenTable(QStringLiteral("724"), QStringLiteral("port_no = ?"),
                                         {qlonglong(CellWholeNumber(grid.TextMatrix(row, 0)))});
        bool locked = length >= 17;
        if (plan.IsOpen() && !plan.IsEmpty()) {
            plan.MoveFirst();
            locked = locked || (!plan.IsNull(1) && IsMmc112LockedDevice(plan.Int(1)));
        }
        plan.Close();
        if (locked)
            keyAscii = 0;
    } else if ((mmc == 601 || mmc == 603 || mmc == 615) && row >= 26) {
        if (!(key == '*' || key == '#' || (IsDigitKey(key) && length < 5)))
            keyAscii = 0;
    } else if (mmc == 715 && row >= 26) {
        apply(AnyWhile(9));
    } else if (mmc == 716) {
        if (group == 1 && col == 1)
            apply(Digits(4));
        else if (group == 2 && col == 1)
            apply(Digits(10));
    } else if (mmc == 804 && col == 8) {
        apply(Digits(TrimBlanks(grid.TextMatrix(row, 1)) == QLatin1String("OMBRI") ? 4 : 5));
    } else if (mmc == 805 && row >= 65) {
        apply(Digits(1));
    } else if (mmc == 837 && (row == 26 || row == 27)) {
        apply(Digits(12));
    } else if (mmc == 8351 && gDbVersion >= 203) {
        apply(Mmc8351KeyRule(group, row));
    } else if (mmc == 8362 && row >= 19) {
        if (!(key == '*' || (IsDigitKey(key) && length < 17)))
            keyAscii = 0;
    } else if (mmc == 840 && col == 11) {
        apply(Binary(9));
    } else if (mmc == 841 && gDbVersion >= 206) {
        apply(Mmc841KeyRule(row));
    } else if (mmc == 8455) {
        gCellRuleHooks.mmc8455Cell(1, TrimBlanks(grid.TextMatrix(row, col)), row, col, keyAscii);
    } else {
        gCellRuleHooks.filterEditKey(RulesMmc(*this), row, col, keyAscii);
    }
}

// ---- The list before an edit ---------------------------------------------------------------

void frmChild::grdForm_BeforeEdit(int row, int col, bool& cancel)
{
    (void)cancel;  // the editor always opens
    FlexGrid& grid = *grdForm;
    grid.SetComboList(QString());
    if (!IsFront(this))
        return;
    const std::int16_t mmc = RulesMmc(*this);
    Recordset items = OpenItemRows(mmc);
    if (grid.IsFixedCell(row, col))
        return;

    if (Mmc() == 8455) {
        int key = 0;
        gCellRuleHooks.mmc8455Cell(2, TrimBlanks(grid.TextMatrix(row, col)), row, col, key);
        return;
    }
    if (const std::optional<QString> list = SheetComboList(*this, items, row, col)) {
        grid.SetComboList(*list);
        return;
    }
    // Every other cell: the list of its BeforeEdit rule, if any.
    gCellRuleHooks.buildBeforeEditList(mmc, row, col);
}

// ---- The checks after an edit --------------------------------------------------------------

void frmChild::grdForm_AfterEdit(int row, int col)
{
    if (!IsFront(this))
        return;
    FlexGrid& grid = *grdForm;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text == gOldCellValue)
        return;
    gCellValid = true;
    const std::int16_t mmc = Mmc();
    if (RefusedAsNoEntry(grid, row, col, text, RulesMmc(*this)))
        return;
    if (mmc == 845) {
        gCellRuleHooks.checkAfterEdit(RulesMmc(*this), row, col);
    } else if (mmc == 8455) {
        int key = 0;
        gCellRuleHooks.mmc8455Cell(3, text, row, col, key);
    } else if (mmc == 8351 && gDbVersion >= 203) {
        Mmc8351AfterEdit(grid, cboGroup->currentIndex(), row, col);
    } else if (mmc == 8362 && row >= 19) {
        AskTruncation(grid, row, col, 16);
    } else if (mmc == 841 && gDbVersion >= 206) {
        Mmc841AfterEdit(grid, row, col);
    } else {
        gCellRuleHooks.checkAfterEdit(mmc, row, col);
    }
    // The card configuration's port grid shows the ports of the card the slot holds now.
    if (mmc == 999)
        gCellRuleHooks.setCellEditable(mmc, row, col);
    if (gCellValid)
        gSheetModified = true;
}

}  // namespace tlm
