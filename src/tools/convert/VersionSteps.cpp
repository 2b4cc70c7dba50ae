/*
 * Runs one data version's list of steps against the customer file, logs what they did, and
 * supplies the shared actions those lists are built from. RunVersionSteps calls the actions in
 * order with the same ConversionRun, and the first StepOutcome that is not ok stops the list.
 * Table rebuilds are callable objects of their own type, so a list can be searched for them
 * without being run. CountRebuildsAhead does that to fill run.rebuildsAhead, and must do so before
 * the steps run, because each rebuild counts its table down there.
 */
#include "tools/convert/VersionSteps.h"

#include "core/mduLogic.h"
#include "tools/convert/TableRebuild.h"

namespace tlm {

namespace {

constexpr int kTextNotRebuilt = 2700;
constexpr int kTextLeftoverOld = 2701;
constexpr int kTextRowsNotChanged = 2702;
constexpr int kTextNoTemplateTable = 2708;

StepOutcome Failure(int textId, long table)
{
    return {false, GetLangText(textId).arg(table)};
}

RebuildSchema& Schema(ConversionRun& run)
{
    // Made at the first request and kept in the run, so the rebuilds and the column lookups of all
    // steps work from one schema object.
    if (!run.schema)
        run.schema = std::make_shared<RebuildSchema>(run.file, run.templateDb);
    return *run.schema;
}

}  // namespace

StepOutcome RowsNotChanged(long table)
{
    return Failure(kTextRowsNotChanged, table);
}

bool FileHasTable(ConversionRun& run, const QString& table)
{
    return Schema(run).FileHasTableAnyCase(table);
}

QStringList FileColumnNames(ConversionRun& run, const QString& table)
{
    return Schema(run).FileColumns(table);
}

bool RunVersionSteps(ConversionRun& run, std::int16_t version, const std::vector<VersionStep>& steps)
{
    // The heading comes before any change: when the log can't take it, the version ends with none
    // of its steps run.
    if (!run.log.WriteHeading(version))
        return false;
    QStringList entries;
    for (const VersionStep& step : steps) {
        // An empty function counts as false here. Such a step only adds its log text, for a change
        // made by an earlier step.
        if (step.change) {
            const StepOutcome outcome = step.change(run);
            if (!outcome.ok) {
                const QString note = QStringLiteral("==> ") + outcome.reason;
                // A failed step without a text of its own still gets a line, the reason set in by
                // seven blanks.
                entries << (step.logText.isEmpty() ? QString(7, QLatin1Char(' ')) + note
                                                   : ConversionLogEntry(step.logText, note));
                run.log.WriteEntries(entries);
                return false;
            }
            // The outcome's entry and note count only for a step without a log text. A step that
            // has one is logged below with its own note, and what the outcome says is dropped.
            if (step.logText.isEmpty() && !outcome.entry.isEmpty())
                entries << ConversionLogEntry(outcome.entry, outcome.note);
        }
        if (!step.logText.isEmpty())
            entries << ConversionLogEntry(step.logText, step.note);
    }
    return run.log.WriteEntries(entries);
}

namespace {

// A rebuild step, known as one by the count of the rebuilds ahead.
struct RebuildStep {
    long table = 0;
    int last = 0;

