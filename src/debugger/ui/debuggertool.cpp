/*
 * Connects a TDebugSession to the workbench's code editors and side pages. Breakpoints live in
 * m_marks, one list of marks (1-based line, condition, hit condition, marker handle) per absolute
 * path. marks() keeps each list in step with its editor's markers; ToggleBreakpoint and
 * SetBreakpointCondition change a list and send it to a running program. A single-shot timer
 * writes every list to breakpoints.json once edits pause, and loadBreakpoints reads them back in
 * Initialise. Start creates the session, sends the breakpoints and continues past the entry stop;
 * a 20 ms timer then calls Poll(0), and stops are shown from the event loop by showStop, whose
 * SelectFrame sets m_frame and refills variables, work areas and watches through session requests;
 * Stop and the program's own end both go through sessionEnded.
 */
#include "debugger/ui/debuggertool.h"
#include "process/ui/terminallog.h"

#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace vorn {

namespace {

// Item data roles: values kept on tree rows beside their text, each at its own offset above
// Qt::UserRole so they cannot clash with Qt's roles. kFrameRole holds a stack row's frame id,
// kReferenceRole the reference a variable row opens with, kFilledRole marks a row whose children
// were already fetched.
constexpr int kFrameRole = Qt::UserRole + 1;
constexpr int kReferenceRole = Qt::UserRole + 2;
constexpr int kFilledRole = Qt::UserRole + 3;
constexpr int kWatchRole = Qt::UserRole + 4; // the watch row holds an expression
constexpr int kScopeRole = Qt::UserRole + 5; // a group of "Variáveis": its scope
constexpr int kMoreRole = Qt::UserRole + 6; // the row "mais ...": the next element to show
constexpr int kTruncatedRole = Qt::UserRole + 7; // the value shows part of a longer string

// Root decoration follows the column count: three headers (stack, variables) get it, two (watch,
// work areas) do not; the stack turns it off again after.
QTreeWidget *MakeTree(const QStringList &headers)
{
    auto *tree = new QTreeWidget;
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(headers.size() > 2);
    tree->header()->setStretchLastSection(true);
    return tree;
}

// A variable's row; arrays, hashes and objects open on demand (their reference kept).
void AddVariableRow(QTreeWidgetItem *parent, const TDebugVariable &v)
{
    // Every column becomes editable, but only a change in column 1 (the value) is acted on,
    // through itemChanged and changeVariable. The truncated flag is what WholeValue later reads to
    // decide whether to ask the program for the whole string.
    auto *item = new QTreeWidgetItem(parent, {v.name, v.value, v.type});
    item->setFlags(item->flags() | Qt::ItemIsEditable); // the value: a new one typed as an expression
    item->setData(0, kTruncatedRole, v.truncated);
    // The indicator shows before any child row exists; expandVariable fetches the children on the
    // first expand, using the reference stored here.
    if (v.reference > 0) {
        item->setData(0, kReferenceRole, v.reference);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

// The key of both per-file maps (m_editors, m_marks): a relative and an absolute name of one file
// meet at one entry.
QString SameFile(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

} // namespace

TDebuggerTool::TDebuggerTool() = default;

TDebuggerTool::~TDebuggerTool()
{
    // A change not written yet is written as the window goes.
    if (m_saveTimer && m_saveTimer->isActive())
        SaveBreakpoints();
    // The callbacks capture this; m_session is destroyed only after this body, and its destructor
    // ends the program, so without clearing them an exit or output event could reach a tool
    // already being torn down.
    if (m_session)
        m_session->onStopped = nullptr, m_session->onOutput = nullptr, m_session->onExited = nullptr;
}

void TDebuggerTool::Initialise(IWorkbench &bench)
{
    m_bench = &bench;
    // Single-shot and restarted by each scheduleSave, so a burst of edits gives one write,
    // kSavePause after the last of them.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSavePause);
    connect(m_saveTimer, &QTimer::timeout, this, [this] {
        QString error;
        // A failed write is only reported on standard error; the marks stay in memory and the next
        // scheduled save tries again.
        if (!SaveBreakpoints(&error))
            std::fprintf(stderr, "vornstudio: %s\n", qPrintable(error));
    });
    // Loaded before any editor is watched: the marks carry handle -1 until watchEditor places
    // their markers.
    loadBreakpoints();
    // Started by Start and stopped by sessionEnded. Poll(0) does not wait, so each tick handles
    // only what already arrived; the session's callbacks run from within it on the GUI thread.
    m_poll = new QTimer(this);
    m_poll->setInterval(20);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_session)
            m_session->Poll(0);
    });

