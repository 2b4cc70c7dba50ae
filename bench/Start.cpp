// Cold start of the program to its main window drawn, against a bare Qt main window built
// beside it. Each run starts two new processes of this program, in turns:
//  - the program's start as its main() runs it (its icon and name, the ranges registered,
//    instance lock, settings, the start dialog), the start dialog confirmed at once (OK:
//    databases, language, the main window);
//  - a bare QMainWindow with an MDI area, shown maximised as the program's main window is.
// Each process ends as soon as its main window has been painted for the first time; the
// figure is the time from the process's start to its end. Prints min, median and max of
// both and the ratio of the medians.
//
// Run it under an X server, as the program runs:
//   xvfb-run -a -s "-screen 0 1280x900x24" bench_Start [runs]   (default 30)
// A start takes 150-200 ms, and the machine's speed moves single starts by a tenth or more
// either way: the medians of 10 runs put the ratio anywhere within about 0.1 of where more
// runs settle, 30 runs within a few hundredths.
// bench_Start --steps INSTALL CONFIG times the steps of the confirmed start inside one
// process (INSTALL holds DB_K70P with the built databases).

#include "BenchSupport.h"
#include "FullSystem.h"
#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "app/AppIdentity.h"
#include "app/FontConfigWarmUp.h"
#include "app/ProgramStyle.h"
#include "app/frmStart.h"
#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/CustomerFileOpen.h"
#include "core/mduStartUp.h"
#include "mmc/RangeList.h"
#include "platform/Settings.h"
#include "tools/convert/VersionSteps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace tlm;
using namespace tlm::bench;

namespace {

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Start: %s %s\n", what, qPrintable(detail));
    return false;
}

// Ends the process once a top-level window of type W has had its first paint.
template <typename W>
class EndAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<W*>(widget->window())) {
                m_seen = true;
                // After the paint and its flush to the screen.
                QTimer::singleShot(0, [] {
                    std::fflush(stdout);
                    ::_exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

int RunBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    EndAfterFirstPaint<QMainWindow> end;
    app.installEventFilter(&end);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    // Maximised, as the program's main window shows: the same area to paint.
    window.resize(1024, 768);
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    return QApplication::exec();
}

int RunProgram(int argc, char** argv, const QString& install, const QString& config, const QString& lock)
{
    FontConfigWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(kSettingsOrganisation);
    QApplication::setApplicationName(kSettingsApplication);
    QApplication::setQuitOnLastWindowClosed(false);
    SettingsFile::SetConfigRootOverride(config);
    SetInstallDirOverride(install);
    // The rest of the program's main() before the start procedure.
    SetUpProgramIdentity();
    SetUpProgramStyle();
    RegisterMmcRanges();
    SetTableRebuildVersions(RebuildVersionsByTable);
    EndAfterFirstPaint<mdiOmbri> end;
    app.installEventFilter(&end);
    fonts.Wait();
    if (!Main(lock))
        return 2;
    // The start dialog confirmed as soon as it is up.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* start = qobject_cast<frmStart*>(top))
                start->accept();
    });
    return QApplication::exec();
}

// The steps of the confirmed start one by one, timed inside the process (as --program, no
// start dialog): the run-time databases opened, the main window built, shown and painted.
int RunSteps(int argc, char** argv, const QString& install, const QString& config)
{
    QElapsedTimer timer;
    timer.start();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(kSettingsOrganisation);
    QApplication::setApplicationName(kSettingsApplication);
    SettingsFile::SetConfigRootOverride(config);
    SetInstallDirOverride(install);
    const double appUs = Microseconds(timer);
    timer.restart();
    LoadStartSettings();
    BuildDialogRegistry();
    FillCodeTables();
    const double settingsUs = Microseconds(timer);
    timer.restart();
    QString error;
    if (!OpenRunTimeDatabases(&error))
        return 2;
    const ItemTables tables = ItemTablesForLanguage(0);
    gItemTable = tables.item;
    gDefaultTable = tables.defaults;
    const double databasesUs = Microseconds(timer);
    timer.restart();
    if (qEnvironmentVariableIsSet("TLM_BENCH_ICONS_FIRST")) {
        for (int sp : {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogCloseButton,
                       QStyle::SP_DriveNetIcon, QStyle::SP_ArrowUp, QStyle::SP_TitleBarCloseButton})
            (void)QApplication::style()->standardIcon(QStyle::StandardPixmap(sp));
        std::printf("icons first %.0f us; ", Microseconds(timer));
        timer.restart();
    }
    auto* main = new mdiOmbri();
    const double windowUs = Microseconds(timer);
    timer.restart();
    main->show();
    const double showUs = Microseconds(timer);
    timer.restart();
    QTimer::singleShot(0, [&] {
        std::printf("application %.0f us, settings %.0f us, databases %.0f us, main window built %.0f us, "
                    "shown %.0f us, to the first paint %.0f us\n",
                    appUs, settingsUs, databasesUs, windowUs, showUs, Microseconds(timer));
        std::fflush(stdout);
        ::_exit(0);
    });
    return QApplication::exec();
}

// Microseconds from the start of the process with these arguments to its end; -1 when it
// failed.
double TimeProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Microseconds(timer);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--steps") == 0)
        return RunSteps(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 5 && std::strcmp(argv[1], "--program") == 0)
        return RunProgram(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));

    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return Fail("needs an X server: xvfb-run -a -s \"-screen 0 1280x900x24\" bench_Start [runs]"), 2;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir install, config, home;
    QString error;
    if (!install.isValid() || !config.isValid() || !home.isValid()
        || !CopyBuiltDatabases(install.path(), &error))
        return Fail("cannot make the installation copy", error), 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    // This process stays connected to the X server for the whole run: an X server whose last
    // client leaves resets itself, and each started process would wait in its connect for that
    // reset, which a desktop's server, always with clients, never does.
    QGuiApplication display(argc, argv);

    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return Fail("cannot find its own program"), 1;
    const std::vector<std::string> bare{self, "--bare"};
    const std::vector<std::string> program{self, "--program", install.path().toStdString(),
                                           config.path().toStdString(),
                                           (home.path() + QStringLiteral("/tlm.lock")).toStdString()};
    std::vector<double> bareUs, programUs;
    for (int run = 0; run <= runs; ++run) {
        // The first run of each warms the file caches.
        const double b = TimeProcess(bare);
        const double p = TimeProcess(program);
        if (b < 0)
            return Fail("the bare main window did not start"), 1;
        if (p < 0)
            return Fail("the program did not start"), 1;
        if (run > 0) {
            bareUs.push_back(b);
            programUs.push_back(p);
        }
    }
    const Spread b = SpreadOf(bareUs);
    const Spread p = SpreadOf(programUs);
    std::printf("cold start to the main window drawn, %d runs, load %s\n", runs, MachineLoad().c_str());
    std::printf("  %-40s %10s %10s %10s\n", "", "min us", "median us", "max us");
    std::printf("  %-40s %10.0f %10.0f %10.0f\n", "program (start dialog confirmed at once)", p.min, p.median, p.max);
    std::printf("  %-40s %10.0f %10.0f %10.0f\n", "bare Qt main window", b.min, b.median, b.max);
    std::printf("  ratio of the medians: %.2f (goal 1.1: %s)\n", p.median / std::max(1.0, b.median),
                p.median <= 1.1 * b.median ? "met" : "NOT met");
    return 0;
}
