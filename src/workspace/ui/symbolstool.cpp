/*
 * Keeps the current project's code model and symbol list in step with edits, saves and changes
 * made on disk, and answers requests that need a file analysed first. modelProject builds the
 * model for the current project or updates it, watches the project's files, and tells the model
 * the text of each modified tab. TellModel and forgetText keep m_told equal to the texts the model
 * reads in place of the disk. The model's analysed callback comes back on this object's thread as
 * fileAnalysed, which answers a waiting request and refreshes tab symbols from the analysis. Files
 * changed on disk are queued and read a few at a time, while a full symbol rebuild runs on a
 * worker thread and is swapped in only when not cancelled.
 */
#include "workspace/ui/symbolstool.h"
#include "workbench/commandids.h"

#include "workspace/ui/windowbench.h"
#include "builder/compilerlist.h"
#include "builder/ppoptions.h"
#include "codemodel/codemodel.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"

#include "core/userprompt.h"
#include "project/project.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
#include "textutils/modeltags.h"
#include "textutils/taglist.h"
#include "textutils/projecttags.h"
#include "core/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"
#include "workspace/ui/projectdiskwatch.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <atomic>

namespace vorn {

namespace {

// How long completion asked for by hand waits for the text just typed to be analysed.
constexpr int kFreshModelWaitMs = 250;

} // namespace

// One request waiting for analysis: the editor shows the status, and the QPointer turns null if
// that editor goes. everything also waits for the whole model to be idle, and answer runs once the
// wait is over. Only one is kept: a new request drops the one before it.
struct TSymbolsTool::Pending
{
    QPointer<TFormEditor> editor;
    QString file;
    bool everything = false;
    std::function<void()> answer;
};

TSymbolsTool::TSymbolsTool(IWindowBench &bench) : m_bench(bench) {}

TSymbolsTool::~TSymbolsTool() { StopProjectSymbolsRefresh(); }

// Checks with zero timeouts, so it never blocks. True means the caller answers now: there is no
// model, or the file is analysed and, for everything, the model is idle. Otherwise this request
// replaces any earlier one, the editor shows the status, and false is returned; answerPending runs
// answer later.
bool TSymbolsTool::AnalysedOrLater(TVornTabSheet *tab, const QString &file, bool everything, std::function<void()> answer)
{
    TCodeModel *model = CodeModel();
    if (!model || (model->WaitForFile(file, 0) && (!everything || model->WaitIdle(0))))
        return true;
    dropPending();
    m_pending = std::make_unique<Pending>(Pending{tab ? tab->Editor() : nullptr, file, everything, std::move(answer)});
    if (m_pending->editor)
        m_pending->editor->SetWorkStatus(tr("Analisando o projeto…"));
    return false;
}

void TSymbolsTool::dropPending()
{
    if (!m_pending)
        return;
    if (m_pending->editor)
        m_pending->editor->SetWorkStatus(QString());
    m_pending.reset();
}

// Runs on each fileAnalysed. The answer is moved out and the request dropped before it runs, so an
// answer that calls AnalysedOrLater again stores its new request without losing it, and the
// editor's status is already cleared.
void TSymbolsTool::answerPending()
{
    if (!m_pending)
        return;
    TCodeModel *model = CodeModel();
    // The model went away (project closed or switched): the request is dropped and its answer
    // never runs.
    if (!model) {
        dropPending();
        return;
    }
    if (!model->WaitForFile(m_pending->file, 0) || (m_pending->everything && !model->WaitIdle(0))) {
        // A file counts as analysed only after its signal was sent: look again soon.
        QTimer::singleShot(50, this, &TSymbolsTool::answerPending);
        return;
    }
    const std::function<void()> answer = std::move(m_pending->answer);
    dropPending();
    answer();
}

// Without a project this is the same as closing it. The model is rebuilt only when the project
// file changed; otherwise it gets the new options and keeps its analyses.
void TSymbolsTool::modelProject()
{
    const TProject *project = m_bench.Projects().Current();
    if (!project) {
        ProjectClosed();
        return;
    }
    TCodeModelOptions options;
    options.Preprocessor = PreprocessorOptionsFor(project, &m_bench.Compilers());
    // The project's symbol list reads its files alike.
    if (TTagList *list = ProjectTagList(*project))
        list->SetSourceOptions(std::make_shared<TPPOptions>(options.Preprocessor));
    // Only files with a known source language go to the model and the disk watch.
    QStringList files;
    for (const TRebuildFile &file : ProjectSymbolFiles(*project))
        if (SourceLanguageOf(file.fileName) != TSourceLanguage::None)
            files << file.fileName;
    m_modelOptions = std::make_shared<const TPPOptions>(options.Preprocessor);
    // A new model means the waiting file and the told texts belong to the old one, so both are
    // dropped.
    if (!m_model || m_modelProject != project->FileName()) {
        dropPending();
        m_model = std::make_unique<TCodeModel>(options);
        // What calls may name without the project declaring it (the API
        // lists hold the reference's functions too), for the model's hints.
        QStringList known;
        for (const QString &listName : ApiListNames())
            if (const TTagList *list = FindApiList(listName))
                for (int i = 0; i < list->Count(); ++i)
                    known << list->Items(i)->SymbolName;
        m_model->SetKnownFunctions(HarbourKnownFunctions(options.Preprocessor.CompilerInclude, known));
        m_modelProject = project->FileName();
        m_told.clear();
        // Told on a worker thread; the window hears it on its own. The model
        // ends its workers before this object goes.
        m_model->SetAnalysedCallback([this](const QString &path) {
            // The callback runs on a worker thread; the queued call emits fileAnalysed on this
            // object's thread.
            QMetaObject::invokeMethod(this, [this, path] { Q_EMIT fileAnalysed(path); }, Qt::QueuedConnection);
        });
    } else {
        m_model->SetOptions(options);
    }
    m_model->SetFiles(files);
    // Changes other programs make to the files (a checkout, a generator).
    if (!m_diskWatch) {
        m_diskWatch = new TProjectDiskWatch(this);
        // lost means the watch lost track of changes, so every watched file counts as changed.
        // Paths are cleaned so they match the keys of m_watchedUnits.
        m_diskWatch->OnChanges = [this](const std::vector<TTreeWatch::TChange> &changes, bool lost) {
            QStringList changed;
            if (lost) {
                changed = m_watchedFiles;
            } else {
                for (const TTreeWatch::TChange &c : changes)
                    changed << QDir::cleanPath(c.Path);
            }
            diskChanged(changed);
        };
    }
    // The watch and the path-to-unit map are rebuilt only when the file list changed. Map keys are
    // cleaned absolute paths.
    if (files != m_watchedFiles) {
        m_watchedFiles = files;
        m_watchedUnits.clear();
        for (const TRebuildFile &file : ProjectSymbolFiles(*project))
            m_watchedUnits.insert(QDir::cleanPath(QFileInfo(file.fileName).absoluteFilePath()), file.unitID);
        m_diskWatch->Watch(files);
    }
    // The open texts stand for their files.
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab && tab->Editor() && tab->Editor()->Modified())
            TellModel(tab);
    Q_EMIT modelChanged();
}

