#pragma once
// Editor tabs: every document the user works on lives in one tab, which
// decides the window it hosts, holds a text document (TCodeDocument) with
// its view, asks before changes are lost, saves and reloads, and tells the
// user what happened to the file on disk. TEditorPages is the page
// control's side: opening, finding and closing tabs, and the window title.

#include "builder/unsaveddocuments.h"
#include "core/version.h"
#include "textutils/symbolrefs.h"
#include "workbench/ui/workbench.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <vector>
#include <functional>
#include <map>
#include <memory>

class QSplitter;
class QTabWidget;
class QTimer;

namespace vorn {

class TCodeDocument;
class TFormEditor;
class TNoticeBar;
class TProjectList;
class TTagList;

class TVornTabSheet;
// Calls `wire` for every view a tab has and for each one that joins it later.
void ForEachView(TVornTabSheet *tab, QObject *context, const std::function<void(TFormEditor *)> &wire);

// The tab kind of a text document, the window's own; the tools name theirs
// (ITabFactory::Kind). An empty kind: chosen by the file's name.
inline const QString kCodeTabKind = QStringLiteral("code");

class TVornTabSheet : public QWidget
{
    Q_OBJECT
public:
    // `bench`: where the tab asks the user, and finds the preferences and the toolchains.
    TVornTabSheet(int uniqueId, IWorkbench &bench, QWidget *parent = nullptr);
    ~TVornTabSheet() override;

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed);
    bool ChangedStru() const { return m_changedStru; }
    void SetChangedStru(bool v) { m_changedStru = v; }
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool Temporary() const { return m_temporary; }
    void SetTemporary(bool v) { m_temporary = v; }
    bool CanSave() const { return HasEdit(); }
    bool HasEdit() const { return m_editor != nullptr; }
    QString DisplayName() const;
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &name);
    bool Loading() const { return m_loading; }
    // The tab's kind: kCodeTabKind or a tool's.
    const QString &Kind() const { return m_kind; }
    void SetKind(const QString &kind) { m_kind = kind; }
    // The factory of a tool's kind (none for a text document).
    void SetFactory(ITabFactory *factory) { m_factory = factory; }
    // The tab shows a document of its tool's own, not a file (an address, a comparison).
    bool ShowsNoFile() const { return m_factory && m_factory->NeedsNoFile(); }
    int UniqueID() const { return m_uniqueId; }
    int UnitID() const { return m_unitId; }
    void SetUnitID(int id) { m_unitId = id; }
    int Untitled() const { return m_untitled; }
    void SetUntitled(int n) { m_untitled = n; }
    void SetPendingPosition(int column, int line)
    {
        m_pendingColumn = column;
        m_pendingLine = line;
    }
    // The code editor of a text document, or of a tool's kind built around
    // one: of a split tab, the view the user was last in.
    TFormEditor *Editor() const;
    // Every view of the document: the tab's own, then the second of a split tab.
    std::vector<TFormEditor *> Views() const;
    // A second view of the document beside the first ("Dividir editor"), or
    // back to one. Only a text document's tab splits (false for any other).
    bool SetSplit(bool on);
    bool Split() const { return m_second != nullptr; }
    // The document that editor shows (none when the tab has no editor).
    TCodeDocument *Document() const { return m_document; }
    // What a tool's kind shows (none for a text document).
    ITabContent *Content() const { return m_content.get(); }
    // The content's widget as the tool's class (none: another kind).
    template <class W> W *ContentWidget() const
    {
        return m_content ? qobject_cast<W *>(m_content->Widget()) : nullptr;
    }
    // The tool a tab hosts with keys of its own (the comparison, the table,
    // the browser); none for a code editor.
    QWidget *ToolContent() const { return m_content ? m_content->KeyContext() : nullptr; }

    // The tab's own symbol list, for a file that is no project's.
    TTagList &TagList() const { return *m_tagList; }
    // Where this file's symbols are: the project's list when an open project
    // holds the tab's unit, else the tab's own (list none: the unit's project
    // is gone).
    struct SymbolSource
    {
        TTagList *list = nullptr;
        int32_t key = 0;
        QString fileName;
    };
    SymbolSource Symbols() const;
    // The classes the file and the other files of its project declare (this
    // file as the editor holds it, the others as saved).
    QList<TClassInfo> ProjectClasses() const;
    // The file belongs to an open project whose list holds its symbols.
    bool HasStruct() const;
    // Parses the editor's text into the file's symbol list (after a load,
    // and after a save while the symbols are out of date).
    // A text past the editor's large-file size (a generated or data file)
    // gets none: its parse and its tree would take seconds and gigabytes.
    void ParseSymbols();
    // The pause in typing after which the symbols are parsed again (ms).
    static constexpr int kSymbolsPause = 1000;
    // The API list that applies to the file.
    QString ApiListName() const;

    // Creates the hosted window and loads the file into it.
    bool Load(const TProjectList *projects, int untitledNumber);
    bool Save();
    bool SaveAs();
    bool SaveCopyTo(const QString &path);
    // The file was renamed on disk: the tab follows it (symbols under the new name).
    void FileRenamed(const QString &newName);
    // False means cancel.
    bool ConfirmSave();
    // Reloads the file, keeping caret and scroll position; asks first
    // when there are unsaved changes (cancel keeps them).
    bool Reload();
    // Compares the file on disk with what the tab last loaded or saved. An
    // unchanged document follows the file (caret line and scroll kept); one
    // with unsaved edits gets a bar offering both versions; a removed file
    // marks the tab and its text stays. Called by the file watcher and when
    // the tab or the window becomes active.
    void CheckDiskChange();
    bool FileRemoved() const;
    // The bar that tells about the file on disk.
    TNoticeBar *DiskNotice() const { return m_diskNotice; }
    int StateIcon() const;
    QString PositionText() const;
    QString SelectedText() const;

    // Called by the pages before a save to make a backup (see Save).
    std::function<void(const QString &)> beforeSave;
    // The folder the save dialog starts in.
    std::function<QString()> workingFolder;
    // Whether the project's code model analyses this tab's text (set by the
    // symbols tool): the symbols parse then reads the lines alone and what
    // only the compiler's reading finds comes from that analysis.
    std::function<bool()> modelAnalysesText;

