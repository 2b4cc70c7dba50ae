// Test entry point: a QApplication on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include "core/AppPaths.h"
#include "core/CustomerFileOpen.h"
#include "mmc/RangeList.h"
#include "tools/convert/VersionSteps.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data folders of the tests stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Files the program writes to the user's data folder (logs, the work database, Verify.txt)
    // stay apart between test processes that run at the same time.
    QTemporaryDir userData;
    tlm::SetUserDataDirOverride(userData.path());
    // The ranges' procedures and steps, as the program puts them in place at its start.
    tlm::RegisterMmcRanges();
    tlm::SetTableRebuildVersions(tlm::RebuildVersionsByTable);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
