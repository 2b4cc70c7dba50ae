// MMC 722 (keys of one station, table 722) and MMC 723 (key layout of one keyset type,
// table 723): one grid row per key with its number, feature name and argument text.

#include "core/KeyCodec.h"
#include "mmc/720/Mmc720.h"
#include "mmc/720/StoredRecords.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetCombosDetail.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QHash>

namespace tlm {

namespace {

constexpr int kKeyRowHeight = 350;
// Language text that the save treats like a blank cell, in the name column as well as in the
// argument column.
constexpr int kNoneTextId = 10000;

struct KeyFeature {
    int id = 0;
    QString name;
};

// Wide integers keep an out-of-range stored value as it is, so the loader can reject it before
// narrowing. The null flags are separate from the "no feature" and "no argument" values, though
// both kinds leave the cell blank.
struct StoredKey {
    qint64 code = kNoFeature;
    bool codeNull = true;
    qint64 argument = kNoArgument;
    bool argumentNull = true;
};

// The applicable key features (item_info 7223 ids below 320), in table order.
QVector<KeyFeature> ReadKeyFeatures()
{
    // A query that does not open gives an empty list: the loader then shows blank names, and the
    // saver refuses a newly typed name.
    QVector<KeyFeature> features;
    gSql = QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = ? AND id < ?)");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {kKeyItemMmc, kFirstKeySetId});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(1) || !CurrentRowApplies(rs))
            continue;
        features.append({static_cast<int>(rs.Int(1)), rs.IsNull(2) ? QString() : TrimBlanks(rs.Text(2))});
    }
    return features;
}

// A code without an applicable feature gives an empty name, so its row shows no feature although
// the table still holds the code.
QString FeatureName(const QVector<KeyFeature>& features, qint64 code)
{
    for (const KeyFeature& feature : features) {
        if (feature.id == code)
            return feature.name;
    }
    return QString();
}

// Feature code of a name (case ignored); kNoFeature when no applicable feature has it.
std::uint8_t FeatureCode(const QVector<KeyFeature>& features, const QString& name)
{
    // The first feature with the name decides. If its id does not fit a byte the result is
    // kNoFeature, even if a later feature has the same name.
    for (const KeyFeature& feature : features) {
        if (feature.name.compare(name, Qt::CaseInsensitive) == 0)
            return feature.id >= 0 && feature.id <= 255 ? static_cast<std::uint8_t>(feature.id) : kNoFeature;
    }
    return kNoFeature;
}

struct KeyTable {
    QString name;       // "722" or "723"
    QString keyColumn;  // port_no or keyset
    int codePos;        // position of feature_code
    int argPos;         // position of feature_arg
};

// The two tables hold code and argument in opposite order, so a row must be read and written
// through codePos and argPos. Any number other than 723 gets the station table.
KeyTable KeyTableOf(std::int16_t mmc)
{
    if (mmc == 723)
        return {QStringLiteral("723"), QStringLiteral("keyset"), 3, 2};
    return {QStringLiteral("722"), QStringLiteral("port_no"), 2, 3};
}

// The list entry the group index names, or nullptr when there is none (an empty or stale
// list, or an index outside it).
const KeySetEntry* ChosenEntry(const frmChild& sheet, std::int16_t mmc, std::int16_t groupIndex)
{
    // MMC 723 picks from the keyset types, any other number from the stations; the group index
    // counts within that list.
    const QVector<KeySetEntry>& list = mmc == 723 ? gKeySetTypes : gStationKeySets;
    // The list belongs to the selector's entries: one element per entry.
    if (list.size() != sheet.cboGroup->count())
        return nullptr;
    // An entry with a negative id is a placeholder for no choice, as far as loading and saving go.
    if (groupIndex < 0 || groupIndex >= list.size() || list.at(groupIndex).id < 0)
        return nullptr;
    return &list.at(groupIndex);
}

// Rows of one station or keyset type by key number (the first row of a number counts).
QHash<qint64, StoredKey> ReadStoredKeys(const KeyTable& table, std::int16_t id)
{
    QHash<qint64, StoredKey> keys;
    // Table and column names cannot be bound as parameters, so they are put into the text from
    // KeyTableOf's fixed strings; only the id is bound.
    gSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
               .arg(Database::QuoteIdentifier(table.name), table.keyColumn);
    Recordset rs = gCustomerDb.OpenQuery(gSql, {id});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        // A row without a key number belongs to no grid row, and a short row would be read past
        // its last column.
        if (rs.IsNull(1) || rs.FieldCount() <= qMax(table.codePos, table.argPos))
            continue;
        const qint64 keyNo = rs.Int(1);
        if (keys.contains(keyNo))
            continue;
        StoredKey key;
        key.codeNull = rs.IsNull(table.codePos);
        key.code = rs.Int(table.codePos, kNoFeature);
        key.argumentNull = rs.IsNull(table.argPos);
        key.argument = rs.Int(table.argPos, kNoArgument);
        keys.insert(keyNo, key);
    }
    return keys;
}

