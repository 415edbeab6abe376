// kelm-sim: the local KELM server. Signs controllers on against a members file, passes their
// lines on to each other and serves a web-service folder.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <csignal>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "memberstore.h"
#include "net/clientversion.h"
#include "net/recording.h"
#include "pilotfleet.h"
#include "replayconsole.h"
#include "replayfeed.h"
#include "scenario.h"
#include "simlog.h"
#include "simserver.h"
#include "simweather.h"
#include "simweb.h"

using namespace kelm::sim;

namespace {

// Prints the message to stderr and returns 1, so a caller can end with "return fail(...)" and that
// value becomes the exit status.
int fail(const QString& message)
{
    std::fprintf(stderr, "kelm-sim: %s\n", qPrintable(message));
    return 1;
}

// Reads a password from the terminal without echo, or one line from stdin when it is not a terminal.
QString readPassword(const char* prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved {};
    if (tty) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        // Puts back the settings saved before the read; without this the terminal would stay
        // without echo. The newline is printed by hand because the one the user typed was not
        // echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    // getline removes "\n" only, so a line piped in with "\r\n" would otherwise leave "\r" at the
    // end of the password. At end of input the result is empty, which addMember refuses.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Builds the whole entry from the options; nothing of an earlier entry with the same id is carried
// over. Replacing a member of rating 5 without giving --rating therefore sets the rating to 1.
// Each check returns before save, so a refused entry leaves the file as it was.
int addMember(const QCommandLineParser& p)
{
    const QString path = p.value(QStringLiteral("members"));
    if (path.isEmpty())
        return fail(QStringLiteral("--add-member needs --members FILE"));
    MemberStore store;
    QString error;
    // A missing file is no error: the store starts empty and save creates it. An existing one must
    // load in full first, since save replaces it with the store's members and an unread member
    // would be lost.
    if (QFile::exists(path) && !store.load(path, &error))
        return fail(error);
    Member m;
    m.vid = p.value(QStringLiteral("add-member"));
    if (!MemberStore::isValidVid(m.vid))
        return fail(QStringLiteral("a member id is 1 to 10 digits"));
    // Both start true because an option that is not given takes its default without a conversion
    // that would set the flag.
    bool ok1 = true, ok2 = true;
    m.rating = p.isSet(QStringLiteral("rating")) ? p.value(QStringLiteral("rating")).toInt(&ok1) : 1;
    m.supervisorLevel = p.isSet(QStringLiteral("supervisor")) ? p.value(QStringLiteral("supervisor")).toInt(&ok2) : 0;
    if (!ok1 || !ok2 || m.rating < 0 || m.rating > 12 || m.supervisorLevel < 0 || m.supervisorLevel > 12)
        return fail(QStringLiteral("--rating and --supervisor take a number from 0 to 12"));
    m.name = p.value(QStringLiteral("name")).trimmed();
    // A line break would end the member's line in the file. A ";" is allowed, since load joins
    // everything after the fourth field back into the name.
    if (m.name.contains(QLatin1Char(':')) || m.name.contains(QLatin1Char('\n')))
        return fail(QStringLiteral("a name may not contain \":\""));
    const QString password = readPassword("Password: ");
    if (password.isEmpty())
        return fail(QStringLiteral("empty password"));
    // Only a terminal is asked twice; from a pipe the password is read once, and a second read
    // would take the next line.
    if (isatty(STDIN_FILENO) && readPassword("Again: ") != password)
        return fail(QStringLiteral("the passwords differ"));
    if (password.contains(QLatin1Char(':')))
        return fail(QStringLiteral("a password may not contain \":\""));
    m.passwordHash = MemberStore::hashPassword(password);
    store.add(m);
    if (!store.save(path, &error))
        return fail(error);
    std::fprintf(stderr, "kelm-sim: member %s saved in %s\n", qPrintable(m.vid), qPrintable(path));
    return 0;
}

// SIGINT/SIGTERM end the event loop, so the log is flushed and peers see a clean close.
int signalPipe[2] = { -1, -1 };

// Runs in signal context, where few calls are allowed: write is one of them,
// QCoreApplication::quit is not. The byte wakes the notifier, which then calls quit from the event
// loop.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// Makes the socket pair before installing the handlers that write to it. If the pair cannot be
// made, the signals keep their default action and end the process at once.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char c;
        // Takes the byte out, or the notifier would keep firing for as long as it lies unread.
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        app.quit();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

// The replay's commands, one a line from stdin; stops listening at the end of input.
void readConsole(QCoreApplication& app, ReplayConsole& console)
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // Holds the unfinished line between calls, so it has to outlive this function; it is freed
    // when the notifier, a child of app, is destroyed.
    auto* pending = new QByteArray;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, pending, &console] {
        char buf[4096];
        const auto n = ::read(STDIN_FILENO, buf, sizeof buf);
        // At end of input the descriptor stays readable, so without switching the notifier off
        // this would be called again and again.
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buf, n);
        qsizetype lf;
        // One read can bring several commands or part of one: "4x\npla" runs "4x" and keeps "pla"
        // until "y\n" arrives. Bytes are decoded only once the line is whole, so a UTF-8 character
        // split between two reads stays intact.
        while ((lf = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending->left(lf));
            pending->remove(0, lf + 1);
            std::fprintf(stderr, "kelm-sim: replay: %s\n", qPrintable(console.command(line)));
        }
        if (pending->size() > 4096)
            pending->clear(); // no command is that long
    });
}

