/*
 * Maps each MMC number to its preview case, runs that case on a fresh page and then settles what
 * is left in the line buffer.
 */
#include "mmc/700/Preview700.h"

#include "print/PreviewPage.h"
#include "print/PrintPreview.h"

#include <QHash>

namespace tlm {

namespace {

struct CaseOfMmc {
    PreviewCase700 run = nullptr;
    int threshold = 0;
};

QHash<int, CaseOfMmc>& Cases()
{
    // Built on first use, so it exists whenever a range registers.
    static QHash<int, CaseOfMmc> cases;
    return cases;
}

}  // namespace

void AddPreviewCase700(std::initializer_list<int> mmcs, PreviewCase700 run, int threshold)
{
    for (int mmc : mmcs)
        Cases().insert(mmc, CaseOfMmc{run, threshold});
}

void PrintDataOfMmc_700(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage page(form);
    const auto found = Cases().constFind(mmc);
    if (found == Cases().constEnd() || !found->run)
        return;
    found->run(page, mmc);
    if (found->threshold > 0) {
        // With threshold 1, a single pending character is enough for a last line.
        if (page.pending.size() >= found->threshold)
            page.Out(page.pending);
        page.pending.clear();
    }
}

}  // namespace tlm
