// The print-file writer of MMC 722-729 and 7261.

#include "mmc/720/Print720.h"

#include "core/DialPlan.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/StationRows.h"
#include "core/KeyCodec.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <numeric>
#include <optional>
#include <utility>

namespace tlm {

namespace {

// A byte column: unset when Null, 255, no number or out of the byte's range.
bool IsUnsetByte(const QVariant& value)
{
    const std::optional<qint64> number = NumberFromValue(value);
    return !number || *number < 0 || *number >= 255;
}

// A 16-bit column: unset when Null, -32768, no number or out of the 16 bits.
bool IsUnsetWord(const QVariant& value)
{
    const std::optional<qint64> number = NumberFromValue(value);
    return !number || *number <= -32768 || *number > 32767;
}

// The number of a column found set by IsUnsetByte or IsUnsetWord.
qint64 Number(const QVariant& value)
{
    // The 0 stands in for a value that is no number, so test the column first: an unset one would
    // otherwise pass for a real 0, or come back as 255 or -32768.
    return NumberFromValue(value).value_or(0);
}

// Trimmed text of a text column; Null and blank give "".
QString TextOf(const QVariant& value)
{
    return TrimBlanks(ShownStoredText(value, kWidestShownText));
}

// State that one print run shares between its pages: the inherited texts, a pointer to the plan,
// which the frame does not own, and the line being built. pending outlives the helper that filled
// it, so a page has to clear or restart it before it builds a new line.
struct Frame : PrintTexts {
    explicit Frame(PrintTexts texts) : PrintTexts(std::move(texts)) {}

