#pragma once
// Client queries "$CQ" asker ":" addressee ":" kind [":" data...] and their replies
// "$CR" station ":" asker ":" kind ":" data... . The addressee is a call sign or "SERVER".
#include <QString>
#include <QStringList>

#include <optional>

namespace kelm {

struct oClientQuery {
    QString from;
    QString to;
    QString kind;     // "RN", "FP", "ATIS", "INF", "C?", "RV", ...
    QStringList data; // fields after the kind
};

QString formatClientQuery(const oClientQuery& q);
// Needs at least asker, addressee and kind; "::" keeps empty fields as a blank. Keeps at most
// kMaxQueryFields data fields; every field is capped.
std::optional<oClientQuery> parseClientQuery(const QString& text);

// A reply uses the same fields, from the answering station to the asker.
QString formatClientReply(const oClientQuery& r);
inline std::optional<oClientQuery> parseClientReply(const QString& text) { return parseClientQuery(text); }

} // namespace kelm
