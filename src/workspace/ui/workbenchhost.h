/*
 * The main window's side of the workbench: it answers IWorkbench and IWindowBench for the tools,
 * and holds the window by reference, its own TWorkbenchEvents and the tools it owns. Tools are
 * added with AddTool and kept in the order added. They are reached through Tool<T>() by way of
 * findTool, and are destroyed together by EndTools or with the host.
 */
#pragma once
// The workbench as the main window offers it to its tools: the window's
// commands, menus, side pages, tabs and active document, and the tools
// themselves (made in the window's order, each initialised once).

#include "workspace/ui/windowbench.h"

#include <memory>
#include <vector>

namespace vorn {

// Only named here: the host keeps just a reference to it, so the window's header stays out of this
// one.
class TDesktop;

class TWorkbenchHost : public IWindowBench
{
public:
    // The window is held by reference, not owned: it has to outlive the host.
    explicit TWorkbenchHost(TDesktop &window);
    ~TWorkbenchHost() override;

    QWidget *Window() override;
    const TProgramFolders &Folders() const override;
    QString ToolsFolder() const override;
    QString CurrentProjectFile() const override;
    QStringList RecentProjects() const override;
    std::pair<QString, QString> NewerVersion() const override;
    TActionRegistry &Actions() override;
    // The one member defined here: listeners subscribe to the host's own m_events, which lives as
    // long as the host.
    TWorkbenchEvents &Events() override { return m_events; }
    IUserPrompt &Prompt() override;
    TVornPreferences &Preferences() override;
    TCompilerList &Compilers() override;
    void PublishReference(const std::vector<TTagItem> &apiEntries, const QStringList &functionNames) override;
    QMenu *Menu(const QString &name) override;
    void AddTabFactory(std::unique_ptr<ITabFactory> factory) override;
    void AddSidePage(TSide side, QWidget *page, const QString &caption, bool shown) override;
    void ShowSidePage(QWidget *page, bool activate) override;
    void HideSidePage(QWidget *page) override;
    TStructurePanel &Structure() override;
    ITabContent *ActiveContent() const override;
    QString ActiveTabName() const override;
    QString ActiveFileName() const override;
    QsciScintilla *ActiveCodeEditor() const override;
    std::pair<QWidget *, QsciScintilla *> MakeCodeEditor(QWidget *parent) override;
    bool OpenFile(const QString &fileName, const QString &kind) override;
    std::vector<IDocument *> Documents() const override;
    IDocument *FindDocument(const QString &fileName) const override;
    std::vector<QsciScintilla *> Views(const IDocument &document) const override;
    QsciScintilla *SplitView(IDocument &document, bool on) override;
    void RefreshStructure(bool changed) override;
    void UpdateActions() override;

    // IWindowBench
    TEditorPages *Editors() const override;
    TFormEditor *ActiveEditor() const override;
    QTabWidget *Pages() const override;
    TProjectList &Projects() override;
    TMessageListModel *Messages() const override;
    bool OpenProjectFile(const QString &fileName) override;
    void CloseCurrentProject() override;
    void RefreshProjectTree() override;
    QAction *RecentProjectAction(int index) const override;
    void ApplyKeyScheme() override;
    QString WorkingFolder() const override;
    bool Building() const override;
    bool Restoring() const override;
    TExplorerPage *Explorer() const override;
    TProjectPage *ProjectPage() const override;
    QTabWidget *LeftPages() const override;
    QTabWidget *BottomPages() const override;
    QDockWidget *LeftPanel() const override;
    void ShowProjectPage() override;
    void ShowBottomPanel(bool open) override;
    std::function<void(QDialog &)> DialogHook() const override;

    // Appended at the end, so m_tools keeps the order the tools were added in.
    void AddTool(std::unique_ptr<IWorkbenchTool> tool) { m_tools.push_back(std::move(tool)); }
    void InitialiseTools();
    // The tools go (a build still running ends, a refresh stops).
    void EndTools() { m_tools.clear(); }

protected:
    // IWindowBench::Tool<T> calls this with a match that tries dynamic_cast to T, then casts the
    // result again; a null from here gives Tool a null.
    IWorkbenchTool *findTool(const std::function<bool(IWorkbenchTool *)> &match) const override;

private:
    TDesktop &m_window;
    TWorkbenchEvents m_events;
    // Owned: clearing the vector in EndTools, or destroying the host, destroys every tool in it.
    std::vector<std::unique_ptr<IWorkbenchTool>> m_tools;
};

} // namespace vorn