// A header is always passed to the model. Files outside the project's units are ignored. A file
// whose text the model holds from a tab is not read from disk again, but its symbols are still
// queued. A path already queued is not added twice, and the timer starts only when something new
// was queued.
void TSymbolsTool::diskChanged(const QStringList &files)
{
    TCodeModel *model = CodeModel();
    const TProject *project = m_bench.Projects().Current();
    if (!model || !project)
        return;
    bool due = false;
    for (const QString &path : files) {
        // A header read by the project's files; the editor's text stands for
        // a file it holds (m_told), else the disk's is read again.
        if (SourceLanguageOf(path) == TSourceLanguage::Header) {
            model->FileChanged(path);
            continue;
        }
        if (!m_watchedUnits.contains(path))
            continue;
        if (!m_told.contains(path))
            model->FileChanged(path);
        if (!m_symbolsDue.contains(path)) {
            m_symbolsDue << path;
            due = true;
        }
    }
    if (due)
        QTimer::singleShot(0, this, &TSymbolsTool::readDueSymbols);
}

// Waits in 200 ms steps while a background refresh runs, then reads queued files for about 8 ms
// per pass and leaves the rest to a 0 ms timer. At least one file is read each pass. Example:
// files taking 3 ms each are read at 0, 3 and 6 ms, and the pass stops at 9 ms, so 50 files take
// 17 passes.
void TSymbolsTool::readDueSymbols()
{
    TProject *project = m_bench.Projects().Current();
    if (!project) {
        m_symbolsDue.clear();
        return;
    }
    // A refresh of the whole list running: after it.
    if (RefreshingProjectSymbols()) {
        QTimer::singleShot(200, this, &TSymbolsTool::readDueSymbols);
        return;
    }
    // A few milliseconds at a time: typing goes on during a checkout.
    QElapsedTimer spent;
    spent.start();
    TTagList *list = ProjectTagList(*project);
    while (list && !m_symbolsDue.isEmpty() && spent.elapsed() < 8) {
        const QString path = m_symbolsDue.takeFirst();
        ReadFileSymbols(*list, path, m_watchedUnits.value(path));
    }
    if (!m_symbolsDue.isEmpty())
        QTimer::singleShot(0, this, &TSymbolsTool::readDueSymbols);
}