    Recordset* plan = nullptr;  // table 724, as the print file keeps it
    QString pending;
};

QString ItemText(Frame& f, qint64 code)
{
    return GetTextById(f.items, int(code));
}

QString Caption(Frame& f, int textId)
{
    return GetTextById(f.captions, textId);
}


// Leaves rows on the tenant's row when it returns true, and the entry writers then read that
// current row. The Null test comes first so that a row without a tenant is not taken for tenant 0.
bool FindTenantRow(Recordset& rows, int tenant)
{
    rows.FindFirst([tenant](const Recordset& r) {
        return !r.IsNull(0) && r.Int(0) == tenant;
    });
    return !rows.NoMatch();
}

// ---- 722 and 723: keys ----------------------------------------------------------------

std::optional<qint64> FeatureIdKey(const Recordset& r)
{
    // A row without an id gives no key, which keeps it apart from a row whose id is 0.
    if (r.IsNull(QStringLiteral("id")))
        return std::nullopt;
    return r.Int(QStringLiteral("id"));
}

// Names of features: the last applicable MMC 7223 row with that id, looked up once per id.
class FeatureNames {
public:
    // Keeps a reference to the recordset and moves its cursor on lookups, so the recordset must
    // outlive this object and its current row must not be relied on elsewhere.
    explicit FeatureNames(Recordset& features) : m_features(features) {}
    QString Of(qint64 code)
    {
        auto known = m_names.constFind(code);
        if (known != m_names.cend())
            return known.value();
        QString name;
        // The search does not stop at the first hit: a later applicable row overwrites the name,
        // so with two applicable rows of one id the second wins.
        for (bool found = m_features.FindFirstKey(FeatureIdKey, code); found && !m_features.NoMatch();
             found = m_features.FindNextKey(FeatureIdKey, code)) {
            if (CurrentRowApplies(m_features))
                name = TextOf(m_features.Value(QStringLiteral("name")));
        }
        // An empty name is stored too, so a code without an applicable row is not searched for
        // again.
        m_names.insert(code, name);
        return name;
    }
    // DecodeKeyArgument of the code and stored argument, decoded once per pair: what it
    // reads (the station numbers, the item texts) does not change while a page is written.
    // Arguments shown as plain numbers are written without it.
    const QString& ArgumentOf(std::uint8_t code, std::int16_t stored)
    {
        // The code takes the bits from 16 up and the argument the low 16. Going through quint16
        // keeps a negative argument from spreading into the code's bits: code 5 with -1 gives
        // 327680 + 65535 = 393215.
        const quint32 key = (quint32(code) << 16) | quint16(stored);
        auto known = m_arguments.constFind(key);
        if (known == m_arguments.cend())
            known = m_arguments.insert(key, DecodeKeyArgument(code, stored));
        // The reference points into the hash and holds until the next insert, so use it before
        // asking for another argument.
        return known.value();
    }

private:
    Recordset& m_features;
    QHash<qint64, QString> m_names;
    QHash<quint32, QString> m_arguments;
};

// The keys of one station or keyset (the rows of keys at the positions given, in their
// order): three entries a line after a leading blank.
void PrintKeys(Frame& f, FeatureNames& features, Recordset& keys, const QVector<int>& rows, int codeColumn,
               int argColumn, int argWidth)
{
    // gPrintI counts the entries written, starting at 1. A skipped key does not advance it, so
    // unset keys leave no holes in the line.
    gPrintI = 1;
    QString& line = f.pending;
    StartLine(line, 1);
    for (const int row : rows) {
        keys.SetAbsolutePosition(row);
        const QVariant code = keys.Value(codeColumn);
        // A code that is a number is never blank text.
        const std::optional<qint64> codeNumber = NumberFromValue(code);
        if (!codeNumber || *codeNumber < 0 || *codeNumber >= 255
            || (code.typeId() == QMetaType::QString && TextOf(code).isEmpty()))
            continue;
        const qint64 keyNo = keys.Int(1);
        // Keys are stored from 0 and shown from 1 with at least two digits: 8 becomes 09 and 9
        // becomes 10.
        if (keyNo < 9)
            line += QLatin1Char('0');
        AppendNumber(line, keyNo + 1);
        line += QLatin1Char('(');
        AppendFilled(line, features.Of(*codeNumber), 11);
        const std::optional<qint64> arg = NumberFromValue(keys.Value(argColumn));
        // The same test as IsUnsetWord, written out so that the number converted above can be used
        // again. An unset argument still fills its width, which keeps the closing parentheses in
        // line.
        if (!arg || *arg <= -32768 || *arg > 32767) {
            AppendFilled(line, QStringView(), argWidth);
        } else if (KeyArgumentShownAsNumber(std::uint8_t(*codeNumber))) {
            // The number goes straight into the line, so its start is kept for the fill to measure
            // argWidth from there.
            const qsizetype start = line.size();
            AppendNumber(line, std::int16_t(*arg));
            FillFrom(line, start, argWidth);
        } else {
            AppendFilled(line, features.ArgumentOf(std::uint8_t(*codeNumber), std::int16_t(*arg)), argWidth);
        }
        line += QLatin1String(")     ");
        // After entries 3, 6, 9 and so on the line is full and a new one begins.
        if (gPrintI % 3 == 0) {
            PrintLine(line);
            StartLine(line, 1);
        }
        ++gPrintI;
    }
    if (!line.isEmpty())
        PrintLine(line);
}

std::optional<qint64> PlanPortKey(const Recordset& r)
{
    if (r.IsNull(0))
        return std::nullopt;
    return r.Int(0);
}

void Page722(Frame& f, Recordset& keys)
{
    Recordset featureRows = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 7223"));
    FeatureNames features(featureRows);
    // The table (read in table order) walked in the order of its ports and keys, as
    // "ORDER BY port_no, key_no, rowid" gives it: the ports in ascending order, each once, and
    // the rows of each port (those port_no = port finds) in key order.
    const QVector<int> order =
        RowsInOrderOf(keys, {keys.FieldIndex(QStringLiteral("port_no")), keys.FieldIndex(QStringLiteral("key_no"))});
    // An order that does not cover the whole table ends the section before a line of it is
    // written.
    if (order.size() != keys.RecordCount())
        throw PrintStop{};
    QList<qint64> ports;
    QHash<qint64, QVector<int>> rowsOfPort;
    for (const int row : order) {
        keys.SetAbsolutePosition(row);
        if (keys.IsNull(0))
            continue;
        const qint64 port = keys.Int(0);
        // The walk is in port order, so equal ports are neighbours and comparing with the last one
        // collected is enough to list each port once.
        if (ports.isEmpty() || ports.back() != port)
            ports.push_back(port);
        // Rows are gathered under the result of SqlWholeNumber while the list of ports uses Int,
        // so a value that yields no whole number adds a port but no row.
        if (const std::optional<qint64> stored = SqlWholeNumber(keys.Value(0)))
            rowsOfPort[*stored].append(row);
    }
    for (const qint64 port : ports) {
        // A station prints only when the plan gives its port a device and a tenant 1 number.
        f.plan->FindFirstKey(PlanPortKey, port);
        if (f.plan->NoMatch() || IsUnsetByte(f.plan->Value(1)))
            continue;
        const QString station = TextOf(f.plan->Value(2));
        if (station.isEmpty())
            continue;
        PrintLine(QStringLiteral("(") + AlignRight(station, 4) + QStringLiteral(") "));
        // This table has the code in column 2 and the argument in column 3; Page723 passes 3 and
        // 2, since its table has them the other way round.
        PrintKeys(f, features, keys, rowsOfPort.value(port), 2, 3, 7);
    }
}

void Page723(Frame& f, Recordset& table)
{
    Recordset featureRows = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 7223"));
    FeatureNames features(featureRows);
    // The list of keysets comes from item_info, not from the table, so a keyset without rows is
    // still shown.
    Recordset keysets = PrintOpen(gSheetInfoDb,
                             QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 7223 and "
                                            "(id >= 320 and id <= 340)) ORDER BY id"));
    // The table (read in table order) walked as "ORDER BY keyset, key_no, rowid" gives it:
    // the rows of a keyset (those keyset = k finds) in key order.
    const QVector<int> order =
        RowsInOrderOf(table, {table.FieldIndex(QStringLiteral("keyset")), table.FieldIndex(QStringLiteral("key_no"))});
    if (order.size() != table.RecordCount())
        throw PrintStop{};
    const int keysetColumn = table.FieldIndex(QStringLiteral("keyset"));
    QHash<qint64, QVector<int>> rowsOfKeyset;
    for (const int row : order) {
        table.SetAbsolutePosition(row);
        if (const std::optional<qint64> stored = SqlWholeNumber(table.Value(keysetColumn)))
            rowsOfKeyset[*stored].append(row);
    }
    for (keysets.MoveFirst(); !keysets.Eof(); keysets.MoveNext()) {
        if (!CurrentRowApplies(keysets))
            continue;
        // Ids 320 to 340 stand for the stored keysets 0 to 20: id 323 collects the rows whose
        // keyset is 3.
        const qint64 keyset = keysets.Int(QStringLiteral("id")) - 320;
        const QString heading = QStringLiteral("(") + TextOf(keysets.Value(QStringLiteral("name")))
            + QStringLiteral(") ");
        const QVector<int> rows = rowsOfKeyset.value(keyset);
        if (rows.isEmpty()) {
            PrintLine(heading + GetLangText(2247));
            continue;
        }
        PrintLine(heading);
        PrintKeys(f, features, table, rows, 3, 2, 5);
    }
}

// ---- 724: numbering plan ----------------------------------------------------------------

void Page724()
{
    // This page opens its own tables and does not use the rows handed to PrintFileMmc720:
    // item_info and device_define give the names, port_info gives the port ranges, and the plan is
    // queried once per range.
    Recordset reserved = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724"));
    Recordset devices = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM device_define"));
    Recordset groups = PrintOpen(gSheetInfoDb,
                            QStringLiteral("SELECT * FROM port_info WHERE (syskind = ? and "
                                           "cabinet >= 200) ORDER BY cabinet"),
                            {DialPlanFamily(gSystemKind)});
    const int offset = DialPlanReservedOffset(gSystemKind);
    const QString tenant = GetLangText(8000);
    const QString none = GetLangText(10000);
    const auto numberField = [&](const QVariant& value, int which) {
        const QString number = TextOf(value);
        return tenant + QString::number(which) + QStringLiteral(" : ")
            + (number.isEmpty() ? none : number);
    };
    for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
        const QString header = QStringLiteral("(") + TextOf(groups.Value(QStringLiteral("system")))
            + QStringLiteral(")");
        Recordset ports = PrintOpen(gCustomerDb,
                               QStringLiteral("SELECT * FROM ") + PrintTable(724)
                                   + QStringLiteral(" WHERE port_no >= ? and port_no <= ? ORDER BY port_no"),
                               {groups.Int(QStringLiteral("start")), groups.Int(QStringLiteral("end"))});
        // This asks for stored ports, not for ports that will print: a range whose devices are all
        // unset keeps its bare header.
        if (ports.RecordCount() == 0) {
            PrintLine(header + GetLangText(2247));
            continue;
        }
        PrintLine(header);
        for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
            const QVariant device = ports.Value(1);
            if (IsUnsetByte(device))
                continue;
            const qint64 port = ports.Int(0);
            QString name;
            // Device 104 is named by its port, the other devices by their code. If the offset were
            // 500, port 503 with device 104 would look for id 3 among the 724 items. Without a
            // match the name stays empty and the columns after it keep their places.
            if (Number(device) == 104) {
                const qint64 id = port - offset;
                reserved.FindFirst([id](const Recordset& r) {
                    return !r.IsNull(QStringLiteral("id")) && r.Int(QStringLiteral("id")) == id;
                });
                if (!reserved.NoMatch())
                    name = TextOf(reserved.Value(QStringLiteral("name")));
            } else {
                const qint64 id = Number(device);
                devices.FindFirst([id](const Recordset& r) {
                    return !r.IsNull(0) && r.Int(0) == id;
                });
                if (!devices.NoMatch())
                    name = TextOf(devices.Value(1));
            }
            // The widths add up to fixed columns: 2 + 4 + 1 puts the name at 7, 17 more the first
            // number at 24 and 20 more the second at 44, as long as the texts fit.
            PrintLine(QStringLiteral(" (") + FillTo(QString::number(port), 4) + QStringLiteral(")")
                    + FillTo(name, 17) + FillTo(numberField(ports.Value(2), 1), 20)
                    + numberField(ports.Value(3), 2));
        }
    }
}

