#include "mmc/200/Options210.h"

namespace tlm {

void LoadTenantOptionSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t) {}

bool SaveTenantOptionSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t)
{
    return true;
}

void PrintTenantOptionSection(PrintTexts&, Recordset&, Recordset&, std::int16_t) {}

void PreviewTenantOptionSheet(PreviewPage&, std::int16_t) {}

}  // namespace tlm
