#include "mmc/110/Options119.h"

namespace tlm {

void LoadOptionSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t) {}

bool SaveOptionSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t)
{
    return true;
}

void PrintOptionSection(PrintTexts&, Recordset&, Recordset&, std::int16_t) {}

void PreviewOptionSheet(PreviewPage&, std::int16_t) {}

}  // namespace tlm