// Stops the watch and clears queued work. modelChanged is emitted only when a model existed.
void TSymbolsTool::ProjectClosed()
{
    dropPending();
    m_symbolsDue.clear();
    m_watchedFiles.clear();
    m_watchedUnits.clear();
    if (m_diskWatch)
        m_diskWatch->Watch({});
    if (!m_model)
        return;
    m_model.reset();
    m_modelProject.clear();
    m_told.clear();
    Q_EMIT modelChanged();
}

// True when the model reads what the editor holds. If a text was told for the file, it must equal
// text; otherwise the model reads the disk, which matches only an unmodified editor.
bool TSymbolsTool::ModelReads(const QString &file, const QString &text, bool modified) const
{
    const auto told = m_told.constFind(QFileInfo(file).absoluteFilePath());
    return told == m_told.constEnd() ? !modified : *told == text;
}

const TPPOptions *TSymbolsTool::ModelPreprocessor() const
{
    return CodeModel() ? m_modelOptions.get() : nullptr;
}

// Null when no project is open or the current project is not the model's. Until modelProject runs
// again, callers never see a model of another project.
TCodeModel *TSymbolsTool::CodeModel() const
{
    const TProject *project = m_bench.Projects().Current();
    return project && project->FileName() == m_modelProject ? m_model.get() : nullptr;
}

// Only tabs with a file name and a known source language are told. A text equal to the last one
// told is not sent again, so it is not analysed twice.
void TSymbolsTool::TellModel(TVornTabSheet *tab)
{
    if (!m_model || !tab || !tab->Editor() || tab->FileName().isEmpty())
        return;
    const QString file = QFileInfo(tab->FileName()).absoluteFilePath();
    if (SourceLanguageOf(file) == TSourceLanguage::None)
        return;
    const QString text = tab->Editor()->Text();
    if (const auto told = m_told.constFind(file); told != m_told.constEnd() && *told == text)
        return;
    m_told.insert(file, text);
    m_model->SetText(file, text);
}

// Once the told text is removed, the model reads the file from disk again.
void TSymbolsTool::forgetText(const QString &fileName)
{
    if (!m_model || fileName.isEmpty())
        return;
    const QString file = QFileInfo(fileName).absoluteFilePath();
    m_told.remove(file);
    m_model->ClearText(file);
}

// Both handlers of fileAnalysed run in connection order: the waiting request is answered first,
// then every tab refreshes its symbols for the analysed file.
void TSymbolsTool::Initialise(IWorkbench &bench)
{
    connect(this, &TSymbolsTool::fileAnalysed, this, &TSymbolsTool::answerPending);
    connect(this, &TSymbolsTool::fileAnalysed, this, [this](const QString &file) {
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i))
                addModelTags(tab, file);
    });
    connect(&m_bench.Structure(), &TStructurePanel::symbolActivated, this, &TSymbolsTool::OpenSymbol);
    connect(&m_bench.Structure(), &TStructurePanel::orderButtonClicked, this,
            [this] { SetProjectTreeSort(ProjectTreeSort() == 1 ? 0 : 1); });

    // Resetting m_caretLine to -1 makes followCaret move the panel even if the new tab's caret is
    // on the same line number.
    connect(m_bench.Editors(), &TEditorPages::activeTabChanged, this, [this] {
        m_caretLine = -1;
        RefreshStructure(false);
        followCaret();
    });
    connect(m_bench.Editors(), &TEditorPages::tabOpened, this, &TSymbolsTool::watchTab);
    // A tab closed without saving: the model reads the disk again.
    connect(m_bench.Editors(), &TEditorPages::tabClosing, this, [this](TVornTabSheet *tab) {
        if (tab)
            forgetText(tab->FileName());
    });

    TActionRegistry &a = bench.Actions();
    // The rebuild action gets hasProject, a check that a project is open.
    const auto hasProject = [this] { return m_bench.Projects().Current() != nullptr; };
    a.Add(cmd::ProjectRebuildTagFile, tr("R&ecompilar TAGs"), QKeySequence(),
          [this] { RebuildProjectTags(); }, hasProject);
    a.Add(cmd::ViewProjectTreeSourceByName, tr("Ordem al&fabética"), QKeySequence(),
          [this] { SetProjectTreeSort(0); });
    a.SetChecked(cmd::ViewProjectTreeSourceByName, [this] { return ProjectTreeSort() == 0; });
    a.Add(cmd::ViewProjectTreeSourceNormal, tr("&Sem Ordem"), QKeySequence(),
          [this] { SetProjectTreeSort(1); });
    a.SetChecked(cmd::ViewProjectTreeSourceNormal, [this] { return ProjectTreeSort() == 1; });
}

