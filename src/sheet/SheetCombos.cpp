// FillSheetCombos: the generic half (the list kind of the MMC's excep_info row) and the
// common end. The per-MMC half is in SheetCombosPerMmc.cpp.

#include "sheet/SheetCombos.h"

#include "core/PlanRows.h"
#include "platform/ValueNumbers.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/FlexGrid.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/SheetCombosDetail.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace tlm {

namespace combos {

bool RowApplies(const Recordset& rs)
{
    // A row without one of the three columns, or with one of them Null, applies nowhere.
    return CurrentRowApplies(rs);
}

bool FindApplicableMmcRow(Recordset& rs, int mmc)
{
    if (!rs.IsOpen() || rs.IsEmpty())
        return false;
    const int mmcColumn = rs.FieldIndex(QStringLiteral("mmc_no"));
    if (mmcColumn < 0)
        return false;
    return rs.FindFirst([&](const Recordset& row) {
        return !row.IsNull(mmcColumn) && row.Int(mmcColumn, -1) == mmc && RowApplies(row);
    });
}

int LeadingNumber(const QString& text)
{
    const double value = ReadLeadingNumber(text);
    if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0)
        return 0;
    return static_cast<int>(std::trunc(value));
}

int RangePart(const QString& listRange, int from, int count)
{
    return LeadingNumber(listRange.mid(from - 1, count));
}

void ClearSelector(QComboBox* box)
{
    const QSignalBlocker block(box);
    box->clear();
    if (box->isEditable())
        box->setEditText(QString());
}

void AddEntry(QComboBox* box, const QString& entry)
{
    const QSignalBlocker block(box);
    const bool wasEmpty = box->count() == 0;
    box->addItem(entry);
    // A list filled here shows nothing until the set-up chooses what to show.
    if (wasEmpty)
        box->setCurrentIndex(-1);
}

void AddEntries(QComboBox* box, const QStringList& entries)
{
    if (entries.isEmpty())
        return;
    const QSignalBlocker block(box);
    const bool wasEmpty = box->count() == 0;
    box->addItems(entries);
    if (wasEmpty)
        box->setCurrentIndex(-1);
}

namespace {

// The entries SetEntries last left a selector holding, for as long as its list stays as it
// was left: any change of the list's model (rows added, removed or moved, a text or other
// data changed, a reset, another model) forgets them.
class KnownEntries : public QObject {
public:
    explicit KnownEntries(QComboBox* box) : QObject(box) {}

    // The selector's own, made on first use.
    static KnownEntries& Of(QComboBox* box)
    {
        for (QObject* child : box->children()) {
            if (auto* known = dynamic_cast<KnownEntries*>(child))
                return *known;
        }
        return *new KnownEntries(box);
    }

    bool Holds(const QComboBox* box, const QStringList& entries) const
    {
        return m_known && m_model && box->model() == m_model && box->count() == entries.size()
               && m_entries == entries;
    }

    void Remember(QComboBox* box, const QStringList& entries)
    {
        QAbstractItemModel* model = box->model();
        if (model != m_model) {
            for (const QMetaObject::Connection& c : std::as_const(m_watch))
                disconnect(c);
            m_watch.clear();
            m_model = model;
            if (!model)
                return;
            const auto forget = [this] { Forget(); };
            m_watch = {connect(model, &QAbstractItemModel::rowsInserted, this, forget),
                       connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
                       connect(model, &QAbstractItemModel::rowsMoved, this, forget),
                       connect(model, &QAbstractItemModel::dataChanged, this, forget),
                       connect(model, &QAbstractItemModel::layoutChanged, this, forget),
                       connect(model, &QAbstractItemModel::modelReset, this, forget),
                       connect(model, &QObject::destroyed, this, [this] {
                           Forget();
                           m_model = nullptr;
                       })};
        }
        m_entries = entries;
        m_known = true;
    }

private:
    void Forget()
    {
        m_known = false;
        m_entries.clear();
    }

