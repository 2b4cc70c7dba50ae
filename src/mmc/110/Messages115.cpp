#include "mmc/110/Messages115.h"

namespace tlm {

void LoadMessageSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t) {}

bool SaveMessageSheet(frmChild&, std::int16_t, std::int16_t, std::int16_t)
{
    return true;
}

void PrintMessageSection(PrintTexts&, Recordset&, Recordset&, std::int16_t) {}

void PreviewMessageSheet(PreviewPage&, std::int16_t) {}

}  // namespace tlm