    StepOutcome operator()(ConversionRun& run) const
    {
        const auto ahead = run.rebuildsAhead.find(table);
        // The count still includes this rebuild, so it is lowered first and compared after. With
        // table 841 counted three times, the calls leave 2, 1 and 0, and only the last runs with
        // laterRebuild false. A table that was not counted gives false at once.
        const bool laterRebuild = ahead != run.rebuildsAhead.end() && --ahead.value() > 0;
        const RebuildResult result = RebuildTableFromTemplate(Schema(run), table, 0, last, laterRebuild);
        switch (result.outcome) {
        case RebuildOutcome::Rebuilt:
            run.rebuilt.insert(QString::number(table));
            return {true, {}, QStringLiteral("-- : Rebuild the table [MMC%1], its rows kept").arg(table)};
        case RebuildOutcome::Created:
            run.rebuilt.insert(QString::number(table));
            // Kept apart from `rebuilt` because the carrying of base stations in 3.00 runs only
            // for a table the conversion itself made. A later rebuild of the table does not take
            // it out again.
            run.created.insert(QString::number(table));
            return {true, {}, QStringLiteral("-- : Create a new table [MMC%1]").arg(table)};
        case RebuildOutcome::NoTemplateTable:
            return Failure(kTextNoTemplateTable, table);
        case RebuildOutcome::LeftoverOld:
            return Failure(kTextLeftoverOld, table);
        case RebuildOutcome::Failed:
            // Leaves the switch for the general text below it.
            break;
        }
        return Failure(kTextNotRebuilt, table);
    }
};

}  // namespace

std::function<StepOutcome(ConversionRun&)> Rebuild(long table, int last)
{
    // Must stay a plain RebuildStep: wrapped in a lambda it would still run, but
    // target<RebuildStep>() would no longer find it and the rebuild would go uncounted.
    return RebuildStep{table, last};
}

namespace {

std::vector<VersionStep> StepsOfVersion(int v)
{
    const auto version = static_cast<std::int16_t>(v);
    if (v >= 201 && v <= 209)
        return VersionSteps201(version);
    if (v >= 210 && v <= 299)
        return VersionSteps210(version);
    if (v >= 300 && v <= 309)
        return VersionSteps300(version);
    return {};
}

}  // namespace

void CountRebuildsAhead(ConversionRun& run, int from, int to)
{
    // Starts after `from`, the version whose steps are not run again. From 206 to 304, table 841
    // is counted at 209, 214 and 304, which makes 3. The counts add to what the run already holds.
    for (int v = from + 1; v <= to; ++v) {
        for (const VersionStep& step : StepsOfVersion(v)) {
            if (const auto* rebuild = step.change.target<RebuildStep>())
                ++run.rebuildsAhead[rebuild->table];
        }
    }
}

QHash<QString, QList<int>> RebuildVersionsByTable()
{
    QHash<QString, QList<int>> versions;
    for (int v = 201; v <= 309; ++v) {
        for (const VersionStep& step : StepsOfVersion(v)) {
            if (const auto* rebuild = step.change.target<RebuildStep>()) {
                QList<int>& list = versions[QString::number(rebuild->table)];
                // Versions come in ascending order, so comparing with the last entry is enough to
                // list a version once even if it rebuilt the table twice.
                if (list.isEmpty() || list.last() != v)
                    list.append(v);
            }
        }
    }
    return versions;
}

std::function<StepOutcome(ConversionRun&)> AddMissingTenantRows(long table, std::vector<AddedRow> added)
{
    return [table, added = std::move(added)](ConversionRun& run) -> StepOutcome {
        const QString name = QString::number(table);
        const QStringList columns = FileColumnNames(run, name);
        // Also catches a missing table, whose column list is empty.
        if (columns.size() < 4)
            return RowsNotChanged(table);
        const QString quoted = Database::QuoteIdentifier(name);
        const QString tenant = Database::QuoteIdentifier(columns.at(0));
        const QString number = Database::QuoteIdentifier(columns.at(1));
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, 255)")
                                   .arg(quoted, tenant, number, Database::QuoteIdentifier(columns.at(2)),
                                        Database::QuoteIdentifier(columns.at(3)));
        // One read of the table tells which tenants have rows and which numbers each holds:
        // every row gives "tenant = t" for both tenants and "number = n" for each number,
        // as SQLite compares them in a where clause (a match is 1).
        QString select = QStringLiteral("SELECT %1 = ?, %1 = ?").arg(tenant);
        // The values must follow the order of the question marks: the two tenants first, then the
        // added numbers. The result column of added[i] is therefore 2 + i.
        SqlParams params{0, 1};
        for (const AddedRow& row : added) {
            select += QStringLiteral(", ") + number + QStringLiteral(" = ?");
            params << row.number;
        }
        select += QStringLiteral(" FROM ") + quoted;
        bool tenantRows[2] = {false, false};
        // With three added numbers, tenant 1 and the second of them use slot 1 * 3 + 1 = 4.
        std::vector<bool> held(2 * added.size(), false);  // [tenant * count + index]
        // Comparing a Null column gives Null, not 0, so the integer test comes first and such a
        // row matches nothing.
        const auto matches = [](const QueryRow& row, int column) {
            return row.IsInteger(column) && row.Integer(column) == 1;
        };
        const bool read = run.file.ReadRows(select, params, [&](const QueryRow& row) {
            for (int t : {0, 1}) {
                if (!matches(row, t))
                    continue;
                tenantRows[t] = true;
                for (std::size_t i = 0; i < added.size(); ++i) {
                    if (matches(row, 2 + int(i)))
                        held[std::size_t(t) * added.size() + i] = true;
                }
            }
        });
        if (!read)
            return RowsNotChanged(table);
        for (int t : {0, 1}) {
            // A tenant without any row is left without rows; the additions only complete a set
            // that exists.
            if (!tenantRows[t])
                continue;
            for (std::size_t i = 0; i < added.size(); ++i) {
                const AddedRow& row = added[i];
                if (held[std::size_t(t) * added.size() + i])
                    continue;
                if (!run.file.Execute(insert, {t, row.number, row.value}))
                    return RowsNotChanged(table);
                // The tenant holds the number now (should it be asked for again).
                for (std::size_t j = i; j < added.size(); ++j) {
                    if (added[j].number == row.number)
                        held[std::size_t(t) * added.size() + j] = true;
                }
            }
        }
        return {};
    };
}

}  // namespace tlm
