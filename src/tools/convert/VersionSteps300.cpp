// The changes of data versions 3.00 to 3.09 (3.00, 3.01, 3.03, 3.04 and 3.05 carry changes).

#include "tools/convert/VersionSteps.h"

#include "platform/LegacyText.h"

#include <map>

namespace tlm {

namespace {

bool IsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Writes `values` into the first record of `table` whose key columns hold `key`, making the
// record first when the file holds none: a table a step rebuilt from the template already
// holds the factory record of the key, and a second record of it must not follow.
bool WriteKeyedRecord(ConversionRun& run, const QString& table, const QStringList& keyColumns, const SqlParams& key,
                      const QStringList& columns, const SqlParams& values)
{
    const QString quoted = Database::QuoteIdentifier(table);
    QStringList conditions;
    for (const QString& column : keyColumns)
        conditions << Database::QuoteIdentifier(column) + QStringLiteral(" = ?");
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The update finds the first record of the key, or none. It is compiled once and kept:
    // the base stations write the same columns one record after another.
    QStringList sets;
    for (const QString& column : columns)
        sets << Database::QuoteIdentifier(column) + QStringLiteral(" = ?");
    if (!run.file.ExecuteKept(QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM ") + quoted + where + QLatin1Char(')'),
                              values + key))
        return false;
    if (run.file.RowsAffected() > 0)
        return true;
    QStringList names;
    QStringList marks;
    for (const QString& column : keyColumns + columns) {
        names << Database::QuoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    return run.file.Execute(QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                                QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                            key + values);
}

// 3.04: the VoIP record of 8361 becomes the settings record (item 0) of 8362, whose texts
// take one column per character (the code page's byte, blanks after the text) and whose
// 16-bit number takes two columns (high and low byte; unset, Null or -32768, gives 255 in
// both). Only the first 8361 row is carried; an empty 8361, or none at all, gives no row.
// A text longer than its run is cut to it.
StepOutcome CarryVoipRecord(ConversionRun& run)
{
    if (!FileHasTable(run, QStringLiteral("8361")))
        return {};
    // Read only, the first row alone: no row of 8361 is changed here.
    Recordset source = run.file.OpenQuery(QStringLiteral("SELECT * FROM \"8361\" ORDER BY rowid LIMIT 1"));
    if (!source.IsOpen())
        return RowsNotChanged(8361);
    if (source.IsEmpty())
        return {};
    source.MoveFirst();
    const QStringList columns = FileColumnNames(run, QStringLiteral("8362"));
    if (columns.size() < 110)
        return RowsNotChanged(8362);

    std::map<int, QVariant> values;  // 8362 position -> value; the others keep their defaults
    values[0] = 0;
    const auto text = [&values](const QVariant& value, int firstColumn, int length) {
        const QByteArray bytes = ToLegacyBytes(CutToByteLength(value.toString().trimmed(), length));
        for (int k = 0; k < length; ++k)
            values[firstColumn + k] = k < bytes.size() ? int(static_cast<unsigned char>(bytes.at(k))) : 32;
    };
    for (int j = 0; j < source.FieldCount() && j <= 23; ++j) {
        const QVariant value = source.Value(j);
        if (j == 15) {
            const qint64 number = IsNull(value) ? -32768 : source.Int(j, -32768);
            if (number == -32768) {
                values[100] = 255;
                values[101] = 255;
            } else {
                const auto word = static_cast<quint16>(number);
                values[100] = int(word >> 8);
                values[101] = int(word & 0xFF);
            }
            continue;
        }
        if (IsNull(value))
            continue;
        if (j <= 7)
            values[j + 2] = value;
        else if (j == 8)
            text(value, 10, 34);
        else if (j <= 12)
            values[j + 35] = value;
        else if (j == 13)
            text(value, 48, 34);
        else if (j == 14)
            text(value, 82, 18);
        else
            values[j + 86] = value;  // 16-23 -> 102-109
    }

    // Into the settings record the file holds (the template's, when the step made 8362), else
    // a new one.
    QStringList names;
    SqlParams params;
    for (const auto& [position, value] : values) {
        if (position == 0)
            continue;
        names << columns.at(position);
        params << value;
    }
    if (!WriteKeyedRecord(run, QStringLiteral("8362"), {columns.at(0)}, {values.at(0)}, names, params))
        return RowsNotChanged(8362);
    return {true, {}, QStringLiteral("-- : Carry the settings of MMC8361 into MMC8362")};
}

// 3.00: the base stations leave table 845 for table 8455. When this conversion made 8455
// (the file did not have it), the first 845 row of each wbs_no is carried where the fields
// of both tables are the same ones:
//  - wbs_no 0, the interface card, into the system record (item 0, base station 0), which
//    the rebuild made from the template: positions 2-12 (system name, site code), 14-45
//    (manager name, IP address, gateway, spare text) and 48-55 (options 1-4, server
//    address). Position 13 (the region, where 8455 has the WLAN service) and 46-47 (the
//    channel flags, where 8455 lists channel numbers) are not carried;
//  - wbs_no 1-8, the base stations, into records (type, wbs_no - 1) of the base-station
//    type the file opens with (item 1 when its country is 0 or its system record says type
//    1, else item 2): positions 2-39 (addresses, MAC address, name), and 40, the channel,
//    when it is 1-14 (a channel both tables show alike).
// Table 845 stays as it was. A file that had its own 8455 keeps it untouched.
StepOutcome CarryBaseStations(ConversionRun& run)
{
    if (!run.created.contains(QStringLiteral("8455")) || !FileHasTable(run, QStringLiteral("845")))
        return {};
    const QStringList from = FileColumnNames(run, QStringLiteral("845"));
    const QStringList to = FileColumnNames(run, QStringLiteral("8455"));
    if (from.size() < 56)
        return RowsNotChanged(845);
    if (to.size() < 57)
        return RowsNotChanged(8455);

    // The first row of each wbs_no 0-8, as the 845 sheet showed it.
    std::map<int, QVector<QVariant>> records;
    const bool read = run.file.ReadRows(QStringLiteral("SELECT * FROM \"845\" ORDER BY rowid"), {},
                                        [&records](const QueryRow& row) {
                                            if (row.FieldCount() < 56 || !row.IsInteger(0))
                                                return;
                                            const qint64 wbs = row.Integer(0);
                                            if (wbs < 0 || wbs > 8 || records.count(int(wbs)))
                                                return;
                                            QVector<QVariant> values;
                                            for (int j = 0; j < 56; ++j)
                                                values << row.Value(j);
                                            records.emplace(int(wbs), values);
                                        });
    if (!read)
        return RowsNotChanged(845);
    if (records.empty())
        return {};

    const auto column = [&to](int position) { return Database::QuoteIdentifier(to.at(position)); };
    const QString key = column(0) + QStringLiteral(" = ? AND ") + column(1) + QStringLiteral(" = ?");
    int carried = 0;

    if (const auto card = records.find(0); card != records.end()) {
        QStringList names;
        SqlParams params;
        for (int p = 2; p <= 55; ++p) {
            if (p == 13 || p == 46 || p == 47)
                continue;
            names << to.at(p);
            params << card->second.at(p);
        }
        if (!WriteKeyedRecord(run, QStringLiteral("8455"), {to.at(0), to.at(1)}, {0, 0}, names, params))
            return RowsNotChanged(8455);
        ++carried;
    }

    const QVariant country = run.file.Scalar(QStringLiteral("SELECT country_id FROM db_info"));
    const QVariant type = run.file.Scalar(QStringLiteral("SELECT %1 FROM \"8455\" WHERE %2 ORDER BY rowid LIMIT 1")
                                              .arg(column(56), key),
                                          {0, 0});
    const bool combo = (country.isValid() && !country.isNull() && country.toLongLong() == 0)
        || (type.isValid() && !type.isNull() && type.toLongLong() == 1);
    const int item = combo ? 1 : 2;
    // Each into the record of its type and station the rebuild made from the template, else a
    // new one.
    const QStringList names = to.mid(2, 39);
    for (const auto& [wbs, values] : records) {
        if (wbs == 0)
            continue;
        SqlParams params;
        for (int p = 2; p <= 39; ++p)
            params << values.at(p);
        const QVariant channel = values.at(40);
        const bool shownAlike = channel.isValid() && !channel.isNull() && channel.toLongLong() >= 1
            && channel.toLongLong() <= 14;
        params << (shownAlike ? channel : QVariant());
        if (!WriteKeyedRecord(run, QStringLiteral("8455"), {to.at(0), to.at(1)}, {item, wbs - 1}, names, params))
            return RowsNotChanged(8455);
        ++carried;
    }
    return {true, {}, QStringLiteral("-- : Carry the base stations of MMC845 into MMC8455"),
            QStringLiteral("==> %1 records carried, the base stations as %2; MMC845 is kept")
                .arg(carried)
                .arg(combo ? QStringLiteral("COMBO WBS") : QStringLiteral("BASIC WBS"))};
}

// 3.05: every handset port of the range gets exactly one 844 row. Its flag is 0 when the
// port's 840 row names something in column 11, else 1; the port's device in 724 and 9991
// becomes 65 (flag 0) or 69 (flag 1). The range is 324-383 on kinds 30-33, 840-959 on the
// others.
// Each table is read or written once for the whole range, with the outcome of doing it port
// by port in ascending order: a port's rows leave 844 before its new row comes, and the new
// rows follow each other in port order, the first of them where the file's first port's row
// would come (after every row but those of the first port).
StepOutcome ReworkHandsetPorts(ConversionRun& run)
{
    for (const long table : {840L, 844L, 724L, 9991L}) {
        if (!FileHasTable(run, QString::number(table)))
            return RowsNotChanged(table);
    }
    const QStringList handsets = FileColumnNames(run, QStringLiteral("844"));
    const QStringList wireless = FileColumnNames(run, QStringLiteral("840"));
    if (handsets.size() < 2)
        return RowsNotChanged(844);
    if (wireless.size() < 12)
        return RowsNotChanged(840);
    const QString port = Database::QuoteIdentifier(handsets.at(0));

    const bool small = run.systemKind >= 30 && run.systemKind <= 33;
    const int first = small ? 324 : 840;
    const int last = small ? 383 : 959;
    const auto portList = [](const std::vector<int>& ports) {
        QStringList numbers;
        for (const int p : ports)
            numbers << QString::number(p);
        return numbers.join(QLatin1Char(','));
    };
    std::vector<int> ports;
    for (int p = first; p <= last; ++p)
        ports.push_back(p);
    const QString all = portList(ports);

    // The first 840 row of each port, in table order, names it or not. A port whose row
    // can't be read counts as unnamed.
    std::map<int, int> flags;
    const bool read = run.file.ReadRows(
        QStringLiteral("SELECT CAST(port_no AS INTEGER), %1 FROM \"840\" WHERE port_no IN (%2) ORDER BY rowid")
            .arg(Database::QuoteIdentifier(wireless.at(11)), all),
        {}, [&flags](const QueryRow& row) {
            const QVariant named = row.Value(1);
            flags.emplace(int(row.Value(0).toLongLong()), !IsNull(named) && !named.toString().trimmed().isEmpty() ? 0 : 1);
        });
    if (!read)
        flags.clear();
    std::vector<int> named;
    std::vector<int> unnamed;
    for (const int p : ports) {
        const auto flag = flags.find(p);
        (flag != flags.end() && flag->second == 0 ? named : unnamed).push_back(p);
    }

    const QString add = QStringLiteral("INSERT INTO \"844\" (%1, %2) VALUES ").arg(port, Database::QuoteIdentifier(handsets.at(1)));
    const auto row = [&flags](int p) {
        const auto flag = flags.find(p);
        return QStringLiteral("(%1, %2)").arg(p).arg(flag != flags.end() ? flag->second : 1);
    };
    QStringList others;
    for (std::size_t i = 1; i < ports.size(); ++i)
        others << row(ports[i]);
    const QString rest = portList(std::vector<int>(ports.begin() + 1, ports.end()));
    if (!run.file.Execute(QStringLiteral("DELETE FROM \"844\" WHERE %1 = %2").arg(port).arg(first)) ||
        !run.file.Execute(add + row(first)) ||
        !run.file.Execute(QStringLiteral("DELETE FROM \"844\" WHERE %1 IN (%2)").arg(port, rest)) ||
        !run.file.Execute(add + others.join(QLatin1Char(','))))
        return RowsNotChanged(844);
    for (const long table : {724L, 9991L}) {
        for (const auto& [device, list] : {std::pair{65, &named}, std::pair{69, &unnamed}}) {
            if (list->empty())
                continue;
            if (!run.file.Execute(QStringLiteral("UPDATE \"%1\" SET device = %2 WHERE port_no IN (%3)")
                                      .arg(table)
                                      .arg(device)
                                      .arg(portList(*list))))
                return RowsNotChanged(table);
        }
    }
    return {true, {}, QStringLiteral("-- : Rebuild the rows of ports %1-%2 on MMC844").arg(first).arg(last),
            QStringLiteral("==> the devices of those ports on MMC724 and MMC9991 follow them")};
}

}  // namespace

std::vector<VersionStep> VersionSteps300(std::int16_t version)
{
    std::vector<VersionStep> steps;
    switch (version) {
    case 300:
        steps = {
            {Rebuild(844, 2), QStringLiteral("01 : Create a new table [MMC844]"), {}},
            {Rebuild(8455, 65), {}, {}},
            {CarryBaseStations, {}, {}},
            {Rebuild(846, 24), QStringLiteral("02 : Create a new field [ZQF Insert Code] on MMC846"), {}},
            {Rebuild(8471, 113), {}, {}},
        };
        break;
    case 301:
        steps = {{Rebuild(315, 1), QStringLiteral("01 : Create a new table [MMC315]"), {}}};
        break;
    case 303:
        steps = {
            {AddMissingTenantRows(210, {{64, 0}}), QStringLiteral("01 : Create a new item [IP NETWORK REAL RINGBACK] on MMC210"),
             {}},
            {Rebuild(840, 25), QStringLiteral("02 : Create new fields [Public to Public][IP Phone signal type] on MMC840"), {}},
        };
        break;
    case 304:
        steps = {
            {Rebuild(120, 6), QStringLiteral("01 : Create new fields [Video Mode][Video Ring] on MMC120"), {}},
            {AddMissingTenantRows(210, {{65, 0}, {66, 0}, {67, 0}, {68, 0}}),
             QStringLiteral("02 : Create a new item [ZQF BCH ALLOCATE] on MMC210"), {}},
            {{}, QStringLiteral("03 : Create a new item [TRUNK AUTO MOH] on MMC210"), {}},
            {{}, QStringLiteral("04 : Create a new item [VMS TRANSFER] on MMC210"), {}},
            {{}, QStringLiteral("05 : Create a new item [PAIR NO RING] on MMC210"), {}},
            {Rebuild(324, 51), QStringLiteral("06 : Create a new table [MMC324]"), {}},
            {Rebuild(400, 8), QStringLiteral("07 : Create a new field [Tone Check] on MMC400"), {}},
            {Rebuild(409, 37), QStringLiteral("08 : Create new fields [1A2 Emulate][Trunk Forward] on MMC409"), {}},
            {Rebuild(425, 22), QStringLiteral("09: Create a new field [CLIR Flag] on MMC425"), {}},
            {Rebuild(430, 24), QStringLiteral("10 : Create a new field [CLIR Flag] on MMC430"), {}},
            {AddMissingTenantRows(501, {{78, 60}}), QStringLiteral("11 : Create new items [TRUNK AUTO MOH DISC TM] on MMC501"),
             {}},
            {Rebuild(503, 13), QStringLiteral("12 : Create a new field [Connect Delay Time] on MMC503"), {}},
            {Rebuild(8301, 21), QStringLiteral("13 : Create new fields [Link IP][News IP] on MMC830"), {}},
            {Rebuild(841, 71), QStringLiteral("14 : Create a new field [Extra Text] on MMC841"), {}},
            {Rebuild(862, 51), QStringLiteral("15 : Create a new table [MMC862]"), {}},
            {Rebuild(999, 3), QStringLiteral("16 : Create new fields [Power Type][Power Use] on MMC806"), {}},
            {Rebuild(8362, 129),
             QStringLiteral("17 : Create new fields [Use Multi E.164 Number][E.164 Number Lists][GK Registration Status] on MMC836"),
             {}},
            {CarryVoipRecord, {}, {}},
            {Rebuild(300, 18), QStringLiteral("18 : Create a new field [Use Insert Digit] on MMC300"), {}},
        };
        break;
    case 305:
        steps = {
            {Rebuild(408, 1), QStringLiteral("01 : Create a new field [AutoAns MOH] on MMC408"), {}},
            {Rebuild(840, 29), QStringLiteral("02 : Create a new field [Remote IP] on MMC840"), {}},
            {ReworkHandsetPorts, {}, {}},
        };
        break;
    default:
        break;  // the heading only
    }
    return steps;
}

bool ApplyVersionSteps300(ConversionRun& run, std::int16_t version)
{
    return RunVersionSteps(run, version, VersionSteps300(version));
}

}  // namespace tlm
