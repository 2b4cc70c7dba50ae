/*
 * Small setters that each overwrite one global shared with the rest of the program.
 */
#include "app/MainState.h"

#include "app/mduDefine.h"

namespace tlm {

void SetMainState(std::uint8_t state)
{
    gMainState = state;
}

void CloseAllSheets()
{
    gSheetCount = 0;
}

void SetLockOutTimer(bool enabled)
{
    (void)enabled;
    gLockOutTicks = 0;
}

}  // namespace tlm
