// The program: a QApplication, then the start procedure; the start dialog and the main
// window carry on in the event loop.
#include "app/AppIdentity.h"
#include "app/FontConfigWarmUp.h"
#include "app/ProgramStyle.h"
#include "app/frmStart.h"
#include "core/CustomerFileOpen.h"
#include "core/mduDefine.h"
#include "core/mduStartUp.h"
#include "mmc/RangeList.h"
#include "platform/HeapReuse.h"
#include "tools/convert/VersionSteps.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tlm::KeepFreedHeapForReuse();
    // The font configuration is read while the application connects to the display.
    tlm::FontConfigWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(tlm::kSettingsOrganisation);
    QApplication::setApplicationName(tlm::kSettingsApplication);
    // The settings key above names the settings and the data folder; what the desktop
    // shows is the program's own name and icon.
    tlm::SetUpProgramIdentity();
    tlm::SetUpProgramStyle();
    // The program ends when the main window closes or the start is cancelled, never
    // because the start dialog gave way to the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    tlm::RegisterMmcRanges();
    // File Open checks an older file's tables against what the conversion's steps create.
    tlm::SetTableRebuildVersions(tlm::RebuildVersionsByTable);
    fonts.Wait();
    if (!tlm::Main())
        return 0;
    const int code = QApplication::exec();
    tlm::ReleaseInstanceLock();
    return code;
}
