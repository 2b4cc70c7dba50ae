// 701: the classes of service. Each class holds one setting per feature of item_info (MMC
// 701) that applies; the sheet shows one class, or all of them, by page of features. The
// toll-type feature (248 on kinds 30-37, else 240) takes a toll type, stored as its item id
// minus 10; the other features store the item id itself. A save writes the settings the
// user changed only.

#include "mmc/700/Sheets700.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <QHash>
#include <QSignalBlocker>
#include <QVector>

#include <map>

#include <utility>

namespace tlm {

namespace {

constexpr int kMmc = 701;
constexpr int kTollOffset = 10;
constexpr int kLastTollId = 17;
constexpr int kLastSettingId = 9;
// The class whose toll type is unrestricted when unset (shown as 30).
constexpr int kOpenTollClass = 29;

// The toll-type feature and the number of classes of the system kind.
struct ClassConstants {
    int tollFeature;
    int classes;
};

ClassConstants Constants()
{
    if (SystemKindIn(30, 37))
        return {248, 30};
    if (SystemKindIn(17, 18))
        return {240, 4};
    if (SystemKindIn(19, 29))
        return {240, 10};
    return {240, 30};
}

// The features of a page (0-4) as the kind lays its pages out.
QString PageCondition(int page)
{
    if (SystemKindIn(17, 18)) {
        switch (page) {
        case 0:
            return QStringLiteral("(mmc_no = 701 and (id < 50 or id = 80 or id = 81 or id = 82  or (id >= 94 and id <= 102) "
                                  "or (id > 110 and id < 240)))");
        case 1: return QStringLiteral("(mmc_no = 701 and (id >= 50 and id < 80))");
        case 2: return QStringLiteral("(mmc_no = 701 and (id >= 83 and id <= 93))");
        case 3: return QStringLiteral("(mmc_no = 701 and (id >= 103 and id <= 110))");
        default: return QStringLiteral("mmc_no = 701 and id = 240");
        }
    }
    const bool large = SystemKindIn(30, 37);
    switch (page) {
    case 0: return QStringLiteral("mmc_no = 701 and id < 100");
    case 1:
        return large ? QStringLiteral("(mmc_no = 701 and (id >= 100 and id <= 179))")
                     : QStringLiteral("(mmc_no = 701 and (id >= 100 and id <= 149))");
    case 2:
        return large ? QStringLiteral("(mmc_no = 701 and (id >= 180 and id <= 229))")
                     : QStringLiteral("(mmc_no = 701 and (id >= 150 and id <= 199))");
    case 3:
        return large ? QStringLiteral("(mmc_no = 701 and (id >= 230 and id <= 245))")
                     : QStringLiteral("(mmc_no = 701 and (id >= 200 and id <= 215))");
    default:
        return large ? QStringLiteral("mmc_no = 701 and id = 248") : QStringLiteral("mmc_no = 701 and id = 240");
    }
}

// The (class, feature) key of a row of table 701.
qint64 ClassFeatureKey(qint64 cls, qint64 feature)
{
    return (cls << 16) | (feature & 0xFFFF);
}

// The stored setting of each class and feature, the first row of a pair winning, with the
// rowid of that row.
struct StoredSetting {
    qint64 rowid = 0;
    QVariant value;
};

QHash<qint64, StoredSetting> StoredSettings(const QString& where = QString(), const SqlParams& params = {})
{
    QHash<qint64, StoredSetting> settings;
    gSql = QStringLiteral("SELECT rowid, cos_no, feat_no, feat_value FROM \"701\"") + where
        + QStringLiteral(" ORDER BY rowid");
    gCustomerDb.ReadRows(gSql, params, [&settings](const QueryRow& row) {
        const std::optional<qint64> cls = NumberFromValue(row.Value(1));
        const std::optional<qint64> feature = NumberFromValue(row.Value(2));
        if (!cls || !feature)
            return;
        const qint64 key = ClassFeatureKey(*cls, *feature);
        if (!settings.contains(key))
            settings.insert(key, StoredSetting{row.Integer(0), row.Value(3)});
    });
    return settings;
}

// The features of a page that apply (id and name, in table order), read from item_info once
// while the reference rows and the country, system kind and version stay as they were.
QVector<std::pair<QString, QString>> PageFeatures(int page)
{
    static ReferenceStamp stamp;
    static std::map<int, QVector<std::pair<QString, QString>>> known;
    if (!stamp.Holds())
        known.clear();
    gSql = QStringLiteral("SELECT * FROM item_info WHERE ") + PageCondition(page);
    const auto found = known.find(page);
    if (found != known.end())
        return found->second;
    Recordset features = gSheetInfoDb.OpenQuery(gSql);
    QVector<std::pair<QString, QString>> shown;
    for (; features.IsOpen() && !features.Eof(); features.MoveNext()) {
        if (CurrentRowApplies(features))
            shown.append({features.Text(1), features.Text(2)});
    }
    if (features.IsOpen())
        known[page] = shown;
    return shown;
}

}  // namespace

void LoadClassOfServiceSheet(FlexGrid& grid, int classIndex, int page)
{
    const ClassConstants k = Constants();
    // The features that apply, gathered first so the grid is sized once (each change of its
    // row count tells the view).
    const QVector<std::pair<QString, QString>> shown = PageFeatures(page);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    int row = grid.FixedRows();
    grid.SetRows(row + int(shown.size()));
    for (const auto& [id, name] : std::as_const(shown)) {
        grid.SetTextMatrix(row, 0, id);
        grid.SetTextMatrix(row, 1, name);
        ++row;
    }
    if (grid.Rows() > 1) {
        // The names are left-aligned through a selection of their column. The move is the
        // loader's own, not the user's: the row-change handler is not raised for it (the sheet
        // moves to its first cell once loaded, which raises it), the view still follows it.
        grid.CommitEdit();
        {
            const QSignalBlocker quiet(&grid);
            grid.Select(1, 1, grid.Rows() - 1, 1);
        }
        emit grid.SelectionChanged();
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid.SetFillStyle(FlexGrid::FillSingle);
    }
    if (grid.Cols() <= 2)
        return;

    // The text of each setting id, looked up once.
    QHash<int, QString> settingTexts;
    const auto settingText = [&settingTexts](int id) {
        auto known = settingTexts.constFind(id);
        if (known == settingTexts.cend())
            known = settingTexts.insert(id, GetTextById(gLoadItemRs, id));
        return *known;
    };
    if (classIndex >= k.classes) {
        // All classes: the defaults, whatever is stored.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const bool toll = CellNumber(grid.TextMatrix(r, 0)) == k.tollFeature;
            grid.SetTextMatrix(r, 2, settingText(toll ? kTollOffset : 1));
        }
        return;
    }
    const QHash<qint64, StoredSetting> stored =
        StoredSettings(QStringLiteral(" WHERE cos_no = ?"), {classIndex});
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const qint64 feature = CellWholeNumber(grid.TextMatrix(r, 0));
        const auto found = stored.constFind(ClassFeatureKey(classIndex, feature));
        const QVariant value = found != stored.constEnd() ? found->value : QVariant();
        // A code with no item id (out of range) shows blank and is kept by the save.
        std::optional<int> id;
        if (feature == k.tollFeature)
            id = IsUnsetCode(value) ? (classIndex == kOpenTollClass ? kLastTollId : kTollOffset)
                                    : ItemIdOfCode(value, kTollOffset);
        else
            id = IsUnsetCode(value) ? 1 : ItemIdOfCode(value, 0);
        grid.SetTextMatrix(r, 2, id ? settingText(*id) : QString());
    }
}

