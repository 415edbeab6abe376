#pragma once
// The downloaded reference lists read here: voice servers (the connection dialog's list),
// supervisor texts (prepared messages and reasons) and examiners' member ids.
#include <QList>
#include <QString>
#include <QStringList>

#include "net/connection.h"

namespace kelm {

// One voice server per line, fields at ":"; a line of three fields or more adds
// CADDR = field 2 without its last character, lower case, + domain; CIP = field 0.
QList<oServer> parseVoiceServers(const QString& text, const QString& domainSuffix);

struct oSupTxt {
    QString CDESC;  // shown in the drop-down list
    QString CSUPSC; // the text template
    QString CID;    // reasons only: the reason code, at most 20
};
struct SupervisorTexts {
    QList<oSupTxt> ASUPM; // prepared messages ("M" lines)
    QList<oSupTxt> ASUPR; // kill and suspension reasons ("R" lines)
};
// PLDSUPTXT: "M;description;template" and "R;description;template;code" lines.
SupervisorTexts PLDSUPTXT(const QString& text);

// PLDEXAMINERS: one member id per line; lines that are no positive number are skipped.
QStringList PLDEXAMINERS(const QString& text);

} // namespace kelm
