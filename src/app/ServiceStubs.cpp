// Stand-ins for the subsystems that are not part of this build yet (see Services.h).
// Each one tells the user plainly that the function isn't available and reports failure.

#include "app/Services.h"

#include "app/frmDispMsg.h"
#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "link/Link.h"

#include <QMessageBox>

namespace tlm {

namespace {
void NotAvailable(QWidget* parent = nullptr)
{
    ShowMessageBox(QMessageBox::Information,
                   QStringLiteral("This function is not available in this version of the program."),
                   kProgramTitle, QMessageBox::Ok, parent);
}

void Report(const QString& call)
{
    if (gServiceCallHook)
        gServiceCallHook(call);
}
}  // namespace



void ShowPrintFileDialog(QWidget* parent) { NotAvailable(parent); }

void ShowPrintPreview(QWidget* parent)
{
    Report(QStringLiteral("ShowPrintPreview"));
    NotAvailable(parent);
}

void ShowKeyPrintDialog(QWidget* parent)
{
    Report(QStringLiteral("ShowKeyPrintDialog"));
    NotAvailable(parent);
}

void ExportSheetToExcel(std::int16_t mmc)
{
    Report(QStringLiteral("ExportSheetToExcel %1").arg(mmc));
    NotAvailable();
}
void ShowConversionLog(QWidget* parent) { NotAvailable(parent); }
void ReportForEachMMC(std::int32_t, std::uint8_t, std::uint8_t) { NotAvailable(); }

bool ConvertDatabaseVersion(std::int16_t, std::int16_t)
{
    NotAvailable();
    return false;
}

void ShowImportDialog(QWidget* parent) { NotAvailable(parent); }

}  // namespace tlm
