#include "mmc/850/Print850.h"

#include "print/PrintFile.h"

namespace tlm {

// Until the range's lines are built, its MMCs print their title only.
void PrintFileMmc850(Recordset& rows, std::int16_t& mmc)
{
    (void)rows;
    (void)mmc;
}

}  // namespace tlm