    // The pages: call stack (with the stop's reason above it), variables,
    // watches and the program's output.
    auto *stackPage = new QWidget;
    auto *stackLayout = new QVBoxLayout(stackPage);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(tr("O programa não está em depuração."));
    m_status->setWordWrap(true);
    m_stack = MakeTree({tr("Rotina"), tr("Módulo"), tr("Linha")});
    m_stack->setRootIsDecorated(false);
    stackLayout->addWidget(m_status);
    stackLayout->addWidget(m_stack);
    // The row's position is passed, not its frame id; SelectFrame reads the id from kFrameRole.
    connect(m_stack, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { SelectFrame(m_stack->indexOfTopLevelItem(item)); });
    m_variables = MakeTree({tr("Nome"), tr("Valor"), tr("Tipo")});
    // Children of arrays, hashes and objects are fetched only when their row is first opened.
    connect(m_variables, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { expandVariable(item); });
    // The view goes on with the clicked row by a persistent index: the row
    // "mais ..." may go from within.
    connect(m_variables, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { ShowMore(item); });
    m_variables->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *copyVariable = new QAction(tr("Copiar valor"), m_variables);
    connect(copyVariable, &QAction::triggered, this, [this] {
        // Only rows with a parent: top-level rows are the scope groups, which have no value of
        // their own.
        if (QTreeWidgetItem *item = m_variables->currentItem(); item && item->parent())
            QGuiApplication::clipboard()->setText(WholeValue(item));
    });
    m_variables->addAction(copyVariable);
    // A double-click both starts an edit and reaches ShowMore; the "mais ..." row carries only
    // ItemIsEnabled, so it cannot be edited.
    m_variables->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Rows filled by the code are made with the tree's signals blocked, so what arrives here is
    // the user's edit; the typed value is sent as an expression.
    connect(m_variables, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 1)
            changeVariable(item);
    });
    m_workAreas = MakeTree({tr("Nome"), tr("Valor")});
    m_workAreas->setObjectName(QStringLiteral("DebugWorkAreas"));
    m_watch = MakeTree({tr("Expressão"), tr("Valor")});
    m_watch->setRootIsDecorated(false);
    m_watch->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_watch->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *addWatch = new QAction(tr("Adicionar inspeção"), m_watch);
    connect(addWatch, &QAction::triggered, this, [this] {
        // An empty row is added quietly and opened for editing; if the user leaves it empty,
        // tidyWatches removes it.
        AddWatch(QString());
        m_watch->editItem(m_watch->topLevelItem(m_watch->topLevelItemCount() - 1), 0);
    });
    auto *removeWatch = new QAction(tr("Remover inspeção"), m_watch);
    removeWatch->setShortcut(QKeySequence::Delete);
    removeWatch->setShortcutContext(Qt::WidgetShortcut);
    // With no current row this deletes a null pointer, which does nothing.
    connect(removeWatch, &QAction::triggered, this, [this] { delete m_watch->currentItem(); });
    auto *copyWatch = new QAction(tr("Copiar valor"), m_watch);
    connect(copyWatch, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *item = m_watch->currentItem())
            QGuiApplication::clipboard()->setText(WholeValue(item));
    });
    m_watch->addActions({addWatch, removeWatch, copyWatch});
    // An edit is committed from inside the view's own call (the item is
    // still in use there), so what it asks for runs afterwards. No pointer to
    // an item is kept for then: a row may be gone (Delete, a second change)
    // before the queued call runs, so that call looks at the rows as they are.
    connect(m_watch, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        // Only the expression column counts: fillWatches sets the value column with signals
        // blocked.
        if (column == 0)
            QTimer::singleShot(0, this, [this] { tidyWatches(); });
    });
    // An editor closed without a change (Escape on a new row) leaves the
    // empty row behind: it goes too.
    connect(m_watch->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { QTimer::singleShot(0, this, [this] { tidyWatches(); }); });
    auto *outputPage = new QWidget;
    auto *outputLayout = new QVBoxLayout(outputPage);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    m_output = new QPlainTextEdit;
    m_output->setReadOnly(true);
    // At most 5000 lines are kept; the oldest go first.
    m_output->setMaximumBlockCount(5000);
    m_output->setFont(QFont(QStringLiteral("Monospace")));
    // Program output is fed to m_log as raw bytes (onOutput in Start), which writes it into
    // m_output.
    m_log = std::make_unique<TTerminalLog>(m_output);
    m_programInput = new QLineEdit;
    m_programInput->setObjectName(QStringLiteral("DebugProgramInput"));
    m_programInput->setPlaceholderText(tr("Entrada do programa: Enter envia a linha, Ctrl+D encerra a entrada"));
    // Stays disabled until Start finds the session has an input pipe; Ctrl+D on an empty line is
    // handled in eventFilter.
    m_programInput->setEnabled(false);
    m_programInput->installEventFilter(this);
    connect(m_programInput, &QLineEdit::returnPressed, this, [this] { sendProgramInput(); });
    m_console = new QLineEdit;
    m_console->setPlaceholderText(tr("Expressão a avaliar (Enter), com o programa parado"));
    connect(m_console, &QLineEdit::returnPressed, this, [this] { evaluateConsoleLine(); });
    outputLayout->addWidget(m_output);
    outputLayout->addWidget(m_programInput);
    outputLayout->addWidget(m_console);
    bench.AddSidePage(TSide::Right, stackPage, tr("Pilha de chamadas"), false);
    bench.AddSidePage(TSide::Right, m_variables, tr("Variáveis"), false);
    bench.AddSidePage(TSide::Right, m_watch, tr("Inspeção"), false);
    bench.AddSidePage(TSide::Right, m_workAreas, tr("Áreas de trabalho"), false);
    bench.AddSidePage(TSide::Bottom, outputPage, tr("Depuração"), false);

    TActionRegistry &a = bench.Actions();
    auto stopped = [this] { return Stopped(); };
    // Pause is offered only while a session runs and is not stopped.
    auto running = [this] { return Active() && !m_session->IsStopped(); };
    // Continue, or (nothing being debugged) "Executar": the debug build, then the program under the debugger.
    auto projectRun = [this] { return m_bench->Actions().Action(QString(cmd::ProjectRun)); };
    // F5 resumes a stopped session; with no session it triggers the project's run action, which
    // builds for debugging and comes back through Start.
    a.Add(cmd::DebugContinue, tr("&Continuar"), QKeySequence(Qt::Key_F5), [this, projectRun] {
        if (Active())
            Resume(QStringLiteral("continue"));
        else if (QAction *run = projectRun(); run && run->isEnabled())
            run->trigger();
    }, [this, projectRun] { return Stopped() || (!Active() && projectRun() && projectRun()->isEnabled()); });
    a.Add(cmd::DebugStepOver, tr("&Passar por cima"), QKeySequence(Qt::Key_F10),
          [this] { Resume(QStringLiteral("next")); }, stopped);
    a.Add(cmd::DebugStepIn, tr("&Entrar"), QKeySequence(Qt::Key_F7), [this] { Resume(QStringLiteral("stepIn")); },
          stopped);
    a.Add(cmd::DebugStepOut, tr("&Sair da rotina"), QKeySequence(Qt::SHIFT | Qt::Key_F11),
          [this] { Resume(QStringLiteral("stepOut")); }, stopped);
    a.Add(cmd::DebugRunToCursor, tr("Executar até o c&ursor"), QKeySequence(Qt::CTRL | Qt::Key_F11),
          [this] { RunToCursor(); }, [this] { return Stopped() && m_bench->ActiveCodeEditor() != nullptr; });
    a.Add(cmd::DebugPause, tr("P&ausar"), QKeySequence(), [this] { Pause(); }, running);
    a.Add(cmd::DebugStop, tr("Pa&rar"), QKeySequence(Qt::SHIFT | Qt::Key_F10), [this] { Stop(); },
          [this] { return Active(); });
    // Scintilla counts lines from 0, breakpoints from 1, hence the + 1 below.
    a.Add(cmd::DebugToggleBreakpoint, tr("A&lternar ponto de parada"), QKeySequence(Qt::CTRL | Qt::Key_F5), [this] {
        QsciScintilla *editor = m_bench->ActiveCodeEditor();
        int line = 0, index = 0;
        if (!editor)
            return;
        editor->getCursorPosition(&line, &index);
        ToggleBreakpoint(m_bench->ActiveFileName(), line + 1);
    }, [this] { return m_bench->ActiveCodeEditor() != nullptr && !m_bench->ActiveFileName().isEmpty(); });
    a.Add(cmd::DebugBreakpointCondition, tr("Con&dição do ponto de parada..."), QKeySequence(), [this] { editCondition(); },
          [this] { return m_bench->ActiveCodeEditor() != nullptr && !m_bench->ActiveFileName().isEmpty(); });

    // Every code editor gets the breakpoint margin as it comes to the front.
    // (The session's tabs reopen after the tools joined, without a word: an
    // editor is taken too when the keyboard goes to it, which a click in its
    // margin does before the click is handled.)
    auto watchActive = [this] {
        if (QsciScintilla *editor = m_bench->ActiveCodeEditor(); editor && !m_bench->ActiveFileName().isEmpty())
            watchEditor(editor, m_bench->ActiveFileName());
    };
    // watchEditor returns at once for an editor already registered, so these three triggers may
    // fire often at little cost.
    connect(&bench.Events(), &TWorkbenchEvents::activeTabChanged, this, watchActive);
    QTimer::singleShot(0, this, watchActive);
    connect(qApp, &QApplication::focusChanged, this, watchActive);
}

