#include "mmc/850/Print850.h"

#include "print/PrintPreview.h"

namespace tlm {

// Until the range's layouts are built, its previews have no lines.
void PrintDataOfMmc_850(PrintPreview& form, std::int16_t& mmc)
{
    (void)form;
    (void)mmc;
}

}  // namespace tlm
