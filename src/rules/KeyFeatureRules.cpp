#include "rules/RuleFamilies.h"

#include "core/KeyCodec.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "rules/KeyArgumentRule.h"
#include "rules/RuleChecks.h"
#include "sheet/frmCellSelection.h"

#include <QStringList>

#include <algorithm>

// The key feature names (column 1) and key arguments (column 2) of the key programming
// sheets, MMC 722 (per station) and MMC 723 (per keyset type). Column 0 holds the key
// number.
//
// A feature name is completed from the feature list (item_info 7223, id below 320): a
// whole name is taken as typed, anything else opens the value pop-up with the names that
// begin with it (or the whole list). A feature that may stand on one key only is refused
// when another key of the sheet has it; a changed feature empties the key's argument.
//
// The argument is checked by the feature's code: a range, a value domain, the wait codes,
// a three-character code, or nothing (the argument is emptied). No two keys may hold the
// same feature with the same argument.

namespace tlm {

namespace {

constexpr int kKeyCol = 0;
constexpr int kFeatureCol = 1;
constexpr int kArgumentCol = 2;

constexpr int kTextNoValue = 2023;
constexpr int kTextInputError = 2024;
constexpr int kTextRangeFrom = 2025;
constexpr int kTextRangeTo = 2026;
constexpr int kTextRangeEnd = 2027;
constexpr int kTextRangeError = 2028;
constexpr int kTextExactly = 2033;
constexpr int kTextCharacters = 2034;
constexpr int kTextNoFeatureShown = 2493;

bool IsKeySheet(std::int16_t mmc)
{
    return mmc == 722 || mmc == 723;
}

// Features that may stand on any number of keys of one sheet; every other code, none
// included, on one key only.
bool IsMultiKeyFeature(int code)
{
    switch (code) {
    case 0: case 8: case 10: case 11: case 16: case 17: case 22: case 23: case 27:
    case 36: case 39: case 43: case 52: case 55: case 73: case 74: case 85: case 86:
    case 87: case 92: case 94: case 97: case 99: case 121: case 128: case 135:
    case 140: case 141: case 142: case 150: case 200: case 201: case 202: case 203:
        return true;
    default:
        return false;
    }
}

bool IsBigKind(int kind)
{
    return (kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37);
}

bool IsKind17Or18(int kind)
{
    return kind == 17 || kind == 18;
}

bool IsAsciiLetters(const QString& text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    });
}

FlexGrid* RuleGrid(const RuleCell& cell)
{
    return cell.grid ? cell.grid : ActiveSheetGrid();
}

void ShowInputError(const QString& prompt)
{
    ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(kTextInputError));
}

// ---- Feature names ---------------------------------------------------------------------

// The LIKE pattern of the names that begin with the entry: "?" stands for any one
// character; a character LIKE would read as a pattern is escaped.
QString BeginsWithPattern(const QString& entry)
{
    QString pattern;
    for (const QChar c : entry) {
        if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('_');
            continue;
        }
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

// The candidate features of an entry: the feature of that name (letter case ignored), else
// the features whose names begin with it, else every feature; the last two by name.
Recordset OpenFeatureCandidates(const QString& entry)
{
    const SqlParams base{kKeyItemMmc, kFirstKeySetId};
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE mmc_no = ? AND id < ? AND name = ? COLLATE NOCASE");
    Recordset rows = gSheetInfoDb.OpenQuery(gSql, SqlParams(base) << entry);
    if (rows.IsOpen() && !rows.Eof())
        return rows;
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE mmc_no = ? AND id < ? AND name LIKE ? ESCAPE '\\' "
        "ORDER BY name COLLATE NOCASE");
    rows = gSheetInfoDb.OpenQuery(gSql, SqlParams(base) << BeginsWithPattern(entry));
    if (rows.IsOpen() && !rows.Eof())
        return rows;
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE mmc_no = ? AND id < ? ORDER BY name COLLATE NOCASE");
    return gSheetInfoDb.OpenQuery(gSql, base);
}

// The names of the applicable candidates; *taken is set when one of them is the entry in
// capitals (the entry is then taken as typed, and the names are of no further use).
QStringList ApplicableFeatureNames(const QString& entry, bool* taken)
{
    *taken = false;
    QStringList names;
    const QString upper = entry.toUpper();
    const int nameIndex = 2;
    Recordset rows = OpenFeatureCandidates(entry);
    for (; rows.IsOpen() && !rows.Eof(); rows.MoveNext()) {
        if (!CurrentRowApplies(rows))
            continue;
        const QString name = TrimBlanks(rows.Text(nameIndex));
        if (name == upper) {
            *taken = true;
            return {};
        }
        names << name;
    }
    return names;
}

// ---- Arguments -------------------------------------------------------------------------

void CheckRange(std::int16_t minimum, std::int32_t maximum, const QString& value)
{
    CheckValueRange(minimum, maximum, CellWholeNumber(value));
}

