// Station reports of one value or a few per port: Extension List (104), Extension Details
// (100 with 301), Pickup Groups (302) and Trunk List (404 with 405). Each entry starts
// with the station label of the port's tenant-1 number; a port without one is left out.

#include "print/ReportFrame.h"

#include "core/mduLogic.h"

#include <QHash>
#include <QVector>

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;
constexpr int kTextTrunkName1 = 8517;
constexpr int kTextTrunkName2 = 8518;

// The port of the current row (column 0); nothing when it isn't a number.
std::optional<qint64> PortOf(const Recordset& rs)
{
    return NumberFromValue(rs.Value(0));
}

// Column 1 of a row, trimmed; "" when Null.
QString TrimmedText(const Recordset& rs, int column)
{
    return rs.IsNull(column) ? QString() : TrimBlanks(rs.Text(column));
}

// The ports of the first table in order, or of the second when the first is empty.
QVector<std::int16_t> PortList(Recordset& first, Recordset& second)
{
    Recordset& from = first.IsEmpty() ? second : first;
    QVector<std::int16_t> ports;
    ports.reserve(from.RecordCount());
    for (from.MoveFirst(); !from.Eof(); from.MoveNext())
        if (const std::optional<qint64> port = PortOf(from))
            ports.append(static_cast<std::int16_t>(*port));
    return ports;
}

// The rows of a table read in port order, found by port: the first row of a port, as a
// search from the top finds it.
class PortRows {
public:
    explicit PortRows(Recordset& rs) : m_rs(rs)
    {
        int row = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row)
            if (const std::optional<qint64> port = PortOf(rs); port && !m_rows.contains(*port))
                m_rows.insert(*port, row);
    }
    // Moves to the port's row; false when it has none.
    bool Find(int port)
    {
        const auto found = m_rows.constFind(port);
        if (found == m_rows.constEnd())
            return false;
        m_rs.SetAbsolutePosition(*found);
        return true;
    }

private:
    Recordset& m_rs;
    QHash<qint64, int> m_rows;
};

// Walks the report table in its stored order, one entry per port with a tenant-1 number:
// the station label and what entry appends of the row.
template <typename Entry>
void ListPorts(ReportBuild& build, int perLine, Entry entry)
{
    Recordset& table = build.table;
    table.MoveFirst();
    const int count = table.RecordCount();
    for (int i = 0; i < count && !table.Eof(); ++i, table.MoveNext()) {
        const std::optional<qint64> port = PortOf(table);
        if (!port)
            continue;
        const std::optional<QString> number = build.StationNumber(int(*port), 0);
        if (!number)
            continue;
        AppendStationLabel(build.line, *number);
        entry(table, build.line);
        build.EndEntry(perLine);
    }
}

}  // namespace

void ReportExtensionList(ReportBuild& build)
{
    ListPorts(build, 4, [](const Recordset& row, QString& line) { AppendPadded(line, TrimmedText(row, 1), 15); });
    if (!TrimBlanks(build.line).isEmpty())
        build.Emit();
    build.line.clear();
    build.table.Close();
}

void ReportPickupGroups(ReportBuild& build)
{
    const QString none = GetLangText(kTextNone);
    ListPorts(build, 6, [&none](const Recordset& row, QString& line) {
        const std::optional<qint64> group = WordValue(row.Value(1));
        AppendPadded(line, group ? QString::number(*group + 1) : none, 7);
    });
    build.EmitRest();
    build.table.Close();
}

void ReportExtensionDetails(ReportBuild& build)
{
    Recordset codes = build.OpenCustomer(QStringLiteral("100"), {}, {}, QStringLiteral("port_no"));
    Recordset rp = build.OpenCustomer(QStringLiteral("301"), {}, {}, QStringLiteral("port_no"));
    if (build.Failed())
        return;
    if (codes.IsEmpty() && rp.IsEmpty()) {
        build.EmitText(GetLangText(kTextNoData));
        return;
    }
    const QString caption = build.Caption(2) + QStringLiteral(" : ");
    const QString rpLabels[] = {QStringLiteral("RP1:"), QStringLiteral("RP2:"), QStringLiteral("RP3:"),
                                QStringLiteral("RP4:"), QStringLiteral("RP5:"), QStringLiteral("RP6:")};
    const QString unsetRp = QStringLiteral("01");
    PortRows codeRows(codes);
    PortRows rpRows(rp);
    for (const std::int16_t port : PortList(codes, rp)) {
        const std::optional<QString> number = build.StationNumber(port, 0);
        if (!number)
            continue;
        QString text;
        text.reserve(7 + caption.size() + 17 + 6 * 9);
        AppendStationLabel(text, *number);
        text += caption;
        std::optional<qint64> code;
        if (codeRows.Find(port))
            code = ByteValue(codes.Value(1));
        AppendPadded(text, build.ItemText(int(code.value_or(0))), 17);
        const bool hasRp = rpRows.Find(port);
        for (int i = 1; i <= 6; ++i) {
            const std::optional<qint64> value =
                hasRp ? ByteValue(rp.Value(i)) : std::optional<qint64>();
            // "RPi:" and the value filled to 9.
            const qsizetype end = text.size() + 9;
            text += rpLabels[i - 1];
            text += value ? TwoDigits(int(*value + 1)) : unsetRp;
            if (text.size() < end)
                text.resize(end, QLatin1Char(' '));
        }
        build.EmitText(text);
    }
}

void ReportTrunkList(ReportBuild& build)
{
    Recordset first = build.OpenCustomer(QStringLiteral("404"), {}, {}, QStringLiteral("port_no"));
    Recordset second = build.OpenCustomer(QStringLiteral("405"), {}, {}, QStringLiteral("port_no"));
    if (build.Failed())
        return;
    if (first.IsEmpty() && second.IsEmpty()) {
        build.EmitText(GetLangText(kTextNoData));
        return;
    }
    const QString name1 = GetLangText(kTextTrunkName1) + QStringLiteral(" : ");
    const QString name2 = GetLangText(kTextTrunkName2) + QStringLiteral(" : ");
    PortRows firstRows(first);
    PortRows secondRows(second);
    for (const std::int16_t port : PortList(first, second)) {
        const std::optional<QString> number = build.StationNumber(port, 0);
        if (!number)
            continue;
        const QString text1 = firstRows.Find(port) ? TrimmedText(first, 1) : QString();
        const QString text2 = secondRows.Find(port) ? TrimmedText(second, 1) : QString();
        QString text;
        text.reserve(7 + name1.size() + 20 + name2.size() + text2.size());
        AppendStationLabel(text, *number);
        text += name1;
        AppendPadded(text, text1, 20);
        text += name2;
        text += text2;
        build.EmitText(text);
    }
}

}  // namespace tlm
