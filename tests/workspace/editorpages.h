#pragma once
// Editor tabs for tests, without a main window, and the touch of another
// program on a file.
#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "project/projectlist.h"
#include "workbench/ui/workbench.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDateTime>
#include <QFile>
#include <QTabWidget>
#include <cstdlib>

namespace vorn::test {

// The workbench as tabs without a window see it: the program's prompt (a
// test's scripted one), preferences and toolchains; nothing else.
struct StandInBench : IWorkbench
{
    TProgramFolders folders;
    QWidget *Window() override { return nullptr; }
    const TProgramFolders &Folders() const override { return folders; }
    QString ToolsFolder() const override { return {}; }
    QString CurrentProjectFile() const override { return {}; }
    QStringList RecentProjects() const override { return {}; }
    std::pair<QString, QString> NewerVersion() const override { return {}; }
    TActionRegistry &Actions() override { std::abort(); }
    TWorkbenchEvents &Events() override { return events; }
    IUserPrompt &Prompt() override { return UserPrompt(); }
    TVornPreferences &Preferences() override { return vorn::Preferences(); }
    TCompilerList &Compilers() override { return CompilerList(); }
    void PublishReference(const std::vector<TTagItem> &, const QStringList &) override {}
    QMenu *Menu(const QString &) override { return nullptr; }
    void AddTabFactory(std::unique_ptr<ITabFactory>) override {}
    void AddSidePage(TSide, QWidget *, const QString &, bool) override {}
    void ShowSidePage(QWidget *, bool) override {}
    void HideSidePage(QWidget *) override {}
    TStructurePanel &Structure() override { std::abort(); }
    ITabContent *ActiveContent() const override { return nullptr; }
    QString ActiveTabName() const override { return {}; }
    QString ActiveFileName() const override { return {}; }
    QsciScintilla *ActiveCodeEditor() const override { return nullptr; }
    std::pair<QWidget *, QsciScintilla *> MakeCodeEditor(QWidget *) override { return {}; }
    bool OpenFile(const QString &, const QString &) override { return false; }
    std::vector<IDocument *> Documents() const override { return {}; }
    IDocument *FindDocument(const QString &) const override { return nullptr; }
    std::vector<QsciScintilla *> Views(const IDocument &) const override { return {}; }
    QsciScintilla *SplitView(IDocument &, bool) override { return nullptr; }
    void RefreshStructure(bool) override {}
    void UpdateActions() override {}
    TWorkbenchEvents events;
};

// A page control and its tabs, on an empty project list.
struct EditorPages
{
    StandInBench bench;
    QTabWidget widget;
    TProjectList projects;
    TEditorPages pages{&widget, &projects, bench};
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