// Code 39: 0-999 where the system takes the whole band, else 0-49 and 500-999.
void CheckTwoBands(FlexGrid& grid, const RuleCell& cell)
{
    const int kind = gSystemKind;
    const bool wholeBand = gDbVersion >= 206 && (((kind >= 5 && kind <= 8) && gCountryId != 1) ||
                                                 ((kind >= 30 && kind <= 37) && gOption25));
    if (wholeBand) {
        CheckRange(0, 999, cell.value);
        return;
    }
    const double x = CellNumber(cell.value);
    if ((x >= 0 && x <= 49) || (x >= 500 && x <= 999))
        return;
    const QString prompt = GetLangText(kTextRangeFrom) + QStringLiteral(" 0 ") + GetLangText(kTextRangeTo)
                           + QStringLiteral(" 49 ,") + QStringLiteral(" 500 ") + GetLangText(kTextRangeTo)
                           + QStringLiteral(" 999") + GetLangText(kTextRangeEnd);
    ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(kTextRangeError));
    RefuseCell(grid, cell.row, kArgumentCol);
}

// Code 140: a wait code is taken as typed (no pair check then: returns false); otherwise
// the pop-up offers the wait codes. Returns whether the pair check follows.
bool CheckWaitCode(FlexGrid& grid, const RuleCell& cell)
{
    QStringList codes;
    const int count = CountWaitStations(codes, static_cast<std::uint8_t>(cell.tenant == 1 ? 1 : 0));
    codes = codes.mid(0, std::max(count, 0));
    if (codes.contains(cell.value))
        return false;
    if (codes.isEmpty()) {
        ShowInputError(GetLangText(kTextNoValue));
        RefuseCell(grid, cell.row, cell.col);
        return false;
    }
    const QString picked = AskCellSelection(codes);
    if (picked.isEmpty())
        RefuseCell(grid, cell.row, cell.col);
    else
        grid.SetTextMatrix(cell.row, cell.col, picked);
    return true;
}

// Code 141: exactly three characters, the first two a number up to 49.
void CheckThreeCharacters(FlexGrid& grid, RuleCell& cell)
{
    if (cell.value.size() < 3) {
        ShowInputError(GetLangText(kTextExactly) + QStringLiteral(" (3) ") + GetLangText(kTextCharacters));
        RefuseCell(grid, cell.row, cell.col);
        return;
    }
    if (cell.value.size() > 3) {
        grid.SetTextMatrix(cell.row, cell.col, cell.value);
        AskTruncation(grid, cell.row, cell.col, 3);
        if (!gCellValid)
            return;
        cell.value = grid.TextMatrix(cell.row, cell.col);
    }
    if (CellNumber(cell.value.left(2)) > 49) {
        const QString prompt = GetLangText(kTextRangeFrom) + QStringLiteral(" (000) ")
                               + GetLangText(kTextRangeTo) + QStringLiteral(" (49*)")
                               + GetLangText(kTextRangeEnd);
        ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(kTextRangeError));
        RefuseCell(grid, cell.row, cell.col);
    }
}

// Code 55: a member of its domain that can be stored as it reads.
void CheckStationOrDigits(FlexGrid& grid, const RuleCell& cell)
{
    if (RefuseKeyArgumentNotStoredAsTyped(grid, cell.row, cell.col, kStationOrDigitsFeature, cell.value))
        return;
    CheckLineTypeValue(55, cell.value);
    if (!gCellValid)
        return;
    // A member picked in the domain's pop-up is tested as well.
    const QString now = TrimBlanks(grid.TextMatrix(cell.row, cell.col));
    if (now != cell.value)
        RefuseKeyArgumentNotStoredAsTyped(grid, cell.row, cell.col, kStationOrDigitsFeature, now);
}

// No other key of the sheet may hold the same feature with the same argument.
void CheckFeaturePair(FlexGrid& grid, const RuleCell& cell, int code)
{
    const QString feature = TrimBlanks(grid.TextMatrix(cell.row, kFeatureCol));
    const QString argument = TrimBlanks(grid.TextMatrix(cell.row, kArgumentCol));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == cell.row)
            continue;
        const QString other = TrimBlanks(grid.TextMatrix(r, kArgumentCol));
        if (other.isEmpty() || other != argument ||
            TrimBlanks(grid.TextMatrix(r, kFeatureCol)) != feature)
            continue;
        ShowDuplicateMessage();
        if (code == 11 || code == 16) {
            // A feature whose argument names it: the key loses both.
            grid.SetTextMatrix(cell.row, kFeatureCol, QString());
            grid.SetTextMatrix(cell.row, kArgumentCol, QString());
            gCellValid = false;
        } else {
            RefuseCell(grid, cell.row, kArgumentCol);
        }
        return;
    }
}

}  // namespace

