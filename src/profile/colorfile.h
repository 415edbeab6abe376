#pragma once
// Colour scheme files (".clr"): one "KEY=colour" or "KEY R G B" entry a line.
#include <QByteArray>
#include <QString>

#include "profile/colorscheme.h"

namespace kelm {

// What an unreadable colour text in a colour file gives.
inline constexpr ColorValue kUnreadableFileColor = 0x494949;

// Applies every entry of a colour file's text to `scheme`; fields without an entry keep their value.
void parseColorFile(QByteArrayView text, oColorScheme& scheme);

// The 59 lines of the written form, CR LF ended.
QByteArray formatColorFile(const oColorScheme& scheme);

// Reads a colour file into `scheme`; false (scheme untouched) when it cannot be read.
bool FLDCLRS(const QString& path, oColorScheme& scheme);

// Writes the scheme; false when the file cannot be written (an existing file is then left as it was).
bool FSVCLRS(const QString& path, const oColorScheme& scheme);

} // namespace kelm