// ---- 725, 726, 7261: per-tenant tables --------------------------------------------------

QString Entry(const QString& label, int labelWidth, const QString& value, int entryWidth)
{
    // Two nested fills: the label alone, then label, colon and value together. With 19 and 37 from
    // Entries725 the value has 37 - 19 - 2 = 16 columns before it meets the next entry.
    return FillTo(FillTo(label, labelWidth) + QStringLiteral(": ") + value, entryWidth);
}

// Item text of the stored code; the text of code `unset` when the value is Null or 255.
QString CodedValue(Frame& f, const QVariant& value, qint64 unset, qint64 add = 0)
{
    // add applies to stored codes, not to the unset one. Entries725 passes 10 for both with column
    // 20, so an unset value and a stored 0 read item 10, and a stored 3 reads item 13.
    return ItemText(f, IsUnsetByte(value) ? unset : Number(value) + add);
}

// Writes the row that the recordset stands on, two entries a line. Column i has caption i + 1, and
// its position decides how it is read: as a number, as stored text, or as a code looked up in the
// item texts.
void Entries725(Frame& f, Recordset& row)
{
    const int count = (gSystemKind == 17 || gSystemKind == 18) ? 15 : 23;
    const StoredColumns columns(QStringLiteral("725"));
    f.pending.clear();
    for (int i = 1; i <= count; ++i) {
        const QVariant stored = row.Value(i);
        QString value;
        if (i == 2 || i == 14 || i == 21 || i == 22)
            value = IsUnsetByte(stored) ? QString() : columns.NumberText(i, stored);
        else if (i == 12)
            value = TrimmedStoredText(stored, columns.Width(i));
        else if (i == 20)
            value = CodedValue(f, stored, 10, 10);
        else
            value = CodedValue(f, stored, 0);
        f.pending += Entry(Caption(f, i + 1), 19, value, 37);
        if (i % 2 == 0) {
            PrintLine(f.pending);
            f.pending.clear();
        }
    }
    // Both counts are odd, so the last entry has no partner and is written here: 23 entries make
    // 11 pairs and one single.
    if (!f.pending.isEmpty())
        PrintLine(f.pending);
}

