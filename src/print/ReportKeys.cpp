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

// The names of the feature codes from the key feature rows, read in one walk: every
// applicable row with a code replaces the one before, so the last applicable row names it;
// a code no applicable row has is not named ("").
QHash<qint64, QString> FeatureNames(Recordset& features)
{
    QHash<qint64, QString> names;
    for (features.MoveFirst(); !features.Eof(); features.MoveNext()) {
        if (!features.IsNull(1) && CurrentRowApplies(features))
            names.insert(features.Int(1), TrimBlanks(features.Text(2)));
    }
    return names;
}

// The key number shown (key + 1), with a 0 in front of the keys below 9.
void AppendKeyNumber(QString& line, qint64 key)
{
    const qint64 shown = key + 1;
    if (shown >= 1 && shown < 100) {
        line += QLatin1Char(shown < 10 ? '0' : char('0' + shown / 10));
        line += QLatin1Char(char('0' + shown % 10));
        return;
    }
    if (key < 9)
        line += QLatin1Char('0');
    line += QString::number(shown);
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

    const QHash<qint64, QString> names = FeatureNames(features);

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
            // The entry: key number, "(", name filled to 11, argument filled to 7, ")", five blanks.
            AppendKeyNumber(build.line, key);
            build.line += QLatin1Char('(');
            AppendPadded(build.line, names.value(*code), 11);
            AppendPadded(build.line,
                         argument ? DecodeKeyArgument(static_cast<std::uint8_t>(*code), static_cast<std::int16_t>(*argument))
                                  : QString(),
                         7);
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