void CheckKeyFeatureEntry(RuleCell& cell)
{
    if (!IsKeySheet(cell.mmc) || cell.col != kFeatureCol)
        return;
    FlexGrid* grid = RuleGrid(cell);
    if (!grid)
        return;
    gCellValid = false;
    // Only letters reach the queries; anything else asks for the whole list.
    QString entry = IsAsciiLetters(cell.value) ? cell.value : QStringLiteral("?");

    bool taken = false;
    QStringList names = ApplicableFeatureNames(entry, &taken);
    if (!taken && names.isEmpty() && entry != QLatin1String("?")) {
        entry = QStringLiteral("?");
        names = ApplicableFeatureNames(entry, &taken);
    }
    QString name;
    if (taken) {
        name = entry.toUpper();
        gCellValid = true;
    } else if (names.isEmpty()) {
        // Not a single feature applies to the open data.
        ShowInputError(GetLangText(kTextNoValue));
        RefuseCell(*grid, cell.row, kFeatureCol);
        return;
    } else {
        name = AskCellSelection(names);
    }
    cell.value = entry;
    if (name.isEmpty()) {
        RefuseCell(*grid, cell.row, kFeatureCol);
        return;
    }

    const int code = KeyFeatureCodeOfName(name);
    if (!IsMultiKeyFeature(code)) {
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            if (r != cell.row && TrimBlanks(grid->TextMatrix(r, kFeatureCol)).toUpper() == name) {
                ShowDuplicateMessage();
                RefuseCell(*grid, cell.row, kFeatureCol);
                return;
            }
        }
    }
    if (name != gOldCellValue)
        grid->SetTextMatrix(cell.row, kArgumentCol, QString());
    grid->SetTextMatrix(cell.row, kFeatureCol, name);
    gCellValid = true;
}

void CheckKeyArgumentEntry(RuleCell& cell)
{
    if (!IsKeySheet(cell.mmc) || cell.col != kArgumentCol)
        return;
    FlexGrid* grid = RuleGrid(cell);
    if (!grid)
        return;
    // A key without a feature the sheet shows (none set, or a stored code it can't name)
    // takes no argument: the typed text is refused, and a stored argument stays as it was.
    if (TrimBlanks(grid->TextMatrix(cell.row, kFeatureCol)).isEmpty()) {
        if (TrimBlanks(cell.value) == TrimBlanks(gOldCellValue))
            return;
        ShowInputError(GetLangText(kTextNoFeatureShown));
        RefuseCell(*grid, cell.row, kArgumentCol);
        return;
    }
    const int code = KeyFeatureCodeOfName(grid->TextMatrix(cell.row, kFeatureCol));
    const int kind = gSystemKind;
    const QString& v = cell.value;
    bool emptied = false;
    bool pairCheck = true;
    switch (code) {
    case 0: CheckRange(0, 999, v); break;
    case 8: CheckRange(1, 4, v); break;
    case 10: CheckRange(1, CellWholeNumber(grid->TextMatrix(grid->Rows() - 1, kKeyCol)), v); break;
    case 11: case 16: break;
    case 17: CheckLineTypeValue(17, v); break;
    case 22: CheckLineTypeValue(600, v); break;
    case 23: CheckRange(1, IsBigKind(kind) ? 99 : 20, v); break;
    case 27: case 36: case 52: CheckRange(0, 9, v); break;
    case 39: CheckTwoBands(*grid, cell); break;
    case 43: CheckRange(0, IsBigKind(kind) ? 30 : 20, v); break;
    case 55: CheckStationOrDigits(*grid, cell); break;
    case 70:
        if (IsKind17Or18(kind))
            CheckLineTypeValue(200, v);
        break;
    case 73: case 74:
        if (IsKind17Or18(kind))
            emptied = true;
        else
            CheckLineTypeValue(74, v);
        break;
    case 81:
        if (IsKind17Or18(kind))
            CheckLineTypeValue(600, v);
        break;
    case 82:
        if (IsKind17Or18(kind))
            CheckLineTypeValue(87, v);
        break;
    case 85:
        if (IsKind17Or18(kind))
            emptied = true;
        else
            CheckLineTypeValue(200, v);
        break;
    case 86:
        if (IsKind17Or18(kind))
            emptied = true;
        else
            CheckLineTypeValue(600, v);
        break;
    case 87: case 92: CheckLineTypeValue(87, v); break;
    case 94: CheckRange(1, 6, v); break;
    case 97: CheckLineTypeValue(207, v); break;
    case 99: CheckLineTypeValue(110, v); break;
    case 121: CheckLineTypeValue(35, v); break;
    case 128: CheckRange(0, 49, v); break;
    case 135: CheckRange(1, 5, v); break;
    case 140: pairCheck = CheckWaitCode(*grid, cell); break;
    case 141: CheckThreeCharacters(*grid, cell); break;
    case 142: case 200: CheckLineTypeValue(200, v); break;
    case 150: CheckRange(1, 8, v); break;
    case 201: CheckLineTypeValue(400, v); break;
    case 202: CheckLineTypeValue(600, v); break;
    case 203: CheckLineTypeValue(420, v); break;
    default: emptied = true; break;  // the feature takes no argument
    }
    if (emptied)
        grid->SetTextMatrix(cell.row, kArgumentCol, QString());
    // A refused argument stands as it was: there is nothing new to compare.
    if (pairCheck && gCellValid)
        CheckFeaturePair(*grid, cell, code);
}

}  // namespace tlm
