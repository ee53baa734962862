/*
 * Adds git to the editor: coloured change marks in each code editor's margin, a side page listing
 * the work tree's staged, changed, untracked and conflicted files with commit and fetch/pull/push
 * buttons, a branch and blame readout in the status bar, and menu commands for hunks, annotation,
 * history and conflict markers. Each git call runs on a two-thread pool through off(), and its
 * result is handed back to the UI thread in a queued call. The per-editor state in m_editors holds
 * the HEAD text that marks are measured against. m_repo is the work tree found by the last status
 * refresh. refreshStatus is the hub that most actions call once they finish.
 */
#include "vcs/ui/vcstool.h"

#include "core/preferences.h"
#include "core/text.h"
#include "core/userprompt.h"
#include "diff/ui/diffeditor.h"
#include "diff/ui/difftool.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/backup.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace vorn {

namespace {

// Groups of the "Alterações" page.
enum Group { gStaged = 0, gChanged = 1, gUntracked = 2, gConflicted = 3 };
// Item data roles on the file list: the git path in kPathRole, the group number in kGroupRole.
// Group header items carry neither.
constexpr int kPathRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// The work tree's folder for a file or a folder.
QString folderOf(const QString &path) { return QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath(); }

// Abbreviates a commit id to its first 7 characters for labels and the annotation margin.
QString shortCommit(const QString &commit) { return commit.left(7); }

// Formats seconds since the epoch as a day in the local time zone, e.g. "2024-03-05". Used for
// blame, annotation and history rows.
QString dateText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd")); // untranslated: a date's digits
}

// Replaces the editor's lines [from, to) with `text` as one undo step.
void replaceLines(QsciScintilla *editor, int from, int to, const QString &text)
{
    // Scintilla positions are byte offsets. The end is the start of line `to`, or the document's
    // length when `to` runs past the last line, so the last line can be replaced even without a
    // trailing newline.
    const long start = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, from);
    const int lines = editor->lines();
    const long end = to < lines ? editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, to)
                                : editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // The text is encoded as the editor stores it, so the byte count passed to SCI_REPLACETARGET
    // matches what is inserted.
    const QByteArray bytes = editor->isUtf8() ? text.toUtf8() : text.toLatin1();
    // Begin/end undo action groups the target replace into a single undo step.
    editor->beginUndoAction();
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
    editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    editor->endUndoAction();
}

} // namespace

// Two workers at most, so a slow fetch or push still leaves one thread for status and blame.
TVcsTool::TVcsTool()
{
    m_pool.setMaxThreadCount(2);
}

// Raising m_stop cancels the running git children through their cancelRequested hooks, and so does
// the commit/remote flag. waitForDone then blocks until every queued job has returned, so no
// worker still uses this object once it is gone.
TVcsTool::~TVcsTool()
{
    m_stop->store(true);
    if (m_remoteStop)
        m_remoteStop->store(true);
    m_pool.waitForDone();
}

// Runs `work` on the pool and `done` later on this object's thread. The result goes into a
// shared_ptr, so the queued lambda can be copied while it keeps one value, which is then moved
// into `done`. m_pending counts jobs whose `done` has not yet run.
template <class R>
void TVcsTool::off(std::function<R()> work, std::function<void(R)> done)
{
    ++m_pending;
    m_pool.start([this, work = std::move(work), done = std::move(done)] {
        auto result = std::make_shared<R>(work());
        // Queued invocation with `this` as context: Qt drops the call if the object is destroyed
        // before the event is handled.
        QMetaObject::invokeMethod(
            this,
            [this, result, done] {
                --m_pending;
                done(std::move(*result));
            },
            Qt::QueuedConnection);
    });
}

