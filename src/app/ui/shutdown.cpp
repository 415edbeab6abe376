/*
 * Decides whether the window may close now, possibly over several attempts. PFORMCLOSE returns
 * true only for the Close step; while weather data is being read it shows a notice and starts a
 * one-second timer that calls the window's close() again.
 */
#include "app/ui/shutdown.h"

#include <QTimer>
#include <QWidget>

#include "app/client.h"
#include "app/closestep.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"

namespace kelm {

Shutdown::Shutdown(QWidget* window, Client& client, TfYesNo& yesNo, TfWait& wait)
    : QObject(window)
    , window_(window)
    , client_(client)
    , yesNo_(yesNo)
    , wait_(wait)
    , tmrClose_(new QTimer(this))
{
    tmrClose_->setObjectName(QStringLiteral("tmrClose"));
    tmrClose_->setInterval(1000);
    tmrClose_->setSingleShot(true);
    connect(tmrClose_, &QTimer::timeout, window_, &QWidget::close);
}

bool Shutdown::PFORMCLOSE()
{
    switch (FCLOSESTEP(client_.session().LCONNECTED, client_.weather().LREADMETAR)) {
    case CloseStep::Confirm:
        // Confirming only requests the disconnect; the answer is still false, so this attempt
        // never closes the window.
        if (yesNo_.ask(QStringLiteral("CONFIRM"),
                       QStringLiteral("You are about to disconnect from the server.\rPlease confirm")))
            client_.shell().requestDisconnect();
        return false;
    case CloseStep::WaitMetar:
        waiting_ = true;
        wait_.setMessage(QStringLiteral("CLOSING.."));
        wait_.show();
        // Draws the notice now instead of waiting for the event loop.
        wait_.repaint();
        tmrClose_->start();
        return false;
    case CloseStep::Close:
        break;
    }
    // A timer still running would call close() once more.
    tmrClose_->stop();
    if (waiting_) {
        waiting_ = false;
        wait_.hide();
    }
    return true;
}

} // namespace kelm
