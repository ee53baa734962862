/*
 * Runs a job on a worker thread while a local QEventLoop keeps this thread serving paints, timers
 * and watches, and an application-wide TBusyFilter swallows input until the job posts a quit to
 * that loop. Stopping early happens only through the cancel callback, which the job itself must
 * notice.
 */
#include "diff/ui/workbeside.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>

#include <thread>

namespace vorn {

namespace {

// Swallows what the user does while the work runs; Escape cancels it.
class TBusyFilter : public QObject
{
public:
    explicit TBusyFilter(const std::function<void()> &cancel) : m_cancel(cancel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Escape is consumed even when no cancel callback was given, so it never reaches the
            // window.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_cancel)
                m_cancel();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

void RunBesideTheWindow(const std::function<void()> &work, const std::function<void()> &cancel)
{
    QEventLoop wait;
    TBusyFilter filter(cancel);
    qApp->installEventFilter(&filter);
    // Capturing `wait` and `work` by reference holds because join below runs before either leaves
    // scope. The quit is queued, so even if the job ends before exec starts, the posted call waits
    // in this thread's queue and exec handles it.
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec();
    worker.join();
    qApp->removeEventFilter(&filter);
}

} // namespace vorn