// Builds every widget and command once. The bench pointer stored here is used by all other
// methods, so none of them may run before Initialise.
void TVcsTool::Initialise(IWorkbench &bench)
{
    m_bench = &bench;
    TActionRegistry &a = bench.Actions();

    // The status bar: the blame of the caret's line, the branch.
    auto *status = new QWidget(bench.Window());
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    m_blame = new QLabel(status);
    m_blame->setObjectName(QStringLiteral("GitBlameLine"));
    m_blame->setVisible(false);
    m_branch = new QToolButton(status);
    m_branch->setObjectName(QStringLiteral("GitBranch"));
    m_branch->setAutoRaise(true);
    m_branch->setToolTip(tr("Trocar de branch"));
    m_branch->setVisible(false);
    connect(m_branch, &QToolButton::clicked, this, &TVcsTool::chooseBranch);
    statusRow->addWidget(m_blame);
    statusRow->addWidget(m_branch);
    bench.AddStatusWidget(status);

    // The "Alterações" page.
    m_page = new QWidget(bench.Window());
    m_page->setObjectName(QStringLiteral("GitChangesPage"));
    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    m_pageTitle = new QLabel(m_page);
    m_pageTitle->setWordWrap(true);
    pageLayout->addWidget(m_pageTitle);
    // The vertical splitter holds three panes in order: the file list with its buttons, the commit
    // box, and git's output. The stretch factors set below refer to them by these indices.
    auto *split = new QSplitter(Qt::Vertical, m_page);
    pageLayout->addWidget(split, 1);
    auto *filesBox = new QWidget(split);
    auto *filesLayout = new QVBoxLayout(filesBox);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    m_files = new QTreeWidget(filesBox);
    m_files->setObjectName(QStringLiteral("GitFiles"));
    m_files->setHeaderHidden(true);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Four group headers, one per Group value, in the same order as the enum. They are only
    // enabled, not selectable, so selection and double-click only act on file rows.
    const QString groupNames[4] = {tr("Preparados"), tr("Alterados"), tr("Não rastreados"), tr("Em conflito")};
    for (int g = 0; g < 4; ++g) {
        m_groups[g] = new QTreeWidgetItem(m_files, {groupNames[g]});
        m_groups[g]->setFlags(Qt::ItemIsEnabled);
        m_groups[g]->setExpanded(true);
    }
    // Double-click compares only file rows; group headers have no parent.
    connect(m_files, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            compareSelected();
    });
    m_files->setMinimumHeight(m_files->fontMetrics().lineSpacing() * 8);
    filesLayout->addWidget(m_files, 1);
    auto *fileButtons = new QHBoxLayout;
    const auto button = [](const QString &text, QWidget *parent, const QString &name) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(name);
        return b;
    };
    QPushButton *stage = button(tr("Preparar"), filesBox, QStringLiteral("GitStage"));
    QPushButton *unstage = button(tr("Remover da preparação"), filesBox, QStringLiteral("GitUnstage"));
    QPushButton *discard = button(tr("Descartar..."), filesBox, QStringLiteral("GitDiscard"));
    QPushButton *compare = button(tr("Comparar"), filesBox, QStringLiteral("GitCompare"));
    QPushButton *refresh = button(tr("Atualizar"), filesBox, QStringLiteral("GitRefresh"));
    connect(stage, &QPushButton::clicked, this, [this] { stageSelected(true); });
    connect(unstage, &QPushButton::clicked, this, [this] { stageSelected(false); });
    connect(discard, &QPushButton::clicked, this, &TVcsTool::discardSelected);
    connect(compare, &QPushButton::clicked, this, &TVcsTool::compareSelected);
    connect(refresh, &QPushButton::clicked, this, &TVcsTool::refreshStatus);
    // Two rows of buttons: stage/unstage, then discard/compare/refresh.
    auto *fileButtonsGrid = new QVBoxLayout;
    fileButtons->addWidget(stage);
    fileButtons->addWidget(unstage);
    auto *fileButtons2 = new QHBoxLayout;
    fileButtons2->addWidget(discard);
    fileButtons2->addWidget(compare);
    fileButtons2->addWidget(refresh);
    fileButtonsGrid->addLayout(fileButtons);
    fileButtonsGrid->addLayout(fileButtons2);
    filesLayout->addLayout(fileButtonsGrid);

    auto *commitBox = new QWidget(split);
    auto *commitLayout = new QVBoxLayout(commitBox);
    commitLayout->setContentsMargins(0, 0, 0, 0);
    m_message = new QPlainTextEdit(commitBox);
    m_message->setObjectName(QStringLiteral("GitMessage"));
    m_message->setPlaceholderText(tr("Mensagem do commit"));
    // A few lines: the page is a side panel, its files and git's output need the room.
    m_message->setMaximumHeight(m_message->fontMetrics().lineSpacing() * 4 + 10);
    commitLayout->addWidget(m_message, 1);
    m_amend = new QCheckBox(tr("Corrigir o último"), commitBox);
    m_amend->setToolTip(tr("Substitui o último commit (git commit --amend)"));
    m_amend->setObjectName(QStringLiteral("GitAmend"));
    m_signOff = new QCheckBox(tr("Assinar"), commitBox);
    m_signOff->setToolTip(tr("Acrescenta a linha Signed-off-by com o seu nome à mensagem"));
    m_signOff->setObjectName(QStringLiteral("GitSignOff"));
    // Turning amend on with an empty message fills in the last commit's message so it can be
    // edited. Nothing happens when amend is turned off, outside a work tree, or when text is
    // already there.
    connect(m_amend, &QCheckBox::toggled, this, [this](bool on) {
        if (!on || !m_repo || !m_message->toPlainText().trimmed().isEmpty())
            return;
        TGitRepository repo = *m_repo;
        off<QString>([repo] { return repo.LastMessage(); },
                     [this](QString message) {
                         // Checked again on return, because the user may have typed while git ran;
                         // typed text is never overwritten.
                         if (m_message->toPlainText().trimmed().isEmpty())
                             m_message->setPlainText(message);
                     });
    });
    auto *commitOptions = new QHBoxLayout;
    commitOptions->addWidget(m_amend);
    commitOptions->addWidget(m_signOff);
    commitOptions->addStretch(1);
    commitLayout->addLayout(commitOptions);
    QPushButton *commitButton = button(tr("Fazer commit"), commitBox, QStringLiteral("GitCommit"));
    connect(commitButton, &QPushButton::clicked, this, &TVcsTool::commit);
    commitLayout->addWidget(commitButton);
    auto *remoteRow = new QHBoxLayout;
    QPushButton *fetch = button(tr("Buscar"), commitBox, QStringLiteral("GitFetch"));
    QPushButton *pull = button(tr("Puxar"), commitBox, QStringLiteral("GitPull"));
    QPushButton *push = button(tr("Enviar"), commitBox, QStringLiteral("GitPush"));
    fetch->setToolTip(tr("git fetch: traz os commits do repositório remoto"));
    pull->setToolTip(tr("git pull: traz e integra os commits do repositório remoto"));
    push->setToolTip(tr("git push: envia os commits ao repositório remoto"));
    // The stop button doubles as the busy flag: commit() and remote() refuse to start while it is
    // enabled, so only one commit or remote command runs at a time.
    m_stopRemote = button(tr("Parar"), commitBox, QStringLiteral("GitStop"));
    m_stopRemote->setEnabled(false);
    connect(fetch, &QPushButton::clicked, this, [this] { remote(QStringLiteral("fetch")); });
    connect(pull, &QPushButton::clicked, this, [this] { remote(QStringLiteral("pull")); });
    connect(push, &QPushButton::clicked, this, [this] { remote(QStringLiteral("push")); });
    // Only raises the current run's flag; the worker's cancelRequested polls it and ends the
    // child.
    connect(m_stopRemote, &QPushButton::clicked, this, [this] {
        if (m_remoteStop)
            m_remoteStop->store(true);
    });
    remoteRow->addWidget(fetch);
    remoteRow->addWidget(pull);
    remoteRow->addWidget(push);
    remoteRow->addWidget(m_stopRemote);
    commitLayout->addLayout(remoteRow);
    m_output = new QPlainTextEdit(split);
    m_output->setObjectName(QStringLiteral("GitOutput"));
    m_output->setReadOnly(true);
    m_output->setPlaceholderText(tr("Saída do git"));
    m_output->setMinimumHeight(m_output->fontMetrics().lineSpacing() * 3 + 10);
    // Files pane 3, commit box 0, output 2: extra height goes to the list and the output, and the
    // commit box keeps its natural size.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 0);
    split->setStretchFactor(2, 2);
    bench.AddSidePage(TSide::Left, m_page, tr("Alterações"), false);

    // The commands.
    // Placed by its name in the tools menu when the window makes its menus.
    auto *git = new QMenu(tr("&Git"), bench.Window());
    git->setObjectName(QStringLiteral("GitMenu"));
    connect(git, &QMenu::aboutToShow, this, [this] { m_bench->UpdateActions(); });
    // Without git installed its commands are not offered at all.
    git->menuAction()->setVisible(!TGitRunner::Program().isEmpty());
    // Registers a command with the action registry (which owns its run and enabled callbacks) and
    // also lists it in the Git menu.
    const auto add = [&](const QString &name, const QString &caption, const QKeySequence &keys, std::function<void()> run,
                         std::function<bool()> enabled) {
        QAction *action = a.Add(name, caption, keys, std::move(run), std::move(enabled));
        git->addAction(action);
        return action;
    };
    // inRepo asks whether the last status found a work tree; inFile asks whether the active
    // editor's own file lies in one. The two can differ when the editor's file is in another
    // repository.
    const auto inRepo = [this] { return m_repo.has_value(); };
    const auto inFile = [this] {
        TEditorState *s = activeState();
        return s && s->repo;
    };
    add(QStringLiteral("actGitChanges"), tr("Alterações"), QKeySequence(), [this] {
        m_bench->ShowSidePage(m_page, true);
        refreshStatus();
    }, inRepo);
    add(QStringLiteral("actGitNextChange"), tr("Próxima alteração"), QKeySequence(Qt::ALT | Qt::Key_F5), [this] { gotoChange(true); }, inFile);
    add(QStringLiteral("actGitPreviousChange"), tr("Alteração anterior"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F5),
        [this] { gotoChange(false); }, inFile);
    add(QStringLiteral("actGitShowHunk"), tr("Mostrar o bloco alterado"), QKeySequence(), [this] {
        if (TEditorState *s = activeState()) {
            int line = 0, index = 0;
            s->editor->getCursorPosition(&line, &index);
            showHunk(*s, line);
        }
    }, inFile);
    // A toggle. Turning it on shows the label and fetches the blame at once; after that, cursor
    // moves refresh it through each editor's blame timer.
    QAction *blame = add(QStringLiteral("actGitBlameLine"), tr("Autor da linha na barra de status"), QKeySequence(), [this] {
        m_blameOn = !m_blameOn;
        m_blame->setVisible(m_blameOn);
        if (m_blameOn)
            blameLine();
    }, inRepo);
    a.SetChecked(QStringLiteral("actGitBlameLine"), [this] { return m_blameOn; });
    blame->setCheckable(true);
    add(QStringLiteral("actGitAnnotate"), tr("Anotar arquivo"), QKeySequence(), [this] { annotate(); }, inFile);
    add(QStringLiteral("actGitHistory"), tr("Histórico do arquivo"), QKeySequence(), [this] { history(); }, inFile);
    git->addSeparator();
    add(QStringLiteral("actGitUseOurs"), tr("Usar a nossa"), QKeySequence(), [this] { resolveConflict(TConflictChoice::Ours); }, inFile);
    add(QStringLiteral("actGitUseTheirs"), tr("Usar a deles"), QKeySequence(), [this] { resolveConflict(TConflictChoice::Theirs); }, inFile);
    add(QStringLiteral("actGitUseBoth"), tr("Usar as duas"), QKeySequence(), [this] { resolveConflict(TConflictChoice::Both); }, inFile);
    add(QStringLiteral("actGitMarkResolved"), tr("Marcar como resolvido"), QKeySequence(), [this] { markResolved(); }, inFile);
    git->addSeparator();
    add(QStringLiteral("actGitSwitchBranch"), tr("Trocar de branch..."), QKeySequence(), [this] { chooseBranch(); }, inRepo);

    // Every tab switch re-attaches if needed and refreshes status. Coming back to the application
    // also refreshes, because git may have been used outside the IDE meanwhile.
    connect(&bench.Events(), &TWorkbenchEvents::activeTabChanged, this, &TVcsTool::watchActive);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshStatus();
    });
    // Deferred to the event loop, so the first active tab is looked at after the window has
    // finished opening its documents.
    QTimer::singleShot(0, this, &TVcsTool::watchActive);
}

