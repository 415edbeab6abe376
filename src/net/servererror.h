#pragma once
// "$ER" sender ":" addressee ":" code ":" first text line ":" second text line.
#include <QString>

#include <optional>

namespace kelm {

struct oServerError {
    QString sender = QStringLiteral("SERVER");
    QString addressee;
    int code = 0;
    QString text1;
    QString text2;
};

QString formatServerError(const oServerError& e);
// Empty when the line has fewer than five fields (such errors are ignored).
std::optional<oServerError> parseServerError(const QString& text);

// Codes whose text is shown to the controller.
bool isShownServerError(int code);

} // namespace kelm
