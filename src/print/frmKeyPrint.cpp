#include "app/ServiceStubs.h"
#include "app/Services.h"

namespace tlm {

// Until it is built, the call says that it is not available.
void ShowKeyPrintDialog(QWidget* parent)
{
    ReportServiceCall(QStringLiteral("ShowKeyPrintDialog"));
    ShowNotAvailable(parent);
}

}  // namespace tlm
