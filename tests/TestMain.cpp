// Test entry point: a QApplication on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include "core/AppPaths.h"
#include "core/CustomerFileOpen.h"
#include "mmc/RangeList.h"
#include "tools/convert/VersionSteps.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace {

// Qt's pool threads (the raster painter's among them) run detached: once the application
// has waited for them, each still lets go of its thread data on its way out. The leak check
// at the process's exit must not run before they have gone, or it reports that data.
void WaitForOtherThreadsToEnd()
{
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 2s;
    for (;;) {
        std::error_code error;
        const std::filesystem::directory_iterator tasks("/proc/self/task", error);
        if (error || std::distance(tasks, std::filesystem::directory_iterator()) <= 1
            || std::chrono::steady_clock::now() >= until)
            return;
        std::this_thread::sleep_for(1ms);
    }
}

// The tests' files (customer files, logs, the work database) go to the memory file system
// when there is one with room, unless TMPDIR says where: a database commit there does not
// wait for the disk, and the tests write thousands of them.
void TempFilesInMemory()
{
    if (qEnvironmentVariableIsSet("TMPDIR"))
        return;
    const char* shm = "/dev/shm";
    struct statvfs fs {};
    constexpr unsigned long long kRoom = 1ull << 30;
    if (::access(shm, W_OK | X_OK) == 0 && ::statvfs(shm, &fs) == 0
        && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= kRoom)
        qputenv("TMPDIR", shm);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data folders of the tests stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TempFilesInMemory();
    int result = 0;
    {
        QApplication app(argc, argv);
        // Files the program writes to the user's data folder (logs, the work database,
        // Verify.txt) stay apart between test processes that run at the same time.
        QTemporaryDir userData;
        tlm::SetUserDataDirOverride(userData.path());
        // The ranges' procedures and steps, as the program puts them in place at its start.
        tlm::RegisterMmcRanges();
        tlm::SetTableRebuildVersions(tlm::RebuildVersionsByTable);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    WaitForOtherThreadsToEnd();
    return result;
}