// One headed block of texts in 726 or 7261. A single counter yields both column and caption: in
// the first 726 block counter 9 with shift -1 reads column 8 and caption 18, and counter 17 reads
// column 16 and caption 34.
struct CharGroup {
    int headingCaption;
    const char* headingEnd;
    int first;          // counter range
    int last;
    int columnShift;    // column = counter + shift
    int captionAdd;     // caption = 2 * counter + add
};

void Entries726(Frame& f, Recordset& row, bool is7261)
{
    // 7261 has one coded column fewer than 726, so what follows moves down by one: the codes are
    // columns 1 to 4 instead of 1 to 5, and the two texts after them are 5 and 6 instead of 6 and
    // 7.
    const int firstCount = is7261 ? 6 : 7;
    const int charFrom = is7261 ? 5 : 6;
    const StoredColumns columns(QString::number(is7261 ? 7261 : 726));
    const auto text = [&row, &columns](int position) {
        return TrimmedStoredText(row.Value(position), columns.Width(position));
    };
    f.pending.clear();
    for (int c = 1; c <= firstCount; ++c) {
        const QVariant stored = row.Value(c);
        const QString value = c >= charFrom ? text(c) : CodedValue(f, stored, 0);
        f.pending += Entry(Caption(f, 2 * c + 1), 18, value, 35);
        if (c % 2 == 0) {
            PrintLine(f.pending);
            f.pending.clear();
        }
    }
    if (!f.pending.isEmpty())
        PrintLine(f.pending);

    // The blocks go on where the first part stops. For 726 the columns run 8 to 16 and 17 to 22,
    // with captions 17 to 34 and 35 to 46, headings included. Change a range together with its
    // shift and caption offset, or columns repeat or drop out.
    const CharGroup groups[2] = {
        is7261 ? CharGroup{15, ")     ", 8, 16, -1, 0} : CharGroup{17, ")     ", 9, 17, -1, 0},
        is7261 ? CharGroup{33, ") ", 16, 21, 0, 2} : CharGroup{35, ") ", 17, 22, 0, 2},
    };
    // Later lines of a block start with these blanks where its first line has the heading.
    const QString blanks(16, QLatin1Char(' '));
    for (const CharGroup& g : groups) {
        f.pending = QStringLiteral("(") + Caption(f, g.headingCaption) + QLatin1String(g.headingEnd);
        for (int c = g.first; c <= g.last; ++c) {
            f.pending += Entry(Caption(f, 2 * c + g.captionAdd), 13, text(c + g.columnShift), 19);
            // Lines break after an even counter, not after two entries. A 726 block starts at 9 or
            // 17 and has two entries beside its heading; a 7261 block starts at 8 or 16 and has
            // one.
            if (c % 2 == 0) {
                PrintLine(f.pending);
                f.pending = blanks;
            }
        }
        if (!f.pending.isEmpty())
            PrintLine(f.pending);
    }
}

