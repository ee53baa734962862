#pragma once
// Version control as a tool of the workbench, through the git command line:
// change marks in the editors' margin (against the committed text, kept
// current while typing), a hunk's popup ("Reverter bloco", "Preparar
// bloco"), the branch in the status bar, the "Alterações" page (stage,
// unstage, discard, commit, fetch/pull/push), blame, the file's history and
// the conflicts a merge leaves. Every git call runs on the tool's worker
// threads; the window only waits for their answers.

#include "vcs/changemarks.h"
#include "vcs/gitrepository.h"
#include "workbench/ui/workbench.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorn {

class TVcsTool : public QObject, public IWorkbenchTool
{
    Q_OBJECT
public:
    TVcsTool();
    ~TVcsTool() override;
    void Initialise(IWorkbench &bench) override;

    // Margin and markers of the change marks.
    static constexpr int kChangeMargin = 3;
    static constexpr int kAnnotateMargin = 4;
    static constexpr int kAddedMarker = 21;
    static constexpr int kModifiedMarker = 22;
    static constexpr int kDeletedMarker = 23;
    static constexpr int kOursMarker = 16;
    static constexpr int kTheirsMarker = 17;

    // For tests and benchmarks: the marks of an editor now (the text compared
    // at once, not after the pause in typing).
    std::vector<TLineMarkAt> MarksOf(QsciScintilla *editor);
    // The work tree of the active file or project (none: outside any).
    const std::optional<TGitRepository> &Repository() const { return m_repo; }
    // The worker threads have no call pending.
    bool Idle() const { return m_pending == 0; }
    QWidget *ChangesPage() const { return m_page; }

private:
    struct TEditorState
    {
        QPointer<QsciScintilla> editor;
        QString file;
        std::optional<TGitRepository> repo;
        QString path; // relative to the top
        QString baseOid;
        bool baseLoaded = false;
        TextEncoding encoding = TextEncoding::Utf8;
        TChangeMarks marks;
        QTimer *timer = nullptr;
        QTimer *blameTimer = nullptr;
        bool annotated = false;
        std::vector<TBlameLine> annotation;
    };

    // Runs `work` on a worker thread and `done` here with its result.
    template <class R>
    void off(std::function<R()> work, std::function<void(R)> done);

    void watchActive();
    void attach(QsciScintilla *editor, const QString &file);
    void loadBase(TEditorState &state);
    void updateMarks(TEditorState &state);
    void paintMarks(TEditorState &state, const QString &text);
    void showHunk(TEditorState &state, int line);
    void revertHunk(TEditorState &state, const TGitHunk &hunk);
    void stageHunk(TEditorState &state, const TGitHunk &hunk);
    void gotoChange(bool next);
    TEditorState *activeState() const;

    void refreshStatus();
    void showStatus(const TGitStatus &status);
    void chooseBranch();
    void stageSelected(bool stage);
    void discardSelected();
    void compareSelected();
    void compareVersions(const QString &leftRevision, const QString &leftPath, const QString &rightRevision,
                         const QString &rightPath);
    void commit();
    void remote(const QString &command);
    void showOutput(const QString &title, const QString &text);

    void blameLine();
    void annotate();
    void history();
    void resolveConflict(TConflictChoice choice);
    void markResolved();

    IWorkbench *m_bench = nullptr;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    int m_pending = 0;
    std::map<QsciScintilla *, std::unique_ptr<TEditorState>> m_editors;
    std::optional<TGitRepository> m_repo;
    QString m_repoFolder;
    TGitStatus m_status;
    bool m_statusRunning = false;
    bool m_statusAgain = false;
    QTemporaryDir m_versions;

    QToolButton *m_branch = nullptr;
    QLabel *m_blame = nullptr;
    QWidget *m_page = nullptr;
    QLabel *m_pageTitle = nullptr;
    QTreeWidget *m_files = nullptr;
    QTreeWidgetItem *m_groups[4] = {};
    QPlainTextEdit *m_message = nullptr;
    QCheckBox *m_amend = nullptr;
    QCheckBox *m_signOff = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QPushButton *m_stopRemote = nullptr;
    std::shared_ptr<std::atomic<bool>> m_remoteStop;
    bool m_blameOn = false;
};

} // namespace vorn