// Drops empty lines. A file that cannot be opened gives an empty list and no message, so a web
// folder without metar.php does not stop the start.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Checks the options and builds the parts in the order they depend on each other, then runs the
// event loop; a failure on the way returns a non-zero status before the loop starts. Locals are
// destroyed in reverse order, so the log and the server, declared early, outlive the feeds, the
// web folder and the fleet.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelm-sim"));
    QCoreApplication::setApplicationVersion(kelm::clientVersionText());

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Local KELM server: signs controllers on against a members file, passes their lines on to\n"
        "each other and serves a web-service folder. Listens on 127.0.0.1 unless told otherwise."));
    p.addHelpOption();
    p.addVersionOption();
    p.addOptions({
        { QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1; 0.0.0.0 for all interfaces)."),
            QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("port"), QStringLiteral("Network port (default 6809)."), QStringLiteral("N"),
            QStringLiteral("6809") },
        { QStringLiteral("members"), QStringLiteral("Members file (see sim/README.md)."), QStringLiteral("FILE") },
        { QStringLiteral("web"), QStringLiteral("Serve the files below DIR over HTTP."), QStringLiteral("DIR") },
        { QStringLiteral("web-port"), QStringLiteral("HTTP port of the web folder (default 8080)."),
            QStringLiteral("N"), QStringLiteral("8080") },
        { QStringLiteral("metar"), QStringLiteral("METAR lines answered to \"&D\" requests (default: metar.php of the web folder)."),
            QStringLiteral("FILE") },
        { QStringLiteral("weather"), QStringLiteral("METARs that change during the session (see sim/README.md): served as "
                                                    "/metar.php of the web folder and answered to \"&D\" requests."),
            QStringLiteral("FILE") },
        { QStringLiteral("log"), QStringLiteral("Append every line in and out to FILE (passwords hidden)."),
            QStringLiteral("FILE") },
        { QStringLiteral("timeout"), QStringLiteral("Seconds of silence after which a controller is dropped (default 60)."),
            QStringLiteral("SECONDS"), QStringLiteral("60") },
        { QStringLiteral("add-member"), QStringLiteral("Add or replace member ID in the --members file and exit; "
                                                       "the password is asked for (or read from stdin)."),
            QStringLiteral("ID") },
        { QStringLiteral("rating"), QStringLiteral("With --add-member: controller rating 0-12 (default 1)."),
            QStringLiteral("N") },
        { QStringLiteral("supervisor"), QStringLiteral("With --add-member: supervisor level 0-12 (default 0)."),
            QStringLiteral("N") },
        { QStringLiteral("name"), QStringLiteral("With --add-member: the member's name."), QStringLiteral("TEXT") },
        { QStringLiteral("scenario"), QStringLiteral("Fly the simulated pilots of FILE (see sim/SCENARIO.md)."),
            QStringLiteral("FILE") },
        { QStringLiteral("scenario-time"), QStringLiteral("Start the scenario SECONDS into it (default 0)."),
            QStringLiteral("SECONDS"), QStringLiteral("0") },
        { QStringLiteral("replay"), QStringLiteral("Play a session recording of the client back (see sim/README.md); "
                                                   "commands on the terminal: 1x, 4x, 16x, pause, play, seek TIME, status."),
            QStringLiteral("FILE") },
        { QStringLiteral("replay-speed"), QStringLiteral("With --replay: start at this speed (1, 4, 16; default 1)."),
            QStringLiteral("N"), QStringLiteral("1") },
        { QStringLiteral("time-scale"), QStringLiteral("Fly the scenario N times faster than real time (default 1)."),
            QStringLiteral("N"), QStringLiteral("1") },
    });
    // Handles --help, --version and unknown options itself by ending the process, so the code
    // below sees only options listed above.
    p.process(app);

    if (p.isSet(QStringLiteral("add-member")))
        return addMember(p);

    bool ok = false;
    const QHostAddress address(p.value(QStringLiteral("listen")));
    if (address.isNull())
        return fail(QStringLiteral("--listen takes an IP address"));
    // toUInt fails on text and on negative numbers. The upper bound is needed because the value is
    // cast to quint16 for listen, where 65536 would become 0.
    const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));
    const int timeout = p.value(QStringLiteral("timeout")).toInt(&ok);
    if (!ok || timeout < 5)
        return fail(QStringLiteral("--timeout takes a number of seconds, at least 5"));

    MemberStore members;
    QString error;
    if (!p.isSet(QStringLiteral("members")))
        return fail(QStringLiteral("--members FILE is needed (data/demo-members.txt for the demo)"));
    if (!members.load(p.value(QStringLiteral("members")), &error))
        return fail(error);

    SimLog log;
    if (p.isSet(QStringLiteral("log")) && !log.open(p.value(QStringLiteral("log")), &error))
        return fail(error);

    // The members are moved into the server, so the local store must not be used from here on.
    SimServer server(std::move(members));
    SimServerOptions options;
    options.silenceTimeoutMs = timeout * 1000;
    server.setOptions(options);
    if (log.isOpen())
        server.setLog(&log);

    // --metar wins; without it, "--web demo" gives "demo/metar.php". The file is read once, here,
    // as plain text, so later edits to it do not reach the list set below.
    QString metarFile = p.value(QStringLiteral("metar"));
    if (metarFile.isEmpty() && p.isSet(QStringLiteral("web")))
        metarFile = p.value(QStringLiteral("web")) + QStringLiteral("/metar.php");
    if (!metarFile.isEmpty())
        server.setMetarLines(readLines(metarFile));

    // --weather: the METAR list follows the file's timeline from now on.
    std::unique_ptr<SimWeatherFeed> weather;
    if (p.isSet(QStringLiteral("weather"))) {
        SimWeather timeline;
        if (!timeline.load(p.value(QStringLiteral("weather")), &error))
            return fail(error);
        weather = std::make_unique<SimWeatherFeed>(std::move(timeline), server);
        // Connected before start(), so that a block reported while starting is printed too. Block
        // 0 of the signal is printed as 1.
        QObject::connect(weather.get(), &SimWeatherFeed::changed,
            [](int block) { std::fprintf(stderr, "kelm-sim: weather block %d in force\n", block + 1); });
        weather->start();
    }

    std::unique_ptr<ReplayFeed> replay;
    std::unique_ptr<ReplayConsole> console;
    if (p.isSet(QStringLiteral("replay"))) {
        if (p.isSet(QStringLiteral("scenario")))
            return fail(QStringLiteral("--replay and --scenario cannot be used together"));
        replay = std::make_unique<ReplayFeed>(server);
        // Connected before the file is opened: opening reads up to the first playable line.
        QObject::connect(replay.get(), &ReplayFeed::badLine, [](const QString& where) {
            std::fprintf(stderr, "kelm-sim: replay: skipped %s\n", qPrintable(where));
        });
        if (!replay->open(p.value(QStringLiteral("replay")), &error)) {
            fail(error);
            return 2; // not a recording (or not readable): nothing to play
        }
        const double speed = p.value(QStringLiteral("replay-speed")).toDouble(&ok);
        if (!ok || !replay->setSpeed(speed))
            return fail(QStringLiteral("--replay-speed takes a number from %1 to %2 (1, 4, 16)")
                            .arg(ReplayFeed::kMinSpeed)
                            .arg(ReplayFeed::kMaxSpeed));
        QObject::connect(replay.get(), &ReplayFeed::finished, [](qint64 endMs) {
            std::fprintf(stderr, "kelm-sim: replay: end of the recording (%s)\n", qPrintable(kelm::formatRecordingTime(endMs)));
        });
        // The playback starts with the first controller (or "play").
        QObject::connect(&server, &SimServer::stationJoined, replay.get(), [r = replay.get()] {
            // Starts only from the very beginning: a controller who joins while the recording
            // plays, after it has ended, or while it is paused at, say, 90000 ms changes nothing.
            if (!r->isPlaying() && r->positionMs() == 0 && !r->isFinished()) {
                r->play();
                std::fprintf(stderr, "kelm-sim: replay: playing at %gx\n", r->speed());
            }
        });
        console = std::make_unique<ReplayConsole>(*replay);
        readConsole(app, *console);
        std::fprintf(stderr, "kelm-sim: replay of %s: waits for the first controller; %s\n",
            qPrintable(p.value(QStringLiteral("replay"))), qPrintable(ReplayConsole::help()));
    }
    // The recording and the weather file have been loaded by now, so a bad one ends the program
    // before the port is opened.
    if (!server.listen(address, quint16(port), &error))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(error));
    std::fprintf(stderr, "kelm-sim: listening on %s:%u\n", qPrintable(address.toString()), server.port());

    std::unique_ptr<SimWeb> web;
    if (p.isSet(QStringLiteral("web"))) {
        const uint webPort = p.value(QStringLiteral("web-port")).toUInt(&ok);
        if (!ok || webPort > 65535)
            return fail(QStringLiteral("--web-port takes a number from 0 to 65535"));
        web = std::make_unique<SimWeb>(p.value(QStringLiteral("web")));
        // Done before the web folder listens, so that the first request for /metar.php already
        // finds the weather in place. Without --web, the weather feeds only the server.
        if (weather)
            weather->serveOn(*web);
        if (!web->listen(address, quint16(webPort), &error))
            return fail(error);
        std::fprintf(stderr, "kelm-sim: web folder %s on http://%s:%u/\n", qPrintable(p.value(QStringLiteral("web"))),
            qPrintable(address.toString()), web->port());
    }
    std::unique_ptr<PilotFleet> fleet;
    if (p.isSet(QStringLiteral("scenario"))) {
        Scenario scenario;
        if (!loadScenario(p.value(QStringLiteral("scenario")), scenario, &error))
            return fail(error);
        for (const QString& w : std::as_const(scenario.warnings))
            std::fprintf(stderr, "kelm-sim: scenario %s\n", qPrintable(w));
        // Has to come before the scenario is moved into the fleet. The QString built inside the
        // call lives until fprintf returns, so the pointer from qPrintable stays valid.
        std::fprintf(stderr, "kelm-sim: scenario of %lld flights%s\n", qlonglong(scenario.flights.size()),
            scenario.cycle > 0 ? qPrintable(QStringLiteral(", repeating every %1 s").arg(scenario.cycle)) : "");
        PilotFleetOptions fo;
        fo.startAtSeconds = p.value(QStringLiteral("scenario-time")).toDouble(&ok);
        if (!ok || fo.startAtSeconds < 0 || fo.startAtSeconds > 86400)
            return fail(QStringLiteral("--scenario-time takes a number of seconds from 0 to 86400"));
        // With 10, ten simulated minutes pass in one real minute; below 1 the scenario runs slower
        // than real time.
        fo.timeScale = p.value(QStringLiteral("time-scale")).toDouble(&ok);
        if (!ok || fo.timeScale < 0.1 || fo.timeScale > 100)
            return fail(QStringLiteral("--time-scale takes a number from 0.1 to 100"));
        fleet = std::make_unique<PilotFleet>(server, std::move(scenario));
        fleet->setOptions(fo);
        fleet->start();
    }
    QObject::connect(&server, &SimServer::stationJoined,
        [](const QString& c) { std::fprintf(stderr, "kelm-sim: %s signed on\n", qPrintable(c)); });
    QObject::connect(&server, &SimServer::stationLeft,
        [](const QString& c) { std::fprintf(stderr, "kelm-sim: %s left\n", qPrintable(c)); });
    // Left until just before exec because quit() has no effect while no event loop runs; up to
    // here SIGINT ends the process by its default action.
    quitOnSignals(app);
    const int rc = app.exec();
    std::fprintf(stderr, "kelm-sim: stopped\n");
    return rc;
}
