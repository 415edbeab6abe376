/*
 * Hands each message on as a signal, so callers need no window.
 */
#include "app/appshell.h"

namespace kelm {

AppShell::AppShell(QObject* parent)
    : QObject(parent)
{
}

void AppShell::FSHOWMESSAGE(const QString& message, const QString& title)
{
    emit messageRequested(message, title);
}

} // namespace kelm
