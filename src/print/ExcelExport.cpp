#include "app/ServiceStubs.h"
#include "app/Services.h"

namespace tlm {

// Until it is built, the call says that it is not available.
void ExportSheetToExcel(std::int16_t mmc)
{
    ReportServiceCall(QStringLiteral("ExportSheetToExcel %1").arg(mmc));
    ShowNotAvailable();
}

}  // namespace tlm