// Registers an editor as the one showing a file: defines the markers, makes the breakpoint margin
// clickable, adds hover evaluation, places the file's marks and keeps them in step with edits.
// Keyed by absolute path; a second call with the same editor returns early, so the connections are
// made once per editor.
void TDebuggerTool::watchEditor(QsciScintilla *editor, const QString &fileName)
{
    const QString file = SameFile(fileName);
    if (m_editors.value(file) == editor)
        return;
    m_editors.insert(file, editor);
    editor->markerDefine(QsciScintilla::Circle, kBreakpointMarker);
    editor->setMarkerBackgroundColor(QColor(0xC0, 0x20, 0x20), kBreakpointMarker);
    editor->setMarkerForegroundColor(QColor(0x80, 0x10, 0x10), kBreakpointMarker);
    editor->markerDefine(QsciScintilla::Circle, kConditionMarker);
    editor->setMarkerBackgroundColor(QColor(0xE0, 0x80, 0x10), kConditionMarker);
    editor->setMarkerForegroundColor(QColor(0x80, 0x40, 0x08), kConditionMarker);
    editor->markerDefine(QsciScintilla::RightArrow, kCurrentGlyphMarker);
    editor->setMarkerBackgroundColor(QColor(0xF0, 0xD0, 0x20), kCurrentGlyphMarker);
    editor->markerDefine(QsciScintilla::Background, kCurrentLineMarker);
    editor->setMarkerBackgroundColor(QColor(0xFF, 0xF2, 0xA0), kCurrentLineMarker);
    // Three markers are added to the margin's mask; the current-line marker is a Background marker
    // and colours the whole line instead.
    editor->setMarginMarkerMask(kBreakpointMargin, editor->marginMarkerMask(kBreakpointMargin) |
                                                       (1 << kBreakpointMarker) | (1 << kConditionMarker) |
                                                       (1 << kCurrentGlyphMarker));
    editor->setMarginSensitivity(kBreakpointMargin, true);
    // The file is captured as its absolute path, so a click always toggles within the same m_marks
    // list.
    connect(editor, &QsciScintilla::marginClicked, this, [this, file](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == kBreakpointMargin)
            ToggleBreakpoint(file, line + 1);
    });
    // The value of the word under the mouse while the program is stopped.
    editor->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500);
    // The guarded pointer is checked before use; a negative position means the mouse is not over
    // text.
    connect(editor, &QsciScintilla::SCN_DWELLSTART, this, [this, editor = QPointer<QsciScintilla>(editor)](int position, int x, int y) {
        if (!editor || position < 0)
            return;
        if (const QString text = HoverText(editor, position); !text.isEmpty())
            QToolTip::showText(editor->viewport()->mapToGlobal(QPoint(x, y)), text, editor);
    });
    connect(editor, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    // Breakpoints set while the file was closed (or in an editor closed
    // since) come back on this one; their lines follow its edits.
    for (TMark &mark : m_marks[file])
        mark.handle = addMarker(editor, mark);
    // marks() reads each handle's current line back into its mark and merges marks pushed onto one
    // line; the list it returns is not needed here.
    connect(editor, &QsciScintilla::linesChanged, this, [this, file] { marks(file); });
    // An edit may move the file's breakpoints: they are written again once
    // the edits pause (the editor tells only of changes to come).
    connect(editor, &QsciScintilla::SCN_MODIFIED, this, [this, file](int, int type, const char *, int, int, int, int, int, int, int) {
        // Only the notices sent before an insertion or deletion count. The save then runs after
        // the pause, when marks() reads the lines as they have become.
        if (!(type & (QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE)))
            return;
        if (const auto it = m_marks.constFind(file); it != m_marks.constEnd() && !it->empty())
            scheduleSave();
    });
}

// Returns the marker's handle, which tracks the line as text moves. A mark with either condition
// gets the conditional symbol: TMark{12, "x > 3", ""} gives markerAdd(11, kConditionMarker).
int TDebuggerTool::addMarker(QsciScintilla *editor, const TMark &mark) const
{
    const bool conditional = !mark.condition.isEmpty() || !mark.hitCondition.isEmpty();
    return editor->markerAdd(mark.line - 1, conditional ? kConditionMarker : kBreakpointMarker);
}

// Returns the file's list after bringing it up to date with its editor. Though const, it rewrites
// m_marks and inserts an empty list for a file not seen before. With no editor for the file, the
// stored lines stand as they are.
std::vector<TDebuggerTool::TMark> &TDebuggerTool::marks(const QString &file) const
{
    std::vector<TMark> &list = m_marks[file];
    if (const QsciScintilla *editor = m_editors.value(file)) {
        // A marker removed from the editor (not by us) takes its breakpoint.
        std::erase_if(list, [editor](TMark &mark) {
            // A mark without a live handle (handle -1, or a marker deleted in the editor) gets -1
            // here and is erased, so while an editor is registered every kept mark has a marker.
            const int line = mark.handle < 0 ? -1 : editor->markerLine(mark.handle);
            mark.line = line + 1;
            return line < 0;
        });
        std::sort(list.begin(), list.end(), [](const TMark &a, const TMark &b) { return a.line < b.line; });
        // Two marks brought onto one line by an edit are one breakpoint.
        for (size_t i = 1; i < list.size();)
            if (list[i].line == list[i - 1].line) {
                // The cast is needed because this method is const while the editor's marker is
                // removed.
                const_cast<QsciScintilla *>(editor)->markerDeleteHandle(list[i].handle);
                list.erase(list.begin() + qsizetype(i));
            } else {
                ++i;
            }
    }
    return list;
}

QString TDebuggerTool::BreakpointsFile() const
{
    // Empty before Initialise sets m_bench, in which case loading and saving do nothing.
    return m_bench ? m_bench->Folders().ConfigFile(QStringLiteral("breakpoints.json")) : QString();
}

