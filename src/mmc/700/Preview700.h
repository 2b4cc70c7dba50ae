#pragma once
// The preview of every sheet of MMC 700-719, 7091, 7092, 7131 and 7141: one formatter,
// PrintDataOfMmc_700, whose frame starts each document with an empty line buffer and the
// item counter at 1 (PreviewPage) and runs the case of the MMC. The ranges add their cases
// (AddPreviewCase700): 701-709 from this folder, 710-719 from theirs. An MMC without a
// case (700, 706) gives a document without lines.

#include <cstdint>
#include <initializer_list>

namespace tlm {

struct PreviewPage;
struct PrintPreview;

// A case: the lines of the MMC's sheet from the grid copy of the page's form.
using PreviewCase700 = void (*)(PreviewPage& page, std::int16_t mmc);

// The case of the MMCs; a second case for an MMC replaces the first. With a threshold above
// 0 the case ends at the common end: after it, the line buffer is written as one more line
// when it holds at least threshold characters, and dropped otherwise. A case without the
// common end (threshold 0) writes its own last line.
void AddPreviewCase700(std::initializer_list<int> mmcs, PreviewCase700 run, int threshold = 0);

// The preview lines of the MMC from the grid copy of the form.
void PrintDataOfMmc_700(PrintPreview& form, std::int16_t& mmc);

}  // namespace tlm