// The state of the active code editor, or null when the active tab is not a code editor or was
// never attached.
TVcsTool::TEditorState *TVcsTool::activeState() const
{
    if (!m_bench)
        return nullptr;
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    const auto it = m_editors.find(editor);
    return it == m_editors.end() ? nullptr : it->second.get();
}

// An editor already known but now showing another file (a reused tab) is attached again, which
// loads that file's HEAD text.
void TVcsTool::watchActive()
{
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    const QString file = m_bench->ActiveFileName();
    if (editor && !file.isEmpty()) {
        const auto it = m_editors.find(editor);
        if (it == m_editors.end() || it->second->file != file)
            attach(editor, file);
    }
    refreshStatus();
    if (m_blameOn)
        blameLine();
}

// Each call replaces the editor's state with a fresh one. Margins, markers, timers and signal
// connections are set up only the first time an editor is seen, so repeated attaches do not stack
// duplicate connections.
void TVcsTool::attach(QsciScintilla *editor, const QString &file)
{
    auto owned = std::make_unique<TEditorState>();
    TEditorState &state = *owned;
    state.editor = editor;
    state.file = file;
    const bool known = m_editors.count(editor) > 0;
    m_editors[editor] = std::move(owned);
    if (!known) {
        // The change margin starts at zero width; loadBase widens it only when a HEAD text is
        // found.
        editor->setMarginType(kChangeMargin, QsciScintilla::SymbolMargin);
        editor->setMarginWidth(kChangeMargin, 0);
        // The change margin shows only the three change markers. They and the two conflict markers
        // are masked out of margin 1 so they do not also show there.
        const int ours = (1 << kAddedMarker) | (1 << kModifiedMarker) | (1 << kDeletedMarker);
        editor->setMarginMarkerMask(kChangeMargin, ours);
        editor->setMarginMarkerMask(1, editor->marginMarkerMask(1) & ~(ours | (1 << kOursMarker) | (1 << kTheirsMarker)));
        editor->setMarginSensitivity(kChangeMargin, true);
        editor->markerDefine(QsciScintilla::FullRectangle, kAddedMarker);
        editor->setMarkerBackgroundColor(QColor(0x2E, 0xA0, 0x43), kAddedMarker);
        editor->setMarkerForegroundColor(QColor(0x2E, 0xA0, 0x43), kAddedMarker);
        editor->markerDefine(QsciScintilla::FullRectangle, kModifiedMarker);
        editor->setMarkerBackgroundColor(QColor(0x1F, 0x6F, 0xEB), kModifiedMarker);
        editor->setMarkerForegroundColor(QColor(0x1F, 0x6F, 0xEB), kModifiedMarker);
        editor->markerDefine(QsciScintilla::DownTriangle, kDeletedMarker);
        editor->setMarkerBackgroundColor(QColor(0xD0, 0x30, 0x30), kDeletedMarker);
        editor->setMarkerForegroundColor(QColor(0xD0, 0x30, 0x30), kDeletedMarker);
        // Background markers colour the whole line, which is how the ours and theirs sides of a
        // conflict are shaded.
        editor->markerDefine(QsciScintilla::Background, kOursMarker);
        editor->setMarkerBackgroundColor(QColor(0xD8, 0xF0, 0xDC), kOursMarker);
        editor->markerDefine(QsciScintilla::Background, kTheirsMarker);
        editor->setMarkerBackgroundColor(QColor(0xD8, 0xE6, 0xFA), kTheirsMarker);
        // Removing the state on destruction keeps m_editors from holding dangling editor keys; the
        // later lookups through the map depend on this.
        connect(editor, &QObject::destroyed, this, [this, editor] { m_editors.erase(editor); });
        // A click in the change margin opens that line's hunk popup. A click in the annotation
        // margin compares the line's commit with its parent. finalLine is 1-based, hence line + 1;
        // uncommitted lines are skipped.
        connect(editor, &QsciScintilla::marginClicked, this, [this, editor](int margin, int line, Qt::KeyboardModifiers) {
            const auto it = m_editors.find(editor);
            if (it == m_editors.end())
                return;
            if (margin == kChangeMargin)
                showHunk(*it->second, line);
            else if (margin == kAnnotateMargin && it->second->annotated) {
                for (const TBlameLine &b : it->second->annotation)
                    if (b.finalLine == line + 1 && !b.uncommitted) {
                        compareVersions(b.commit + QStringLiteral("^"), b.fileName, b.commit, b.fileName);
                        break;
                    }
            }
        });
        // Marks follow the typing once it pauses.
        auto *timer = new QTimer(editor);
        timer->setSingleShot(true);
        timer->setInterval(250);
        connect(timer, &QTimer::timeout, this, [this, editor] {
            const auto it = m_editors.find(editor);
            if (it != m_editors.end())
                updateMarks(*it->second);
        });
        connect(editor, &QsciScintilla::textChanged, timer, qOverload<>(&QTimer::start));
        auto *blameTimer = new QTimer(editor);
        blameTimer->setSingleShot(true);
        blameTimer->setInterval(400);
        connect(blameTimer, &QTimer::timeout, this, &TVcsTool::blameLine);
        // Cursor moves restart a 400 ms blame timer only while blame is on, so holding an arrow
        // key sends one git blame, not one per line.
        connect(editor, &QsciScintilla::cursorPositionChanged, blameTimer, [this, blameTimer] {
            if (m_blameOn)
                blameTimer->start();
        });
        // A save may change the status.
        connect(editor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
            if (!modified)
                refreshStatus();
        });
        state.timer = timer;
        state.blameTimer = blameTimer;
    } else {
        // A re-attached editor reuses the first timer it owns. Its connections look the state up
        // by editor each time they fire, so they still reach the new state.
        state.timer = editor->findChild<QTimer *>();
    }
    loadBase(state);
}

