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
        if (!build.FindPort(port) || !ByteValue(build.plan.Value(QStringLiteral("device"))))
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
        for (const int row : rows) {
            keys.SetAbsolutePosition(row);
            const std::optional<qint64> code = ByteValue(keys.Value(2));
            if (!code)
                continue;
            const qint64 key = keys.Int(1);
            const QString keyText = (key < 9 ? QStringLiteral("0") : QString()) + QString::number(key + 1);
            const std::optional<qint64> argument = WordValue(keys.Value(3));
            const QString argumentText =
                argument ? DecodeKeyArgument(static_cast<std::uint8_t>(*code), static_cast<std::int16_t>(*argument))
                         : QString();
            auto name = names.find(*code);
            if (name == names.end())
                name = names.insert(*code, FeatureName(features, *code));
            build.line += keyText + QStringLiteral("(") + PadTo(*name, 11)
                          + PadTo(argumentText, 7) + QStringLiteral(")") + QString(5, QLatin1Char(' '));
            if (build.entry % kKeysPerLine == 0) {
                build.Emit();
                build.line = QStringLiteral(" ");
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
