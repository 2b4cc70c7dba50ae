// An unchanged save is the identity: every registered sheet, opened from the tree of a
// harness file, saved through its Save command at every tenant and group entry without an
// edit, leaves every table of the file as it was (the same rows, in the same order), and
// is never refused. One test per file and range of sheets; a range joins by registering.

#include "harness/SheetHarness.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace tlm::test {
namespace {

// The changes an unchanged save may make, each with its reason: (MMC, table, only on the file
// left as File New makes it).
struct Sanctioned {
    int mmc;
    const char* table;
    bool freshOnly;
    const char* reason;
};
constexpr Sanctioned kSanctioned[] = {
    {701, "701", true, "opening the sheet on a file without class rows writes the rows it shows (the sheet's fill, "
                       "before any save)"},
};

// Sheets whose unchanged save still changes the file: their faults are printed, not failed,
// until their savers are mended. The list only shrinks.
constexpr int kNotYetKept[] = {0};

bool IsNotYetKept(int mmc)
{
    return std::find(std::begin(kNotYetKept), std::end(kNotYetKept), mmc) != std::end(kNotYetKept);
}

bool IsSanctioned(int mmc, const QString& table, const HarnessFile& file)
{
    for (const Sanctioned& s : kSanctioned)
        if (s.mmc == mmc && table == QLatin1String(s.table) && (!s.freshOnly || file.fresh))
            return true;
    return false;
}

class UnchangedSaveTest : public SheetHarness, public ::testing::WithParamInterface<HarnessParam> {};

TEST_P(UnchangedSaveTest, KeepsEveryTable)
{
    const HarnessFile& file = kHarnessFiles[GetParam().file];
    const int range = GetParam().range;
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(file));

    QStringList faults, pending;
    int saves = 0, changed = 0, refused = 0;
    const auto walk = [&](frmChild& sheet) {
        const std::int16_t mmc = sheet.Mmc();
        WalkSelectors(sheet, [&](frmChild& s, const QString& where) {
            QAction* save = s.ToolButton(1);
            if (!save || !save->isEnabled())
                return;  // nothing shown: the sheet can't be saved
            const std::int16_t shown = s.Mmc();
            const int boxes = Boxes().size();
            const PaintHold hold(m_window);
            m_dialogs.clear();
            gSheetModified = false;
            s.ExcutetbrChildFunction(1);
            QCoreApplication::processEvents();
            ++saves;
            QStringList& found = IsNotYetKept(shown) ? pending : faults;
            if (gSheetModified) {
                ++refused;
                QStringList said;
                for (int b = boxes; b < Boxes().size(); ++b)
                    said << Boxes().at(b).text.simplified();
                found << QStringLiteral("%1 %2 (%3): refused: %4").arg(shown).arg(where, TreeText(mmc), said.join(QStringLiteral(" / ")));
            }
            bool any = false;
            for (const auto& [table, difference] : PutBackWritten()) {
                if (!IsSanctioned(shown, table, file)) {
                    found << QStringLiteral("%1 %2: table %3: %4").arg(shown).arg(where, table, difference);
                    any = true;
                }
            }
            if (!m_dialogs.isEmpty())
                found << QStringLiteral("%1 %2: dialogs raised: %3").arg(shown).arg(where, m_dialogs.join(QLatin1Char(',')));
            changed += any ? 1 : 0;
        });
    };
    const int sheets = ForEachSheetOfRange(range, walk, [&faults](int mmc) {
        faults << QStringLiteral("%1: the sheet did not open").arg(mmc);
    });
    std::printf("[harness] file %s range %d: %d sheets, %d saves, %d changed the file, %d refused\n", file.name, range,
                sheets, saves, changed, refused);
    if (!pending.isEmpty())
        std::printf("[harness] not yet kept (%lld):\n%s\n", qint64(pending.size()), qPrintable(pending.join(QLatin1Char('\n'))));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << qPrintable(faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(EverySheet, UnchangedSaveTest,
                         ::testing::ValuesIn(HarnessParams([](const HarnessFile&) { return true; })), HarnessParamName);

}  // namespace
}  // namespace tlm::test