// Finds the file's work tree and its text at HEAD on a worker, then makes that text the base that
// change marks are measured against.
void TVcsTool::loadBase(TEditorState &state)
{
    struct Loaded
    {
        std::optional<TGitRepository> repo;
        QString path;
        QString oid;
        std::optional<QByteArray> bytes;
    };
    const QString file = state.file;
    // The worker gets copies only: the path, the shared stop flag, and a guarded editor pointer
    // checked on return. It never touches the state, which may be replaced meanwhile.
    const auto stop = m_stop;
    QPointer<QsciScintilla> editor = state.editor;
    off<Loaded>(
        [file, stop] {
            Loaded out;
            QString why;
            // The hook gives the runner used by Open a cancel poll, so closing the IDE ends a slow
            // lookup.
            out.repo = TGitRepository::Open(folderOf(file), &why, [stop](TGitRunner &git) {
                git.cancelRequested = [stop] { return stop->load(); };
            });
            if (!out.repo)
                return out;
            out.path = out.repo->RelativePath(file);
            const TGitResult head = out.repo->Runner().Run({QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("-q"), QStringLiteral("HEAD")});
            // rev-parse --verify -q fails quietly when HEAD has no commit yet (a new repository);
            // oid is then empty.
            out.oid = head.Ok() ? QString::fromLatin1(head.out.trimmed()) : QString();
            // With no HEAD commit the base is empty, so every line shows as added. A path outside
            // the work tree (empty path) gets no bytes at all.
            if (!out.path.isEmpty())
                out.bytes = out.oid.isEmpty() ? std::optional<QByteArray>(QByteArray()) : out.repo->FileAt(QStringLiteral("HEAD"), out.path);
            // A file git does not have in HEAD is all new lines.
            if (!out.bytes && !out.path.isEmpty())
                out.bytes = QByteArray();
            return out;
        },
        [this, editor, file](Loaded loaded) {
            // The editor may have closed, or been attached to another file, while git ran; stale
            // results are dropped.
            if (!editor)
                return;
            const auto it = m_editors.find(editor.data());
            if (it == m_editors.end() || it->second->file != file)
                return;
            TEditorState &s = *it->second;
            s.repo = std::move(loaded.repo);
            s.path = loaded.path;
            s.baseOid = loaded.oid;
            // Outside a work tree, or with no base: marks are cleared and the margin collapsed,
            // and baseLoaded false stops later updates.
            if (!s.repo || s.path.isEmpty() || !loaded.bytes) {
                s.baseLoaded = false;
                editor->setMarginWidth(kChangeMargin, 0);
                editor->markerDeleteAll(kAddedMarker);
                editor->markerDeleteAll(kModifiedMarker);
                editor->markerDeleteAll(kDeletedMarker);
                return;
            }
            // The HEAD bytes are decoded, and the encoding found is kept. Blame and hunk patches
            // re-encode the editor's text with it, so git sees the same bytes it stored.
            DecodedText decoded = DecodeTextBytes(*loaded.bytes);
            s.encoding = decoded.encoding;
            s.marks.SetBase(std::move(decoded.text));
            s.baseLoaded = true;
            editor->setMarginWidth(kChangeMargin, 5);
            updateMarks(s);
        });
}

// Recomputes the hunks of the editor's current text against the base and repaints. It is a no-op
// until loadBase has succeeded.
void TVcsTool::updateMarks(TEditorState &state)
{
    if (!state.editor || !state.baseLoaded)
        return;
    const QString text = state.editor->text();
    state.marks.Update(text);
    paintMarks(state, text);
    // Annotation of the active editor is redone after each edit by toggling it off and then on, so
    // the margin follows the current text.
    if (state.annotated && &state == activeState())
        annotate(), annotate(); // off and on: the blame of the text as it is now
}

// Clears all five markers and draws them again, so marks from the previous text never linger.
void TVcsTool::paintMarks(TEditorState &state, const QString &text)
{
    QsciScintilla *editor = state.editor;
    for (int m : {kAddedMarker, kModifiedMarker, kDeletedMarker, kOursMarker, kTheirsMarker})
        editor->markerDeleteAll(m);
    for (const TLineMarkAt &m : state.marks.Marks()) {
        // Each mark gets one marker: added, modified, or anything else as deleted.
        const int marker = m.mark == TLineMark::Added ? kAddedMarker : m.mark == TLineMark::Modified ? kModifiedMarker : kDeletedMarker;
        editor->markerAdd(m.line, marker);
    }
    // Conflict markers left by a merge: our side and theirs in two colours.
    const std::vector<TConflict> conflicts = FindConflicts(text);
    for (const TConflict &c : conflicts) {
        const int oursEnd = c.base >= 0 ? c.base : c.middle;
        for (int l = c.start; l < oursEnd; ++l)
            editor->markerAdd(l, kOursMarker);
        for (int l = c.middle; l <= c.end; ++l)
            editor->markerAdd(l, kTheirsMarker);
    }
}

// Brings the marks up to date before returning them, so a caller never gets marks from before the
// last edit. Unknown editors, or editors with no base, give an empty list.
std::vector<TLineMarkAt> TVcsTool::MarksOf(QsciScintilla *editor)
{
    const auto it = m_editors.find(editor);
    if (it == m_editors.end() || !it->second->baseLoaded)
        return {};
    updateMarks(*it->second);
    return it->second->marks.Marks();
}

// Opens a popup below `line` showing the committed text of the hunk there, with buttons to revert
// or stage that hunk. It does nothing when the line is in no hunk.
void TVcsTool::showHunk(TEditorState &state, int line)
{
    if (!state.baseLoaded || !state.editor)
        return;
    updateMarks(state);
    const int index = state.marks.HunkAt(line);
    if (index < 0)
        return;
    // The hunk is copied: the buttons act on this value, and stillThere checks it against the text
    // as it is when they are clicked.
    const TGitHunk hunk = state.marks.Hunks()[size_t(index)];
    QsciScintilla *editor = state.editor;
    auto *popup = new QFrame(editor, Qt::Popup);
    popup->setObjectName(QStringLiteral("GitHunkPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popup);
    // A pure addition has no old lines to show, only a count; any other hunk lists its old lines.
    auto *title = new QLabel(hunk.oldCount == 0 ? tr("Linhas acrescentadas (%1)").arg(hunk.newCount)
                                                 : tr("Antes (%1 linha(s) no último commit):").arg(hunk.oldCount),
                             popup);
    layout->addWidget(title);
    if (hunk.oldCount > 0) {
        auto *old = new QPlainTextEdit(popup);
        old->setObjectName(QStringLiteral("GitHunkOld"));
        old->setReadOnly(true);
        old->setLineWrapMode(QPlainTextEdit::NoWrap);
        old->setFont(editor->font());
        QString text = state.marks.OldText(hunk);
        if (text.endsWith(u'\n'))
            text.chop(1);
        old->setPlainText(text);
        old->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FDECEC; }"));
        // Height for at most 12 old lines; longer hunks scroll inside the box.
        const int rows = std::min(hunk.oldCount, 12);
        old->setFixedHeight(old->fontMetrics().lineSpacing() * rows + 12);
        old->setMinimumWidth(420);
        layout->addWidget(old);
    }
    auto *buttons = new QHBoxLayout;
    auto *revert = new QPushButton(tr("Reverter bloco"), popup);
    revert->setObjectName(QStringLiteral("GitRevertHunk"));
    auto *stage = new QPushButton(tr("Preparar bloco"), popup);
    stage->setObjectName(QStringLiteral("GitStageHunk"));
    buttons->addWidget(revert);
    buttons->addWidget(stage);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The guard and the map lookup at click time make a button do nothing if the editor closed
    // while the popup was open.
    QPointer<QsciScintilla> guard(editor);
    connect(revert, &QPushButton::clicked, popup, [this, popup, guard, hunk] {
        popup->close();
        if (guard && m_editors.count(guard.data()))
            revertHunk(*m_editors[guard.data()], hunk);
    });
    connect(stage, &QPushButton::clicked, popup, [this, popup, guard, hunk] {
        popup->close();
        if (guard && m_editors.count(guard.data()))
            stageHunk(*m_editors[guard.data()], hunk);
    });
    // Pixel y of the line's top in viewport coordinates. The popup goes one line height below it,
    // so the line stays readable.
    const long pos = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos));
    const int lineHeight = int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
    QPoint at = editor->viewport()->mapToGlobal(QPoint(0, y + lineHeight));
    popup->adjustSize();
    if (const QScreen *screen = editor->screen()) {
        const QRect area = screen->availableGeometry();
        // Kept on the screen: pulled left when it would pass the right edge, and flipped above the
        // line when it would pass the bottom, but never above the screen's top.
        at.setX(std::min(at.x(), area.right() - popup->width()));
        if (at.y() + popup->height() > area.bottom())
            at.setY(std::max(area.top(), at.y() - lineHeight - popup->height()));
    }
    popup->move(at);
    popup->show();
}

// The hunk a popup showed, when the text still has it (the typing may have
// gone on while the popup was open).
static bool stillThere(const TChangeMarks &marks, const TGitHunk &hunk)
{
    // Looks for a hunk equal to the shown one among the current hunks.
    return std::find(marks.Hunks().begin(), marks.Hunks().end(), hunk) != marks.Hunks().end();
}

