#include "sheet/frmChild.h"

namespace tlm {

void frmChild::MouseWheel(int keys, int delta, int x, int y)
{
    (void)keys;
    (void)delta;
    (void)x;
    (void)y;
}

void frmChild::ExcutetbrChildFunction(std::uint8_t command)
{
    (void)command;
}

void frmChild::DirectMoveToMmc(std::uint8_t command)
{
    (void)command;
}

}  // namespace tlm