Q_SIGNALS:
    void changed();
    void saved(const QString &fileName);
    // The file's symbols were parsed again.
    void symbolsChanged();
    // A second view of the document joined the tab (a split).
    void viewAdded(TFormEditor *view);

private:
    void onEditorStatus();
    bool reloadFromDisk();

    // The tool's content made, or the refusal said (false).
    bool makeContent();

    IWorkbench &m_bench;
    QString m_fileName;
    QString m_kind;
    ITabFactory *m_factory = nullptr;
    int m_uniqueId;
    int m_unitId = 0;
    int m_untitled = 0;
    int m_pendingColumn = -1;
    int m_pendingLine = -1;
    bool m_changed = false;
    bool m_changedStru = true;
    quint64 m_parsedAtEdit = 0; // the editor's edit count the symbols were parsed at
    bool m_temporary = false;
    bool m_loading = true;
    bool m_wantReadOnly = false;
    bool m_checkingDisk = false;
    // A view joins the tab: symbols, completion and the status follow it.
    void wireView(TFormEditor *view);
    bool eventFilter(QObject *watched, QEvent *event) override;

    TCodeDocument *m_document = nullptr;
    TFormEditor *m_editor = nullptr;
    TFormEditor *m_second = nullptr;
    QSplitter *m_splitter = nullptr;
    QPointer<TFormEditor> m_focused;
    QTimer *m_reparse = nullptr;
    std::unique_ptr<ITabContent> m_content;
    std::unique_ptr<TTagList> m_tagList;
    // The classes of the other files, read again only when a file changes.
    struct ClassesOfFile
    {
        QDateTime modified;
        qint64 size = -1;
        QList<TClassInfo> classes;
    };
    mutable std::map<QString, ClassesOfFile> m_classCache;
    const TProjectList *m_projects = nullptr;
    TNoticeBar *m_diskNotice = nullptr;
};

class TEditorPages : public QObject, public IUnsavedDocuments
{
    Q_OBJECT
public:
    TEditorPages(QTabWidget *pages, TProjectList *projects, IWorkbench &bench, QObject *parent = nullptr);

    QTabWidget *PageControl() const { return m_pages; }
    int Count() const;
    // -1 is the active page; out of range gives none.
    TVornTabSheet *GetTab(int index) const;
    int FindTabByFileName(const QString &path) const;
    int FindTabByUniqueID(int id) const;
    // The tools' tab kinds.
    void AddTabFactory(std::unique_ptr<ITabFactory> factory);
    // The factory of `kind`, or (kind empty) the one that opens `name`; none: a text document.
    ITabFactory *FactoryFor(const QString &name, const QString &kind) const;
    // The one way to open a document: a file, an address or a new document
    // (empty name), of a kind or (empty) the one its name says. Project
    // files go to the project list.
    TVornTabSheet *OpenFile(const QString &name, const QString &kind = {}, bool activate = true);
    bool CloseTab(int index, bool refresh = true);
    bool CloseActive();
    bool CloseAll();
    bool CloseAllOthers();
    // Before the program closes: asks about every modified tab.
    bool CloseQuery();
    bool SaveAll();
    // A file was renamed on disk: a tab open on it follows (false when none).
    bool FileRenamed(const QString &oldName, const QString &newName);
    // Where the next open puts the caret (1-based; -1 none).
    void SetPendingPosition(int column, int line);
    void SetNextReadOnly(bool on) { m_nextReadOnly = on; }
    int NextUntitledNumber() const;
    QString Title() const;
    void UpdateTitle();

    std::vector<UnsavedDocument> ModifiedDocuments() const override;

    // Where Save As of a new document starts.
    std::function<QString()> defaultFolder;
    // The program's commands offered by an editor's context menu (a null
    // entry is a separator).
    std::function<QList<QAction *>()> contextActions;

    // Program title without a document.
    static QString ProgramTitle() { return ProgramTitleText(); }

Q_SIGNALS:
    void titleChanged(const QString &title);
    void projectFileRequested(const QString &fileName);
    void recentFileUsed(const QString &fileName);
    void activeTabChanged();
    // A tab loaded its document / is about to close (its view state is kept).
    // `atPlace`: it was opened at a place asked for (an error, a
    // declaration), which its saved view state must not move.
    void tabOpened(TVornTabSheet *tab, bool atPlace);
    void tabClosing(TVornTabSheet *tab);

private:
    int newUniqueID();
    void refreshTab(TVornTabSheet *tab);
    void activateNeighbourOf(int index);
    // Asks about every modified tab; false when one answer cancels.
    bool askAboutModifiedTabs();
    // Object and library listings.
    QString makeListing(const QString &fileName, const QString &ext);

    QTabWidget *m_pages;
    TProjectList *m_projects;
    IWorkbench &m_bench;
    int m_lastUniqueId = 0;
    int m_pendingColumn = -1;
    int m_pendingLine = -1;
    bool m_nextReadOnly = false;
    bool m_bulk = false;
    std::vector<std::unique_ptr<ITabFactory>> m_factories;
};

} // namespace vorn
