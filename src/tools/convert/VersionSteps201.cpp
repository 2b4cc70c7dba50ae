// The changes of data versions 2.01 to 2.09.

#include "tools/convert/VersionSteps.h"

namespace tlm {

namespace {

const QString kOnlyKorea = QStringLiteral("==> This field is only KOREA");

// 2.04: the texts of MMC 719 above number 9 are gone.
StepOutcome DeleteTextsAbove9(ConversionRun& run)
{
    // A file without table 719 fails the step, and with it the conversion; it is not treated as
    // having nothing to delete.
    if (!FileHasTable(run, QStringLiteral("719")) ||
        !run.file.Execute(QStringLiteral("DELETE FROM \"719\" WHERE text_no > 9")))
        return RowsNotChanged(719);
    // Read straight after the DELETE, as the count belongs to the statement run last.
    const int deleted = run.file.RowsAffected();
    // Succeeds without an entry, so the log mentions the deletion only when rows really went.
    if (deleted == 0)
        return {};
    return {true, {}, QStringLiteral("-- : Delete the texts above number 9 on MMC719"),
            QStringLiteral("==> %1 rows deleted").arg(deleted)};
}

}  // namespace

std::vector<VersionStep> VersionSteps201(std::int16_t version)
{
    // The list is only built here, and building it touches no file. That lets the rebuild counting
    // ask for the same lists that the conversion later runs.
    std::vector<VersionStep> steps;
    switch (version) {
    case 201:
        // The outer braces hold the list, the inner ones its single step: action, log text and
        // note.
        steps = {{Rebuild(841, 19), QStringLiteral("01 : Create a new field [Real IP] on MMC841"), {}}};
        break;
    case 202:
        steps = {{Rebuild(899, 49), QStringLiteral("01 : Create a new table [MMC899]"), {}}};
        break;
    case 204:
        // The first two steps have no text, so what they log comes from their outcomes: the
        // deletion when rows went, and the rebuild as created or rebuilt. Those entries stand
        // before the numbered one, in step order.
        steps = {
            {DeleteTextsAbove9, {}, {}},
            // Before 2.03 table 8351 has 30 columns, all of which keep their meaning.
            {Rebuild(8351, 29), {}, {}},
            {Rebuild(860, 7), QStringLiteral("01 : Create a new field [VMS_MBX_DOWN] on MMC860"), {}},
        };
        break;
    case 206:
        // Tables 8351, 841 and 860 were already rebuilt by earlier versions with a smaller last
        // column: 860 goes from 7 in 2.04 to 23 here and 25 in 2.08. A conversion that passes
        // several of these versions rebuilds the table each time. For 210 the pairs are number and
        // value, so item 55 starts at 1 and items 54 and 56 at 0.
        steps = {
            {Rebuild(400, 7), QStringLiteral("01 : Create a new field [REPEAT CLIP] on MMC400"), {}},
            {Rebuild(725, 23), QStringLiteral("02 : Create new fieldes [VYQ_REGIST],[SET_RELOCATE] on MMC725"), {}},
            {Rebuild(822, 2), QStringLiteral("03 : Create a new table [MMC822]"), {}},
            {Rebuild(8351, 30), QStringLiteral("04 : Create a new fields on MMC835"), {}},
            {Rebuild(840, 15), QStringLiteral("05 : Create new fields on MMC840"), {}},
            {Rebuild(841, 20), QStringLiteral("06 : Create new fields on MMC841"), {}},
            {Rebuild(860, 23), QStringLiteral("07 : Create a new field [Auto TODC] on MMC860"), {}},
            {AddMissingTenantRows(210, {{54, 0}, {55, 1}, {56, 0}}),
             QStringLiteral("08 : Add a new item [ORIGINAL DIALING LOG],[TIE TRANSFER RECALL],[VOIP REAL RINGBACK] on MMC210"),
             {}},
            {AddMissingTenantRows(501, {{76, 5}}), QStringLiteral("09 : Add a new item [VOIP RE-ROUTE TIME] on MMC501"), {}},
            {Rebuild(120, 3), QStringLiteral("10 : Create a new field [SCREEn MODE] on MMC120"), {}},
        };
        break;
    case 208:
        steps = {
            {Rebuild(110, 16), QStringLiteral("01 : Create a new field [2LINE LCD ENBLOCK] on MMC110"), {}},
            {Rebuild(860, 25), QStringLiteral("02 : Create new fieldes [PROGRAM_BUSY],[2LINE LCD ENBLOCK] on MMC860"), {}},
            {AddMissingTenantRows(210, {{57, 0}}), QStringLiteral("03 : Create a new field [GROUP RING SYNC] on MMC210"),
             kOnlyKorea},
        };
        break;
    case 209:
        steps = {
            {Rebuild(824, 4), QStringLiteral("01 : Create a new field [STATION DISPLAY] on MMC824"), {}},
            {Rebuild(841, 45), QStringLiteral("02 : Create a new field [XEQ ALIVE TIME] on MMC841"), {}},
        };
        break;
    default:
        break;  // 203, 205, 207: the heading only
    }
    return steps;
}

bool ApplyVersionSteps201(ConversionRun& run, std::int16_t version)
{
    return RunVersionSteps(run, version, VersionSteps201(version));
}

}  // namespace tlm
