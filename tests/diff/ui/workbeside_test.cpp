// Work run beside the window: on a thread of its own, while clicks, keys and
// close requests wait for nothing, and Escape asks the work to stop.
#include "diff/ui/workbeside.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vorn;

namespace {

void PostClick(QWidget *widget)
{
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

TEST(WorkBeside, EscapeStopsTheWorkAndNothingElseGetsThrough)
{
    QPushButton button(QStringLiteral("x"));
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

    // Posted before the work starts: they arrive while it runs.
    PostClick(&button);
    QCoreApplication::postEvent(&button, new QCloseEvent);
    QCoreApplication::postEvent(&button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));

    std::atomic<bool> stop{false};
    int cancels = 0;
    std::thread::id worker;
    bool timedOut = false;
    RunBesideTheWindow(
        [&] {
            worker = std::this_thread::get_id();
            const QDeadlineTimer deadline(10000);
            while (!stop && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            timedOut = !stop;
        },
        [&] {
            ++cancels;
            stop = true;
        });
    EXPECT_FALSE(timedOut) << "Escape never reached the work";
    EXPECT_EQ(cancels, 1);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button.isVisible()) << "closed while the work ran";

    // Afterwards the window takes input again.
    PostClick(&button);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}
