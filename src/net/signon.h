#pragma once
// Sign-on family: "#AA" (client signs on), "!S" (server identification with a token), "!C" (the
// client's echo of the token), "!R" (registration result). Parse and format in one place for
// both the client and kelm-sim. Texts are the line after the prefix.
#include <QString>

#include <optional>

namespace kelm {

struct oConnection;

// "#AA" CALLS ":SERVER:" CNAME ":" CVID ":" CPASSW ":" rating field ":B"
struct oSignOnLine {
    QString CALLS;
    QString CNAME;
    QString CVID;
    QString CPASSW;
    QString rating;   // "0" hides a supervisor/administrator rating, "11" shows it
    QString flag = QStringLiteral("B");
};
oSignOnLine signOnFromConnection(const oConnection& con);
QString formatSignOn(const oSignOnLine& s);
// The same line as logs, recordings and the inspector may show it: the password's value is
// replaced by "****" wherever it stands, whatever the other fields hold.
QString formatSignOnForLog(const oSignOnLine& s);
std::optional<oSignOnLine> parseSignOn(const QString& text);

// "!S" sender ":" addressee ":" (not used) ":" token
struct oServerIdent {
    QString sender = QStringLiteral("SERVER");
    QString addressee;
    QString info;
    QString token;
};
QString formatServerIdent(const oServerIdent& s);
oServerIdent parseServerIdent(const QString& text); // blanks read as "^", like the peers

// "!C" CALLS ":SERVER:3:" token ":ATC :" version
struct oSignOnCheck {
    QString CALLS;
    QString token;
    QString kind = QStringLiteral("ATC ");
    QString version;
};
QString formatSignOnCheck(const oSignOnCheck& c);
std::optional<oSignOnCheck> parseSignOnCheck(const QString& text);

// "!R" sender ":" addressee ":" (not used) ":" (not used) ":" rating ":" level ":" address
struct oRegistration {
    QString sender = QStringLiteral("SERVER");
    QString addressee;
    int rating = 0;
    int supervisorLevel = 0;
    QString publicAddress;
};
QString formatRegistration(const oRegistration& r);
oRegistration parseRegistration(const QString& text);


} // namespace kelm

namespace kelm {
// A received line as it may be written to a log. The receiver cannot know the password, so every
// field of a "#AA" line from the fifth to the one before the rating is masked: a real name or a
// password holding ":" only moves the password further right, never out of the masked run.
QString redactForLog(const QString& line);
} // namespace kelm
