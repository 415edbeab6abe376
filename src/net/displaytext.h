#pragma once
// Text from outside (network lines, downloaded lists and METARs) made safe to show: control
// characters and the Unicode marks that reorder text (bidirectional embeddings, overrides,
// isolates and marks) are removed, so that a call sign or a message can neither hide part of a
// line nor make what the controller reads differ from what was sent. Every network line passes
// through this as it is read; downloaded texts pass through it before they are parsed.
#include <QString>
#include <QStringView>

namespace kelm {

// True for a character that is never shown: C0 and C1 controls, DEL and the bidirectional
// formatting characters (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069).
bool isHiddenControl(char16_t c);

// One line: every hidden control goes (a tab becomes a blank).
QString displaySafe(const QString& line);
// A multi-line text: as displaySafe, but line ends (LF, CR) stay for the list parsers.
QString displaySafeLines(const QString& text);

} // namespace kelm
