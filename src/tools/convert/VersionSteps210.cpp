// The changes of data versions 2.10 to 2.99 (2.10, 2.14 and 2.20 carry changes).

#include "tools/convert/VersionSteps.h"

#include "core/mduLogic.h"

#include <optional>

namespace tlm {

namespace {

const QString kOnlyKorea = QStringLiteral("==> This field is only KOREA");
const QString kOnlyItaly = QStringLiteral("==> This item is only ITALY");

// 2.14: the first codec row of 8351 takes the new coding of its columns 7, 20 and 21.
// Column 7 follows from column 0 (1: 32; 2, 3, 4: the old value + 32, 48, 64; else 50),
// column 20 from column 18 (1: 17; 3: the old value + 16; else 20), column 21 becomes 16.
// A sum beyond a byte keeps the start value.
StepOutcome ConvertCodecRow(ConversionRun& run)
{
    // The first row read alone, its rowid after its columns; the three columns are then
    // written to that row.
    Recordset rs = run.file.OpenQuery(QStringLiteral("SELECT *, rowid FROM \"8351\" ORDER BY rowid LIMIT 1"));
    // The added rowid is not one of the table's columns, so it is taken off the count. At least 22
    // columns are needed because position 21 is written below.
    if (!rs.IsOpen() || rs.FieldCount() - 1 < 22)
        return RowsNotChanged(8351);
    // An empty table has no codec row to convert, which is a success.
    if (rs.IsEmpty())
        return {};
    rs.MoveFirst();
    const std::optional<qint64> c0 = NumberAt(rs, 0);
    const std::optional<qint64> c7 = NumberAt(rs, 7);
    const std::optional<qint64> c18 = NumberAt(rs, 18);
    const std::optional<qint64> c20 = NumberAt(rs, 20);
    qint64 codec = 50;
    // Both numbers are required, even where only column 0 decides: with column 0 at 1 and no
    // number in column 7 the result stays 50, not 32.
    if (c0 && c7) {
        // Column 0 stays as it is while column 7 is overwritten, so the conversion must run only
        // once per file: with column 0 at 2, an old value of 10 becomes 42, and a second run would
        // make it 74.
        switch (*c0) {
        case 1: codec = 32; break;
        case 2: codec = *c7 + 32; break;
        case 3: codec = *c7 + 48; break;
        case 4: codec = *c7 + 64; break;
        default: break;
        }
    }
    qint64 frame = 20;
    // The same rule as for column 7: without a number in both columns the result stays 20. With
    // column 18 at 3, an old value of 10 gives 26.
    if (c18 && c20) {
        if (*c18 == 1)
            frame = 17;
        else if (*c18 == 3)
            frame = *c20 + 16;
    }
    // With column 0 at 4, an old value of 200 adds up to 264, which does not fit, so 50 is
    // written.
    if (codec < 0 || codec > 255)
        codec = 50;
    if (frame < 0 || frame > 255)
        frame = 20;
    // Names are taken by position from the row just read, so the update does not depend on what
    // the file calls these columns.
    const auto column = [&rs](int index) { return Database::QuoteIdentifier(rs.FieldName(index)); };
    // The last field of the row is its rowid, which ties the update to that one row. Any count of
    // changed rows other than 1 is a failure.
    if (!run.file.Execute(QStringLiteral("UPDATE \"8351\" SET %1 = ?, %2 = ?, %3 = ? WHERE rowid = ?")
                              .arg(column(7), column(20), column(21)),
                          {codec, frame, 16, rs.Value(rs.FieldCount() - 1)})
        || run.file.RowsAffected() != 1)
        return RowsNotChanged(8351);
    // No entry is given and the step has no text, so a successful conversion of the row leaves no
    // trace in the log.
    return {};
}

// 2.20: 48 ports leave the dial numbering plan: 384-431 on kinds 30-33, 960-1007 on others.
StepOutcome DeleteNumberingPlanPorts(ConversionRun& run)
{
    // Kind 31, for example, removes ports 384 to 431, while kind 40 removes 960 to 1007.
    const bool small = run.systemKind >= 30 && run.systemKind <= 33;
    const int low = small ? 384 : 960;
    // Both ends belong to the range, so adding 47 to the low port covers 48 ports. A missing table
    // 724 fails the step.
    if (!FileHasTable(run, QStringLiteral("724")) ||
        !run.file.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no >= ? AND port_no <= ?"), {low, low + 47}))
        return RowsNotChanged(724);
    const int deleted = run.file.RowsAffected();
    // No port of the range was in the plan: a success that is not logged.
    if (deleted == 0)
        return {};
    return {true, {}, QStringLiteral("-- : Delete the ports %1-%2 on MMC724").arg(low).arg(low + 47),
            QStringLiteral("==> %1 rows deleted").arg(deleted)};
}

}  // namespace

std::vector<VersionStep> VersionSteps210(std::int16_t version)
{
    std::vector<VersionStep> steps;
    switch (version) {
    case 210:
        // The second step adds items 58 and 59 together. The step after it has no action and only
        // logs the text for the second item; if the adding fails, the list stops before that text
        // is reached.
        steps = {
            {Rebuild(120, 4), QStringLiteral("01 : Create a new field [STATION DISPLAY] on MMC120"), {}},
            {AddMissingTenantRows(210, {{58, 0}, {59, 0}}), QStringLiteral("02 : Create a new field [CO-CO TM ALL] on MMC210"),
             kOnlyKorea},
            {{}, QStringLiteral("03 : Create a new field [SMDRFG IE/RE] on MMC210"), kOnlyKorea},
            {AddMissingTenantRows(501, {{73, 60}}), QStringLiteral("04 : Create a new field [LONG KEY DETECT] on MMC501"),
             kOnlyKorea},
            {AddMissingTenantRows(501, {{74, 30}}), QStringLiteral("05 : Create a new field [LONG KEY REPEAT] on MMC501"),
             kOnlyKorea},
        };
        break;
    case 214:
        // The rebuilds of 7361 and 9901 log themselves, while the codec conversion logs nothing,
        // so the numbered texts run on from 01 to 03. The conversion works on table 8351 as
        // earlier steps left it, since this version does not rebuild it.
        steps = {
            {Rebuild(100, 1), QStringLiteral("01 : Create a new field [DND Status] on MMC100"), {}},
            {Rebuild(300, 14), QStringLiteral("02 : Create new fields [CID Phone] on MMC300"), {}},
            {Rebuild(7361, 2), {}, {}},
            {Rebuild(841, 47), QStringLiteral("03 : Create new fields [VYQ Tx Gain/MIC],[VYQ Rx Gain/SPKR] on MMC841"), {}},
            {ConvertCodecRow, {}, {}},
            {Rebuild(9901, 64), {}, {}},
        };
        break;
    case 220:
        // One silent step adds items 60 to 63, and the four texts after it report them one by one.
        // It has to stay ahead of them, so that a failure is logged before any of the four claims
        // its item. The port deletion comes last and logs itself when rows went.
        steps = {
            {AddMissingTenantRows(210, {{60, 0}, {61, 0}, {62, 0}, {63, 0}}), {}, {}},
            {{}, QStringLiteral("01 : Create a new item [SMDR LOG ALL] on MMC210"), kOnlyItaly},
            {{}, QStringLiteral("02 : Create a new item [NO ITEM COST] on MMC210"), kOnlyItaly},
            {{}, QStringLiteral("03 : Create a new item [SMDR AUTH TO ACCOUNT] on MMC210"), {}},
            {{}, QStringLiteral("04 : Create a new item [PRINT AMDR COST] on MMC210"), kOnlyItaly},
            {Rebuild(419, 2), QStringLiteral("05 : Create a new field [Priority] on MMC419"), {}},
            {Rebuild(502, 5), QStringLiteral("06 : Create a new item [CC Ring Delay] on MMC502"), {}},
            {Rebuild(714, 19), QStringLiteral("07 : Create a new field [Priority],[DGP Tone],[SLT Cadence] on MMC714"), {}},
            {Rebuild(759, 17), QStringLiteral("08 : Create a new table [MMC759]"), {}},
            {Rebuild(825, 4), QStringLiteral("09 : Create new fields [Network Operator] on MMC825"), {}},
            {Rebuild(840, 24), QStringLiteral("10 : Create a new field [Time Zone] on MMC840"), {}},
            {DeleteNumberingPlanPorts, {}, {}},
        };
        break;
    default:
        break;  // the heading only
    }
    return steps;
}

bool ApplyVersionSteps210(ConversionRun& run, std::int16_t version)
{
    return RunVersionSteps(run, version, VersionSteps210(version));
}

}  // namespace tlm