void TDebuggerTool::scheduleSave()
{
    if (m_saveTimer)
        m_saveTimer->start();
}

// Writes every file's marks as {"version": 1, "files": [{"file", "breakpoints": [{"line",
// "condition", "hitCondition"}]}]}, conditions only when set. Stopping the timer first keeps a
// pending write from repeating this one.
bool TDebuggerTool::SaveBreakpoints(QString *error)
{
    if (m_saveTimer)
        m_saveTimer->stop();
    const QString path = BreakpointsFile();
    // No place to write counts as success.
    if (path.isEmpty())
        return true;
    QJsonArray files;
    QStringList names = m_marks.keys();
    // Files are written in sorted order, so the same breakpoints give the same bytes.
    names.sort();
    for (const QString &file : names) {
        QJsonArray lines;
        // marks() refreshes the lines from the editor before they are written.
        for (const TMark &mark : marks(file)) {
            QJsonObject b;
            b[QStringLiteral("line")] = mark.line;
            if (!mark.condition.isEmpty())
                b[QStringLiteral("condition")] = mark.condition;
            if (!mark.hitCondition.isEmpty())
                b[QStringLiteral("hitCondition")] = mark.hitCondition;
            lines.append(b);
        }
        // A file whose breakpoints all went is left out instead of written with an empty list.
        if (!lines.isEmpty())
            files.append(QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("breakpoints"), lines}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("files"), files}}).toJson();
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

// A missing file is not an error; an unreadable or unparsable one, one of 16 MiB or more, or one
// of another version is moved aside as NAME.damaged so the next save starts fresh instead of
// overwriting it silently.
void TDebuggerTool::loadBreakpoints()
{
    QFile in(BreakpointsFile());
    if (in.fileName().isEmpty() || !in.exists())
        return;
    QJsonParseError parse;
    const QJsonDocument doc = in.open(QIODevice::ReadOnly) && in.size() < 16 * 1024 * 1024
                                  ? QJsonDocument::fromJson(in.readAll(), &parse)
                                  : QJsonDocument();
    if (!doc.isObject() || doc.object().value(QStringLiteral("version")).toInt() != 1) {
        // Said, and kept aside so the next write does not take it.
        std::fprintf(stderr, "vornstudio: %s\n",
                     qPrintable(tr("Os pontos de parada guardados em %1 não puderam ser lidos; o arquivo foi mantido como %1.damaged")
                                    .arg(in.fileName())));
        in.close();
        // QFile::rename does not replace an existing file, so an older .damaged copy is removed
        // first.
        QFile::remove(in.fileName() + QStringLiteral(".damaged"));
        QFile::rename(in.fileName(), in.fileName() + QStringLiteral(".damaged"));
        return;
    }
    for (const QJsonValue &fileValue : doc.object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = fileValue.toObject();
        const QString file = entry.value(QStringLiteral("file")).toString();
        if (file.isEmpty())
            continue;
        // Paths are normalised as SameFile does, so they match the keys editors are registered
        // under.
        std::vector<TMark> &list = m_marks[SameFile(file)];
        for (const QJsonValue &value : entry.value(QStringLiteral("breakpoints")).toArray()) {
            const QJsonObject b = value.toObject();
            const int line = b.value(QStringLiteral("line")).toInt();
            // Lines of 0 or below are dropped, and of two entries for one line the first is kept.
            if (line <= 0 || std::any_of(list.begin(), list.end(), [line](const TMark &m) { return m.line == line; }))
                continue;
            list.push_back(TMark{line, b.value(QStringLiteral("condition")).toString(),
                                 b.value(QStringLiteral("hitCondition")).toString(), -1});
        }
    }
}

// The editor registered for a file; with open true, a file not yet shown is opened through the
// workbench and the editor that comes to the front is taken as its own. Null when it is not open
// and open is false, or the open fails.
QsciScintilla *TDebuggerTool::editorOf(const QString &fileName, bool open)
{
    const QString file = SameFile(fileName);
    if (QsciScintilla *editor = m_editors.value(file))
        return editor;
    if (!open || !m_bench->OpenFile(file, QString()))
        return nullptr;
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    if (editor)
        watchEditor(editor, file);
    return editor;
}

std::vector<int> TDebuggerTool::Breakpoints(const QString &fileName) const
{
    std::vector<int> lines;
    for (const TMark &mark : marks(SameFile(fileName)))
        lines.push_back(mark.line);
    return lines;
}

// Removes the breakpoint on a 1-based line or adds a plain one. Without an editor the mark keeps
// handle -1 and gets its marker when watchEditor takes the file. The whole list then goes to a
// running program and a save is scheduled.
void TDebuggerTool::ToggleBreakpoint(const QString &fileName, int line)
{
    if (line <= 0 || fileName.isEmpty())
        return;
    const QString file = SameFile(fileName);
    QsciScintilla *editor = editorOf(file, false);
    std::vector<TMark> &list = marks(file);
    if (auto it = std::find_if(list.begin(), list.end(), [line](const TMark &m) { return m.line == line; });
        it != list.end()) {
        if (editor && it->handle >= 0)
            editor->markerDeleteHandle(it->handle);
        list.erase(it);
    } else {
        TMark mark{line, {}, {}, -1};
        if (editor)
            mark.handle = addMarker(editor, mark);
        list.push_back(mark);
    }
    sendBreakpoints(file);
    scheduleSave();
}

// Creates the breakpoint when the line has none, then stores both conditions trimmed; with both
// empty it becomes plain. The marker is replaced so its symbol matches the new kind.
void TDebuggerTool::SetBreakpointCondition(const QString &fileName, int line, const QString &condition,
                                           const QString &hitCondition)
{
    if (line <= 0 || fileName.isEmpty())
        return;
    const QString file = SameFile(fileName);
    QsciScintilla *editor = editorOf(file, false);
    std::vector<TMark> &list = marks(file);
    auto it = std::find_if(list.begin(), list.end(), [line](const TMark &m) { return m.line == line; });
    if (it == list.end())
        it = list.insert(list.end(), TMark{line, {}, {}, -1});
    it->condition = condition.trimmed();
    it->hitCondition = hitCondition.trimmed();
    // The marker says whether the breakpoint is plain or conditional.
    if (editor) {
        if (it->handle >= 0)
            editor->markerDeleteHandle(it->handle);
        it->handle = addMarker(editor, *it);
    }
    sendBreakpoints(file);
    scheduleSave();
}

std::pair<QString, QString> TDebuggerTool::BreakpointCondition(const QString &fileName, int line) const
{
    for (const TMark &mark : marks(SameFile(fileName)))
        if (mark.line == line)
            return {mark.condition, mark.hitCondition};
    return {};
}

