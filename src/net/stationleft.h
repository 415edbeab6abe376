#pragma once
// A station left the network: "#DP" call sign (a pilot) or "#DA" call sign (an ATC station),
// optionally followed by ":" and fields nobody reads. Texts are the line after the prefix.
#include <QString>

namespace kelm {

enum class LeftKind { Pilot, Atc };

QString formatStationLeft(LeftKind kind, const QString& call);
// The call sign of a "#DP" or "#DA" text: up to the first ":", trimmed; empty when none.
QString parseStationLeft(const QString& text);

} // namespace kelm