// Replaces the hunk's current lines [newStart, newStart + newCount) with its committed text. For a
// deletion (newCount 0) this inserts the old lines back at newStart. The marks are recomputed
// first so stale line numbers are never used.
void TVcsTool::revertHunk(TEditorState &state, const TGitHunk &hunk)
{
    updateMarks(state);
    if (!stillThere(state.marks, hunk))
        return;
    replaceLines(state.editor, hunk.newStart, hunk.newStart + hunk.newCount, state.marks.OldText(hunk));
    updateMarks(state);
}

// Turns the hunk into a patch for the file's git path in its own encoding and applies it to the
// index on a worker. The work tree file is not touched, so a failure only shows git's reason.
void TVcsTool::stageHunk(TEditorState &state, const TGitHunk &hunk)
{
    if (!state.repo)
        return;
    updateMarks(state);
    if (!stillThere(state.marks, hunk))
        return;
    const QByteArray patch = state.marks.HunkPatch(hunk, state.path, state.encoding);
    TGitRepository repo = *state.repo;
    off<QString>(
        [repo, patch] {
            QString why;
            return repo.ApplyToIndex(patch, &why) ? QString() : why;
        },
        [this](QString why) {
            if (!why.isEmpty())
                m_bench->Prompt().Message(tr("O bloco não pôde ser preparado:\n%1").arg(why), tr("Git"), PromptIcon::Error,
                                          PromptButtons::Ok, PromptResult::Ok);
            refreshStatus();
        });
}

// Moves the caret to the first line of the next or previous hunk, wrapping around at either end.
// Hunks are taken in the order of their start lines.
void TVcsTool::gotoChange(bool next)
{
    TEditorState *s = activeState();
    if (!s || !s->baseLoaded)
        return;
    updateMarks(*s);
    const std::vector<TGitHunk> &hunks = s->marks.Hunks();
    if (hunks.empty())
        return;
    int line = 0, index = 0;
    s->editor->getCursorPosition(&line, &index);
    const auto first = [](const TGitHunk &h) { return h.newStart; };
    int target = -1;
    if (next) {
        for (const TGitHunk &h : hunks)
            if (first(h) > line) {
                target = first(h);
                break;
            }
        if (target < 0)
            target = first(hunks.front());
    } else {
        for (auto it = hunks.rbegin(); it != hunks.rend(); ++it)
            if (first(*it) + std::max(it->newCount, 1) <= line) {
                target = first(*it);
                break;
            }
        if (target < 0)
            target = first(hunks.back());
    }
    // A deletion at the end of the file can start past the last line; the target is clamped to a
    // real line.
    target = std::min(target, std::max(0, s->editor->lines() - 1));
    s->editor->setCursorPosition(target, 0);
    s->editor->ensureLineVisible(target);
}

// Asks git for the status of the work tree related to the active tab on a worker, then updates
// m_repo, the branch button and the file list. Calls made while one is running are folded into a
// single rerun afterwards.
void TVcsTool::refreshStatus()
{
    if (!m_bench)
        return;
    QString folder;
    // A text document's file; a tool's tab (a comparison of two versions
    // kept in a temporary folder) keeps the work tree of the files.
    const QString file = m_bench->ActiveContent() ? QString() : m_bench->ActiveFileName();
    // Folder choice, first match wins: the active document's folder, else the known work tree,
    // else the project file's folder, else the tools folder.
    if (!file.isEmpty() && QFileInfo(file).isAbsolute())
        folder = folderOf(file);
    else if (m_repo)
        folder = m_repo->Top();
    else if (const QString project = m_bench->CurrentProjectFile(); !project.isEmpty())
        folder = folderOf(project);
    else
        folder = m_bench->ToolsFolder();
    if (folder.isEmpty())
        return;
    // Coalescing: a burst of refresh requests during a run (saves, focus changes, finished
    // commands) leads to one extra run, not one per request.
    if (m_statusRunning) {
        m_statusAgain = true;
        return;
    }
    m_statusRunning = true;
    struct Found
    {
        std::optional<TGitRepository> repo;
        std::optional<TGitStatus> status;
        QString why;
    };
    const auto stop = m_stop;
    // The work tree found before is asked for its status alone (one git
    // call, as the user's own `git status`); another folder is looked up.
    std::optional<TGitRepository> known;
    // The prefix check with '/' keeps a sibling such as "/src/app2" from matching a work tree at
    // "/src/app".
    if (m_repo && (folder == m_repo->Top() || folder.startsWith(m_repo->Top() + u'/')))
        known = m_repo;
    off<Found>(
        [folder, stop, known] {
            Found out;
            // When the known work tree's status fails (it may have been removed), the folder is
            // looked up again from scratch.
            if (known) {
                out.repo = known;
                out.status = out.repo->Status(&out.why);
                if (out.status)
                    return out;
            }
            out.repo = TGitRepository::Open(folder, &out.why, [stop](TGitRunner &git) {
                git.cancelRequested = [stop] { return stop->load(); };
            });
            if (out.repo)
                out.status = out.repo->Status(&out.why);
            return out;
        },
        [this](Found found) {
            m_statusRunning = false;
            const bool wasInRepo = m_repo.has_value();
            m_repo = std::move(found.repo);
            // Not in a work tree, or no status: the branch and blame are hidden, and git's reason
            // (or a default line) is shown with an empty list.
            if (!m_repo || !found.status) {
                m_branch->setVisible(false);
                m_blame->setVisible(false);
                m_pageTitle->setText(found.why.isEmpty() ? tr("Fora de uma árvore de trabalho do git.") : found.why);
                for (QTreeWidgetItem *g : m_groups)
                    qDeleteAll(g->takeChildren());
            } else {
                // The page's ShowSidePage call with false happens only when a work tree is first
                // found, not on each refresh.
                if (!wasInRepo)
                    m_bench->ShowSidePage(m_page, false);
                showStatus(*found.status);
            }
            m_bench->UpdateActions();
            // Runs the rerun requested during this one, now that m_statusRunning is false.
            if (m_statusAgain) {
                m_statusAgain = false;
                refreshStatus();
            }
        });
}

// Fills the branch text, the page title and the four groups from a status. Selected rows survive,
// and editors whose HEAD has moved get their base text reloaded.
void TVcsTool::showStatus(const TGitStatus &status)
{
    m_status = status;
    // Branch text examples: detached at a commit gives "HEAD destacado em " plus 7 characters;
    // ahead 2 and behind 0 appends " ↑2 ↓0"; any change appends " *".
    QString text = status.Detached() ? tr("HEAD destacado em %1").arg(shortCommit(status.oid))
                   : status.branch.isEmpty() ? tr("(sem branch)") : status.branch;
    if (status.ahead || status.behind)
        text += QStringLiteral(" ↑%1 ↓%2").arg(status.ahead).arg(status.behind); // untranslated: arrows and counts
    if (status.AnyChange())
        text += QStringLiteral(" *");
    m_branch->setText(text);
    m_branch->setVisible(true);
    m_blame->setVisible(m_blameOn);
    m_pageTitle->setText(tr("%1 — %2").arg(QDir::toNativeSeparators(m_repo->Top()), text));

    // The selection survives the refresh.
    QSet<QString> selected;
    for (QTreeWidgetItem *item : m_files->selectedItems())
        selected.insert(QString::number(item->data(0, kGroupRole).toInt()) + u'|' + item->data(0, kPathRole).toString());
    for (QTreeWidgetItem *g : m_groups)
        qDeleteAll(g->takeChildren());
    const auto add = [&](int group, const TGitFileStatus &f, QChar letter) {
        QString shown = f.path;
        // A newline in a file name would break the row, so it is shown as "\n"; the role data
        // keeps the real path for git.
        shown.replace(u'\n', QStringLiteral("\\n"));
        // A rename shows "old → new" only in the staged group, where the index records it.
        if (!f.origPath.isEmpty() && group == gStaged)
            shown = f.origPath + QStringLiteral(" → ") + shown;
        auto *item = new QTreeWidgetItem(m_groups[group], {QString(letter) + QStringLiteral("  ") + shown});
        item->setData(0, kPathRole, f.path);
        item->setData(0, kGroupRole, group);
        item->setToolTip(0, f.path);
        if (selected.contains(QString::number(group) + u'|' + f.path))
            item->setSelected(true);
    };
    // Ignored files are skipped. Conflicted and untracked files go to their own group. Any other
    // file may appear twice, once with its index letter (staged) and once with its work tree
    // letter (changed).
    for (const TGitFileStatus &f : status.files) {
        if (f.ignored)
            continue;
        if (f.conflicted)
            add(gConflicted, f, u'U');
        else if (f.untracked)
            add(gUntracked, f, u'?');
        else {
            if (f.Staged())
                add(gStaged, f, QLatin1Char(f.index));
            if (f.Changed())
                add(gChanged, f, QLatin1Char(f.work));
        }
    }
    const QString groupNames[4] = {tr("Preparados"), tr("Alterados"), tr("Não rastreados"), tr("Em conflito")};
    for (int g = 0; g < 4; ++g) {
        m_groups[g]->setText(0, tr("%1 (%2)").arg(groupNames[g]).arg(m_groups[g]->childCount()));
        // The conflict group appears only when it has entries; the other three always show their
        // counts.
        m_groups[g]->setHidden(g == gConflicted && m_groups[g]->childCount() == 0);
    }

    // A new commit: the editors' committed texts are read again.
    for (auto &[editor, state] : m_editors)
        if (state->repo && state->repo->Top() == m_repo->Top() && state->baseOid != status.oid)
            loadBase(*state);
}