// Edits the breakpoint under the cursor of the active editor. Cancel changes nothing; OK sets the
// conditions through SetBreakpointCondition, creating a breakpoint if the line had none.
void TDebuggerTool::editCondition()
{
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    const QString file = m_bench->ActiveFileName();
    if (!editor || file.isEmpty())
        return;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    const auto [condition, hits] = BreakpointCondition(file, line + 1);
    QDialog dialog(m_bench->Window());
    dialog.setWindowTitle(tr("Condição do ponto de parada"));
    auto *form = new QFormLayout(&dialog);
    auto *conditionEdit = new QLineEdit(condition, &dialog);
    conditionEdit->setPlaceholderText(tr("sempre"));
    auto *hitsEdit = new QLineEdit(hits, &dialog);
    hitsEdit->setPlaceholderText(tr("toda passagem"));
    form->addRow(new QLabel(tr("Linha %1 de %2").arg(line + 1).arg(QFileInfo(file).fileName()), &dialog));
    form->addRow(tr("Parar quando (expressão):"), conditionEdit);
    form->addRow(tr("Na passagem (5, >5, >=5, %5):"), hitsEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() == QDialog::Accepted)
        SetBreakpointCondition(file, line + 1, conditionEdit->text(), hitsEdit->text());
}

// Sends the file's whole list, which replaces the file's earlier ones in the program. Without a
// session nothing is sent; Start sends them all when the next one begins.
void TDebuggerTool::sendBreakpoints(const QString &file)
{
    if (!Active())
        return;
    std::vector<TDebugBreakpoint> breakpoints;
    for (const TMark &mark : marks(file))
        breakpoints.push_back({mark.line, mark.condition, mark.hitCondition, false});
    QString error;
    // A running program answers at its next lines; the reply need not be waited for long.
    if (!m_session->SetBreakpoints(file, breakpoints, &error))
        setStatus(tr("Os pontos de parada de %1 não chegaram ao programa: %2").arg(QFileInfo(file).fileName(), error));
}

bool TDebuggerTool::Start(const TDebugSession::Launch &launch, QString *error)
{
    // Only one session at a time: a running one is ended first.
    if (Active())
        Stop();
    m_session = std::make_unique<TDebugSession>();
    m_folder = launch.workingFolder;
    m_log->Reset();
    // Output and input on this page when no terminal shows the program.
    TDebugSession::Launch effective = launch;
    // The caller's inputPipe is replaced: a pipe only when no terminal or outside starter gives
    // the program its own input.
    effective.inputPipe = !launch.throughTerminal && !launch.startElsewhere;
    m_session->onOutput = [this](const QByteArray &bytes) { m_log->Feed(bytes); };
    // The stop is shown later from the event loop, since showStop sends requests of its own; the
    // flag keeps several stops in a row from queueing more than one showStop.
    m_session->onStopped = [this](const TDebugStop &) {
        // Shown from the event loop: the pages ask the program for more.
        if (!m_stopPending) {
            m_stopPending = true;
            QTimer::singleShot(0, this, [this] { showStop(); });
        }
    };
    // The end of a session that failed to start, or of an earlier one, is
    // not this session's.
    const int number = ++m_sessionNumber;
    m_session->onExited = [this, number](int exitCode) {
        QTimer::singleShot(0, this, [this, exitCode, number] {
            if (number == m_sessionNumber)
                sessionEnded(exitCode);
        });
    };
    QString why;
    if (!m_session->Start(effective, &why)) {
        m_session.reset();
        setStatus(tr("O programa não pôde ser depurado: %1").arg(why));
        if (error)
            *error = why;
        return false;
    }
    // The entry stop may have set the flag during Start; clearing it lets the next real stop queue
    // its own showStop.
    m_stopPending = false; // the entry stop is passed over
    // Files come both from open editors and from stored marks, so breakpoints of closed files
    // reach the program too.
    QStringList files = m_editors.keys();
    files << m_marks.keys();
    files.removeDuplicates();
    // The program knows its modules by file name: of files of one name in
    // different folders, the ones below the program's folder speak for it
    // (another project's main.prg would replace its breakpoints).
    for (const QString &file : files) {
        if (Breakpoints(file).empty())
            continue;
        const QString name = QFileInfo(file).fileName();
        // The trailing '/' keeps /w/app2/main.prg from counting as below /w/app.
        const bool ownFolder = !launch.workingFolder.isEmpty() && file.startsWith(QDir(launch.workingFolder).absolutePath() + u'/');
        const bool ownTaken = std::any_of(files.begin(), files.end(), [&](const QString &other) {
            return other != file && QFileInfo(other).fileName() == name && !Breakpoints(other).empty()
                && other.startsWith(QDir(launch.workingFolder).absolutePath() + u'/');
        });
        // Example: /w/app/main.prg and /other/main.prg both have breakpoints and the working
        // folder is /w/app: the second is skipped. When neither lies below the folder, both are
        // sent.
        if (!launch.workingFolder.isEmpty() && !ownFolder && ownTaken)
            continue;
        sendBreakpoints(file);
    }
    m_bench->ShowSidePage(m_stack->parentWidget(), false);
    m_bench->ShowSidePage(m_variables, false);
    m_bench->ShowSidePage(m_watch, false);
    m_bench->ShowSidePage(m_workAreas, false);
    m_bench->ShowSidePage(m_output->parentWidget(), false);
    // Enabled only when the session gave the program a pipe for its standard input.
    m_programInput->setEnabled(m_session->HasInput());
    m_poll->start();
    // The program waits at its entry stop; this lets it run to the first breakpoint or its end.
    Resume(QStringLiteral("continue"));
    return true;
}

// The field is cleared before the checks, so text typed with no pipe open is dropped.
void TDebuggerTool::sendProgramInput()
{
    const QString line = m_programInput->text();
    m_programInput->clear();
    if (!m_session || !m_session->HasInput())
        return;
    // Enter as a terminal sends it to a program that drives the screen (it
    // shows what it reads); a line, echoed here, to one that reads lines.
    if (m_log->DrivesScreen()) {
        // No echo here: a program that drives the screen shows what it reads itself.
        m_session->WriteInput(line.toUtf8() + '\r');
        return;
    }
    // The line is echoed only when it was written, so input lost to a closed pipe does not show.
    if (m_session->WriteInput(line.toUtf8() + '\n'))
        m_log->Echo(line);
}

