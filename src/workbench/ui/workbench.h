#pragma once
// The workbench that the IDE's tools plug into. The main window hosts; a
// tool (the page designer, the comparison, the table browser, ...) brings
// its own commands, side pages and tab kinds:
//
//   class TMyTool : public IWorkbenchTool {
//       void Initialise(IWorkbench &bench) override {
//           bench.Actions().Add(...);                     // its commands
//           bench.AddSidePage(TSide::Right, page, tr("Caption"), false);
//           bench.AddTabFactory(std::make_unique<TMyTabs>());
//       }
//   };
//
// and is listed once in the main window's tool list (workspace/ui/tools.cpp).

#include "core/programfolders.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;
class QWidget;
class QsciScintilla;

namespace vorn {

class IUserPrompt;
class TActionRegistry;
class TCompilerList;
class TStructurePanel;
struct TTagItem;
struct TVornPreferences;

// What a tool shows in an editor tab. The tab owns it; its widget fills the tab.
class ITabContent
{
public:
    virtual ~ITabContent() = default;
    virtual QWidget *Widget() const = 0;
    // The tab's caption (empty: the file's name).
    virtual QString DisplayName() const { return {}; }
    // The tab's state picture (-1: the one of a text document).
    virtual int StatePicture() const { return 1; }
    // Unsaved work the content holds itself (a text document's own edits
    // are the tab's business).
    virtual bool Modified() const { return false; }
    // Writes the content's unsaved work; false when it was not written.
    virtual bool Save() { return true; }
    // Before the tab closes: asks about unsaved work; false keeps the tab.
    virtual bool ConfirmClose() { return true; }
    // The widget whose own keys act while the focus is inside it (a tool
    // with its own actions); none when the window's commands do.
    virtual QWidget *KeyContext() const { return nullptr; }
    // A command of the window as this content does it: empty when the
    // content leaves the command to the window; else whether it can run
    // now (`run` false) or it ran (`run` true).
    virtual std::optional<bool> Command(const QString &id, bool run)
    {
        Q_UNUSED(id);
        Q_UNUSED(run);
        return std::nullopt;
    }
    // For a content built around the tab's code (which it keeps up to date
    // with every change it makes): the code was read again from disk.
    virtual void CodeReloaded() {}
    // Fills the structure page for this content; false leaves it to the
    // window (the symbols of the code).
    virtual bool ShowStructure(TStructurePanel &structure)
    {
        Q_UNUSED(structure);
        return false;
    }

    // Set by the tab: the content's state (caption, modified, view) changed.
    std::function<void()> changed;
};

// The tab's code editor, for a tab kind built around it (a page with a
// code view and a designer).
struct TCodeView
{
    QWidget *widget = nullptr;
    std::function<QString()> text;
    // Replaces the text as one edit that can be undone.
    std::function<void(const QString &)> replaceText;
    // Marks a line as a build error is, the caret and the keyboard on it.
    std::function<void(int line)> markErrorLine;
};

struct TTabRequest
{
    QString fileName;
    QWidget *parent = nullptr;
    // Set for a factory that UsesCodeEditor(): the tab's editor, loaded.
    TCodeView code;
};

// Makes the tabs of one kind.
class ITabFactory
{
public:
    virtual ~ITabFactory() = default;
    // The kind's name, for OpenFile(name, kind).
    virtual QString Kind() const = 0;
    // Whether a file (or an address) opened without a kind is this kind's.
    virtual bool Opens(const QString &fileName) const
    {
        Q_UNUSED(fileName);
        return false;
    }
    // The kind shows a document of its own that need not exist (an empty
    // comparison, an address): the tab does not look for the file.
    virtual bool NeedsNoFile() const { return false; }
    // The tab keeps a code editor as its document (loaded, saved and
    // watched as every source is) and the content shows it among its views.
    virtual bool UsesCodeEditor() const { return false; }
    // For such a kind: the Save As filter offered first ("Name (*.x)|*.x")
    // and the extension a typed name without one gets.
    virtual QString SaveFilter() const { return {}; }
    virtual QString DefaultExtension() const { return {}; }
    // Null with `error` set when the file cannot be shown.
    virtual std::unique_ptr<ITabContent> Create(const TTabRequest &request, QString *error) = 0;
};

// An open text document, apart from the tabs and views that show it: a tool
// finds it by its file and reads or changes it; every view follows.
class IDocument
{
public:
    virtual ~IDocument() = default;
    // The file it was read from (empty: a new document not saved yet).
    virtual QString FileName() const = 0;
    virtual QString Text() const = 0;
    virtual bool Modified() const = 0;
    // Replaces the whole text as one edit that can be undone.
    virtual void ReplaceText(const QString &text) = 0;
};

enum class TSide { Left, Right, Bottom };

// What the window tells its tools.
class TWorkbenchEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    // Another tab is active (or none).
    void activeTabChanged();
};

