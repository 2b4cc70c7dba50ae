// 607: the settings of the station groups of type 2 (table 601, or 6011 on kinds 17 and
// 18), one row per group of the tenant: columns 0 and 1 the group and its pilot's number,
// 2-22 the settings of the group's record (fields of the same numbers, the destination in
// 6 and 7 read by its kind). The print file gives each group whose pilot has a number in
// the tenant a block of nine lines, its captions those of the sheet's two header rows.

#include "mmc/600/Sheets600.h"

#include "mmc/600/PrintFrame600.h"

#include "mmc/500/EditedRows.h"

#include "core/GroupBases.h"
#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kLastField = 22;
constexpr int kTextNone = 10000;
constexpr int kTextSpecial = 10001;
constexpr int kSpecialPort = 2000;
constexpr int kKindGroup = 2;
constexpr int kKindP = 6;
constexpr int kKindDigits = 14;

QString GroupTable()
{
    return gSystemKind == 17 || gSystemKind == 18 ? QStringLiteral("6011") : QStringLiteral("601");
}

bool Option20Applies(bool saving)
{
    const int kind = gSystemKind;
    const int version = gDbVersion;
    // The loader fills from 107 (212 on kinds 9-16); the saver writes above 106 (211).
    const int first = saving ? 107 : 107;
    const int firstMiddle = 212;
    return (version >= first && ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37)))
           || (version >= firstMiddle && kind >= 9 && kind <= 16);
}

bool Value22Applies()
{
    return gCountryId != 1 && gSystemKind >= 9 && gSystemKind <= 16 && gDbVersion >= 212;
}

// A stored byte; nothing when unset (Null, 255) or beyond a byte, which reads as unset.
std::optional<qint64> Byte(const QVariant& stored)
{
    const std::optional<int> value = StoredByteNumber(stored);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

QString NumberOrEmpty(const QVariant& stored)
{
    const std::optional<qint64> value = Byte(stored);
    return value ? QString::number(*value) : QString();
}

QString PilotNumber(qint64 group, int tenantIndex)
{
    const std::optional<int> base = StationGroupBase(gSystemKind);
    return base ? MemberNumber(QVariant(group + *base), tenantIndex) : QString();
}

QString DestinationText(qint64 kind, const QVariant& stored, int tenantIndex)
{
    const std::optional<qint64> value = NumberFromValue(stored);
    if (!value)
        return {};
    // A P number left unset (-32768, what an empty cell stores) shows an empty cell.
    if (kind == kKindP)
        return *value < 0 ? QString() : QStringLiteral("P") + QStringLiteral("%1").arg(*value + 1, 2, 10, QLatin1Char('0'));
    if (kind == kKindDigits)
        return PackedDigitsToText(std::int16_t(*value));
    if (kind == kKindGroup)
        return PilotNumber(*value, tenantIndex);
    return MemberNumber(stored, tenantIndex);
}

bool IsDigitString(const QString& text)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString OptionText(const QVariant& stored, int unsetCode)
{
    const std::optional<qint64> value = Byte(stored);
    return GetTextById(gLoadItemRs, int(value.value_or(unsetCode)) + 20);
}

void FillRow(FlexGrid& grid, int r, const QVector<QVariant>& record, int tenantIndex)
{
    const auto field = [&record](int p) { return record.value(p); };
    const std::optional<qint64> v2 = Byte(field(2));
    const std::optional<qint64> v3 = Byte(field(3));
    grid.SetTextMatrix(r, 2, QString::number(v2 ? *v2 + 1 : 61));
    grid.SetTextMatrix(r, 3, QString::number(v3 ? *v3 + 1 : 62));
    grid.SetTextMatrix(r, 4, NumberOrEmpty(field(4)));
    const std::optional<qint64> key = Byte(field(5));
    grid.SetTextMatrix(r, 5, !key ? QString() : *key == 10 ? QStringLiteral("*") : *key == 11 ? QStringLiteral("#")
                                                                                          : QString::number(*key));
    const std::optional<qint64> kind = Byte(field(7));
    if (kind && *kind != 0) {
        grid.SetTextMatrix(r, 6, GetTextById(gLoadItemRs, int(*kind)));
        grid.SetTextMatrix(r, 7, DestinationText(*kind, field(6), tenantIndex));
    }
    for (int c : {8, 9, 10, 15, 16, 18, 19})
        grid.SetTextMatrix(r, c, NumberOrEmpty(field(c)));
    for (int c : {11, 12, 14, 17})
        grid.SetTextMatrix(r, c, OptionText(field(c), 1));
    const std::optional<qint64> second = StoredPort(field(13));
    QString secondText = GetLangText(kTextNone);
    if (second && *second == kSpecialPort)
        secondText = GetLangText(kTextSpecial);
    else if (second && !MemberNumber(field(13), tenantIndex).isEmpty())
        secondText = MemberNumber(field(13), tenantIndex);
    grid.SetTextMatrix(r, 13, secondText);
    if (Option20Applies(false))
        grid.SetTextMatrix(r, 20, OptionText(field(20), 0));
    grid.SetTextMatrix(r, 21, OptionText(field(21), 0));
    if (Value22Applies())
        grid.SetTextMatrix(r, 22, NumberOrEmpty(field(22)));
}

// An option cell (item code + 20): empty stores fallback.
std::optional<QVariant> OptionToStore(FlexGrid& grid, int r, int c, int fallback, const QVariant& stored)
{
    if (TrimBlanks(grid.TextMatrix(r, c)).isEmpty())
        return QVariant(fallback);
    return CodeToStore(grid, r, c, 20, 20 + fallback, stored);
}

}  // namespace