bool TDebuggerTool::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_programInput && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only on an empty line, as in a terminal. The input is closed for good and the field
        // disabled; the key is consumed.
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier && m_programInput->text().isEmpty()) {
            if (m_session)
                m_session->CloseInput();
            m_programInput->setEnabled(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Does nothing unless stopped. The current-line marker goes first, so it does not stay on a line
// the program has left; actions are updated so stepping turns off while it runs.
void TDebuggerTool::Resume(const QString &command)
{
    if (!Stopped())
        return;
    clearCurrentLine();
    QString error;
    if (!m_session->Resume(command, &error))
        setStatus(error);
    else
        setStatus(tr("Executando..."));
    m_bench->UpdateActions();
}

// Runs to the cursor's 1-based line in the active file; the next stop arrives through onStopped
// like any other.
void TDebuggerTool::RunToCursor()
{
    QsciScintilla *editor = m_bench->ActiveCodeEditor();
    if (!Stopped() || !editor)
        return;
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    clearCurrentLine();
    QString error;
    if (!m_session->RunToCursor(m_bench->ActiveFileName(), line + 1, &error))
        setStatus(error);
    m_bench->UpdateActions();
}

// The program stops at its next lines; the stop arrives through onStopped and is shown by
// showStop.
void TDebuggerTool::Pause()
{
    QString error;
    if (Active() && !m_session->Pause(&error))
        setStatus(error);
}

void TDebuggerTool::Stop()
{
    if (!m_session)
        return;
    // Cleared first so the exit caused by Terminate does not queue a second sessionEnded; the end
    // is handled here directly, with -1 unless the program had ended on its own.
    m_session->onExited = nullptr;
    m_session->Terminate();
    sessionEnded(m_session->ExitCode());
}

// Handles an end once: m_session is released below, so a second call finds it null and returns.
void TDebuggerTool::sessionEnded(int exitCode)
{
    if (!m_session)
        return;
    m_poll->stop();
    m_session->onStopped = nullptr;
    m_session->onOutput = nullptr;
    m_session->onExited = nullptr;
    m_programInput->setEnabled(false);
    // Ended from within the session's own call: it goes once that returned.
    QTimer::singleShot(0, this, [session = std::shared_ptr<TDebugSession>(m_session.release())] {});
    clearCurrentLine();
    m_stack->clear();
    m_variables->clear();
    m_workAreas->clear();
    // Watches keep their expressions for the next session; only their values go.
    for (int i = 0; i < m_watch->topLevelItemCount(); ++i)
        m_watch->topLevelItem(i)->setText(1, QString());
    setStatus(tr("O programa terminou (código %1).").arg(exitCode));
    m_bench->UpdateActions();
    emit ended();
}

// Finds the source file of a module the program names, in order: an existing absolute path; an
// open file of that name below the working or project folder; any open file of that name; a file
// found on disk below those folders (names compared case-insensitively). Example: module
// "main.prg", open /a/main.prg and /w/app/main.prg, working folder /w/app: the second is returned.
// Empty when none matches.
QString TDebuggerTool::fileOfModule(const QString &module) const
{
    if (module.isEmpty())
        return {};
    if (QFileInfo(module).isAbsolute() && QFileInfo::exists(module))
        return module;
    const QString name = QFileInfo(module).fileName();
    QStringList roots{m_folder};
    if (!m_bench->CurrentProjectFile().isEmpty())
        roots << QFileInfo(m_bench->CurrentProjectFile()).absolutePath();
    // An open file of that name; of several (another project's main.prg
    // open too), the one below the program's or the project's folder.
    QString open;
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        if (QFileInfo(it.key()).fileName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &root : roots)
            if (!root.isEmpty() && it.key().startsWith(QDir(root).absolutePath() + u'/'))
                return it.key();
        if (open.isEmpty())
            open = it.key();
    }
    if (!open.isEmpty())
        return open;
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        // At most 20,000 entries are visited below each folder, matching or not, so a huge tree
        // cannot hold up a stop for long.
        for (int seen = 0; files.hasNext() && seen < 20000; ++seen)
            if (files.next(), files.fileName().compare(name, Qt::CaseInsensitive) == 0)
                return files.filePath();
    }
    return {};
}

// Runs from the event loop after a stop. If the program was resumed or ended meanwhile, nothing is
// shown. It reads the session's latest stop, so stops that came in a row show as the last one.
void TDebuggerTool::showStop()
{
    m_stopPending = false;
    if (!Stopped())
        return;
    const TDebugStop &stop = m_session->LastStop();
    m_stack->clear();
    // Rows follow the reply's order, innermost first; the frame id goes in kFrameRole for later
    // requests.
    for (const TDebugFrame &frame : stop.frames) {
        auto *item = new QTreeWidgetItem(m_stack, {frame.function, frame.module, QString::number(frame.line)});
        item->setData(0, kFrameRole, frame.id);
    }
    if (stop.reason == QLatin1String("error"))
        setStatus(tr("Erro de execução: %1").arg(stop.text));
    else if (stop.reason == QLatin1String("breakpoint") && !stop.text.isEmpty())
        setStatus(tr("Parado num ponto de parada: %1").arg(stop.text)); // a condition that did not say yes or no
    else if (stop.reason == QLatin1String("breakpoint"))
        setStatus(tr("Parado num ponto de parada."));
    else if (stop.reason == QLatin1String("pause"))
        setStatus(tr("Pausado."));
    else
        setStatus(tr("Parado."));
    // Row 0 is the innermost frame: its line is shown and the pages are filled for it.
    SelectFrame(0);
    m_bench->ShowSidePage(m_stack->parentWidget(), true);
    m_bench->UpdateActions();
    emit stopped();
}

// Makes a stack row the current frame: m_frame, the frame id, is what every later variable, watch
// and hover request uses. Shows the frame's line with both current markers, records the file for
// clearCurrentLine, then refills the pages.
void TDebuggerTool::SelectFrame(int index)
{
    if (!Stopped() || index < 0 || index >= m_stack->topLevelItemCount())
        return;
    QTreeWidgetItem *item = m_stack->topLevelItem(index);
    m_stack->setCurrentItem(item);
    m_frame = item->data(0, kFrameRole).toInt();
    clearCurrentLine();
    const QString file = fileOfModule(item->text(1));
    const int line = item->text(2).toInt();
    if (QsciScintilla *editor = file.isEmpty() ? nullptr : editorOf(file, true); editor && line > 0) {
        // editorOf brings a newly opened file to the front, but an editor already registered may
        // sit behind another tab, so it is opened again to show it.
        if (m_bench->ActiveFileName().isEmpty() || SameFile(m_bench->ActiveFileName()) != SameFile(file))
            m_bench->OpenFile(file, QString());
        editor->markerAdd(line - 1, kCurrentGlyphMarker);
        editor->markerAdd(line - 1, kCurrentLineMarker);
        editor->setCursorPosition(line - 1, 0);
        editor->ensureLineVisible(line - 1);
        m_currentFile = SameFile(file);
    } else if (!item->text(1).isEmpty()) {
        // A module with no file found is told in the status; the pages below are still filled.
        setStatus(m_status->text() + u' ' + tr("(%1 não foi encontrado no projeto)").arg(item->text(1)));
    }
    fillVariables();
    fillWorkAreas();
    fillWatches();
}

