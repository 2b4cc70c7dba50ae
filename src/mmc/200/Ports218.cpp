#include "mmc/200/Ports218.h"

namespace tlm {

void LoadPortTypeSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t) {}

bool SavePortTypeSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t)
{
    return true;
}

void PrintPortTypeSection(PrintTexts&, Recordset&, Recordset&, std::int16_t) {}

void PreviewPortTypeSheet(PreviewPage&, std::int16_t) {}

}  // namespace tlm