// Lists the local branches on a worker, pops a menu at the mouse, and switches to the chosen
// branch on another worker. Choosing the current branch or dismissing the menu does nothing.
void TVcsTool::chooseBranch()
{
    if (!m_repo)
        return;
    TGitRepository repo = *m_repo;
    off<QStringList>([repo] { return repo.LocalBranches(); },
                     [this, repo](QStringList branches) {
                         QMenu menu(m_bench->Window());
                         menu.setObjectName(QStringLiteral("GitBranchMenu"));
                         menu.addSection(tr("Trocar de branch"));
                         for (const QString &b : branches) {
                             QAction *act = menu.addAction(b);
                             act->setCheckable(true);
                             act->setChecked(b == m_status.branch);
                         }
                         // exec blocks in a nested event loop until the user picks or dismisses;
                         // the menu lives on the stack.
                         QAction *chosen = menu.exec(QCursor::pos());
                         if (!chosen || chosen->text() == m_status.branch)
                             return;
                         const QString branch = chosen->text();
                         off<QString>(
                             [repo, branch] {
                                 QString why;
                                 return repo.SwitchBranch(branch, &why) ? QString() : why;
                             },
                             [this, branch](QString why) {
                                 if (!why.isEmpty())
                                     m_bench->Prompt().Message(tr("Não foi possível trocar para o branch \"%1\". O git diz:\n\n%2").arg(branch, why),
                                                               tr("Trocar de branch"), PromptIcon::Error, PromptButtons::Ok, PromptResult::Ok);
                                 refreshStatus();
                             });
                     });
}

// Staging takes selected rows from every group except staged (changed, untracked or conflicted
// files). Unstaging takes only rows of the staged group. Group headers are excluded by the parent
// check.
void TVcsTool::stageSelected(bool stage)
{
    if (!m_repo)
        return;
    QStringList paths;
    for (QTreeWidgetItem *item : m_files->selectedItems())
        if (item->parent() && (stage ? item->data(0, kGroupRole).toInt() != gStaged : item->data(0, kGroupRole).toInt() == gStaged))
            paths << item->data(0, kPathRole).toString();
    if (paths.isEmpty())
        return;
    TGitRepository repo = *m_repo;
    off<QString>(
        [repo, paths, stage] {
            QString why;
            const bool ok = stage ? repo.Stage(paths, &why) : repo.Unstage(paths, &why);
            return ok ? QString() : why;
        },
        [this](QString why) {
            if (!why.isEmpty())
                showOutput(tr("Erro"), why);
            refreshStatus();
        });
}

// Discards work tree changes of the selected non-staged rows after a Yes/No question. Each file is
// backed up through MakeBackup before git discards it.
void TVcsTool::discardSelected()
{
    if (!m_repo)
        return;
    QStringList paths;
    for (QTreeWidgetItem *item : m_files->selectedItems())
        if (item->parent() && item->data(0, kGroupRole).toInt() != gStaged)
            paths << item->data(0, kPathRole).toString();
    // A path selected in more than one group is discarded once.
    paths.removeDuplicates();
    if (paths.isEmpty())
        return;
    const QString what = paths.size() == 1 ? QStringLiteral("\"%1\"").arg(paths.first()) : tr("%1 arquivos").arg(paths.size());
    if (m_bench->Prompt().Message(tr("Descartar as alterações de %1? O texto descartado fica guardado na pasta de cópias "
                                     "de segurança (__history) ao lado do arquivo.")
                                      .arg(what),
                                  tr("Descartar"), PromptIcon::Question, PromptButtons::YesNo, PromptResult::No) != PromptResult::Yes)
        return;
    // At least 10 backups are kept, even when the preference asks for fewer.
    const int keep = std::max(m_bench->Preferences().CreateMaxBackup, 10);
    TGitRepository repo = *m_repo;
    off<QString>(
        [repo, paths, keep] {
            QString why;
            return repo.Discard(paths, [keep](const QString &file) { return MakeBackup(file, keep); }, &why) ? QString() : why;
        },
        [this](QString why) {
            if (!why.isEmpty())
                showOutput(tr("Erro"), why);
            refreshStatus();
        });
}

// Compares the first selected row, or the current row when nothing is selected. Staged rows
// compare HEAD with the index, changed rows the index with the work file, and conflicted rows HEAD
// with the work file. Untracked rows have no version in git, so the file is simply opened.
void TVcsTool::compareSelected()
{
    if (!m_repo)
        return;
    const QList<QTreeWidgetItem *> items = m_files->selectedItems();
    QTreeWidgetItem *item = items.isEmpty() ? m_files->currentItem() : items.first();
    if (!item || !item->parent())
        return;
    const QString path = item->data(0, kPathRole).toString();
    switch (item->data(0, kGroupRole).toInt()) {
    case gStaged:
        compareVersions(QStringLiteral("HEAD"), path, QStringLiteral(":"), path);
        break;
    case gChanged:
        compareVersions(QStringLiteral(":"), path, QString(), path);
        break;
    case gConflicted:
        compareVersions(QStringLiteral("HEAD"), path, QString(), path);
        break;
    default:
        m_bench->OpenFile(m_repo->AbsolutePath(path), QString());
    }
}