bool DeleteKeyRows(const KeyTable& table, qint64 id)
{
    gSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
               .arg(Database::QuoteIdentifier(table.name), table.keyColumn);
    return gCustomerDb.Execute(gSql, {id});
}

// Grid row and shown key number are the same, so device 49 loses keys 29 and 30, and device 50
// also loses 11 to 20. The rows are hidden, not removed, which keeps the numbering of the others.
void HideKeysOfDevice(FlexGrid& grid, std::uint8_t device)
{
    if (device == 49 || device == 50) {
        grid.SetRowHeight(29, 0);
        grid.SetRowHeight(30, 0);
    }
    if (device == 50) {
        for (int row = 11; row <= 20; ++row)
            grid.SetRowHeight(row, 0);
    }
}

}  // namespace

void LoadKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)tenantIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return;
    FlexGrid& grid = *sheet->grdForm;
    const QVector<KeyFeature> features = ReadKeyFeatures();
    const KeySetEntry* entry = ChosenEntry(*sheet, mmc, groupIndex);
    if (!entry) {
        // Nothing chosen: no key rows, so nothing of another station stays on show.
        grid.SetRows(grid.FixedRows());
        return;
    }
    // Copied because the pointer leads into a shared list that a later set-up step may clear and
    // refill.
    const KeySetEntry chosen = *entry;
    const KeyTable table = KeyTableOf(mmc);
    const QHash<qint64, StoredKey> keys = ReadStoredKeys(table, chosen.id);

    // One header row plus one row per key: 24 keys give 25 rows, and a key count of 0 leaves the
    // header alone.
    grid.SetRows(chosen.key_count + 1);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.SetTextMatrix(row, 0, QString::number(row));
        // Set for each row again, since a device shown earlier may have left some rows at height
        // 0.
        grid.SetRowHeight(row, kKeyRowHeight);
        grid.SetTextMatrix(row, 1, QString());
        grid.SetTextMatrix(row, 2, QString());
        // Keys are stored from 0 but shown from 1: grid row 1 is stored key 0.
        const auto found = keys.constFind(row - 1);
        if (found == keys.constEnd())
            continue;
        const StoredKey& key = found.value();
        // The range check must come before the cast to a byte below, where 300 would turn into 44
        // and show another feature's argument.
        if (key.codeNull || key.code == kNoFeature || key.code < 0 || key.code > 255)
            continue;
        grid.SetTextMatrix(row, 1, FeatureName(features, key.code));
        // Same reason for the 16-bit argument: 40000 would wrap to -25536. The feature name stays
        // on show, only the argument is left blank.
        if (key.argumentNull || key.argument == kNoArgument || key.argument < -32768 || key.argument > 32767)
            continue;
        grid.SetTextMatrix(row, 2, DecodeKeyArgument(static_cast<std::uint8_t>(key.code),
                                                     static_cast<std::int16_t>(key.argument)));
    }
    // The minimum height goes down to 0 first, so that it does not stand against the zero heights
    // set next.
    grid.SetRowHeightMin(0);
    HideKeysOfDevice(grid, chosen.device);
}