void LoadSettingSheet(FlexGrid& grid, int tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(GroupTable())
           + QStringLiteral(" WHERE type = 2 AND tenant_no = ?");
    Recordset groups = gCustomerDb.OpenQuery(gSql, {tenantIndex});
    const QHash<qint64, QVector<QVariant>> records = TenantRecords(607, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    const int count = groups.IsOpen() ? groups.RecordCount() : 0;
    grid.SetRows(grid.FixedRows() + count);
    int running = grid.FixedRows();
    for (groups.MoveFirst(); count > 0 && !groups.Eof(); groups.MoveNext()) {
        const std::optional<qint64> group = NumberAt(groups, 1);
        if (!group || *group == 255)
            continue;
        grid.SetTextMatrix(running, 0, QString::number(*group));
        grid.SetTextMatrix(running, 1, PilotNumber(*group, tenantIndex));
        const auto record = records.constFind(*group);
        if (record == records.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(running, c, GetDefaultText(gLoadDefaultRs, c, 1, 1, false));
        } else {
            FillRow(grid, running, *record, tenantIndex);
        }
        ++running;
    }
    grid.SetRows(running);
}

bool SaveSettingSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<QString, qint64> ports = StationPortsByNumber(tenantIndex);
    EditedRows records(QStringLiteral("607"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    const QString none = GetLangText(kTextNone);
    const QString special = GetLangText(kTextSpecial);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString groupText = TrimBlanks(grid.TextMatrix(r, 0));
        const std::int32_t group = CellWholeNumber(groupText);
        if (groupText.isEmpty() || group < 0 || group > 254) {
            ReportUnstorableCell(grid, r, 0);
            return false;
        }
        // A group the user left as it was keeps its record (or its lack of one).
        if (!RowCellsEdited(grid, r, 2, kLastField))
            continue;
        // A column the save doesn't write keeps what the group's record held.
        const bool found = records.Record(group) != nullptr;
        QVector<QVariant> stored = records.RecordOrBlank(group);
        if (stored.size() <= kLastField)
            return false;
        QVector<QVariant> row = stored;
        row[0] = tenantIndex;
        row[1] = group;
        const auto cell = [&grid, r](int c) { return TrimBlanks(grid.TextMatrix(r, c)); };
        std::vector<std::optional<QVariant>> values(kLastField + 1);
        // A cell the user left as loaded in the group's record keeps its stored value.
        const auto keep = [&](int c) { return found && !grid.CellEdited(r, c); };
        const auto byteAt = [&](int c, int fallback, int shift = 0) {
            return keep(c) ? std::optional<QVariant>(stored[c]) : ByteCellToStore(grid, r, c, fallback, shift);
        };
        // An emptied number stores unset (255): the sheet shows it again as 61 and 62 in
        // columns 2 and 3, and as an empty cell in the others.
        values[2] = byteAt(2, 255, -1);
        values[3] = byteAt(3, 255, -1);
        values[4] = byteAt(4, 255);
        if (keep(5))
            values[5] = stored[5];
        else if (cell(5) == QLatin1String("*"))
            values[5] = QVariant(10);
        else if (cell(5) == QLatin1String("#"))
            values[5] = QVariant(11);
        else
            values[5] = ByteCellToStore(grid, r, 5, 255);
        // The destination: its kind (an item code), and its value read by the kind.
        std::optional<int> kind = 0;
        const bool keepDestination = keep(6) && keep(7);
        if (keepDestination) {
            values[6] = stored[6];
            values[7] = stored[7];
        } else if (!cell(6).isEmpty() && cell(6) != none) {
            const std::optional<QVariant> code = CodeToStore(grid, r, 6, 0, 0, stored[7]);
            kind = code ? std::optional<int>(int(NumberFromValue(*code).value_or(0))) : std::nullopt;
        }
        if (!keepDestination)
            values[7] = kind ? std::optional<QVariant>(*kind) : std::nullopt;
        const QString destination = cell(7);
        if (keepDestination) {
        } else if (!kind) {
            values[6] = std::nullopt;
        } else if (destination.isEmpty() || *kind == 0) {
            // A port the tenant can't show keeps it.
            const bool hidden = Byte(stored[7]) == *kind && *kind != kKindP && *kind != kKindDigits && *kind != 0
                                && StoredPort(stored[6])
                                && DestinationText(*kind, stored[6], tenantIndex).isEmpty();
            values[6] = hidden ? stored[6] : QVariant(-32768);
        } else if (*kind == kKindP) {
            const std::int32_t n = CellWholeNumber(grid.TextMatrix(r, 7).mid(1, 2));
            values[6] = n >= 1 && n <= 255 ? std::optional<QVariant>(n - 1) : std::nullopt;
        } else if (*kind == kKindDigits) {
            // One to four digits; any other text would pack to other digits or to 0.
            if (IsDigitString(destination))
                values[6] = QVariant(TextToPackedDigits(destination));
        } else {
            const auto port = ports.constFind(destination);
            const std::optional<int> base = StationGroupBase(gSystemKind);
            if (port != ports.constEnd() && (*kind != kKindGroup || (base && *port >= *base && *port - *base <= 254)))
                values[6] = QVariant(*kind == kKindGroup ? *port - *base : *port);
        }
        if (!keepDestination && kind && !values[6]) {
            ReportUnstorableCell(grid, r, 7);
            return false;
        }
        for (int c : {8, 9, 10})
            values[c] = byteAt(c, 255);
        for (int c : {11, 12, 14, 17})
            values[c] = keep(c) ? std::optional<QVariant>(stored[c]) : OptionToStore(grid, r, c, 0, stored[c]);
        for (int c : {15, 16, 18, 19})
            values[c] = byteAt(c, 255);
        // The second station: text 10000 none, text 10001 the special entry, else a number
        // of the tenant; a port the tenant can't show (shown as 10000) keeps it.
        const QString second = cell(13);
        if (keep(13)) {
            values[13] = stored[13];
        } else if (second.isEmpty() || second == none) {
            const bool hidden = StoredPort(stored[13]) && *StoredPort(stored[13]) != kSpecialPort
                                && MemberNumber(stored[13], tenantIndex).isEmpty();
            values[13] = hidden ? stored[13] : QVariant(-32768);
        } else if (second == special) {
            values[13] = QVariant(kSpecialPort);
        } else if (const auto port = ports.constFind(second); port != ports.constEnd()) {
            values[13] = QVariant(*port);
        } else {
            ReportUnstorableCell(grid, r, 13);
            return false;
        }
        if (Option20Applies(true))
            values[20] = keep(20) || !cell(20).isEmpty() ? CodeToStore(grid, r, 20, 20, 20, stored[20]) : QVariant(255);
        values[21] = keep(21) || !cell(21).isEmpty() ? CodeToStore(grid, r, 21, 20, 20, stored[21]) : QVariant(255);
        if (Value22Applies())
            values[22] = byteAt(22, 255);
        // An unset setting the sheet showed as its default stays unset.
        const QString unsetOption = GetTextById(gSaveItemRs, 21);
        const QString unsetLast = GetTextById(gSaveItemRs, 20);
        const std::pair<int, QString> shownUnset[] = {{2, QStringLiteral("61")}, {3, QStringLiteral("62")},
                                                      {11, unsetOption}, {12, unsetOption}, {14, unsetOption},
                                                      {17, unsetOption}, {20, unsetLast}, {21, unsetLast}};
        for (const auto& [c, text] : shownUnset) {
            if (stored[c].isValid() && !Byte(stored[c]) && !text.isEmpty() && cell(c) == text)
                values[c] = stored[c];
        }
        for (int p = 2; p <= kLastField; ++p) {
            const bool written = p != 20 && p != 22 ? true : (p == 20 ? Option20Applies(true) : Value22Applies());
            if (!written)
                continue;
            if (!values[p])
                return false;
            row[p] = *values[p];
        }
        records.Put(group, row);
    }
    // Only the records of the groups the user changed are written, each in place.
    return records.Write();
}

namespace {

// ---- The print-file section ---------------------------------------------------------------

// What a group's block prints, tenant by tenant: captions by their mmc_text id, stored
// values by the table's field numbers.
struct SettingBlock {
    PrintTexts& texts;
    Recordset& plan;
    Recordset& rows;
    int tenantIndex;

    QString Caption(int id) const { return GetTextById(texts.captions, id); }
    QString Captions(int first, int second) const { return Caption(first) + QStringLiteral(" ") + Caption(second); }
    QVariant Field(int p) const { return rows.Value(p); }

    // The caption part filled to 15, ": " and the value.
    static QString Cell(const QString& captions, const QString& value)
    {
        return CaptionCell(captions, 15) + value;
    }
    // A number field; plus one for the fields stored one below the shown value.
    QString Number(int p, int shift = 0) const
    {
        const std::optional<qint64> value = Byte(Field(p));
        return value ? QString::number(*value + shift) : QString();
    }
    QString Option(int p) const { return CodeText(texts.items, Field(p), 20); }
    // The number of the port in the tenant; text 10000 when it has none.
    QString PortNumber(qint64 port) const
    {
        const QString number = PlanNumber(plan, port, tenantIndex);
        return number.isEmpty() ? GetLangText(kTextNone) : number;
    }
    QString Destination() const
    {
        const std::optional<qint64> kind = Byte(Field(7));
        const std::optional<qint64> value = NumberFromValue(Field(6));
        if (!kind || *kind == 0 || !value)
            return GetLangText(kTextNone);
        // A P number left unset (-32768, what the sheet stores for an empty cell) is none.
        if (*kind == kKindP && *value == -32768)
            return GetLangText(kTextNone);
        if (*kind == kKindP)
            return (*value < 9 ? QStringLiteral("P0") : QStringLiteral("P")) + QString::number(*value + 1);
        if (*kind == kKindDigits)
            return PackedDigitsToText(std::int16_t(*value));
        if (*kind == kKindGroup) {
            const std::optional<int> base = StationGroupBase(gSystemKind);
            return base ? PortNumber(*value + *base) : GetLangText(kTextNone);
        }
        return PortNumber(*value);
    }
    QString SecondStation() const
    {
        const std::optional<qint64> port = StoredPort(Field(13));
        if (!port)
            return GetLangText(kTextNone);
        return *port == kSpecialPort ? GetLangText(kTextSpecial) : PortNumber(*port);
    }
    // A time of day: the code's item text filled to 23 with its caption part, then
    // "(hh:mm)", each part two blanks when unset and two digits otherwise.
    QString Time(const QString& captions, int codeField) const
    {
        const auto part = [this](int p) {
            const std::optional<qint64> value = Byte(Field(p));
            if (!value)
                return QStringLiteral("  ");
            return (*value < 10 ? QStringLiteral("0") : QString()) + QString::number(*value);
        };
        return FillTo(Cell(captions, Option(codeField)), 23) + QStringLiteral("(") + part(codeField + 1)
               + QStringLiteral(":") + part(codeField + 2) + QStringLiteral(")");
    }

    void Print(const QString& pilot) const
    {
        const QString lead(2, QLatin1Char(' '));
        const QString gap(5, QLatin1Char(' '));
        const auto pair = [&lead, &gap](const QString& first, const QString& second) {
            return lead + FillTo(first, 30) + gap + second;
        };
        PrintLine(TenantTag(tenantIndex) + pilot);
        PrintLine(pair(Cell(Captions(5, 4), Number(2, 1)), FillTo(Cell(Captions(7, 6), Number(3, 1)), 30)));
        PrintLine(pair(Cell(Caption(8), Number(4)), FillTo(Cell(Caption(10), Number(5)), 30)));
        PrintLine(pair(Cell(Captions(14, 15), Destination()), Cell(Captions(17, 18), Number(8))));
        PrintLine(pair(Cell(Captions(19, 20), Number(9)), FillTo(Cell(Caption(21), Number(10)), 30)));
        PrintLine(pair(Cell(Captions(22, 23), Option(11)), FillTo(Cell(Captions(24, 25), Option(12)), 30)));
        PrintLine(lead + Cell(Caption(26), SecondStation()));
        PrintLine(pair(Time(Captions(29, 30), 14), FillTo(Time(Captions(35, 36), 17), 30)));
        PrintLine(pair(Cell(Caption(40), Option(20)), FillTo(Cell(Captions(42, 43), Option(21)), 30)));
    }
};

}  // namespace

void PrintSettings(PrintTexts& texts, Recordset& plan)
{
    const std::optional<int> base = StationGroupBase(gSystemKind);
    ForEachNumberedGroup(607, QStringLiteral("grp_no"), plan, base, GroupHeading::InBlock,
                         [&](Recordset& rows, const QString& pilot, int t) {
                             SettingBlock{texts, plan, rows, t}.Print(pilot);
                         });
}

}  // namespace tlm