// Two versions side by side in the comparison tab. A revision ":" is the
// index; an empty one the work tree's file itself (editable there).
void TVcsTool::compareVersions(const QString &leftRevision, const QString &leftPath, const QString &rightRevision,
                               const QString &rightPath)
{
    // The active editor's work tree wins over the page's, so history and annotation clicks use the
    // repository of the file they came from.
    std::optional<TGitRepository> repo = m_repo;
    if (TEditorState *s = activeState(); s && s->repo)
        repo = s->repo;
    if (!repo || !m_versions.isValid())
        return;
    struct Pair
    {
        QString left, right, why;
    };
    const QString root = m_versions.path();
    TGitRepository r = *repo;
    off<Pair>(
        [r, root, leftRevision, leftPath, rightRevision, rightPath] {
            Pair out;
            // Returns a file to compare. The work tree file itself is used for an empty revision;
            // any other revision has git's bytes written to a file under the versions folder. An
            // empty return means the write failed, and out.why says why.
            const auto fetch = [&](const QString &rev, const QString &path) -> QString {
                if (rev.isEmpty())
                    return r.AbsolutePath(path);
                QString why;
                // An empty revision passed to FileAt stands for the index.
                const std::optional<QByteArray> bytes = r.FileAt(rev == u":" ? QString() : rev, path, &why);
                // Short folder names: the comparison shows the whole path above each side.
                const QString folder = root + u'/' + (rev == u":" ? QStringLiteral("index") : QString(rev).left(rev.size() > 12 ? 7 : 12) + (rev.endsWith(u'^') ? QStringLiteral("~1") : QString()));
                // Each side gets its own folder, so two versions of one file keep the same file
                // name without colliding. A full commit id is cut to 7 characters, and a trailing
                // "^" adds "~1", e.g. "1a2b3c4~1" for the parent.
                QDir().mkpath(folder);
                const QString file = folder + u'/' + QFileInfo(path).fileName();
                QSaveFile save(file);
                // A version that does not exist (a new file) compares as empty.
                if (!save.open(QIODevice::WriteOnly) || (bytes && save.write(*bytes) != bytes->size()) || !save.commit()) {
                    out.why = save.errorString();
                    return {};
                }
                return file;
            };
            // Both sides share out.why; a failure on either leaves an empty path, which the done
            // step reports.
            out.left = fetch(leftRevision, leftPath);
            out.right = fetch(rightRevision, rightPath);
            return out;
        },
        [this](Pair pair) {
            // Failure of either side is shown in the output pane, and no comparison tab is opened.
            if (pair.left.isEmpty() || pair.right.isEmpty()) {
                showOutput(tr("Erro"), pair.why);
                return;
            }
            // Opens an empty comparison tab and finds its TDiffEditor. The left version loads into
            // pane 1 and the right into pane 2, and the comparison runs only if both load.
            if (!m_bench->OpenFile(QString(), kFileDiffTabKind))
                return;
            ITabContent *content = m_bench->ActiveContent();
            auto *diff = content ? qobject_cast<TDiffEditor *>(content->Widget()) : nullptr;
            if (!diff || !diff->LoadFile(1, pair.left) || !diff->LoadFile(2, pair.right))
                return;
            diff->Compare();
        });
}

// Commits the staged changes with the typed message and options on a worker. The run can be
// stopped with the same button as remote commands, and the page's message and amend box are reset
// only on success.
void TVcsTool::commit()
{
    if (!m_repo)
        return;
    const QString message = m_message->toPlainText();
    if (message.trimmed().isEmpty()) {
        m_bench->Prompt().Message(tr("Escreva a mensagem do commit."), tr("Fazer commit"), PromptIcon::Warning, PromptButtons::Ok,
                                  PromptResult::Ok);
        return;
    }
    TGitRepository::TCommitOptions options;
    options.amend = m_amend->isChecked();
    options.signOff = m_signOff->isChecked();
    // Refused while the stop button is enabled, i.e. while another commit or remote command is
    // still running.
    if (m_stopRemote->isEnabled())
        return; // a commit or a remote command still runs
    TGitRepository repo = *m_repo;
    // The user's hooks may take their time: "Parar" ends them.
    m_remoteStop = std::make_shared<std::atomic<bool>>(false);
    m_stopRemote->setEnabled(true);
    const auto stop = m_stop;
    const auto commitStop = m_remoteStop;
    // The runner belongs to this copy of the repository, which is what the worker uses. It stops
    // on IDE shutdown or on the Stop button.
    repo.Runner().cancelRequested = [stop, commitStop] { return stop->load() || commitStop->load(); };
    showOutput(tr("git commit"), tr("Executando..."));
    off<std::pair<bool, QString>>(
        [repo, message, options] {
            QString output;
            const bool ok = repo.Commit(message, options, &output);
            return std::make_pair(ok, output);
        },
        [this](std::pair<bool, QString> result) {
            m_stopRemote->setEnabled(false);
            showOutput(tr("git commit"), result.first ? result.second : tr("O commit foi recusado:\n%1").arg(result.second));
            if (result.first) {
                m_message->clear();
                m_amend->setChecked(false);
            }
            refreshStatus();
        });
}

// Runs fetch, pull or push on a worker, one at a time, with the same stop button and flag as
// commit. The output pane shows "Falhou:" with git's text on failure, or "Concluído." when git
// printed nothing.
void TVcsTool::remote(const QString &command)
{
    if (!m_repo || m_stopRemote->isEnabled())
        return; // a commit or a remote command still runs
    m_remoteStop = std::make_shared<std::atomic<bool>>(false);
    m_stopRemote->setEnabled(true);
    TGitRepository repo = *m_repo;
    const auto stop = m_stop;
    const auto remoteStop = m_remoteStop;
    repo.Runner().cancelRequested = [stop, remoteStop] { return stop->load() || remoteStop->load(); };
    showOutput(QStringLiteral("git ") + command, tr("Executando..."));
    off<std::pair<bool, QString>>(
        [repo, command] {
            QString output;
            const bool ok = repo.Remote(command, &output);
            return std::make_pair(ok, output);
        },
        [this, command](std::pair<bool, QString> result) {
            m_stopRemote->setEnabled(false);
            QString text = result.second;
            if (!result.first)
                text = tr("Falhou:\n%1").arg(text);
            else if (text.isEmpty())
                text = tr("Concluído.");
            showOutput(QStringLiteral("git ") + command, text);
            refreshStatus();
        });
}

// Every message goes through here: the pane shows a shell-like "$ command" line over the text, and
// the side page is brought forward.
void TVcsTool::showOutput(const QString &title, const QString &text)
{
    m_output->setPlainText(QStringLiteral("$ ") + title + u'\n' + text);
    m_bench->ShowSidePage(m_page, true);
}

// Shows who last changed the caret's line in the status bar. The current editor text is blamed,
// not the file on disk, so unsaved edits show as uncommitted rather than being misattributed.
void TVcsTool::blameLine()
{
    TEditorState *s = activeState();
    if (!m_blameOn || !s || !s->repo || s->path.isEmpty()) {
        m_blame->clear();
        return;
    }
    int line = 0, index = 0;
    s->editor->getCursorPosition(&line, &index);
    TGitRepository repo = *s->repo;
    const QString path = s->path;
    // The text is encoded back to the file's encoding, so its bytes line up with what git stored.
    const QByteArray contents = EncodeText(s->editor->text(), s->encoding);
    off<QString>(
        [repo, path, contents, line] {
            QString why;
            // Blame lines are 1-based; Scintilla's line is 0-based.
            const auto blame = repo.Blame(path, contents, line + 1, &why);
            // No result, or a failed blame, clears the label instead of showing an error.
            if (!blame || blame->empty())
                return QString();
            const TBlameLine &b = blame->front();
            if (b.uncommitted)
                return QCoreApplication::translate("TVcsTool", "Linha ainda não registrada em commit");
            return QStringLiteral("%1, %2 — %3").arg(b.author, dateText(b.authorTime), b.summary);
        },
        [this](QString text) {
            m_blame->setText(text);
            m_blame->setToolTip(text);
        });
}

