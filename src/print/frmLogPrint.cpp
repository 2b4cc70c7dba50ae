#include "app/ServiceStubs.h"
#include "app/Services.h"

namespace tlm {

// Until it is built, the call says that it is not available.
void ShowConversionLog(QWidget* parent)
{
    ShowNotAvailable(parent);
}

}  // namespace tlm
