#include "app/ServiceStubs.h"
#include "app/Services.h"

namespace tlm {

// Until it is built, the call says that it is not available.
void ReportForEachMMC(std::int32_t, std::uint8_t, std::uint8_t)
{
    ShowNotAvailable();
}

}  // namespace tlm
