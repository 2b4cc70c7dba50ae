#include "app/Services.h"

#include "app/mduDefine.h"

namespace tlm {

void OpenMmcSheet()
{
    gCurItemIndex.clear();
}

}  // namespace tlm
