// A new file is a whole configuration: on a file made through File New (the dialog's
// country, model, version and passcode, cards typed into the slots of the card sheet and
// saved, the ports with a device numbered in 724, nothing else), every sheet of the tree
// opened from the tree, at each tenant and group entry its selectors offer, shows rows. A
// sheet that says "No corresponding data." fails, unless kMayBeEmpty (harness/NewFiles.h)
// lets it, with its reason. One test per system kind and template (the 3.05 layout, and a
// 2.08 file made from the 2.00 layout and converted). Each run prints the number of sheets
// that open with rows and the ones that say the message.

#include "harness/NewFiles.h"
#include "harness/SheetHarness.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <set>

namespace tlm::test {
namespace {

constexpr int kTextNoData = 2247;

std::string NewFileName(const ::testing::TestParamInfo<int>& info)
{
    return kNewFiles[info.param].name;
}

class NewFileSheetsTest : public SheetHarness, public ::testing::WithParamInterface<int> {
protected:
    // More cards in the free slots, chosen in the card sheet and saved as PlaceCards does:
    // the kinds whose cards some sheets list (LAN, ring, UBJ, GRUMT cards), as many as the
    // free slots take. The cards placed.
    QStringList PlaceMoreCards()
    {
        const QStringList wanted{QStringLiteral("LAN"),   QStringLiteral("UBJ"),   QStringLiteral("GRUMT2"),
                                 QStringLiteral("RNG8"),  QStringLiteral("GRUMT"), QStringLiteral("MISC")};
        frmChild* sheet = OpenMmc(999);
        if (!sheet)
            return {};
        FlexGrid& grid = *sheet->grdForm;
        QStringList left = wanted, placed;
        for (int row = grid.Rows() - 1; row >= grid.FixedRows() && !left.isEmpty(); --row) {
            if (!grid.TextMatrix(row, 1).trimmed().isEmpty())
                continue;
            grid.UserMoveTo(row, 1);
            grid.UserClick();
            grid.UserDblClick();
            if (!grid.IsEditing())
                continue;
            const QStringList offered = FlexGrid::ComboEntries(grid.ComboList());
            const auto card = std::find_if(left.begin(), left.end(), [&](const QString& c) { return offered.contains(c); });
            if (card == left.end()) {
                grid.CancelEdit();
                continue;
            }
            grid.SetEditText(*card);
            grid.CommitEdit();
            placed << *card;
            left.erase(card);
        }
        sheet->ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << "the card sheet was not saved";
        CloseSheets();
        return placed;
    }

    // Whether a message box since box `from` said the sheet has no data.
    bool SaidNoData(int from) const
    {
        for (int b = from; b < Boxes().size(); ++b)
            if (Boxes().at(b).text.startsWith(Lang(kTextNoData)))
                return true;
        return false;
    }
};

TEST_P(NewFileSheetsTest, EverySheetOpensWithRows)
{
    const HarnessFile& file = kNewFiles[GetParam()];
    QElapsedTimer made;
    made.start();
    ASSERT_NO_FATAL_FAILURE(TakeHarnessFile(file));
    const QStringList more = PlaceMoreCards();
    std::printf("[new-file] file %s: more cards placed: %s\n", file.name, qPrintable(more.join(' ')));
    // The ports with a device are numbered, as a technician numbers them in 724.
    ASSERT_NO_FATAL_FAILURE(NumberPorts());
    std::printf("[new-file] file %s: File New, the cards' save and the numbering took %lld ms\n", file.name, qint64(made.elapsed()));

    std::set<int> seen;
    QStringList withRows, empty, allowedEmpty, notOpened, faults;
    for (int i = 0; i < gTreeItems.size(); ++i) {
        const std::int16_t mmc = gTreeItems[i].mmc_no;
        if (!FindSheetLoader(mmc) || !seen.insert(mmc).second)
            continue;
        int from = Boxes().size();
        frmChild* sheet = OpenFromTree(i);
        if (!sheet || sheet->Mmc() != mmc) {
            notOpened << QString::number(mmc);
            faults << QStringLiteral("%1 (%2): the sheet did not open").arg(mmc).arg(TreeText(mmc));
            CloseSheets();
            continue;
        }
        QStringList saidAt;
        QString hint;
        WalkSelectors(*sheet, [&](frmChild& s, const QString& where) {
            if (SaidNoData(from)) {
                saidAt << where;
                if (s.lblInfo->isVisibleTo(&s))
                    hint = s.lblInfo->text().simplified();
            }
            from = Boxes().size();
        });
        CloseSheets();
        if (saidAt.isEmpty()) {
            withRows << QString::number(mmc);
            continue;
        }
        const QString line = QStringLiteral("%1 (%2) at %3").arg(mmc).arg(TreeText(mmc).simplified(), saidAt.join(QStringLiteral(", ")));
        if (const MayBeEmpty* allowed = MayBeEmptyOnANewFile(mmc)) {
            allowedEmpty << line + QStringLiteral(": ") + QLatin1String(allowed->reason);
            // A sheet that waits for another one names it.
            if (allowed->hint && !hint.contains(QLatin1String(allowed->hint)))
                faults << QStringLiteral("%1: the sheet does not say which sheet to set first (%2 is not in \"%3\")")
                              .arg(mmc)
                              .arg(QLatin1String(allowed->hint), hint);
        } else {
            empty << line;
            faults << line + QStringLiteral(": No corresponding data.");
        }
    }
    std::printf("[new-file] file %s: %lld sheets, %lld open with rows, %lld say \"No corresponding data.\" (%lld of "
                "them allowed), %lld did not open\n",
                file.name, qint64(seen.size()), qint64(withRows.size()), qint64(empty.size() + allowedEmpty.size()),
                qint64(allowedEmpty.size()), qint64(notOpened.size()));
    for (const QString& line : empty)
        std::printf("[new-file] %s empty: %s\n", file.name, qPrintable(line));
    for (const QString& line : allowedEmpty)
        std::printf("[new-file] %s allowed: %s\n", file.name, qPrintable(line));
    std::fflush(stdout);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << qPrintable(faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(NewFile, NewFileSheetsTest, ::testing::Range(0, int(std::size(kNewFiles))), NewFileName);

}  // namespace
}  // namespace tlm::test
