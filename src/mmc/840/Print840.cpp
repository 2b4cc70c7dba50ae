#include "mmc/840/Mmc840.h"

namespace tlm {

void PrintFileMmc840(Recordset& /*rows*/, std::int16_t& /*mmc*/)
{
}

}  // namespace tlm
