#include "app/ServiceStubs.h"
#include "app/Services.h"

namespace tlm {

// Until it is built, the call says that it is not available.
void ShowPrintPreview(QWidget* parent)
{
    ReportServiceCall(QStringLiteral("ShowPrintPreview"));
    ShowNotAvailable(parent);
}

}  // namespace tlm
