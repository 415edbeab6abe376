// libFuzzer target: bytes from the network through the framing into the dispatch table with
// every handler registered — the session's own and, for every other prefix, the codec that parses
// its family — and, the same lines, into kelm-sim's routing as if a signed-on station had sent
// them.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "memberstore.h"
#include "net/atisline.h"
#include "net/clientquery.h"
#include "net/coordination.h"
#include "net/fields.h"
#include "net/lineframer.h"
#include "net/metarline.h"
#include "net/servererror.h"
#include "net/signon.h"
#include "net/stationleft.h"
#include "net/stationreport.h"
#include "net/tcpsession.h"
#include "net/textmessage.h"
#include "simserver.h"

using namespace kelm;

namespace {

// Stands in for a connected station: a line delivered to it is only measured, so routing runs to
// its end without a socket.
struct Sink : sim::SimStation {
    Sink(const char* call, Kind k)
    {
        callsign = QString::fromLatin1(call);
        kind = k;
    }
    void deliver(const QString& line) override { bytes += line.size(); }
    qsizetype bytes = 0;
};

// The codec of each family, given what the dispatcher hands its handler.
template <class Sum>
void parseFamily(const QString& prefix, const QString& t, const Sum& sum)
{
    // Needs a prefix of at least one character.
    const QChar c0 = prefix.at(0);
    if (prefix == QLatin1String("#TM")) {
        // Each parsed result is passed to sum in some form, so the helpers that work on it run as
        // well and their results are used.
        if (auto m = parseTextMessage(t))
            sum(int(textAddressKind(m->to)) + privateAddressees(m->to).size() + textMessageShownText(m->text).size()
                + textMessageFirstPiece(m->text).size());
    } else if (prefix == QLatin1String("%")) {
        if (auto r = parseStationReport(t))
            sum(r->CALLS.size());
    } else if (prefix == QLatin1String("$CR")) {
        if (auto q = parseClientReply(t))
            sum(q->data.size());
    } else if (prefix == QLatin1String("#DP") || prefix == QLatin1String("#DA")) {
        sum(parseStationLeft(t).size());
    } else if (prefix == QLatin1String("&D")) {
        // Request and reply share this prefix, so the same text goes to both parsers, whether or
        // not the first accepts it.
        if (auto r = parseMetarReply(t))
            sum(r->metar.size());
        if (auto r = parseMetarRequest(t))
            sum(r->station.size());
    } else if (prefix == QLatin1String("#AT")) {
        if (auto r = parseAtisReply(t))
            sum(r->line.size());
        if (auto r = parseAtisLine(t))
            sum(r->line.size());
    } else if (prefix == QLatin1String("=A")) {
        if (auto l = parseAssume(t))
            sum(l->call.size());
    } else if (prefix == QLatin1String("=R")) {
        if (auto l = parseRelease(t))
            sum(l->call.size());
    } else if (prefix == QLatin1String("=C")) {
        if (auto l = parseLabelState(t))
            sum(l->speed.size());
    } else if (c0 == QLatin1Char('=')) {
        // Takes the '=' prefixes left over, so the tests for =A, =R and =C have to stay above it.
        if (auto l = parseClearance(t))
            sum(l->value.size());
    } else if (prefix.startsWith(QLatin1String("$H"))) {
        if (auto l = parseHandoff(t))
            sum(int(l->kind));
    } else if (prefix == QLatin1String("$CQ")) {
        if (auto q = parseClientQuery(t))
            sum(q->data.size());
    }
}

// Holds both receiving ends of the fuzzed lines: a client session whose dispatcher gets a handler
// for every known prefix, and a server with two controllers and a pilot signed on. The handlers
// keep a pointer to this object and the server is given pointers to its sinks, so a World must
// stay where it was built.
struct World {
    World()
        : server(sim::MemberStore {})
        , atc("EDDF_TWR", sim::SimStation::Kind::Atc)
        , other("EDDF_APP", sim::SimStation::Kind::Atc)
        , pilot("DLH1", sim::SimStation::Kind::Pilot)
    {
        // The same call sign as the atc sink, so one name in a line can concern the session and
        // the server's station alike.
        session.RCON.CALLS = QStringLiteral("EDDF_TWR");
        session.setSystemFacts({});
        auto& d = session.PANTCPDATA;
        const auto sum = [this](qsizetype n) { work += n; };
        for (const QString& p : TcpDispatcher::prefixes()) {
            if (d.hasHandler(p))
                continue; // the session's own
            // The handler runs long after this loop has ended, so it holds its own copies of the
            // prefix and of sum.
            d.registerHandler(p, [sum, p](const QString& t) {
                sum(splitFields(t, FieldSplit::KeepEmpty).size() + splitFields(t, FieldSplit::BlanksToCaret).size());
                // The fourth field is asked for however few there are, so short lines test fieldAt
                // beyond the last field.
                sum(fieldInt(fieldAt(splitFields(t), 3)));
                parseFamily(p, t, sum);
            });
        }
        sim::SimServerOptions o;
        o.relayLinesPerSecond = 0;
        server.setOptions(o);
        server.addStation(&atc);
        server.addStation(&other);
        server.addStation(&pilot);
    }
    TcpSession session;
    sim::SimServer server;
    Sink atc, other, pilot;
    qint64 work = 0;
};

// Built once and never deleted: all inputs share it, and whatever one input changes is still there
// for the next unless it is undone below.
World* world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Static because the application object has to outlive this call, and made before World so
    // that the Qt objects inside it find an application in place.
    static QCoreApplication app(*argc, *argv);
    world = new World;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A new framer for each input, so that an unfinished last line cannot run into the first line
    // of the next one.
    LineFramer framer;
    framer.feed(reinterpret_cast<const char*>(data), qsizetype(size), [](const QString& line) {
        world->session.PANTCPDATA.dispatch(line);
        (void)parseSignOn(line.mid(3));
        (void)parseSignOnCheck(line.mid(2));
        (void)parseRegistration(line.mid(2));
        (void)parseServerError(line.mid(3));
        (void)redactForLog(line);
        // The server gets each line twice, from a controller and then from a pilot, so that
        // handling which depends on the kind of sender is reached for both.
        world->server.receive(&world->atc, line);
        world->server.receive(&world->pilot, line);
    });
    // What the session queued while "disconnected" is bounded; empty it between inputs.
    world->session.clTCP().RCTCPCOM.CCMD.clear();
    // A leave through the fuzzed lines ("#DA" of its own call sign) is undone for the next input.
    for (Sink* s : { &world->atc, &world->other, &world->pilot })
        if (!world->server.station(s->callsign))
            world->server.addStation(s);
    return 0;
}