// Writes tenant 0, then tenant 1, with or without a stored row. The entry writers depend on the
// row FindTenantRow found, so nothing may move the cursor between the search and the call.
void PageTenantTable(Frame& f, Recordset& rows, int mmc)
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + GetLangText(2247));
            continue;
        }
        PrintLine(heading);
        if (mmc == 725)
            Entries725(f, rows);
        else
            Entries726(f, rows, mmc == 7261);
    }
}

// ---- 727: card and slot view ------------------------------------------------------------

QString PositionLabel(int i, int kind)
{
    // Positions from 11 up are decided before the system kind is looked at, so the branches below
    // deal with 0 to 10. Position 11 becomes 1 in group 2, and 23 becomes 3 in group 3.
    if (i >= 21)
        return GetLangText(227) + QStringLiteral("3-") + GetLangText(228) + QString::number(i - 20);
    if (i >= 11)
        return GetLangText(227) + QStringLiteral("2-") + GetLangText(228) + QString::number(i - 10);
    if (kind >= 9 && kind <= 16) {
        switch (i) {
        case 0: return QStringLiteral("ROM");
        case 1: return QStringLiteral("Option SLI");
        case 2: return QStringLiteral("MISC");
        case 10: return QStringLiteral("LAN");
        // Expansion numbers start at position 3: 3 gives 1 and 9 gives 7.
        default: return QStringLiteral("Expansion ") + QString::number(i - 2);
        }
    }
    if (kind == 17 || kind == 18) {
        switch (i) {
        case 0: return QStringLiteral("ROM ");
        case 1: return QStringLiteral("Orlek(AP)");
        case 2: return QStringLiteral("Orlek(SP)");
        default: return {};
        }
    }
    if (kind >= 19 && kind <= 21) {
        switch (i) {
        case 0:
        case 1:
        case 2: return QStringLiteral("BASE ") + QString::number(i + 1);
        case 3: return QStringLiteral("MISC");
        case 4: return QStringLiteral("Exp. Slot");
        case 5: return QStringLiteral("Opt. Slot");
        default: return {};
        }
    }
    // Position 0 is shown as 12 here, while 1 to 10 show as themselves. A kind outside all the
    // ranges tested gets an empty label, and Page727 still prints its line.
    if ((kind >= 1 && kind <= 8) || (kind >= 30 && kind <= 37))
        return GetLangText(227) + QStringLiteral("1-") + GetLangText(228)
            + (i == 0 ? QStringLiteral("12") : QString::number(i));
    return {};
}