// Works in two passes: the edited rows are first turned into complete records, then these are
// written. A name that cannot be stored therefore ends the save before the first write. For MMC
// 723 the stored layout is then copied to the stations.
bool SaveKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)tenantIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return false;
    FlexGrid& grid = *sheet->grdForm;
    const KeySetEntry* entry = ChosenEntry(*sheet, mmc, groupIndex);
    if (!entry) {
        // Without a station or keyset type only an empty sheet counts as written.
        return grid.Rows() <= grid.FixedRows();
    }
    const KeySetEntry chosen = *entry;
    const QVector<KeyFeature> features = ReadKeyFeatures();
    const KeyTable table = KeyTableOf(mmc);
    const QString noneText = GetLangText(kNoneTextId);

    // Only a key row the user changed is written, in place (a new row for a key without
    // one); every other row of the station or keyset type stays as stored.
    const QVector<StoredRecord> records =
        ReadStoredRecords(table.name, table.keyColumn + QStringLiteral(" = ?"), {chosen.id});
    // The index holds pointers into records, as do the collected writes, so records must stay
    // alive and unchanged until the last write.
    const QHash<qint64, const StoredRecord*> byKey = FirstRecordsByKey(records, 1);
    struct KeyWrite {
        const StoredRecord* record;
        TableRow values;
    };
    QVector<KeyWrite> writes;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (!RowEditedIn(grid, row, 1, 2))
            continue;
        std::int16_t keyNumber = 0;
        // Without a readable number in column 0 the row index serves, as the loader gives both the
        // same value.
        if (!LeadingNumberToInt16(grid.TextMatrix(row, 0), &keyNumber))
            keyNumber = static_cast<std::int16_t>(row);
        const StoredRecord* record = byKey.value(keyNumber - 1, nullptr);
        // A key without a stored row starts from "no feature" and "no argument", so an edit of one
        // cell still gives a complete row.
        const QVariant storedCode = record ? ValueAt(record->values, table.codePos) : QVariant(int(kNoFeature));
        const QVariant storedArg = record ? ValueAt(record->values, table.argPos) : QVariant(int(kNoArgument));
        const QString name = TrimBlanks(grid.TextMatrix(row, 1));
        const bool nameEdited = grid.CellEdited(row, 1);
        QVariant code = storedCode;
        // With the name untouched the stored code is kept as it is, even one whose feature is not
        // applicable and shows as blank.
        if (nameEdited) {
            code = int(kNoFeature);
            if (!name.isEmpty() && name != noneText) {
                // A blank name or the "none" text clears the key; any other name must match a
                // feature, or the cell is reported and the save fails.
                const std::uint8_t found = FeatureCode(features, name);
                if (found == kNoFeature) {
                    ReportUnstorableCell(grid, row, 1);
                    return false;
                }
                code = int(found);
            }
        }
        QVariant argument = storedArg;
        // The argument is encoded for a particular feature code, so a new name means encoding the
        // text again even if the argument cell was not touched. Without a usable code, name or
        // text the argument becomes kNoArgument.
        if (nameEdited || grid.CellEdited(row, 2)) {
            argument = int(kNoArgument);
            const std::optional<qint64> c = NumberFromValue(code);
            const QString text = TrimBlanks(grid.TextMatrix(row, 2));
            if (c && *c >= 0 && *c <= kNoFeature && !name.isEmpty() && name != noneText && !text.isEmpty()
                && text != noneText)
                argument = int(EncodeKeyArgument(static_cast<std::uint8_t>(*c), text));
        }
        // Starts from the whole stored row, so columns the sheet does not show keep their values.
        // A new row gets the id and the key number counted from 0; code and argument are filled in
        // below.
        TableRow values = record ? record->values : TableRow{chosen.id, keyNumber - 1, QVariant(), QVariant()};
        values.resize(qMax<int>(values.size(), 4));
        values[table.codePos] = code;
        values[table.argPos] = argument;
        writes.append({record, values});
    }
    for (const KeyWrite& write : writes) {
        if (!WriteRecord(table.name, write.record, write.values))
            return false;
    }
    // A layout the user left as it was is not copied to the stations again.
    if (mmc == 723 && !writes.isEmpty())
        return ApplyKeySetToStations(groupIndex);
    return true;
}