    QAbstractItemModel* m_model = nullptr;
    QList<QMetaObject::Connection> m_watch;
    QStringList m_entries;
    bool m_known = false;
};

}  // namespace

void SetEntries(QComboBox* box, const QStringList& entries)
{
    KnownEntries& known = KnownEntries::Of(box);
    bool same = known.Holds(box, entries);
    if (!same) {
        same = box->count() == entries.size();
        for (int i = 0; same && i < entries.size(); ++i)
            same = box->itemText(i) == entries.at(i);
    }
    if (!same) {
        ClearSelector(box);
        AddEntries(box, entries);
        known.Remember(box, entries);
        return;
    }
    known.Remember(box, entries);
    const QSignalBlocker block(box);
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

void ShowFirstEntry(QComboBox* box)
{
    const QSignalBlocker block(box);
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        if (box->isEditable())
            box->setEditText(box->itemText(0));
    } else {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
    }
}

}  // namespace combos

using namespace combos;

void AddSortedEntry(QComboBox* list, const QString& entry)
{
    int position = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (QString::compare(entry, list->itemText(i), Qt::CaseInsensitive) < 0) {
            position = i;
            break;
        }
    }
    const QSignalBlocker block(list);
    list->insertItem(position, entry);
}

namespace {

// Kind 0: the numbers of the range (MMC 606 may take 0-95, MMC 802 hundreds).
QStringList NumberRange(int mmc, const QString& listRange)
{
    int first = RangePart(listRange, 1, 3);
    int last = RangePart(listRange, 4, 3);
    if (mmc == 606) {
        const int kind = gSystemKind;
        const bool wide = (kind >= 5 && kind <= 8 && gDbVersion > 205 && gCountryId != 1) ||
                          (kind >= 30 && kind <= 37 && gDbVersion > 205 && gOption25);
        if (wide) {
            first = 0;
            last = 95;
        }
    }
    // The lists are the same at every opening: each is made once and handed out shared.
    static std::map<std::tuple<bool, int, int>, QStringList> made;
    const bool hundreds = mmc == 802;
    const auto key = std::make_tuple(hundreds, first, last);
    const auto found = made.find(key);
    if (found != made.end())
        return found->second;
    QStringList entries;
    for (int v = first; v <= last; ++v)
        entries << QString::number(hundreds ? v * 100 : v);
    if (made.size() >= 64)
        made.clear();
    made.emplace(key, entries);
    return entries;
}

// The stations table `table` ("611" or "612") marks as assigned (its column 1 is 1), by
// their number in the tenant as stored in table 724: a number takes the port of its first
// row there, a port the first of its rows in the table. The table is read once, 724 taken
// from its copy in memory.
QSet<QString> AssignedStations(const QString& table, int tenantIndex)
{
    QHash<qint64, bool> assigned;  // by port
    gSql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(table));
    Recordset entries = gCustomerDb.OpenQuery(gSql);
    for (; entries.IsOpen() && !entries.Eof(); entries.MoveNext()) {
        const std::optional<qint64> port = SqlWholeNumber(entries.Value(0));
        if (port && !assigned.contains(*port))
            assigned.insert(*port, entries.FieldCount() >= 2 && !entries.IsNull(1) && entries.Int(1, -1) == 1);
    }
    QSet<QString> seen;
    QSet<QString> stations;
    const int tenant = tenantIndex == 0 ? 0 : 1;
    for (const PlanRow& row : StationPlanRows()) {
        const QVariant& stored = row.numbers[tenant];
        if (!stored.isValid())
            continue;
        const QString number = PlanRowText(stored);
        if (seen.contains(number))
            continue;
        seen.insert(number);
        if (!row.port.isValid())
            continue;
        if (assigned.value(IntOfValue(row.port), false))
            stations.insert(number);
    }
    return stations;
}

