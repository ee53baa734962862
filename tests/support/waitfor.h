#pragma once
// Lets the event loop run until `done` holds (a file watcher's signal, a
// child that ends) or `ms` pass; returns whether it holds.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace vorn::test {

template <typename Pred>
bool WaitFor(Pred done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

} // namespace vorn::test
