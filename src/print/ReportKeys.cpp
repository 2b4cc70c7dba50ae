// Key programming report: station by station, the programmed keys of table 722, three
// entries of 27 characters to a line: key number, feature name and argument.

#include "print/ReportFrame.h"

#include "core/KeyCodec.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/TableOrder.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <optional>

namespace tlm {

namespace {

constexpr int kKeysPerLine = 3;
// A full line: the leading blank and three entries of 27 characters.
constexpr int kLineLength = 1 + kKeysPerLine * 27;

// Name of a feature code from the key feature rows: every applicable row with the code
// replaces the one before, so the last applicable row names it; "" when none applies.
QString FeatureName(Recordset& features, qint64 code)
{
    QString name;
    for (features.MoveFirst(); !features.Eof(); features.MoveNext()) {
        if (!features.IsNull(1) && features.Int(1) == code && CurrentRowApplies(features))
            name = TrimBlanks(features.Text(2));
    }
    return name;
}

// The argument text of a feature code and stored argument, decoded once a report: what it
// names (station numbers, reference texts) does not change while the report is built.
const QString& ArgumentText(QHash<quint32, QString>& decoded, qint64 code, qint64 argument)
{
    const auto byte = static_cast<std::uint8_t>(code);
    const auto held = static_cast<std::int16_t>(argument);
    const quint32 key = quint32(byte) << 16 | static_cast<std::uint16_t>(held);
    auto found = decoded.find(key);
    if (found == decoded.end())
        found = decoded.insert(key, DecodeKeyArgument(byte, held));
    return *found;
}

}  // namespace

void ReportKeyProgramming(ReportBuild& build)
{
    Recordset features = gSheetInfoDb.OpenTable(QStringLiteral("item_info"), QStringLiteral("mmc_no = 7223"));
    if (!features.IsOpen()) {
        build.Fail(features.LastError());
        build.table.Close();
        return;
    }

    QHash<qint64, QString> names;  // feature name by code, looked up once
    QHash<quint32, QString> arguments;  // argument text by code and stored argument

    // The report table (read in table order) walked in the order of its ports and keys, as
    // "ORDER BY port_no, key_no, rowid" gives it: the ports in ascending order, each once, and
    // the rows of each port (those whose port_no is that number) in key order.
    Recordset& keys = build.table;
    const QVector<int> order =
        RowsInOrderOf(keys, {keys.FieldIndex(QStringLiteral("port_no")), keys.FieldIndex(QStringLiteral("key_no"))});
    if (order.size() != keys.RecordCount()) {
        build.Fail(QStringLiteral("table 722 has no port_no or key_no column"));
        build.table.Close();
        return;
    }
    QVector<int> ports;
    QHash<qint64, QVector<int>> rowsOfPort;
    for (const int row : order) {
        keys.SetAbsolutePosition(row);
        const int port = static_cast<int>(keys.Int(0));
        if (ports.isEmpty() || ports.constLast() != port)
            ports.append(port);
        if (const std::optional<qint64> stored = SqlWholeNumber(keys.Value(0)))
            rowsOfPort[*stored].append(row);
    }

    for (const int port : ports) {
        // A port without a device or a tenant-1 number, or missing from the numbering
        // plan, prints nothing.
        const PlanRow* planRow = build.PlanRowOf(port);
        if (!planRow || !ByteValue(planRow->device))
            continue;
        const std::optional<QString> number = build.StationNumber(port, 0);
        if (!number)
            continue;
        build.EmitText(StationLabel(*number));

        build.entry = 1;
        build.line = QStringLiteral(" ");
        const QVector<int> rows = rowsOfPort.value(port);
        if (rows.isEmpty())
            continue;
        build.line.reserve(kLineLength);
        for (const int row : rows) {
            keys.SetAbsolutePosition(row);
            const std::optional<qint64> code = ByteValue(keys.Value(2));
            if (!code)
                continue;
            const qint64 key = keys.Int(1);
            const std::optional<qint64> argument = WordValue(keys.Value(3));
            auto name = names.find(*code);
            if (name == names.end())
                name = names.insert(*code, FeatureName(features, *code));
            // The entry: key number, "(", name filled to 11, argument filled to 7, ")", five blanks.
            if (key < 9)
                build.line += QLatin1Char('0');
            build.line += QString::number(key + 1);
            build.line += QLatin1Char('(');
            AppendPadded(build.line, *name, 11);
            AppendPadded(build.line, argument ? ArgumentText(arguments, *code, *argument) : QString(), 7);
            build.line += QLatin1Char(')');
            build.line.resize(build.line.size() + 5, QLatin1Char(' '));
            if (build.entry % kKeysPerLine == 0) {
                build.Emit();
                build.line = QStringLiteral(" ");
                build.line.reserve(kLineLength);
            }
            ++build.entry;
        }
        // The line begins with a blank, so it is always emitted: the pending entries, or
        // the blank alone after a full line.
        build.Emit();
    }
    build.table.Close();
}

}  // namespace tlm