// 1 means source order and 0 means alphabetical order. The value is read back from the structure
// panel.
int TSymbolsTool::ProjectTreeSort() const { return m_bench.Structure().SourceOrder() ? 1 : 0; }

void TSymbolsTool::SetProjectTreeSort(int sort)
{
    m_bench.Structure().SetSourceOrder(sort == 1);
    m_bench.Structure().OrderButton()->setText(sort == 1 ? tr("Sem Ordem") : tr("A-Z"));
    m_bench.UpdateActions();
}

// An empty analysed means whatever analysis is ready for this tab; otherwise only the tab whose
// cleaned path equals analysed is updated. The tab is skipped unless the model reads the tab's
// current text and has analysed it. If the cleaned path finds no model, the analysed path's own
// spelling is tried.
void TSymbolsTool::addModelTags(TVornTabSheet *tab, const QString &analysed)
{
    TCodeModel *model = CodeModel();
    if (!model || !tab->Editor() || tab->FileName().isEmpty() || !tab->modelAnalysesText || !tab->modelAnalysesText())
        return;
    const QString file = QDir::cleanPath(QFileInfo(tab->FileName()).absoluteFilePath());
    if (!analysed.isEmpty() && QDir::cleanPath(analysed) != file)
        return;
    // Only an analysis of the text the tab holds.
    if (!ModelReads(file, tab->Editor()->Text(), tab->Editor()->Modified()) || !model->WaitForFile(file, 0))
        return;
    const std::shared_ptr<const TCodeModelSnapshot> snapshot = model->Snapshot();
    const TFileModel *fileModel = snapshot->Model(file);
    if (!fileModel && !analysed.isEmpty())
        fileModel = snapshot->Model(analysed);
    const TVornTabSheet::SymbolSource source = tab->Symbols();
    if (!fileModel || !snapshot->Names || !source.list)
        return;
    // The file's symbols are the analysis's; the page is drawn again only
    // when they changed.
    TTagList fresh;
    AddModelTags(fresh, *fileModel, *snapshot->Names, source.fileName, source.key);
    const std::vector<const TTagItem *> now = source.list->ItemsOf(source.key, source.fileName);
    bool same = int(now.size()) == fresh.Count();
    for (int i = 0; same && i < fresh.Count(); ++i)
        same = now[size_t(i)]->TagLine() == fresh.Items(i)->TagLine() && now[size_t(i)]->ClassName == fresh.Items(i)->ClassName;
    if (same)
        return;
    source.list->RemoveFile(source.key, source.fileName);
    const std::vector<const TTagItem *> items = fresh.ItemsOf(source.key, source.fileName);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        source.list->NewItem(source.key).Assign(*it);
    if (m_bench.Editors()->GetTab(-1) == tab && !m_bench.Restoring())
        RefreshStructure(true);
}