// Finds the name in three steps: text 10000 for an unset type, four fixed names for kinds 17 to
// 21, then card_define. The first applicable row wins here, unlike in FeatureNames, and a type
// with no such row gives an empty name.
QString CardName(Recordset& cards, const QVariant& type, int kind)
{
    if (IsUnsetByte(type))
        return GetLangText(10000);
    const qint64 c = Number(type);
    if (kind >= 17 && kind <= 21) {
        switch (c) {
        case 38: return QStringLiteral("AA");
        case 39: return QStringLiteral("ROM");
        case 100: return QStringLiteral("Orlek-AP");
        case 101: return QStringLiteral("Orlek-SP");
        default: break;
        }
    }
    const auto match = [c](const Recordset& r) { return !r.IsNull(0) && r.Int(0) == c; };
    for (bool found = cards.FindFirst(match); found && !cards.NoMatch(); found = cards.FindNext(match)) {
        if (CurrentRowApplies(cards)) {
            const QVariant name = cards.Value(1);
            return name.isNull() ? QString() : name.toString();
        }
    }
    return {};
}

// Two digits for a number 0-99 (more when larger); `unset` for Null or 255.
QString TwoDigits(const QVariant& value, const QString& unset)
{
    if (IsUnsetByte(value))
        return unset;
    const qint64 n = Number(value);
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

void Page727()
{
    // Narrowed to the card family of the system kind here, because the match in CardName compares
    // the type alone.
    Recordset cards = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM card_define WHERE syskind = ?"),
                           {CardFamilyOfSystemKind(gSystemKind)});
    Recordset rows = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(727)
                                           + QStringLiteral(" ORDER BY \"index\""));
    const StoredColumns columns(QStringLiteral("727"));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (IsUnsetByte(rows.Value(0)))
            continue;
        const QString label = PositionLabel(int(rows.Int(0)), gSystemKind);
        const QString card = CardName(cards, rows.Value(1), gSystemKind);

        QString mark = TrimmedStoredText(rows.Value(7), columns.Width(7));
        QString version = mark.isEmpty() ? QStringLiteral("?") : mark;
        version += TwoDigits(rows.Value(5), QStringLiteral("??")) + QStringLiteral(".");
        version += TwoDigits(rows.Value(6), QStringLiteral("??"));

        QString date;
        // The stored year is an offset that turns at 80: 5 becomes 2005, 79 becomes 2079 and 80
        // becomes 1980.
        const QVariant year = rows.Value(2);
        if (IsUnsetByte(year))
            date = QStringLiteral("????");
        else
            date = QString::number(Number(year) < 80 ? 2000 + Number(year) : 1900 + Number(year));
        date += QStringLiteral("-") + TwoDigits(rows.Value(3), QStringLiteral("??"))
            + QStringLiteral("-") + TwoDigits(rows.Value(4), QStringLiteral("??"));

        PrintLine(FillTo(label, 16) + QStringLiteral(": ") + FillTo(card, 13) + FillTo(version, 8) + date);
    }
}

// ---- 728 and 729: CLIP translation and rates --------------------------------------------

void Page728(Frame& f, Recordset& rows)
{
    // The rows already read, as "ORDER BY entry_no" gives them.
    const QVector<int> order = RowsInOrderOf(rows, {rows.FieldIndex(QStringLiteral("entry_no"))});
    if (order.size() != rows.RecordCount())
        throw PrintStop{};
    const QString numberLabel = Caption(f, 1);
    const QString nameLabel = Caption(f, 2);
    const StoredColumns columns(QStringLiteral("728"));
    QString& line = f.pending;
    for (const int row : order) {
        rows.SetAbsolutePosition(row);
        if (IsUnsetWord(rows.Value(0)))
            continue;
        // line is f.pending itself, so it is started afresh for each row; otherwise the text of
        // the row before would remain in front.
        StartLine(line);
        line += QLatin1Char('(');
        AppendNumber(line, rows.Int(0));
        // Measured from position 1, behind the opening parenthesis, so that the closing one lines
        // up for entry numbers of up to 4 characters.
        FillFrom(line, 1, 4);
        line += QLatin1String(") ");
        // The label counts into the 32 columns, so the name label begins at 7 + 32 = 39 when the
        // number fits.
        const qsizetype start = line.size();
        line += numberLabel;
        line += QLatin1String(": ");
        line += TrimmedStoredText(rows.Value(1), columns.Width(1));
        FillFrom(line, start, 32);
        line += nameLabel;
        line += QLatin1String(": ");
        line += TrimmedStoredText(rows.Value(2), columns.Width(2));
        PrintLine(line);
    }
}

