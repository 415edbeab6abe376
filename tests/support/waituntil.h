#pragma once
// Waiting on the event loop in tests, without any window (core tests use it too).
#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace kelm::test {

// Runs the event loop until pred() holds or the time is up; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred() && !deadline.hasExpired())
        QTest::qWait(5);
    return pred();
}

} // namespace kelm::test