// The 1-based line carrying the current-line marker in the current file's editor; 0 with no such
// editor or marker.
int TDebuggerTool::CurrentLine() const
{
    const QsciScintilla *editor = m_editors.value(m_currentFile);
    if (!editor)
        return 0;
    const int line = editor->markerFindNext(0, 1 << kCurrentLineMarker);
    return line < 0 ? 0 : line + 1;
}

void TDebuggerTool::clearCurrentLine()
{
    if (QsciScintilla *editor = m_editors.value(m_currentFile)) {
        editor->markerDeleteAll(kCurrentGlyphMarker);
        editor->markerDeleteAll(kCurrentLineMarker);
    }
    m_currentFile.clear();
}

// Rebuilds the variables page: one group per scope, each asking for its first page at once, with
// only Locals open. Signals are blocked so rows made here never reach changeVariable.
void TDebuggerTool::fillVariables()
{
    const QSignalBlocker quiet(m_variables);
    m_variables->clear();
    const struct
    {
        const char *caption;
        const char *scope;
    } scopes[] = {{QT_TR_NOOP("Locais"), "locals"},     {QT_TR_NOOP("Estáticas"), "statics"},
                  {QT_TR_NOOP("Privadas"), "privates"}, {QT_TR_NOOP("Públicas"), "publics"},
                  {QT_TR_NOOP("Áreas de trabalho"), "work areas"}};
    for (const auto &scope : scopes) {
        auto *group = new QTreeWidgetItem(m_variables, {tr(scope.caption)});
        group->setData(0, kScopeRole, QString::fromLatin1(scope.scope));
        addVariableRows(group, 0);
        // string_view compares the characters, not the pointers.
        group->setExpanded(scope.scope == std::string_view("locals"));
    }
}

// Rebuilds the work areas page: one request for the list, then one per area and one per row that
// has a reference, all fully open. A failed request shows its error in the value column.
void TDebuggerTool::fillWorkAreas()
{
    m_workAreas->clear();
    QString error;
    const auto areas = m_session->Variables(m_frame, QStringLiteral("work areas"), &error);
    if (!areas) {
        new QTreeWidgetItem(m_workAreas, {QString(), error});
        return;
    }
    if (areas->empty()) {
        auto *none = new QTreeWidgetItem(m_workAreas, {tr("Nenhuma tabela aberta")});
        none->setFirstColumnSpanned(true);
        return;
    }
    // The front end names a hash's rows by their keys, quoted as strings.
    auto unquoted = [](const QString &text) {
        // Example: "abc" with its quotes gives abc; a single quote character (size below 2) stays
        // as it is.
        return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"') ? text.mid(1, text.size() - 2) : text;
    };
    // Each area with what the program's debugging front end gives of it,
    // the current record's fields beneath, all open: the page is read at a
    // glance at each stop.
    for (const TDebugVariable &area : *areas) {
        auto *item = new QTreeWidgetItem(m_workAreas, {area.name});
        QString summary;
        // An area without a reference gets no rows.
        const auto rows = area.reference > 0 ? m_session->Children(area.reference, &error) : std::nullopt;
        if (!rows) {
            item->setText(1, error);
            continue;
        }
        for (const TDebugVariable &row : *rows) {
            const QString name = unquoted(row.name);
            auto *child = new QTreeWidgetItem(item, {name, row.reference > 0 ? QString() : row.value});
            if (row.reference > 0) {
                // When a record's fields cannot be fetched, its row stays without children.
                if (const auto fields = m_session->Children(row.reference, &error)) {
                    for (const TDebugVariable &field : *fields)
                        new QTreeWidgetItem(child, {unquoted(field.name), field.value});
                }
                child->setExpanded(true);
            }
            // untranslated: the names the front end gives
            if (name == QLatin1String("Driver"))
                summary = unquoted(row.value) + summary;
            else if (name == QLatin1String("Registro"))
                summary += tr("  registro %1").arg(row.value);
            else if (name == QLatin1String("Registros"))
                summary += tr(" de %1").arg(row.value);
        }
        item->setText(1, summary);
        item->setExpanded(true);
    }
}

// Adds one page of children from element start. The parent is either a scope group (kScopeRole
// set, variables of m_frame) or a variable row (children of its reference). count 0 leaves the
// page size to the front end; total receives how many there are.
void TDebuggerTool::addVariableRows(QTreeWidgetItem *parent, int start)
{
    QString error;
    int total = 0;
    const QString scope = parent->data(0, kScopeRole).toString();
    const auto variables = scope.isEmpty()
                               ? m_session->Children(parent->data(0, kReferenceRole).toInt(), &error, {start, 0, 0}, &total)
                               : m_session->Variables(m_frame, scope, &error, {start, 0, 0}, &total);
    // A failed request leaves one row with the error in the value column.
    if (!variables) {
        new QTreeWidgetItem(parent, {QString(), error});
        return;
    }
    for (const TDebugVariable &v : *variables)
        AddVariableRow(parent, v);
    // The program sends a page at a time: the rest when asked for.
    const int shown = start + int(variables->size());
    // The non-empty check keeps a page that came back empty from adding a row that would ask again
    // from the same start. Example: total 2500, page 1000, start 0: shown 1000, "mais 1500 de
    // 2500", kMoreRole 1000.
    if (shown < total && !variables->empty()) {
        auto *more = new QTreeWidgetItem(
            parent, {tr("mais %1 de %2 (clique duas vezes para mostrar)").arg(total - shown).arg(total)});
        more->setData(0, kMoreRole, shown);
        more->setFlags(Qt::ItemIsEnabled);
        // Across the columns: the name column is too narrow for the sentence.
        more->setFirstColumnSpanned(true);
        more->setToolTip(0, more->text(0));
    }
}

// Replaces a "mais ..." row with the next page. The row is deleted before the new rows are added,
// so they follow the earlier elements in order. Signals are blocked, as the rows are not user
// edits.
void TDebuggerTool::ShowMore(QTreeWidgetItem *moreRow)
{
    QTreeWidgetItem *parent = moreRow ? moreRow->parent() : nullptr;
    if (!parent || !moreRow->data(0, kMoreRole).isValid() || !Stopped())
        return;
    const int start = moreRow->data(0, kMoreRole).toInt();
    const QSignalBlocker quiet(m_variables);
    delete moreRow;
    addVariableRows(parent, start);
}