// Kind 1: the station numbers of the MMC's line types in the tenant, sorted as text.
void AddStationNumbers(frmChild& sheet, int mmc, int tenantIndex)
{
    // The entries the list already holds, then the numbers of each line type.
    QStringList sorted;
    for (int i = 0; i < sheet.cboSort->count(); ++i)
        sorted << sheet.cboSort->itemText(i);
    gSql = QStringLiteral("SELECT * FROM LineType ");
    Recordset lineType = gSheetInfoDb.OpenQuery(gSql);
    // Without a line-type row of its own the MMC lists no stations.
    if (FindApplicableMmcRow(lineType, mmc)) {
        const QVector<PlanRow>& planRows = StationPlanRows();
        const int typeCount = static_cast<int>(lineType.Int(1));
        for (int i = 1; i <= typeCount && 1 + i < lineType.FieldCount(); ++i) {
            if (lineType.IsNull(1 + i))
                continue;
            int device = static_cast<int>(lineType.Int(1 + i));
            if (gSystemKind == 21) {
                if (device == 39)
                    continue;
                if (device == 53)
                    device = 39;
            }
            for (const PlanRow* row : StationPlanRowsOfDevice(planRows, device, tenantIndex))
                sorted << TrimBlanks(PlanRowText(row->numbers[tenantIndex]));
        }
    }
    lineType.Close();
    // Sorted as AddSortedEntry would, one entry after the other: equal numbers (ignoring case)
    // keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    {
        const QSignalBlocker block(sheet.cboSort);
        sheet.cboSort->clear();
        sheet.cboSort->addItems(sorted);
    }

    std::optional<QSet<QString>> assigned;
    if (mmc == 117 || mmc == 118)
        assigned = AssignedStations(mmc == 117 ? QStringLiteral("611") : QStringLiteral("612"), tenantIndex);
    QStringList stations;
    for (int i = 0; i < sheet.cboSort->count(); ++i) {
        const QString number = sheet.cboSort->itemText(i);
        if (assigned && !assigned->contains(number))
            continue;
        stations << number;
    }
    AddEntries(sheet.cboGroup, stations);
    if (mmc == 722 && gSheetSetupSteps.stationKeySets)
        gSheetSetupSteps.stationKeySets(static_cast<std::int16_t>(tenantIndex), stations);
    if (mmc == 304 || mmc == 314 || mmc == 433)
        AddEntry(sheet.cboGroup, GetLangText(8612));
}

// The id and name of each applicable item_info row of an MMC, in table order.
struct ItemRowTexts {
    QVector<std::pair<QString, QString>> rows;
};

// The item rows of the MMCs set up before, from their rows of the reference database (read
// again whenever the stamp no longer holds).
const ItemRowTexts& ApplicableItemRows(int mmc, Recordset& itemInfo)
{
    static ReferenceStamp stamp;
    static std::map<int, ItemRowTexts> known;
    if (!stamp.Holds())
        known.clear();
    const auto found = known.find(mmc);
    if (found != known.end()) {
        // Left as the walk below leaves it.
        if (itemInfo.IsOpen()) {
            itemInfo.MoveLast();
            if (!itemInfo.Eof())
                itemInfo.MoveNext();
        }
        return found->second;
    }
    ItemRowTexts texts;
    if (itemInfo.IsOpen()) {
        for (itemInfo.MoveFirst(); !itemInfo.Eof(); itemInfo.MoveNext()) {
            if (RowApplies(itemInfo))
                texts.rows.append({itemInfo.Text(QStringLiteral("id")), itemInfo.Text(QStringLiteral("name"))});
        }
    }
    return known[mmc] = std::move(texts);
}

