/*
 * Turns the argument list into a SimConfig, stopping at the first bad value with a reason in
 * *error. ParseSimArguments hands the --fault values to ParseFault, which records them in the
 * SimFaults inside the same config; both read numbers through ToInt, and ports pass through
 * ToPort. Values are stored as they are read, so after a false return the config may be half
 * filled and is not to be used.
 */
#include "sim/SimOptions.h"

#include <QCommandLineParser>

namespace tlm::sim {

namespace {

// Both limits are allowed values. *value is written only on success, which lets callers pass a
// config field directly: a refused text leaves its default in place.
bool ToInt(const QString& text, int min, int max, int* value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *value = v;
    return true;
}

// The range is checked on an int before the cast, because quint16 would wrap: 70000 is refused
// here instead of turning into 4464.
bool ToPort(const QString& text, quint16* port)
{
    int v = 0;
    if (!ToInt(text, 0, 65535, &v))
        return false;
    *port = quint16(v);
    return true;
}

}  // namespace

// Splits the text at colons and picks the fault by its first part, so delay-reply:12:500 gives
// three parts and stores 500 under id 12. Each branch tests the number of parts before indexing
// them; a missing, surplus or out-of-range number falls through to the final refusal. Only the
// name is lowered in case.
bool ParseFault(const QString& faultText, SimFaults* faults, QString* error)
{
    const QStringList parts = faultText.trimmed().split(QLatin1Char(':'));
    const QString name = parts.value(0).toLower();
    auto bad = [&]() {
        *error = QStringLiteral("bad fault \"%1\"").arg(faultText);
        return false;
    };
    int id = 0;
    int n = 0;
    if (name == QLatin1String("drop-reply") && parts.size() == 2 && ToInt(parts[1], 0, 255, &id)) {
        faults->dropReply.insert(id);
    } else if (name == QLatin1String("delay-reply") && parts.size() == 3 && ToInt(parts[1], 0, 255, &id)
               && ToInt(parts[2], 0, 3600000, &n)) {
        faults->delayReplyMs.insert(id, n);
    } else if (name == QLatin1String("corrupt-checksum") && parts.size() == 2
               && ToInt(parts[1], 0, 1000000, &n)) {
        faults->corruptChecksum = n;
    } else if (name == QLatin1String("cut-after-blocks") && parts.size() == 2
               && ToInt(parts[1], 0, 1000000, &n)) {
        // Zero is a limit of its own here, distinct from the -1 the field keeps when the fault is
        // not given.
        faults->cutAfterBlocks = n;
    } else if (name == QLatin1String("cut-after-tables") && parts.size() == 2
               && ToInt(parts[1], 0, 1000000, &n)) {
        faults->cutAfterTables = n;
    } else if (name == QLatin1String("busy") && parts.size() == 3 && ToInt(parts[1], 0, 255, &id)
               && ToInt(parts[2], 0, 1000000, &n)) {
        faults->busy.insert(id, n);
    } else if (name == QLatin1String("no-mmc") && parts.size() == 2 && ToInt(parts[1], 0, 255, &id)) {
        faults->noMmc.insert(id);
    } else if (name == QLatin1String("empty-reply") && parts.size() == 2 && ToInt(parts[1], 0, 253, &id)) {
        faults->emptyReply.insert(id);
    } else if (name == QLatin1String("deny-logon") && parts.size() == 1) {
        faults->denyLogon = true;
    } else if (name == QLatin1String("other-user") && parts.size() <= 2) {
        faults->otherUser = true;
        if (parts.size() == 2) {
            QHostAddress address;
            // Only IPv4 is taken; an IPv6 address would have been split at its own colons anyway.
            if (!address.setAddress(parts[1]) || address.protocol() != QAbstractSocket::IPv4Protocol)
                return bad();
            faults->otherUserAddress = address.toString();
        }
    } else if (name == QLatin1String("dial-reply") && parts.size() == 2 && !parts[1].isEmpty()) {
        // The text cannot hold a colon itself, since that would make a third part and be refused.
        faults->dialReply = parts[1];
    } else {
        return bad();
    }
    return true;
}

// Works in stages: parse the list, answer --help, check what is required, then store and check
// each option. The order matters, as the TCP and modem tests read serial fields filled further up.
bool ParseSimArguments(const QStringList& args, SimConfig* config, QString* error, bool* helpShown)
{
    // Cleared first, so that no error return leaves a stale true behind.
    if (helpShown)
        *helpShown = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated telephone system: the system's side of the link over TCP and a serial line."));
    // An option built with a value name takes a value; one without is a plain switch. The parser
    // is given no defaults, so value() is empty for an option left out and the numeric defaults
    // come from SimConfig. The defaults quoted in the help texts must be kept in step with that
    // struct by hand.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Customer file the system serves and stores tables in."),
                                QStringLiteral("FILE"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Main link address and port (default 127.0.0.1:5000; port 0 picks a free one)."),
                                    QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption takeover(QStringLiteral("takeover-port"), QStringLiteral("Take-over port (default 5200)."),
                                      QStringLiteral("N"));
    const QCommandLineOption filePort(QStringLiteral("file-port"), QStringLiteral("Program-file port (default 5003)."),
                                      QStringLiteral("N"));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Serial device (one end of a pty pair)."),
                                    QStringLiteral("DEVICE"));
    const QCommandLineOption pty(QStringLiteral("pty"),
                                 QStringLiteral("Serial side on a pty pair of its own, the tool's end linked at LINK."),
                                 QStringLiteral("LINK"));
    const QCommandLineOption lineDump(QStringLiteral("line-dump"),
                                      QStringLiteral("Appends the serial line's bytes to DIR/tool-to-system.raw and "
                                                     "DIR/system-to-tool.raw."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption generation(QStringLiteral("generation"),
                                        QStringLiteral("Protocol generation of the serial line: old (default) or new."),
                                        QStringLiteral("old|new"));
    const QCommandLineOption fault(QStringLiteral("fault"), QStringLiteral("A fault to commit (repeatable)."),
                                   QStringLiteral("FAULT"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"), QStringLiteral("Pause before every answer."),
                                   QStringLiteral("N"));
    const QCommandLineOption programDir(QStringLiteral("program-dir"), QStringLiteral("Folder of the stored program files."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption modem(QStringLiteral("modem"), QStringLiteral("An AT-command modem in front of the serial line."));
    const QCommandLineOption modemRate(QStringLiteral("modem-rate"), QStringLiteral("Rate the modem reports on CONNECT (default 19200)."),
                                       QStringLiteral("N"));
    const QCommandLineOption lineRate(QStringLiteral("line-rate"),
                                      QStringLiteral("Paces the serial line to this rate in baud (10 bits a byte); "
                                                     "unpaced by default."),
                                      QStringLiteral("BAUD"));
    const QCommandLineOption passcode(QStringLiteral("passcode"), QStringLiteral("The system's passcode (four characters)."),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption kind(QStringLiteral("system-kind"), QStringLiteral("The system kind (default: db_info)."),
                                  QStringLiteral("N"));
    const QCommandLineOption country(QStringLiteral("country"), QStringLiteral("The country id (default: db_info)."),
                                     QStringLiteral("N"));
    const QCommandLineOption lockOut(QStringLiteral("lockout-limit"),
                                     QStringLiteral("Idle lock-out limit in ticks (default: table 20000, else not set)."),
                                     QStringLiteral("N"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Traces every message on standard error."));
    const QCommandLineOption ignoreStdin(QStringLiteral("ignore-stdin"),
                                         QStringLiteral("Keeps running when standard input closes (exit by SIGTERM)."));
    parser.addOptions({help, db, listen, takeover, filePort, serial, pty, lineDump, generation, fault, delay, programDir, modem,
                       modemRate, lineRate, passcode, kind, country, lockOut, verbose, ignoreStdin});

    // parse() reports errors to the caller, whereas process() would print them and end the
    // program. It has to run before isSet() and value() are asked.
    if (!parser.parse(args)) {
        *error = parser.errorText();
        return false;
    }
    // Comes before the check for --db, so --help works on its own.
    if (parser.isSet(help)) {
        *error = parser.helpText();
        if (helpShown)
            *helpShown = true;
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return false;
    }
    if (!parser.isSet(db)) {
        *error = QStringLiteral("--db FILE is required");
        return false;
    }
    config->dbPath = parser.value(db);
    config->serialDevice = parser.value(serial);
    config->ptyLink = parser.value(pty);
    // Both fields are empty when their options are missing, so this fires only when two non-empty
    // values were given.
    if (!config->serialDevice.isEmpty() && !config->ptyLink.isEmpty()) {
        *error = QStringLiteral("--serial and --pty exclude each other");
        return false;
    }
    config->lineDumpDir = parser.value(lineDump);
    // With --db alone TCP is on, with --pty alone it is off, and --pty with --listen gives both
    // links.
    config->tcp = parser.isSet(listen) || (config->serialDevice.isEmpty() && config->ptyLink.isEmpty());
    if (parser.isSet(listen)) {
        const QString value = parser.value(listen);
        // Cutting at the last colon leaves those of an IPv6 address alone: ::1:5000 becomes
        // address ::1 and port 5000. A result of -1 (no colon) or 0 (nothing before it) means
        // there is no address, and is refused before left() is used.
        const int colon = value.lastIndexOf(QLatin1Char(':'));
        QHostAddress address;
        if (colon <= 0 || !address.setAddress(value.left(colon)) || !ToPort(value.mid(colon + 1), &config->port)) {
            *error = QStringLiteral("bad --listen \"%1\" (ADDRESS:PORT)").arg(value);
            return false;
        }
        config->address = address;
    }
    if (parser.isSet(takeover) && !ToPort(parser.value(takeover), &config->takeoverPort)) {
        *error = QStringLiteral("bad --takeover-port");
        return false;
    }
    if (parser.isSet(filePort) && !ToPort(parser.value(filePort), &config->filePort)) {
        *error = QStringLiteral("bad --file-port");
        return false;
    }
    if (parser.isSet(generation)) {
        const QString g = parser.value(generation).toLower();
        if (g != QLatin1String("old") && g != QLatin1String("new")) {
            *error = QStringLiteral("bad --generation (old or new)");
            return false;
        }
        config->newGeneration = g == QLatin1String("new");
    }
    // Faults apply in command-line order, and a later one replaces an earlier one for the same id:
    // delay-reply:5:100 followed by delay-reply:5:200 leaves 200. ParseFault has already set
    // *error when it fails.
    for (const QString& faultText : parser.values(fault)) {
        if (!ParseFault(faultText, &config->faults, error))
            return false;
    }
    if (parser.isSet(delay) && !ToInt(parser.value(delay), 0, 3600000, &config->delayMs)) {
        *error = QStringLiteral("bad --delay-ms");
        return false;
    }
    config->programDir = parser.value(programDir);
    config->modem = parser.isSet(modem);
    if (parser.isSet(modemRate) && !ToInt(parser.value(modemRate), 1, 10000000, &config->modemRate)) {
        *error = QStringLiteral("bad --modem-rate");
        return false;
    }
    // The lower limit shuts out 0, so an unpaced line is had by leaving the option out. At 10 bits
    // a byte, the slowest rate allowed, 50, is 5 bytes a second.
    if (parser.isSet(lineRate) && !ToInt(parser.value(lineRate), 50, 10000000, &config->lineRate)) {
        *error = QStringLiteral("bad --line-rate");
        return false;
    }
    // The modem sits on the serial line, so it has nothing to act on with TCP alone.
    if (config->modem && config->serialDevice.isEmpty() && config->ptyLink.isEmpty()) {
        *error = QStringLiteral("--modem needs --serial DEVICE or --pty LINK");
        return false;
    }
    if (parser.isSet(passcode)) {
        config->passcode = parser.value(passcode);
        if (config->passcode.size() > 4) {
            *error = QStringLiteral("bad --passcode (at most four characters)");
            return false;
        }
        // Null is kept for an option that was not given, where the customer file decides. A given
        // value must not look like that, so a null one is turned into a non-null string.
        if (config->passcode.isNull())
            config->passcode = QStringLiteral("");
    }
    // The range starts at 0, so a given value cannot be mistaken for the -1 that stands for not
    // given; the same holds for the country and the lock-out limit.
    if (parser.isSet(kind) && !ToInt(parser.value(kind), 0, 255, &config->systemKind)) {
        *error = QStringLiteral("bad --system-kind");
        return false;
    }
    if (parser.isSet(country) && !ToInt(parser.value(country), 0, 255, &config->country)) {
        *error = QStringLiteral("bad --country");
        return false;
    }
    if (parser.isSet(lockOut) && !ToInt(parser.value(lockOut), 0, 255, &config->lockOutLimit)) {
        *error = QStringLiteral("bad --lockout-limit");
        return false;
    }
    config->verbose = parser.isSet(verbose);
    config->ignoreStdin = parser.isSet(ignoreStdin);
    return true;
}

}  // namespace tlm::sim
