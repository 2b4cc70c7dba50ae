// tlm-sim: the simulated telephone system. See the README's section on the simulator.

#include "sim/SimOptions.h"
#include "sim/SimProgramFiles.h"
#include "sim/SimSerialLine.h"
#include "sim/SimSystem.h"
#include "sim/SimTcpServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end first, write end second. Global because a signal handler is handed nothing but the
// signal number.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    // A handler may only make async-signal-safe calls: write is one, QCoreApplication::quit is
    // not. The byte's value doesn't matter, and one lost to a full pipe does no harm, since the
    // bytes already there wake the notifier.
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the program through the event loop.
void QuitOnSignals(QCoreApplication& app)
{
    // Without a pipe no handler is installed, and both signals keep the action they had.
    if (::pipe(gSignalPipe) != 0)
        return;
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app]() { app.quit(); });
    // The handlers go in after the pipe and its notifier exist. A signal that comes before
    // app.exec() leaves its byte in the pipe, and the event loop finds it once it runs.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// The end of standard input ends the program (a test that dies takes its simulator along).
void QuitOnEndOfInput(QCoreApplication& app)
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier]() {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Input itself is read and thrown away; 0 is the end, a negative value an error. A
        // descriptor at its end stays readable, so the notifier is switched off or it would keep
        // firing.
        if (n <= 0) {
            notifier->setEnabled(false);
            app.quit();
        }
    });
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "tlm-sim: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tlm-sim"));
    using namespace tlm::sim;

    SimConfig config;
    QString error;
    bool help = false;
    if (!ParseSimArguments(app.arguments(), &config, &error, &help)) {
        // A request for help also makes the parser return false, with the help text in error. Exit
        // codes: 0 after help, 2 for bad arguments, 1 from Fail when something can't be opened.
        if (help) {
            std::fprintf(stdout, "%s", qPrintable(error));
            return 0;
        }
        std::fprintf(stderr, "tlm-sim: %s (try --help)\n", qPrintable(error));
        return 2;
    }

    // Declared before the TCP server and the serial line, which are given references to it: locals
    // are destroyed in reverse order, so it outlives both.
    SimSystem system(config);
    if (!system.Open(&error))
        return Fail(error);

    // Declared before programFiles so that the folder outlives its user; QTemporaryDir removes it
    // on return from main.
    QTemporaryDir scratchProgramDir;
    const QString programDir = config.programDir.isEmpty() ? scratchProgramDir.path() : config.programDir;
    tlm::SimProgramFiles programFiles(programDir);

    SimTcpServer tcp(system);
    if (config.tcp) {
        if (!tcp.Listen(config.address, config.port, config.takeoverPort, &error))
            return Fail(error);
        if (!programFiles.Listen(config.address, config.filePort))
            return Fail(QStringLiteral("can't listen on %1:%2").arg(config.address.toString()).arg(config.filePort));
    }

    SimSerialLine serial(system, &programFiles);
    if (!config.serialDevice.isEmpty() && !serial.Open(config.serialDevice, &error))
        return Fail(error);
    if (!config.ptyLink.isEmpty() && !serial.OpenPty(config.ptyLink, &error))
        return Fail(error);

    QuitOnSignals(app);
    if (!config.ignoreStdin)
        QuitOnEndOfInput(app);

    if (config.tcp) {
        std::printf("PORT main %u\nPORT takeover %u\nPORT file %u\n", unsigned(tcp.Port()),
                    unsigned(tcp.TakeoverPort()), unsigned(programFiles.Port()));
    }
    // Printed only after every requested port and line is open, so a waiting process can connect
    // on seeing it. The flush is needed because stdout to a pipe is buffered, and the text would
    // otherwise stay here while the loop runs.
    std::printf("READY\n");
    std::fflush(stdout);
    return app.exec();
}
