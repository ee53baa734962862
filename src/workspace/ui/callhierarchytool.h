#pragma once
// "Hierarquia de chamadas": for the routine at the caret, the routines that
// call it and those it calls, as a tree that grows as it is opened (each
// caller's own callers, each callee's own callees), from the project's
// model. A click on a caller opens its call, on a callee its declaration.

#include "workspace/ui/windowbench.h"

#include <QObject>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TCallHierarchyTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    explicit TCallHierarchyTool(IWindowBench &bench);
    void Initialise(IWorkbench &bench) override;

    // The page for the routine at the active editor's caret, brought to the
    // front; false when no routine is there (the page says why).
    bool ShowAtCaret();
    QWidget *PageBox() const { return m_pageBox; }
    QTreeWidget *Page() const { return m_page; }
    // Opens the place of an item (as a click does).
    void OpenItem(QTreeWidgetItem *item);

private:
    void expand(QTreeWidgetItem *item);

    IWindowBench &m_bench;
    QWidget *m_pageBox = nullptr;
    QTreeWidget *m_page = nullptr;
    QLabel *m_header = nullptr;
};

} // namespace vorn
