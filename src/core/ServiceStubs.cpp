// Stand-ins for the subsystems that are not part of this build yet (see Services.h).
// Each one tells the user plainly that the function isn't available and reports failure.

#include "core/ServiceStubs.h"
#include "core/Services.h"

#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QMessageBox>

namespace tlm {

void ShowNotAvailable(QWidget* parent)
{
    ShowMessageBox(QMessageBox::Information,
                   QStringLiteral("This function is not available in this version of the program."),
                   kProgramTitle, QMessageBox::Ok, parent);
}

void ReportServiceCall(const QString& call)
{
    if (gServiceCallHook)
        gServiceCallHook(call);
}

}  // namespace tlm