// Replaces the keys of each station whose device type takes this layout. It reads the layout from
// table 723, works out the device types, finds their ports in table 724 and rewrites the table 722
// rows of each port. The first failing query or statement ends it with false.
bool ApplyKeySetToStations(std::int16_t groupIndex)
{
    if (groupIndex < 0 || groupIndex >= gKeySetTypes.size())
        return false;
    const KeySetEntry keySet = gKeySetTypes.at(groupIndex);
    const KeyTable layoutTable = KeyTableOf(723);
    const KeyTable stationTable = KeyTableOf(722);

    struct LayoutKey {
        // Kept as variants so that a null in the layout arrives as a null in the station's row.
        QVariant keyNo, code, argument;
    };
    QVector<LayoutKey> layout;
    gSql = QStringLiteral("SELECT * FROM %1 WHERE keyset = ?").arg(Database::QuoteIdentifier(layoutTable.name));
    Recordset rows = gCustomerDb.OpenQuery(gSql, {keySet.id});
    // Failure to read must be told apart from an empty layout, which counts as success below.
    if (!rows.IsOpen())
        return false;
    for (; !rows.Eof(); rows.MoveNext()) {
        if (rows.FieldCount() < 4)
            return false;
        // Brings the values into a common order: a 723 row of 2, 0, 7, 12 has argument 7 and code
        // 12, and reaches port 30 as 30, 0, 12, 7.
        layout.append({rows.Value(1), rows.Value(layoutTable.codePos), rows.Value(layoutTable.argPos)});
    }
    rows.Close();
    // A layout of no keys leaves the stations' own keys alone.
    if (layout.isEmpty())
        return true;

    QVector<qint64> devices;
    const std::uint8_t d = keySet.device;
    // For these four device types the layout goes to that type alone; otherwise it goes to all
    // applicable types with the same number of keys.
    if (d == 26 || d == 39 || d == 49 || d == 50) {
        devices.append(d);
    } else {
        gSql = QStringLiteral("SELECT * FROM device_define WHERE port = ? ORDER BY device_id");
        Recordset types = gSheetInfoDb.OpenQuery(gSql, {int(keySet.key_count)});
        if (!types.IsOpen())
            return false;
        for (; !types.Eof(); types.MoveNext()) {
            if (types.IsNull(0) || !CurrentRowApplies(types))
                continue;
            // A type listed in several applicable rows is taken once, so its stations are not
            // rewritten again.
            if (!devices.contains(types.Int(0)))
                devices.append(types.Int(0));
        }
    }

    for (const qint64 device : devices) {
        gSql = QStringLiteral("SELECT * FROM %1 WHERE device = ? ORDER BY port_no")
                   .arg(Database::QuoteIdentifier(QStringLiteral("724")));
        Recordset ports = gCustomerDb.OpenQuery(gSql, {device});
        if (!ports.IsOpen())
            return false;
        for (; !ports.Eof(); ports.MoveNext()) {
            if (ports.IsNull(0))
                continue;
            const qint64 port = ports.Int(0);
            // The old rows go first, including keys the layout does not have; inserting alone
            // would leave two rows for the same key.
            if (!DeleteKeyRows(stationTable, port))
                return false;
            for (const LayoutKey& key : layout) {
                gSql = QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)")
                           .arg(Database::QuoteIdentifier(stationTable.name));
                if (!gCustomerDb.Execute(gSql, {port, key.keyNo, key.code, key.argument}))
                    return false;
            }
        }
    }
    return true;
}

// The selector must come in empty: entries are only added here, and ChosenEntry accepts the list
// only while its size equals the selector's count. Each accepted row adds a name and a list
// element in the same pass, which keeps their positions equal.
void BuildKeySetTypes(frmChild& sheet)
{
    gKeySetTypes.clear();
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE (mmc_no = ? AND (id >= ? AND id <= ?)) ORDER BY id");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {kKeyItemMmc, kFirstKeySetId, kLastKeySetId});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(1) || !CurrentRowApplies(rs))
            continue;
        combos::AddEntry(sheet.cboGroup, TrimBlanks(rs.Text(2)));
        // country_default: characters 1-3 the number of keys, 4-6 the device type.
        const QString defaults = rs.IsNull(5) ? QString() : rs.Text(5);
        // Both start at 0, the value meant for a missing text. For example, "024026" splits into
        // 24 keys and device 26.
        std::int16_t keys = 0;
        std::int16_t device = 0;
        LeadingNumberToInt16(defaults.mid(0, 3), &keys);
        LeadingNumberToInt16(defaults.mid(3, 3), &device);
        KeySetEntry entry;
        // Table 723 counts keyset types from 0, so the first id is taken off: item id 323 becomes
        // keyset 3.
        entry.id = static_cast<std::int16_t>(rs.Int(1) - kFirstKeySetId);
        entry.device = device >= 0 && device <= 255 ? static_cast<std::uint8_t>(device) : 255;
        // A key count outside a byte becomes 0, which gives a sheet without key rows.
        entry.key_count = keys >= 0 && keys <= 255 ? static_cast<std::uint8_t>(keys) : 0;
        gKeySetTypes.append(entry);
    }
    sheet.cboGroup->setEnabled(true);
}

// The hooks must be in place before a sheet of these MMCs is set up, because loading and saving
// find their station or keyset type through the lists.
void InstallKeySheetSteps()
{
    gSheetSetupSteps.stationKeySets = BuildStationKeySets;
    gSheetSetupSteps.keySetTypes = BuildKeySetTypes;
}

}  // namespace tlm
