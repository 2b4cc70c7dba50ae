// MMC 724, the dial numbering plan sheet: one port group at a time, one row per port of
// the group that carries a device, filled from the port copy gDialPlanPorts; the Save
// writes back into table 724 the numbers the copy changed.

#include "core/DialPlan.h"
#include "mmc/720/Mmc720.h"
#include "mmc/720/StoredRecords.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/SheetDispatch.h"
#include "sheet/WhatToSetFirst.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QHash>

#include <optional>

namespace tlm {

namespace {

constexpr int kTextRunningNumber = 8277;
constexpr int kTextCardPosition = 9226;

// Grid columns of the sheet.
constexpr int kColPort = 0;
constexpr int kColDevice = 1;
constexpr int kColSlot = 2;
constexpr int kColPosition = 3;
constexpr int kColName = 4;
constexpr int kColTenant1 = 5;
constexpr int kColTenant2 = 6;
constexpr int kColumns = 7;

// The first group type of card groups (their ports show slot and position).
constexpr int kFirstCardGroupType = 200;

struct CardRow {
    qint64 slot = 0;
    qint64 start = 0;
    qint64 end = 0;
};

// The reference rows the loader needs, read once per load.
struct PlanReference {
    QVector<CardRow> cards;                 // card rows of the family, table order
    QHash<qint64, QString> deviceNames;     // first applicable name (as stored) per device
    QHash<qint64, QString> reservedNames;   // last applicable name per item id ("" = Reserved)
};

PlanReference ReadPlanReference(int family)
{
    PlanReference ref;
    gSql = QStringLiteral("SELECT * FROM port_info WHERE syskind = ?");
    Recordset ports = gSheetInfoDb.OpenQuery(gSql, {family});
    if (ports.IsOpen()) {
        for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
            const auto slot = NumberAt(ports, 2);
            const auto start = NumberAt(ports, 4);
            const auto end = NumberAt(ports, 5);
            if (slot && *slot != 255 && start && end)
                ref.cards.push_back({*slot, *start, *end});
        }
    }
    gSql = QStringLiteral("SELECT * FROM device_define");
    Recordset devices = gSheetInfoDb.OpenQuery(gSql);
    if (devices.IsOpen()) {
        for (devices.MoveFirst(); !devices.Eof(); devices.MoveNext()) {
            const auto id = NumberAt(devices, 0);
            if (id && !ref.deviceNames.contains(*id) && CurrentRowApplies(devices))
                ref.deviceNames.insert(*id, devices.Text(1));
        }
    }
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724");
    Recordset names = gSheetInfoDb.OpenQuery(gSql);
    if (names.IsOpen()) {
        for (names.MoveFirst(); !names.Eof(); names.MoveNext()) {
            const auto id = NumberAt(names, 1);
            if (!id || !CurrentRowApplies(names))
                continue;
            const QString name = names.Text(2);
            ref.reservedNames.insert(*id, TrimBlanks(name).isEmpty() ? QString() : name);
        }
    }
    return ref;
}

struct PlanGroup {
    int type = 0;
    qint64 start = 0;
    qint64 end = -1;
    QString name;
};

// The port group of that name (case ignored, as the reference database compares).
std::optional<PlanGroup> FindPlanGroup(int family, const QString& name)
{
    gSql = QStringLiteral("SELECT * FROM port_info WHERE syskind = ? and cabinet >= 200 "
                          "and trim(system) = ? COLLATE NOCASE ORDER BY cabinet");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {family, name});
    if (!rs.IsOpen() || rs.IsEmpty())
        return std::nullopt;
    rs.MoveFirst();
    const auto type = NumberAt(rs, 3);
    const auto start = NumberAt(rs, 4);
    const auto end = NumberAt(rs, 5);
    if (!type || !start || !end)
        return std::nullopt;
    return PlanGroup{int(*type), *start, *end, TrimBlanks(rs.Text(QStringLiteral("system")))};
}

