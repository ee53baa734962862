#pragma once
// Editor tabs for tests, without a main window, and the touch of another
// program on a file.
#include "project/projectlist.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDateTime>
#include <QFile>
#include <QTabWidget>

namespace vorn::test {

// A page control and its tabs, on an empty project list.
struct EditorPages
{
    QTabWidget widget;
    TProjectList projects;
    TEditorPages pages{&widget, &projects};
};

// A file written by another program must look different to the size and
// time check even within one tick of the clock.
inline void TouchLater(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

} // namespace vorn::test