// The tab takes its symbols from the model only when a model exists, SourceModelReads the file,
// and the file belongs to the current project.
void TSymbolsTool::watchTab(TVornTabSheet *tab)
{
    // The project's model reads the tab's text (a file of the project, or a
    // text told it): its analysis gives the tab's symbols.
    tab->modelAnalysesText = [this, tab] {
        if (!CodeModel() || !SourceModelReads(tab->FileName()))
            return false;
        const TProjectList::UnitRef ref = m_bench.Projects().FindByFileName(tab->FileName());
        return ref.project && ref.project == m_bench.Projects().Current();
    };
    // The model hears the text when the symbols are parsed again (a pause
    // in typing), and the disk's after a save.
    // Changes taken back to the saved text: the disk's again.
    connect(tab, &TVornTabSheet::symbolsChanged, this, [this, tab] {
        if (tab->Editor() && tab->Editor()->Modified())
            TellModel(tab);
        else if (!tab->FileName().isEmpty() && m_told.contains(QFileInfo(tab->FileName()).absoluteFilePath()))
            forgetText(tab->FileName());
        // An analysis of this text landed already: its symbols now; else when it lands.
        addModelTags(tab, QString());
    });
    // After a save, the told text is dropped and the model rereads the saved file.
    connect(tab, &TVornTabSheet::saved, this, [this](const QString &fileName) {
        if (m_model) {
            forgetText(fileName);
            m_model->FileChanged(QFileInfo(fileName).absoluteFilePath());
        }
    });
    // Connected after the handler above, so it runs second and redraws the panel only for the
    // active tab.
    connect(tab, &TVornTabSheet::symbolsChanged, this, [this, tab] {
        if (m_bench.Editors()->GetTab(-1) == tab && !m_bench.Restoring())
            RefreshStructure(true);
    });
    ForEachView(tab, this, [this, tab](TFormEditor *editor) {
        // Completion, hints and hovers ask the project's model.
        editor->codeModel = [this, tab](bool fresh) -> std::shared_ptr<const TCodeModelSnapshot> {
            TCodeModel *model = CodeModel();
            if (!model)
                return {};
            // Asked for by hand (Ctrl+Space): the text typed since the last
            // pause is told now. A file is analysed in milliseconds; the wait
            // is short even while the project is read the first time.
            if (fresh && tab->Editor() && !tab->FileName().isEmpty()) {
                const QString file = QFileInfo(tab->FileName()).absoluteFilePath();
                if (!ModelReads(file, tab->Editor()->Text(), tab->Editor()->Modified())) {
                    TellModel(tab);
                    model->WaitForFile(file, kFreshModelWaitMs);
                }
            }
            return model->Snapshot();
        };
        connect(editor, &TFormEditor::statusChanged, this, [this, tab] {
            if (m_bench.Editors()->GetTab(-1) == tab)
                followCaret();
        });
    });
}

// Nothing is done while restoring. Tool content that shows its own structure comes first, and a
// tab without a symbol list shows an empty panel. m_caretLine is reset so the next followCaret
// moves the panel again.
void TSymbolsTool::RefreshStructure(bool changed)
{
    if (m_bench.Restoring())
        return;
    if (ITabContent *content = m_bench.ActiveContent(); content && content->ShowStructure(m_bench.Structure()))
        return; // a tool's tab shows its own (a page's designer its components)
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    const TVornTabSheet::SymbolSource source = tab ? tab->Symbols() : TVornTabSheet::SymbolSource();
    if (!tab || !source.list) {
        m_bench.Structure().ShowEmpty();
        return;
    }
    m_bench.Structure().ShowSymbols(source.key, source.fileName, source.list->ItemsOf(source.key, source.fileName),
                             changed || tab->ChangedStru());
    m_caretLine = -1;
}

// The panel moves only when the caret's line differs from the last line it followed, so status
// changes within one line cost nothing.
void TSymbolsTool::followCaret()
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    if (!tab || !tab->Editor())
        return;
    const int line = tab->Editor()->CaretLine();
    if (line == m_caretLine)
        return;
    m_caretLine = line;
    m_bench.Structure().FollowCaret(line);
}

void TSymbolsTool::OpenSymbol(const TTagItem &symbol)
{
    // The pending position is set before OpenFile, so the tab opens at the declaration's line,
    // column 0.
    m_bench.Editors()->SetPendingPosition(0, DeclarationLine(symbol));
    if (TVornTabSheet *tab = m_bench.Editors()->OpenFile(symbol.FileName, QString(), true); tab && tab->Editor())
        tab->Editor()->Texto()->setFocus();
}

// Shared by the worker and the finished handler through a shared_ptr, so it lives until both are
// done. scratch is filled on the worker thread and swapped into the list afterwards.
struct TSymbolsTool::Refresh
{
    QString projectFile;
    std::vector<TRebuildFile> files;
    TTagRebuild rebuild;
    TTagList scratch;
    TRebuildResult result;
    explicit Refresh(const QString &cache) : rebuild(cache) {}
};

