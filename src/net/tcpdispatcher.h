#pragma once
// The prefix dispatch table of incoming lines (PANTCPDATA). The prefixes are fixed and tested in
// the protocol's order; the first that matches decides, strips its characters and calls the
// handler that a subsystem registered for it. A line that matches none, or whose prefix has no
// handler yet, is not handled: route() says so, and the session counts and shows it. A failing
// handler is contained: the next line is dispatched as usual.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelm {

class TcpDispatcher {
public:
    using Handler = std::function<void(const QString& text)>;

    static constexpr int kWhole = 0; // strip: the handler receives the line with its prefix

    struct Entry {
        QString prefix;
        int strip = 0;
        QString handlerName; // the family's operation, for logs and tests
        Handler handler;
    };

    TcpDispatcher();

    // The prefixes of the protocol, in dispatch order.
    static QStringList prefixes();

    // Sets the handler for one prefix of the table; false when the prefix is not in the table.
    bool registerHandler(const QString& prefix, Handler handler);
    // Removes the handler of a prefix (its lines are then ignored).
    void unregisterHandler(const QString& prefix);
    bool hasHandler(const QString& prefix) const;

    enum class Outcome { Handled, Unhandled, Failed, Empty };
    // PANTCPDATA: what became of the line.
    Outcome route(const QString& line);
    // True when a handler took the line.
    bool dispatch(const QString& line) { return route(line) == Outcome::Handled; }

    const std::vector<Entry>& entries() const { return table_; }
    quint64 failedHandlers() const { return failures_; }

private:
    Entry* find(const QString& prefix);
    const Entry* find(const QString& prefix) const;

    std::vector<Entry> table_;
    quint64 failures_ = 0;
};

} // namespace kelm
