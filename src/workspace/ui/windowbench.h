#pragma once
// The workbench as the window's own tools see it: everything a tool of
// other folders has (IWorkbench), and the parts of the window that only the
// window's own folder knows (its tab pages, the project list and tree, the
// messages, the explorer, the panels). The window's tools are given this,
// never the window: none of them includes the main window's header.

#include "workbench/ui/workbench.h"

#include <functional>

class QAction;
class QDialog;
class QDockWidget;
class QTabWidget;

namespace vorn {

class TEditorPages;
class TExplorerPage;
class TFormEditor;
class TMessageListModel;
class TProjectList;
class TProjectPage;

class IWindowBench : public IWorkbench
{
public:
    // The editor tabs: the open documents and their views.
    virtual TEditorPages *Editors() const = 0;
    // The active tab's code editor (none: no tab, or a tool's own document).
    virtual TFormEditor *ActiveEditor() const = 0;
    virtual QTabWidget *Pages() const = 0;
    virtual TProjectList &Projects() = 0;
    virtual TMessageListModel *Messages() const = 0;

    virtual bool OpenProjectFile(const QString &fileName) = 0;
    virtual void CloseCurrentProject() = 0;
    virtual void RefreshProjectTree() = 0;
    // The entry of the recent projects' menu at `index` (none past the end).
    virtual QAction *RecentProjectAction(int index) const = 0;
    // The commands take the keys of the preferences' key scheme.
    virtual void ApplyKeyScheme() = 0;
    // Where a file dialog starts (the project tree's root, the explorer's
    // folder, the active tab's folder, ... by where the focus is).
    virtual QString WorkingFolder() const = 0;
    // A build (or a PPO or recompile run) is going on.
    virtual bool Building() const = 0;
    // The session is being restored (tabs opening one after another).
    virtual bool Restoring() const = 0;

    // The side and bottom panels.
    virtual TExplorerPage *Explorer() const = 0;
    virtual TProjectPage *ProjectPage() const = 0;
    virtual QTabWidget *LeftPages() const = 0;
    virtual QTabWidget *BottomPages() const = 0;
    virtual QDockWidget *LeftPanel() const = 0;
    virtual void ShowProjectPage() = 0;
    virtual void ShowBottomPanel(bool open) = 0;

    // What is told of each modal dialog a tool shows, once shown (the
    // window's hook for tests; empty: nothing).
    virtual std::function<void(QDialog &)> DialogHook() const = 0;

    // A tool of the window by its class (none: not in this build).
    template <class T> T *Tool() const
    {
        return dynamic_cast<T *>(findTool([](IWorkbenchTool *tool) { return dynamic_cast<T *>(tool) != nullptr; }));
    }

protected:
    virtual IWorkbenchTool *findTool(const std::function<bool(IWorkbenchTool *)> &match) const = 0;
};

} // namespace vorn
