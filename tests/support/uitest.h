#pragma once
// Helpers for window tests: waiting on the event loop and answering modal questions.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

#include <functional>

#include "support/waituntil.h"

namespace kelm::test {

// Clicks the child named `buttonName` of the next modal window that appears (within the time);
// calls `seen` with that window first, when given.
inline void answerNextModal(const QString& buttonName, std::function<void(QWidget*)> seen = {},
                            int timeoutMs = 3000)
{
    auto* poll = new QTimer;
    auto* started = new QDeadlineTimer(timeoutMs);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && !started->hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        delete started;
        if (!modal)
            return;
        if (seen)
            seen(modal);
        if (auto* b = modal->findChild<QWidget*>(buttonName))
            QTest::mouseClick(b, Qt::LeftButton);
    });
    poll->start(5);
}

} // namespace kelm::test
