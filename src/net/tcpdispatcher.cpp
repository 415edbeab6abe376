/*
 * Routes each incoming line to the handler registered for its prefix. A constant table fixes the
 * prefixes, their order and how much is cut off; the constructor copies it into entries whose
 * handlers start empty. Registering fills an entry in place, and route() walks the entries in
 * table order and turns the handler's result or exception into an outcome.
 */
#include "net/tcpdispatcher.h"

#include <QDebug>

#include <exception>

namespace kelm {

namespace {

// strip counts the characters removed before the handler sees the line: with 3, "#DPABC" arrives
// as "ABC"; with kWhole it arrives unchanged.
struct Row {
    const char* prefix;
    int strip;
    const char* handler;
};

// Order matters: "=R" comes after "=A", "=S", "=W", "=F"; every prefix is tested as a whole.
constexpr Row kTable[] = {
    { "@", 1, "PANTCPTRAF" },
    { "$FP", 3, "PANTCPFLPL" },
    { "#DP", 3, "PDELTRAF" },
    { "#DA", 3, "PDELTRAF" },
    { "#TM", 3, "PANTCPMESS" },
    { "%", 1, "PANTCPATC" },
    { "$CR", 3, "PANTCPATCNM" },
    { "&D", 2, "PANTCPMETAR" },
    { "$ER", 3, "PANTCPERR" },
    { "$CQ", 3, "PANTCPREQ" },
    { "#AT", 3, "PANTCPATIS" },
    { "=C", 2, "PANTCPCLOWN" },
    { "!S", 2, "PANTCPSIGN" },
    { "!R", 2, "PANTCPREG" },
    { "=A", TcpDispatcher::kWhole, "PANTCPASSUME" },
    { "=S", TcpDispatcher::kWhole, "PANTCPASSUME" },
    { "=W", TcpDispatcher::kWhole, "PANTCPASSUME" },
    { "=F", TcpDispatcher::kWhole, "PANTCPASSUME" },
    { "$HO", TcpDispatcher::kWhole, "PANTCPTRANS" },
    { "$HA", TcpDispatcher::kWhole, "PANTCPTRANS" },
    { "$HR", TcpDispatcher::kWhole, "PANTCPTRANS" },
    { "$HC", TcpDispatcher::kWhole, "PANTCPTRANS" },
    { "=R", 2, "PANTCPRELEASE" },
};

} // namespace

TcpDispatcher::TcpDispatcher()
{
    table_.reserve(std::size(kTable));
    for (const Row& r : kTable)
        table_.push_back(Entry { QString::fromLatin1(r.prefix), r.strip, QString::fromLatin1(r.handler), {} });
}

// Reads the constant table, so no dispatcher object is needed.
QStringList TcpDispatcher::prefixes()
{
    QStringList out;
    for (const Row& r : kTable)
        out << QString::fromLatin1(r.prefix);
    return out;
}

TcpDispatcher::Entry* TcpDispatcher::find(const QString& prefix)
{
    for (Entry& e : table_)
        if (e.prefix == prefix)
            return &e;
    return nullptr;
}

const TcpDispatcher::Entry* TcpDispatcher::find(const QString& prefix) const
{
    for (const Entry& e : table_)
        if (e.prefix == prefix)
            return &e;
    return nullptr;
}

// A second registration for the same prefix replaces the first. Only the row's handler changes, so
// the entry that route() is holding stays valid when a handler registers another.
bool TcpDispatcher::registerHandler(const QString& prefix, Handler handler)
{
    Entry* e = find(prefix);
    if (!e)
        return false;
    e->handler = std::move(handler);
    return true;
}

// The row stays, so the dispatch order is kept and the prefix can be registered again.
void TcpDispatcher::unregisterHandler(const QString& prefix)
{
    if (Entry* e = find(prefix))
        e->handler = nullptr;
}

bool TcpDispatcher::hasHandler(const QString& prefix) const
{
    const Entry* e = find(prefix);
    return e && e->handler;
}

TcpDispatcher::Outcome TcpDispatcher::route(const QString& line)
{
    if (line.isEmpty())
        return Outcome::Empty;
    for (const Entry& e : table_) {
        if (!line.startsWith(e.prefix))
            continue;
        // The first matching prefix decides even without a handler; later rows are not tried.
        if (!e.handler)
            return Outcome::Unhandled;
        try {
            // Copy: a handler may re-register handlers while it runs.
            const Handler h = e.handler;
            h(e.strip > 0 ? line.mid(e.strip) : line);
            return Outcome::Handled;
        } catch (const std::exception& ex) {
            // Limits the log when a handler keeps failing: failures 1 to 10 are logged, then
            // number 10000, 20000 and so on. The count is shared by all prefixes.
            if (++failures_ <= 10 || failures_ % 10000 == 0)
                qWarning().noquote() << "net: handler" << e.handlerName << "failed:" << ex.what();
        } catch (...) {
            if (++failures_ <= 10 || failures_ % 10000 == 0)
                qWarning().noquote() << "net: handler" << e.handlerName << "failed";
        }
        return Outcome::Failed;
    }
    return Outcome::Unhandled;
}

} // namespace kelm