void Page729(Frame& f, Recordset& rows)
{
    const QString rateLabel = Caption(f, 0);
    const QString first = Caption(f, 7);
    const QString second = Caption(f, 8);
    const QString last = Caption(f, 11);
    const StoredColumns columns(QStringLiteral("729"));
    // Reads the row that the recordset stands on at the time of the call, so use it after a search
    // that matched. An unset value and a stored 0 look the same in print.
    const auto v = [&rows, &columns](int p) {
        // A value beyond its column prints as an unset one.
        const QVariant value = rows.Value(p);
        const QString text = IsUnsetWord(value) ? QString() : columns.NumberText(p, value);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    const QString indent(14, QLatin1Char(' '));
    for (int t = 0; t <= 1; ++t) {
        const QString heading = TenantTag(t);
        // Tells whether the tenant has a row at all; the search for each rate below moves the
        // cursor again. Without this test a tenant with no rows would print eight lines with text
        // 2247.
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + GetLangText(2247));
            continue;
        }
        PrintLine(heading);
        for (int k = 0; k <= 7; ++k) {
            const QString label = rateLabel + QStringLiteral(" ") + QString::number(k + 1) + QStringLiteral(" : ");
            // Rates are stored as 0 to 7 and labelled 1 to 8. Both key columns are tested for Null
            // first, so an incomplete row is not taken for tenant 0 or rate 0.
            rows.FindFirst([t, k](const Recordset& r) {
                return !r.IsNull(0) && r.Int(0) == t && !r.IsNull(1) && r.Int(1) == k;
            });
            if (rows.NoMatch()) {
                PrintLine(label + GetLangText(2247));
                continue;
            }
            // Column 6 comes first, on the line of the label; the pairs 2, 3 and 4, 5 follow below
            // it. Their indent of 14 and the fill to 28 put the second value's label at column 42
            // when the first fits.
            PrintLine(label + last + QStringLiteral(" : ") + v(6));
            PrintLine(indent + FillTo(QStringLiteral("1st ") + first + QStringLiteral(" : ") + v(2), 28)
                    + QStringLiteral("1st ") + second + QStringLiteral(" : ") + v(3));
            PrintLine(indent + FillTo(QStringLiteral("2nd ") + first + QStringLiteral(" : ") + v(4), 28)
                    + QStringLiteral("2nd ") + second + QStringLiteral(" : ") + v(5));
        }
    }
}

}  // namespace

// Runs the page that belongs to mmc, which writes its lines as it goes. 724 and 727 open their own
// tables; the other pages walk rows and leave its cursor where they stopped. A number the switch
// does not list writes no page, though the texts have been opened and the cursor moved by then.
void PrintFileMmc720(Recordset& rows, std::int16_t& mmc)
{
    // PrintStop is the one exception caught here. The pages throw it when an order does not cover
    // its table; an exception of another type goes on to the caller.
    try {
        Frame f(OpenPrintTexts(mmc));
        // Set before the switch, because Page722 uses the pointer without testing it.
        f.plan = &KeptPrintPlan();
        rows.MoveLast();
        rows.MoveFirst();
        f.pending.clear();
        gPrintI = 1;
        switch (mmc) {
        case 722: Page722(f, rows); break;
        case 723: Page723(f, rows); break;
        case 724: Page724(); break;
        case 725:
        case 726:
        case 7261: PageTenantTable(f, rows, mmc); break;
        case 727: Page727(); break;
        case 728: Page728(f, rows); break;
        case 729: Page729(f, rows); break;
        default: break;
        }
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

}  // namespace tlm