// The rebuild is cancelled and the thread waited for before it is deleted. Resetting m_refresh
// makes a finished handler that arrives later return early.
void TSymbolsTool::StopProjectSymbolsRefresh()
{
    if (!m_thread)
        return;
    m_refresh->rebuild.Cancel();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_refresh.reset();
}

void TSymbolsTool::RefreshProjectSymbolsInBackground()
{
    // The model is brought up to date first, then any earlier refresh is stopped before a new one
    // starts.
    modelProject();
    StopProjectSymbolsRefresh();
    TProject *project = m_bench.Projects().Current();
    if (!project || !ProjectTagList(*project))
        return;
    auto refresh = std::make_shared<Refresh>(TTagRebuild::CacheFileFor(m_bench.Folders(), project->SymbolFileName()));
    refresh->projectFile = project->FileName();
    refresh->files = ProjectSymbolFiles(*project);
    // One helper: the window and a build keep the rest of the machine.
    refresh->rebuild.SetThreads(1);
    refresh->rebuild.SetSourceOptions(ProjectTagList(*project)->SourceOptions());
    m_refresh = refresh;
    m_thread = QThread::create([refresh] { refresh->result = refresh->rebuild.Run(refresh->files, refresh->scratch, false); });
    // Runs on this object's thread. The result is dropped if the refresh was replaced, the project
    // changed, or the rebuild was cancelled. After the swap, modified tabs parse again, because
    // the rebuild read the files on disk.
    connect(m_thread, &QThread::finished, this, [this, refresh] {
        if (m_refresh != refresh)
            return; // stopped and replaced
        m_thread->wait();
        m_thread->deleteLater();
        m_thread = nullptr;
        m_refresh.reset();
        TProject *project = m_bench.Projects().Current();
        TTagList *list = project && project->FileName() == refresh->projectFile ? ProjectTagList(*project) : nullptr;
        if (!list || refresh->result.canceled)
            return;
        list->Swap(refresh->scratch);
        // A tab edited meanwhile gives its file's symbols from its text again.
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab->Editor() && tab->Editor()->Modified())
                tab->ParseSymbols();
        RefreshStructure(true);
        followCaret();
        Q_EMIT projectSymbolsRefreshed();
    });
    m_thread->start();
}

// Blocks its caller: a nested event loop runs while a worker rebuilds. A 50 ms timer copies the
// atomics that the worker's callback sets into the dialog, and Cancel cancels the rebuild. The
// maximum is at least 1, so 0 files gives a range of 0 to 1. The dialog appears only after 300 ms.
void TSymbolsTool::RebuildProjectTags()
{
    StopProjectSymbolsRefresh();
    TProject *project = m_bench.Projects().Current();
    TTagList *list = project ? ProjectTagList(*project) : nullptr;
    if (!list)
        return;
    TTagRebuild rebuild(TTagRebuild::CacheFileFor(m_bench.Folders(), project->SymbolFileName()));
    rebuild.SetSourceOptions(list->SourceOptions());
    const std::vector<TRebuildFile> files = ProjectSymbolFiles(*project);
    TTagList scratch;
    TRebuildResult result;
    std::atomic<int> done{0}, total{int(files.size())};

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    QProgressDialog progress(tr("Recompilando as TAGs do projeto..."), tr("Cancelar"), 0, std::max(1, total.load()), m_bench.Window());
    progress.setWindowTitle(ProgramTitleText());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    connect(&progress, &QProgressDialog::canceled, this, [&rebuild] { rebuild.Cancel(); });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = rebuild.Run(files, scratch, false, [&](int d, int n) {
            done = d;
            total = n;
        });
    }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        progress.setMaximum(std::max(1, total.load()));
        progress.setValue(done);
    });
    tick.start(50);
    worker->start();
    loop.exec();
    // The worker has to be completely finished before the locals it captured by reference
    // (rebuild, scratch, result) go out of scope.
    worker->wait();
    tick.stop();
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (result.canceled)
        return; // the old list stays whole

    // Only an uncancelled rebuild replaces the list. It is then saved, the panel is redrawn, and
    // the statistics are shown.
    list->Swap(scratch);
    project->SaveSymbols();
    RefreshStructure(true);
    m_bench.Prompt().Message(RebuildStatisticsText(result.modules, result.lines, list->Count(), clock.elapsed()),
                         QStringLiteral("Vorn Studio"), PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
}

} // namespace vorn