bool SaveClassOfServiceSheet(FlexGrid& grid, int classIndex)
{
    const ClassConstants k = Constants();
    const int firstClass = classIndex >= k.classes ? 0 : classIndex;
    const int lastClass = classIndex >= k.classes ? k.classes - 1 : classIndex;
    const QHash<qint64, StoredSetting> stored = StoredSettings();

    // Every cell is turned into its setting before the first write, so a refused cell leaves
    // the table as it was.
    struct Write {
        qint64 rowid;  // 0: a new row
        int cls;
        qint64 feature;
        QVariant value;
    };
    QVector<Write> writes;
    for (int c = firstClass; c <= lastClass; ++c) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // A setting left as loaded keeps its row, or its lack of one.
            if (!grid.CellEdited(r, 2))
                continue;
            const qint64 feature = CellWholeNumber(grid.TextMatrix(r, 0));
            const auto found = stored.constFind(ClassFeatureKey(c, feature));
            const bool exists = found != stored.constEnd();
            const QVariant before = exists ? found->value : QVariant();
            std::optional<QVariant> value;
            if (feature == k.tollFeature)
                value = CodeToStore(grid, r, 2, kTollOffset, c == kOpenTollClass ? kLastTollId : kTollOffset, before,
                                    kLastTollId);
            else
                value = CodeToStore(grid, r, 2, 0, 1, before, kLastSettingId);
            if (!value)
                return false;
            writes.append(Write{exists ? found->rowid : 0, c, feature, *value});
        }
    }
    for (const Write& w : writes) {
        if (w.rowid != 0) {
            gSql = QStringLiteral("UPDATE \"701\" SET feat_value = ? WHERE rowid = ?");
            if (!gCustomerDb.Execute(gSql, {w.value, w.rowid}))
                return false;
        } else {
            gSql = QStringLiteral("INSERT INTO \"701\" (tenant_no, cos_no, feat_no, feat_value) VALUES (0, ?, ?, ?)");
            if (!gCustomerDb.Execute(gSql, {w.cls, w.feature, w.value}))
                return false;
        }
    }
    return true;
}

