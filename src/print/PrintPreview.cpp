/*
 * Keeps the preview formatters by range number; FormatterOf finds an MMC's range in
 * kFormatterRanges and looks it up here.
 */
#include "print/PrintPreview.h"

#include "print/RangeRows.h"

#include <map>

namespace tlm {

namespace {

// The registered formatters by range.
std::map<int, PrintPreview::Formatter>& Formatters()
{
    // Built on first use, so registration works even during static initialisation.
    static std::map<int, PrintPreview::Formatter> formatters;
    return formatters;
}

}  // namespace

void RegisterPreviewFormatter(int range, PrintPreview::Formatter formatter)
{
    Formatters()[range] = formatter;
}

PrintPreview::Formatter PrintPreview::FormatterOf(int mmc)
{
    return RegisteredProcedureOf(kFormatterRanges, Formatters(), mmc);
}

}  // namespace tlm