// The window as its tools see it.
class IWorkbench
{
public:
    virtual ~IWorkbench() = default;
    virtual QWidget *Window() = 0;
    // The user's folders the window was given: a tool reads and writes there
    // (settings, its user files, caches), never where the environment points.
    virtual const TProgramFolders &Folders() const = 0;
    // The program's settings file in them (the tools' sections are kept there).
    QString SettingsFileName() const { return ProgramSettingsFileName(Folders()); }
    // Where a tool's file dialog starts: the explorer's folder while it is
    // the side panel's page, else the project's root.
    virtual QString ToolsFolder() const = 0;
    // The current project's file (empty: none) and the recent projects.
    virtual QString CurrentProjectFile() const = 0;
    virtual QStringList RecentProjects() const = 0;
    // The version and release the last update check found newer than this
    // program (both empty: none).
    virtual std::pair<QString, QString> NewerVersion() const = 0;
    virtual TActionRegistry &Actions() = 0;
    virtual TWorkbenchEvents &Events() = 0;
    // The window's way of asking and telling the user (dialogs; a test's
    // scripted answers). Tools and the dialogs they make use it, nothing else.
    virtual IUserPrompt &Prompt() = 0;
    // The user's preferences (the window keeps and saves them; a command
    // that changes one, as a toggle of the menus does, writes it here).
    virtual TVornPreferences &Preferences() = 0;
    // The installed toolchains: compiler definitions and their presets.
    virtual TCompilerList &Compilers() = 0;
    // The installed Harbour's reference, read by a tool: its entries join the
    // completion lists and its function names the highlighter's.
    virtual void PublishReference(const std::vector<TTagItem> &apiEntries, const QStringList &functionNames) = 0;
    // The menu `name` ("file.new", "edit", "view", "tools", "help") for a
    // command the window's own menus do not list.
    virtual QMenu *Menu(const QString &name) = 0;
    virtual void AddTabFactory(std::unique_ptr<ITabFactory> factory) = 0;
    // A page of a side panel; `shown` false keeps its tab hidden until ShowSidePage.
    virtual void AddSidePage(TSide side, QWidget *page, const QString &caption, bool shown) = 0;
    // Shows a page's tab (`activate`: and brings it to the front, the panel opened).
    virtual void ShowSidePage(QWidget *page, bool activate) = 0;
    // Hides a page's tab; the panel shows its first page when it was in front.
    virtual void HideSidePage(QWidget *page) = 0;
    // A widget at the right end of the window's status bar; the bar shows
    // while any of its widgets does.
    virtual void AddStatusWidget(QWidget *widget) { Q_UNUSED(widget); }
    virtual TStructurePanel &Structure() = 0;
    // The content of the active tab (none: no tab, or a text document).
    virtual ITabContent *ActiveContent() const = 0;
    // The active tab's caption and file (empty: none, or a tool's own document).
    virtual QString ActiveTabName() const = 0;
    virtual QString ActiveFileName() const = 0;
    // The active tab's code editor (none: no tab, or a tool's own document).
    virtual QsciScintilla *ActiveCodeEditor() const = 0;
    // A code editor as the tabs have (highlighting, the user's preferences),
    // for a tool's dialog: the widget to place and its text.
    virtual std::pair<QWidget *, QsciScintilla *> MakeCodeEditor(QWidget *parent) = 0;
    // Opens a file or a new document of a kind (empty: by the name).
    virtual bool OpenFile(const QString &fileName, const QString &kind) = 0;
    // The open text documents, in the order of their tabs (a tool's own
    // documents, as a table or a comparison, are not among them).
    virtual std::vector<IDocument *> Documents() const = 0;
    // The open document of a file (none: not open).
    virtual IDocument *FindDocument(const QString &fileName) const = 0;
    // The views that show a document: its tab's, then the second one when
    // the tab is split.
    virtual std::vector<QsciScintilla *> Views(const IDocument &document) const = 0;
    // Shows a second view of a document beside the first ("Dividir editor"),
    // or closes it (`on` false). Returns the second view (none when closed,
    // or when the document's tab cannot be split).
    virtual QsciScintilla *SplitView(IDocument &document, bool on) = 0;
    // The structure page shows the active tab again (`changed`: rebuilt).
    virtual void RefreshStructure(bool changed) = 0;
    // Every command's state computed again.
    virtual void UpdateActions() = 0;
};

class IWorkbenchTool
{
public:
    virtual ~IWorkbenchTool() = default;
    virtual void Initialise(IWorkbench &bench) = 0;
};

} // namespace vorn