void PrintClassesOfService(PrintTexts& texts, Recordset& rows)
{
    const ClassConstants k = Constants();
    // The features of the country and kind, in id order; their versions are not asked.
    struct Feature {
        qint64 id;
        QString name;
    };
    QVector<Feature> features;
    {
        Recordset info = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ? ORDER BY id"),
                                   {kMmc});
        info.MoveLast();
        info.MoveFirst();
        for (; !info.Eof(); info.MoveNext()) {
            const QString country = TrimBlanks(info.Text(QStringLiteral("country")));
            const QString system = TrimBlanks(info.Text(QStringLiteral("System")));
            if (gCountryId + 1 > country.size() || country.at(gCountryId) != QLatin1Char('1'))
                continue;
            if (gSystemKind < 1 || gSystemKind > system.size() || system.at(gSystemKind - 1) != QLatin1Char('1'))
                continue;
            features.append(Feature{info.Int(1), TrimBlanks(info.Text(2))});
        }
    }
    gPrintI = k.classes;

    // The settings of the table, tenant 0, by class and feature; the first row of a pair wins.
    QHash<qint64, QVariant> settings;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        if (NumberAt(rows, 0) != std::optional<qint64>(0))
            continue;
        const std::optional<qint64> cls = NumberAt(rows, 1);
        const std::optional<qint64> feature = NumberAt(rows, 2);
        if (cls && feature && !settings.contains(ClassFeatureKey(*cls, *feature)))
            settings.insert(ClassFeatureKey(*cls, *feature), rows.Value(3));
    }

    const QString continuation(13, QLatin1Char(' '));
    for (const Feature& feature : features) {
        QString line = FillTo(feature.name, 11) + QStringLiteral(": ");
        for (int l = 1; l <= gPrintI; ++l) {
            const QVariant value = settings.value(ClassFeatureKey(l - 1, feature.id));
            std::optional<int> id;
            if (feature.id == k.tollFeature)
                id = IsUnsetCode(value) ? kLastTollId : ItemIdOfCode(value, kTollOffset);
            else
                id = IsUnsetCode(value) ? 0 : ItemIdOfCode(value, 0);
            line += FillTo(QStringLiteral("(%1)").arg(l, 2, 10, QLatin1Char('0')) + (id ? GetTextById(texts.items, *id) : QString()),
                           9);
            if (l % 6 == 0) {
                PrintLine(line);
                line = continuation;
            }
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void PreviewClassesOfService(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    p.Out(p.GroupTitle());
    p.pending.clear();
    p.counter = 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(FillTo(FillTo(p.Cell(r, 1), 11) + QStringLiteral(": ") + p.Cell(r, 2), 23), 4);
    }
}

}  // namespace tlm