// Toggles a text margin with commit, date and author for each line of the active editor. Blame
// runs on a worker against the editor's current text.
void TVcsTool::annotate()
{
    TEditorState *s = activeState();
    if (!s || !s->repo || s->path.isEmpty())
        return;
    QsciScintilla *editor = s->editor;
    if (s->annotated) {
        s->annotated = false;
        s->annotation.clear();
        editor->clearMarginText();
        editor->setMarginWidth(kAnnotateMargin, 0);
        return;
    }
    // Set before the worker starts, so a second toggle during the run clears the flag and the done
    // step then drops the late result.
    s->annotated = true;
    TGitRepository repo = *s->repo;
    const QString path = s->path;
    const QByteArray contents = EncodeText(editor->text(), s->encoding);
    QPointer<QsciScintilla> guard(editor);
    off<std::vector<TBlameLine>>(
        [repo, path, contents] {
            QString why;
            return repo.Blame(path, contents, 0, &why).value_or(std::vector<TBlameLine>());
        },
        [this, guard](std::vector<TBlameLine> lines) {
            if (!guard || !m_editors.count(guard.data()))
                return;
            TEditorState &st = *m_editors[guard.data()];
            if (!st.annotated)
                return;
            st.annotation = std::move(lines);
            guard->clearMarginText();
            guard->setMarginType(kAnnotateMargin, QsciScintilla::TextMargin);
            guard->setMarginSensitivity(kAnnotateMargin, true);
            QString widest;
            for (const TBlameLine &b : st.annotation) {
                const QString text = b.uncommitted ? tr("(não registrado)")
                                                   : QStringLiteral("%1 %2 %3").arg(shortCommit(b.commit), dateText(b.authorTime), b.author.left(16));
                // Each line's text goes on its own margin row (finalLine - 1); uncommitted lines
                // get a fixed label.
                guard->setMarginText(b.finalLine - 1, text, QsciScintillaBase::STYLE_LINENUMBER);
                if (text.size() > widest.size())
                    widest = text;
            }
            // The margin is sized to the widest label plus two extra characters of room.
            guard->setMarginWidth(kAnnotateMargin, widest + QStringLiteral("00"));
        });
}

// Shows up to 1000 log entries for the file in a dialog. One or two entries can be compared, or
// one entry against the current file.
void TVcsTool::history()
{
    TEditorState *s = activeState();
    if (!s || !s->repo || s->path.isEmpty())
        return;
    TGitRepository repo = *s->repo;
    const QString path = s->path;
    off<std::vector<TLogEntry>>(
        [repo, path] {
            QString why;
            return repo.Log(path, 1000, &why).value_or(std::vector<TLogEntry>());
        },
        [this, path](std::vector<TLogEntry> entries) {
            auto *dialog = new QDialog(m_bench->Window());
            dialog->setObjectName(QStringLiteral("GitHistory"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(tr("Histórico do arquivo: %1").arg(path));
            auto *layout = new QVBoxLayout(dialog);
            auto *list = new QTreeWidget(dialog);
            list->setRootIsDecorated(false);
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            // The Arquivo column shows each entry's file name, which can differ from today's path
            // when the file was renamed; comparisons use these per-entry names.
            list->setHeaderLabels({tr("Commit"), tr("Data"), tr("Autor"), tr("Resumo"), tr("Arquivo")});
            for (size_t i = 0; i < entries.size(); ++i) {
                const TLogEntry &e = entries[i];
                auto *item = new QTreeWidgetItem(list, {shortCommit(e.commit), dateText(e.authorTime), e.author, e.subject, e.fileName});
                // The row's index into the entries is stored, because sorting the selected rows
                // must follow log order, not selection order.
                item->setData(0, Qt::UserRole, int(i));
            }
            list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            layout->addWidget(new QLabel(tr("Escolha uma versão (comparada com a anterior) ou duas (comparadas entre si)."), dialog));
            layout->addWidget(list, 1);
            auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
            QPushButton *compare = buttons->addButton(tr("Comparar"), QDialogButtonBox::ActionRole);
            QPushButton *withFile = buttons->addButton(tr("Comparar com o arquivo atual"), QDialogButtonBox::ActionRole);
            connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
            // The entries move into a shared vector held by both button lambdas, so they live as
            // long as the dialog's connections.
            auto shared = std::make_shared<std::vector<TLogEntry>>(std::move(entries));
            const auto chosen = [list] {
                std::vector<int> rows;
                for (QTreeWidgetItem *item : list->selectedItems())
                    rows.push_back(item->data(0, Qt::UserRole).toInt());
                std::sort(rows.begin(), rows.end());
                return rows;
            };
            // The lower row index is taken as the newer entry. Two or more rows compare the lowest
            // with the highest, e.g. rows {2, 5} put entry 5 on the left and 2 on the right. One
            // row compares it with the next row down. The last row compares with its commit's
            // parent "^".
            connect(compare, &QPushButton::clicked, dialog, [this, shared, chosen] {
                const std::vector<int> rows = chosen();
                if (rows.empty())
                    return;
                const TLogEntry &newer = (*shared)[size_t(rows.front())];
                if (rows.size() >= 2) {
                    const TLogEntry &older = (*shared)[size_t(rows.back())];
                    compareVersions(older.commit, older.fileName, newer.commit, newer.fileName);
                } else if (size_t(rows.front()) + 1 < shared->size()) {
                    const TLogEntry &older = (*shared)[size_t(rows.front()) + 1];
                    compareVersions(older.commit, older.fileName, newer.commit, newer.fileName);
                } else {
                    compareVersions(newer.commit + QStringLiteral("^"), newer.fileName, newer.commit, newer.fileName);
                }
            });
            // The current file is the work tree copy at `path`, compared on the right with the
            // lowest selected row.
            connect(withFile, &QPushButton::clicked, dialog, [this, shared, chosen, path] {
                const std::vector<int> rows = chosen();
                if (!rows.empty())
                    compareVersions((*shared)[size_t(rows.front())].commit, (*shared)[size_t(rows.front())].fileName, QString(), path);
            });
            layout->addWidget(buttons);
            dialog->resize(760, 420);
            dialog->show();
        });
}

// Replaces the conflict block around the caret with the chosen side, or both sides, as one undo
// step. An information message is shown when the caret is not between a conflict's markers.
void TVcsTool::resolveConflict(TConflictChoice choice)
{
    TEditorState *s = activeState();
    if (!s)
        return;
    QsciScintilla *editor = s->editor;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    const QString text = editor->text();
    for (const TConflict &c : FindConflicts(text)) {
        // A conflict contains the caret when its line lies within start..end inclusive, both
        // marker lines counted.
        if (line < c.start || line > c.end)
            continue;
        // Only the conflict's own lines are replaced: one undo step.
        const std::vector<QStringView> lines = SplitKeepingEnds(text);
        QString block;
        for (int i = c.start; i <= c.end; ++i)
            block += lines[size_t(i)];
        // The conflict's lines are re-based to the block, e.g. start 20, middle 24, end 28 become
        // 0, 4, 8, because ResolveConflict only sees the block.
        TConflict local = c;
        local.start = 0;
        local.middle -= c.start;
        local.end -= c.start;
        if (local.base >= 0)
            local.base -= c.start;
        replaceLines(editor, c.start, c.end + 1, ResolveConflict(block, local, choice));
        updateMarks(*s);
        return;
    }
    m_bench->Prompt().Message(tr("O cursor não está num conflito (entre <<<<<<< e >>>>>>>)."), tr("Conflitos"), PromptIcon::Information,
                              PromptButtons::Ok, PromptResult::Ok);
}

// Stages the file to tell git the conflict is resolved. It refuses while any conflict markers
// remain, or while the editor has unsaved changes, since git would stage the file on disk, not the
// editor's text.
void TVcsTool::markResolved()
{
    TEditorState *s = activeState();
    if (!s || !s->repo)
        return;
    if (!FindConflicts(s->editor->text()).empty()) {
        m_bench->Prompt().Message(tr("Ainda há conflitos no arquivo."), tr("Marcar como resolvido"), PromptIcon::Warning, PromptButtons::Ok,
                                  PromptResult::Ok);
        return;
    }
    if (s->editor->isModified()) {
        m_bench->Prompt().Message(tr("Salve o arquivo antes de marcá-lo como resolvido."), tr("Marcar como resolvido"), PromptIcon::Warning,
                                  PromptButtons::Ok, PromptResult::Ok);
        return;
    }
    TGitRepository repo = *s->repo;
    const QString path = s->path;
    off<QString>(
        [repo, path] {
            QString why;
            return repo.Stage({path}, &why) ? QString() : why;
        },
        [this](QString why) {
            if (!why.isEmpty())
                showOutput(tr("Erro"), why);
            refreshStatus();
        });
}

} // namespace vorn