// Kind 2: one grid row per applicable item_info row (id, name), names left-aligned.
void FillItemRows(frmChild& sheet, int mmc, Recordset& itemInfo)
{
    FlexGrid* grid = sheet.grdForm;
    grid->Clear(FlexGrid::ClearScrollable);
    const ItemRowTexts& items = ApplicableItemRows(mmc, itemInfo);
    // The grid takes its final row count at once: the rows that apply, each written whole.
    int row = grid->FixedRows();
    grid->SetRows(row + int(items.rows.size()));
    for (const auto& [id, name] : items.rows) {
        grid->SetTextMatrix(row, 0, id);
        grid->SetTextMatrix(row, 1, name);
        ++row;
    }
    if (grid->Rows() - 1 >= 1 && grid->Cols() > 1) {
        const int fillStyle = grid->FillStyle();
        grid->Select(1, 1, grid->Rows() - 1, 1);
        grid->SetFillStyle(FlexGrid::FillRepeat);
        grid->SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid->SetFillStyle(fillStyle);
    }
}

// Kind 3: the MMC's item texts of the ids in the range; ids without a text are skipped.
void AddItemTexts(frmChild& sheet, int mmc, const QString& listRange)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE mmc_no = ?").arg(Database::QuoteIdentifier(gItemTable));
    Recordset items = gSheetInfoDb.OpenQuery(gSql, {mmc});
    const int first = RangePart(listRange, 1, 3);
    const int last = RangePart(listRange, 4, 3);
    QStringList texts;
    for (int id = first; id <= last; ++id) {
        const QString text = GetTextById(items, id);
        if (!text.isEmpty())
            texts << text;
    }
    AddEntries(sheet.cboGroup, texts);
}

}  // namespace

void FillSheetCombos(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return;

    ClearSelector(sheet->cboSort);

    SetupRows rows;
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ?");
    rows.itemInfo = gSheetInfoDb.OpenQuery(gSql, {mmc});
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    rows.mmcText = gSheetInfoDb.OpenQuery(gSql, {mmc});

    // Only the rows that can match: the MMC's own whole-number rows and every row whose
    // number is stored in another form (those are compared as before); table order.
    gSql = QStringLiteral("SELECT * FROM excep_info WHERE mmc_no = ? "
                          "OR typeof(mmc_no) NOT IN ('integer', 'null') ORDER BY rowid");
    Recordset exception = gSheetInfoDb.OpenQuery(gSql, {mmc});
    if (FindApplicableMmcRow(exception, mmc)) {
        rows.exceptionFound = true;
        rows.listKind = exception.IsNull(1) ? -1 : static_cast<int>(exception.Int(1, -1));
        rows.listRange = exception.Text(2);
    }
    exception.Close();

    // The group selector starts empty, or with the numbers of the range as its list, or with
    // the MMC's fixed list when no exception row lists entries of its own (set at once, so
    // that a selector that holds it already keeps it).
    const bool exceptionLists = rows.exceptionFound && rows.listKind >= 0 && rows.listKind <= 3;
    const QStringList fixed = exceptionLists ? QStringList() : FixedGroupList(mmc);
    if (rows.exceptionFound && rows.listKind == 0) {
        SetEntries(sheet->cboGroup, NumberRange(mmc, rows.listRange));
    } else if (!fixed.isEmpty()) {
        SetEntries(sheet->cboGroup, fixed);
        rows.groupListed = true;
    } else {
        ClearSelector(sheet->cboGroup);
    }

    if (rows.exceptionFound) {
        switch (rows.listKind) {
        case 0:
            break;
        case 1:
            AddStationNumbers(*sheet, mmc, tenantIndex);
            break;
        case 2:
            FillItemRows(*sheet, mmc, rows.itemInfo);
            break;
        case 3:
            AddItemTexts(*sheet, mmc, rows.listRange);
            break;
        default:
            break;
        }
    }

    if (!FillSheetCombosForMmc(*sheet, mmc, tenantIndex, groupIndex, rows))
        return;

    ShowFirstEntry(sheet->cboGroup);
}

}  // namespace tlm
