// The version conversion of a customer file from data version 2.00 to 3.05 (the template
// of 2.00 copied, then opened and converted as the passcode dialog opens and converts a
// customer file: the opening's check before the time, the conversion with its log and
// checks in it), against a copy of the same file with SQLite's backup (what
// `sqlite3 .backup` does), in turns. Both end in a synced commit of a few milliseconds, so
// the processor time of the process is taken beside the wall time: prints min, median and
// max of both, in wall time and in processor time, and the ratios of the medians (the goal
// is on the processor time).
//
// Usage: bench_Convert [runs]   (default 15)

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/CustomerFileOpen.h"
#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "tools/convert/mduVersionUp.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Convert: %s %s\n", what, qPrintable(detail));
    return false;
}

// The file copied to copy with SQLite's online backup, as the shell's .backup copies it.
bool BackupCopy(const QString& file, const QString& copy)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = sqlite3_open_v2(qPrintable(file), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
              && sqlite3_open(qPrintable(copy), &to) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = backup && sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close(to);
    sqlite3_close(from);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    BenchEnvironment env;
    QStringList boxes;
    QString error;
    if (!env.Start(&error, &boxes))
        return Fail("cannot start", error), 1;
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 200;
    gUserMode = SUPER;
    gOnLine = false;

    const QString source = env.UserFile(QStringLiteral("v200.tlm"));
    if (!CopyTemplateFile(TemplatePath(false), source))
        return Fail("cannot copy the template of 2.00"), 1;
    const QString file = env.UserFile(QStringLiteral("site.tlm"));
    const QString copy = env.UserFile(QStringLiteral("copy.tlm"));

    std::vector<double> convert, backup;
    std::vector<double> convertCpu, backupCpu;
    for (int run = 0; run <= runs; ++run) {
        gCustomerDb.Close();
        QFile::remove(file);
        if (!QFile::copy(source, file))
            return Fail("cannot copy the file"), 1;
        // File Open's road: the file is checked whole before it is opened and converted.
        const CustomerFileCheck check = CheckCustomerFile(file);
        if (!check.Ok() || !gCustomerDb.Open(file))
            return Fail("cannot open the file", check.reason), 1;
        QElapsedTimer timer;
        const double cpuBefore = ProcessorUs();
        timer.start();
        const bool converted = ConvertCheckedDatabaseVersion(200, 305);
        const double us = Microseconds(timer);
        const double cpuUs = ProcessorUs() - cpuBefore;
        if (!converted)
            return Fail("the conversion failed", boxes.join(QStringLiteral(" / "))), 1;
        gCustomerDb.Close();

        QFile::remove(copy);
        const double copyCpuBefore = ProcessorUs();
        timer.restart();
        if (!BackupCopy(source, copy))
            return Fail("the backup copy failed"), 1;
        const double copyUs = Microseconds(timer);
        const double copyCpuUs = ProcessorUs() - copyCpuBefore;
        if (run > 0) {  // the first run warms up
            convert.push_back(us);
            backup.push_back(copyUs);
            convertCpu.push_back(cpuUs);
            backupCpu.push_back(copyCpuUs);
        }
    }
    const Spread c = SpreadOf(convert);
    const Spread b = SpreadOf(backup);
    const Spread cc = SpreadOf(convertCpu);
    const Spread bc = SpreadOf(backupCpu);
    std::printf("conversion 2.00 -> 3.05 of the template (%lld bytes), %d runs, load %s\n",
                static_cast<long long>(QFile(source).size()), runs, MachineLoad().c_str());
    std::printf("  %-28s %12s %12s %12s %14s %14s %14s\n", "", "wall min us", "median us", "max us",
                "processor min", "median us", "max us");
    std::printf("  %-28s %12.0f %12.0f %12.0f %14.0f %14.0f %14.0f\n", "conversion", c.min, c.median, c.max,
                cc.min, cc.median, cc.max);
    std::printf("  %-28s %12.0f %12.0f %12.0f %14.0f %14.0f %14.0f\n", "backup copy (.backup)", b.min, b.median,
                b.max, bc.min, bc.median, bc.max);
    const double cpuRatio = cc.median / std::max(1.0, bc.median);
    std::printf("  ratio of the medians: processor time %.2f (goal 3: %s), wall time %.2f\n", cpuRatio,
                cpuRatio <= 3 ? "met" : "NOT met", c.median / std::max(1.0, b.median));
    CloseRunTimeDatabases();
    return 0;
}