// The whole value of a watch or variable row for copying. Empty for a "mais ..." row; the shown
// text when it is not truncated or the program is not stopped, or when asking fails.
QString TDebuggerTool::WholeValue(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kMoreRole).isValid())
        return {};
    // Shown whole already, or nothing to ask (the program runs).
    if (!item->data(0, kTruncatedRole).toBool() || !Stopped())
        return item->text(1);
    QString error;
    std::optional<TDebugVariable> whole;
    if (item->data(0, kWatchRole).toBool()) {
        whole = m_session->Evaluate(item->text(0).trimmed(), m_frame, &error, TDebugSession::kWholeValue);
    } else if (QTreeWidgetItem *parent = item->parent()) {
        // The element at the row's place in its list, alone and whole.
        const TDebugRange one{parent->indexOfChild(item), 1, TDebugSession::kWholeValue};
        const QString scope = parent->data(0, kScopeRole).toString();
        const auto list = scope.isEmpty() ? m_session->Children(parent->data(0, kReferenceRole).toInt(), &error, one)
                                          : m_session->Variables(m_frame, scope, &error, one);
        if (list && list->size() == 1 && list->front().name == item->text(0))
            whole = list->front();
    }
    return whole ? whole->value : item->text(1);
}

// Sends the edited value column as an expression the program evaluates; typing 1+2 stores 3. A row
// directly under a scope group is a frame variable (reference 0); any deeper row is an element of
// its parent's reference.
void TDebuggerTool::changeVariable(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    if (!parent || !Stopped())
        return;
    // An element of an array, hash or object, or a variable of the frame.
    const int reference = parent->parent() ? parent->data(0, kReferenceRole).toInt() : 0;
    QString error;
    const auto changed = m_session->SetVariable(m_frame, reference, item->text(0), item->text(1), &error);
    const QSignalBlocker quiet(m_variables);
    // On failure the page is rebuilt, so the typed text gives way to the program's values again.
    if (!changed) {
        setStatus(tr("%1 não foi alterada: %2").arg(item->text(0), error));
        fillVariables();
        return;
    }
    // The row shows the program's own rendering and type; other variable rows keep what they
    // showed, while the watches are evaluated again since they may depend on the change.
    item->setText(1, changed->value);
    item->setText(2, changed->type);
    item->setData(0, kTruncatedRole, changed->truncated);
    fillWatches();
}

// Fetches a row's children on its first opening only. The filled flag is set before the request,
// so a failed request is not repeated and its error row stays; values refresh on the next
// fillVariables.
void TDebuggerTool::expandVariable(QTreeWidgetItem *item)
{
    const int reference = item->data(0, kReferenceRole).toInt();
    if (reference <= 0 || item->data(0, kFilledRole).toBool() || !Stopped())
        return;
    item->setData(0, kFilledRole, true);
    const QSignalBlocker quiet(m_variables);
    addVariableRows(item, 0);
    // With nothing inside, the indicator goes so the row no longer looks openable.
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TDebuggerTool::AddWatch(const QString &expression)
{
    // Made quietly: each change of a new row would otherwise be taken for the
    // user's edit of an empty expression.
    {
        const QSignalBlocker quiet(m_watch);
        auto *item = new QTreeWidgetItem(m_watch, {expression});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, kWatchRole, true);
    }
    // An empty row is not evaluated; it waits for the user's expression.
    if (!expression.isEmpty())
        fillWatches();
}

// Removes the empty watch rows, except the one being edited, and evaluates the rest again. Runs
// queued after an edit or a closed editor.
void TDebuggerTool::tidyWatches()
{
    // A row being edited stays, empty or not: it is the one the user types in.
    QTreeWidgetItem *editing = nullptr;
    // The open editor widget lives in the viewport; the row under its centre is the row being
    // edited.
    if (QWidget *focus = QApplication::focusWidget(); focus && !focus->isHidden() && m_watch->viewport()->isAncestorOf(focus))
        editing = m_watch->itemAt(focus->mapTo(m_watch->viewport(), focus->rect().center()));
    // From the last row back, so taking a row leaves the indices still to visit unchanged.
    for (int i = m_watch->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = m_watch->topLevelItem(i);
        if (item != editing && item->text(0).trimmed().isEmpty())
            delete m_watch->takeTopLevelItem(i);
    }
    fillWatches();
}

// Evaluates every non-empty watch in the current frame, or empties the values when the program is
// not stopped. Signals are blocked so these changes do not reach tidyWatches.
void TDebuggerTool::fillWatches()
{
    const QSignalBlocker quiet(m_watch);
    for (int i = 0; i < m_watch->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_watch->topLevelItem(i);
        const QString expression = item->text(0).trimmed();
        if (expression.isEmpty())
            continue;
        if (!Stopped()) {
            item->setText(1, QString());
            continue;
        }
        QString error;
        const auto value = m_session->Evaluate(expression, m_frame, &error);
        // A failed evaluation shows its error as the value.
        item->setText(1, value ? value->value : error);
        item->setData(0, kTruncatedRole, value && value->truncated);
    }
}

QString TDebuggerTool::HoverText(QsciScintilla *editor, int position)
{
    if (!Stopped() || !editor)
        return {};
    // Word boundaries from Scintilla with only word characters counted, around the mouse position.
    const long start = editor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, position, true);
    const long end = editor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, position, true);
    // No word (end not after start) or one of more than 256 characters gives no tooltip.
    if (end <= start || end - start > 256)
        return {};
    const QString name = editor->text(int(start), int(end));
    // Names only: the program runs what it evaluates, and a word is no call.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return {};
    // A tooltip shows the start of a long string (its length follows it).
    QString error;
    // Up to 1024 bytes of a string; a failed evaluation gives no tooltip.
    const auto value = m_session->Evaluate(name, m_frame, &error, 1024);
    return value ? name + QStringLiteral(" = ") + value->value : QString();
}

// Evaluates the console's line in the current frame and writes it, prefixed by "> ", with its
// answer line by line into the output page. Errors are shown as the answer; when the program is
// not stopped nothing is asked. The console is cleared either way.
void TDebuggerTool::evaluateConsoleLine()
{
    const QString expression = m_console->text().trimmed();
    if (expression.isEmpty())
        return;
    QString answer;
    if (!Stopped()) {
        answer = tr("(o programa não está parado)");
    } else {
        QString error;
        const auto value = m_session->Evaluate(expression, m_frame, &error);
        answer = value ? value->value : error;
        fillWatches(); // the expression may have changed what they show
    }
    m_log->AppendLine(QStringLiteral("> ") + expression);
    for (const QString &line : answer.split(u'\n'))
        m_log->AppendLine(line);
    m_console->clear();
}

void TDebuggerTool::setStatus(const QString &text) { m_status->setText(text); }

} // namespace vorn