// The decimal text of a number, as QString::number gives it, without its general
// formatting machinery (the grid takes thousands of these per load).
QString FormatDecimal(qint64 value)
{
    char16_t digits[24];
    int pos = 24;
    quint64 rest = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[--pos] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        digits[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(digits + pos), 24 - pos);
}

// Port, device, slot and position numbers are small: their texts are made once and
// shared by every cell that shows them.
QString Decimal(qint64 value)
{
    constexpr qint64 kKept = 2048;
    if (value < 0 || value >= kKept)
        return FormatDecimal(value);
    static QVector<QString> kept(kKept);
    QString& text = kept[int(value)];
    if (text.isNull())
        text = FormatDecimal(value);
    return text;
}

// The port copy as the sheet took it, or as its last save committed it: what table 724
// holds, so a save writes only the numbers changed since.
QVector<DialPlanPort> gDialPlanTaken;

QString Reserved()
{
    return QStringLiteral("Reserved");
}

// The group of the ports beyond the cards. The first plan gives them no device; a port gets
// one when a sheet sets it (a handset given to a wireless port in 844), so a new file's page
// of them lists nothing.
bool IsExtraPortGroup(const QString& name)
{
    return name.compare(QLatin1String("EXTRA PORT"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void LoadNumberingPlanSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return;
    FlexGrid& grid = *sheet->grdForm;
    const int family = DialPlanFamily(gSystemKind);
    grid.SetRows(grid.FixedRows());
    if (family == 0 || groupIndex < 0 || groupIndex >= sheet->cboGroup->count())
        return;
    const std::optional<PlanGroup> group =
        FindPlanGroup(family, TrimBlanks(sheet->cboGroup->itemText(groupIndex)));
    if (!group)
        return;
    const PlanReference ref = ReadPlanReference(family);
    const int offset = DialPlanReservedOffset(gSystemKind);

    // The listed ports first, then the grid in one go.
    QVector<int> listed;
    for (qint64 p = std::max<qint64>(group->start, 0);
         p <= group->end && p < gDialPlanPorts.size(); ++p) {
        const DialPlanPort& port = gDialPlanPorts.at(int(p));
        if (port.device != kPlanNoDevice && port.in_group)
            listed << int(p);
    }
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    if (grid.Cols() < kColumns)
        grid.SetCols(kColumns);
    const int first = grid.FixedRows();
    grid.SetRows(first + int(listed.size()));
    int row = first;
    for (int p : std::as_const(listed)) {
        const DialPlanPort& port = gDialPlanPorts.at(p);
        const int device = port.device;
        grid.SetTextMatrix(row, kColPort, Decimal(p));
        grid.SetTextMatrix(row, kColDevice, Decimal(device));
        QString slot, position, name;
        if (device < kPlanFirstVirtual || device > kPlanLastVirtual) {
            for (const CardRow& card : ref.cards) {
                if (card.start <= p && card.end >= p) {
                    slot = Decimal(card.slot + 1);
                    position = Decimal(p - card.start + 1);
                    break;
                }
            }
            name = ref.deviceNames.value(device);
        } else if (device == kPlanReservedDevice) {
            name = ref.reservedNames.value(p - offset);
            if (name.isEmpty())
                name = Reserved();
        } else if (device == kPlanInternalMoh) {
            name = QStringLiteral("Internal MOH");
        } else if (device == kPlanInternalModem) {
            name = QStringLiteral("Internal MODEM");
        } else {
            name = group->name;
        }
        grid.SetTextMatrix(row, kColSlot, slot);
        grid.SetTextMatrix(row, kColPosition, position);
        grid.SetTextMatrix(row, kColName, name);
        grid.SetTextMatrix(row, kColTenant1, port.tenant1_no);
        grid.SetTextMatrix(row, kColTenant2, port.tenant2_no);
        ++row;
    }
    const int last = grid.Rows() - 1;

    if (group->type == kPlanReservedDevice && last >= first) {
        // Reserved ports in name order, the names left-aligned.
        grid.SetColSort(kColName, FlexGrid::SortGenericAscending);
        grid.Select(first, kColName, last, kColName);
        grid.Sort(FlexGrid::SortUseColSort);
        grid.Select(first, kColName, last, kColName);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid.SetFillStyle(FlexGrid::FillSingle);
        grid.Select(0, 0);
    }
    if (group->type < kFirstCardGroupType) {
        // No card: the slot column goes, the position column becomes a running number.
        grid.SetColWidthMin(0);
        grid.SetColWidth(kColSlot, 0);
        grid.SetColWidth(kColPosition, 600);
        grid.SetTextMatrix(0, kColPosition, GetLangText(kTextRunningNumber));
        for (int r = first; r <= last; ++r)
            grid.SetTextMatrix(r, kColPosition, Decimal(r - first + 1));
        if (group->type == kPlanReservedDevice)
            grid.SetColWidth(kColPosition, 0);
    } else {
        grid.SetColWidth(kColSlot, 1100);
        grid.SetColWidth(kColPosition, 1300);
        grid.SetTextMatrix(0, kColPosition, GetLangText(kTextCardPosition));
    }
    grid.SetRedraw(redraw);
    ShowWhatToSetFirst(*sheet, 724, listed.isEmpty() && IsExtraPortGroup(group->name));
}

bool SaveNumberingPlanSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    (void)groupIndex;
    // Only the numbers the copy changed since it was taken are written: into every row of
    // the port (the other tenant's number and the device as stored), or a new row with the
    // copy's device for a port without one. A port left as taken keeps its rows as stored.
    QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("724"));
    QHash<qint64, QVector<int>> rowsOfPort;
    for (int i = 0; i < records.size(); ++i) {
        if (const std::optional<qint64> port = NumberFromValue(ValueAt(records.at(i).values, 0)))
            rowsOfPort[*port].append(i);
    }
    const QVector<DialPlanPort>& taken = gDialPlanTaken;
    for (int p = 0; p < gDialPlanPorts.size(); ++p) {
        const DialPlanPort& port = gDialPlanPorts.at(p);
        const DialPlanPort before = p < taken.size() ? taken.at(p) : DialPlanPort{};
        const bool first = TrimBlanks(port.tenant1_no) != TrimBlanks(before.tenant1_no);
        const bool second = TrimBlanks(port.tenant2_no) != TrimBlanks(before.tenant2_no);
        if (!first && !second)
            continue;
        const QVector<int> rows = rowsOfPort.value(p);
        if (rows.isEmpty()) {
            if (!WriteRecord(QStringLiteral("724"), nullptr,
                             {p, int(port.device), StoredDialNumber(port.tenant1_no), StoredDialNumber(port.tenant2_no)}))
                return false;
            continue;
        }
        for (int i : rows) {
            TableRow values = records.at(i).values;
            if (values.size() < 4)
                return false;
            if (first)
                values[2] = StoredDialNumber(port.tenant1_no);
            if (second)
                values[3] = StoredDialNumber(port.tenant2_no);
            if (!WriteRecord(QStringLiteral("724"), &records.at(i), values))
                return false;
        }
    }
    const QVector<DialPlanPort> saved = gDialPlanPorts;
    AfterSaveCommit([saved] { gDialPlanTaken = saved; });
    return true;
}

void FillNumberingPlanCombos(frmChild& sheet)
{
    for (const QString& group : TakeDialPlanCopy())
        sheet.cboGroup->addItem(group);
    gDialPlanTaken = gDialPlanPorts;
}

void InstallNumberingPlanSteps()
{
    gSheetSetupSteps.numberingPlan = [](frmChild& sheet) { FillNumberingPlanCombos(sheet); };
}

}  // namespace tlm
