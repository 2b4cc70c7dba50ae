#include "mmc/900/CardSheet.h"

namespace tlm {

bool PrintFileCardSheet(Recordset& rows, std::int16_t& mmc)
{
    return true;
}

}  // namespace tlm
