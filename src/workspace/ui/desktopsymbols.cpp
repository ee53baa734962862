// The main window's side of the symbols: the "Estrutura" page following the
// active tab and its caret, the order of the structure, going to a
// declaration, and the rebuild of the project's symbols.
#include "workspace/ui/mainwindow.h"

#include "core/userprompt.h"
#include "project/project.h"
#include "textutils/apilists.h"
#include "textutils/completion.h"
#include "textutils/projecttags.h"
#include "workspace/preferences.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <atomic>

namespace vorn {

void TDesktop::createSymbolCommands()
{
    m_structure = new TStructurePanel(this);
    m_rightPages = new QTabWidget(this);
    m_rightPages->setObjectName(QStringLiteral("pgRight"));
    m_rightPages->addTab(m_structure, tr("Estrutura"));
    m_rightDock = new QDockWidget(tr("Estrutura"), this);
    m_rightDock->setObjectName(QStringLiteral("RightPanel"));
    m_rightDock->setWidget(m_rightPages);
    connect(m_rightPages, &QTabWidget::currentChanged, this,
            [this](int index) { m_rightDock->setWindowTitle(m_rightPages->tabText(index).remove(u'&')); });
    addDockWidget(Qt::RightDockWidgetArea, m_rightDock);
    connect(m_structure, &TStructurePanel::symbolActivated, this, &TDesktop::OpenSymbol);
    connect(m_structure, &TStructurePanel::orderButtonClicked, this,
            [this] { SetProjectTreeSort(ProjectTreeSort() == 1 ? 0 : 1); });

    connect(m_editors, &TEditorPages::activeTabChanged, this, [this] {
        m_caretLine = -1;
        RefreshStructure();
        followCaret();
    });
    connect(m_editors, &TEditorPages::tabOpened, this, &TDesktop::watchTabSymbols);

    TActionRegistry &a = *m_actions;
    const auto hasProject = [this] { return m_projects.Current() != nullptr; };
    a.Add(QStringLiteral("actProjectRebuildTagFile"), tr("R&ecompilar TAGs"), QKeySequence(),
          [this] { RebuildProjectTags(); }, hasProject);
    a.Add(QStringLiteral("actViewProjectTreeSourceByName"), tr("Ordem al&fabética"), QKeySequence(),
          [this] { SetProjectTreeSort(0); });
    a.SetChecked(QStringLiteral("actViewProjectTreeSourceByName"), [this] { return ProjectTreeSort() == 0; });
    a.Add(QStringLiteral("actViewProjectTreeSourceNormal"), tr("&Sem Ordem"), QKeySequence(),
          [this] { SetProjectTreeSort(1); });
    a.SetChecked(QStringLiteral("actViewProjectTreeSourceNormal"), [this] { return ProjectTreeSort() == 1; });
}

void TDesktop::ApplyPreferencesToEditors()
{
    for (int i = 0; i < m_editors->Count(); ++i)
        if (TFormEditor *editor = m_editors->GetTab(i)->Editor())
            editor->ApplyPreferences(Preferences());
}

int TDesktop::ProjectTreeSort() const { return m_structure && m_structure->SourceOrder() ? 1 : 0; }

void TDesktop::SetProjectTreeSort(int sort)
{
    m_structure->SetSourceOrder(sort == 1);
    m_structure->OrderButton()->setText(sort == 1 ? tr("Sem Ordem") : tr("A-Z"));
    UpdateActions();
}

void TDesktop::watchTabSymbols(TVornTabSheet *tab)
{
    connect(tab, &TVornTabSheet::symbolsChanged, this, [this, tab] {
        if (m_editors->GetTab(-1) == tab && !m_restoring)
            RefreshStructure(true);
    });
    if (TFormEditor *editor = tab->Editor())
        connect(editor, &TFormEditor::statusChanged, this, [this, tab] {
            if (m_editors->GetTab(-1) == tab)
                followCaret();
        });
}

void TDesktop::RefreshStructure(bool changed)
{
    if (m_restoring || !m_structure)
        return;
    if (ITabContent *content = ActiveContent(); content && content->ShowStructure(*m_structure))
        return; // a tool's tab shows its own (a page's designer its components)
    TVornTabSheet *tab = m_editors->GetTab(-1);
    const TVornTabSheet::SymbolSource source = tab ? tab->Symbols() : TVornTabSheet::SymbolSource();
    if (!tab || !source.list) {
        m_structure->ShowEmpty();
        return;
    }
    m_structure->ShowSymbols(source.key, source.fileName, source.list->ItemsOf(source.key, source.fileName),
                             changed || tab->ChangedStru());
    m_caretLine = -1;
}

void TDesktop::followCaret()
{
    TVornTabSheet *tab = m_editors->GetTab(-1);
    if (!tab || !tab->Editor())
        return;
    const int line = tab->Editor()->CaretLine();
    if (line == m_caretLine)
        return;
    m_caretLine = line;
    m_structure->FollowCaret(line);
}

void TDesktop::OpenSymbol(const TTagItem &symbol)
{
    m_editors->SetPendingPosition(0, DeclarationLine(symbol));
    if (TVornTabSheet *tab = m_editors->OpenFile(symbol.FileName, QString(), true); tab && tab->Editor())
        tab->Editor()->Texto()->setFocus();
}

struct TDesktop::SymbolRefresh
{
    QString projectFile;
    std::vector<TRebuildFile> files;
    TTagRebuild rebuild;
    TTagList scratch;
    TRebuildResult result;
    explicit SymbolRefresh(const QString &cache) : rebuild(cache) {}
};

void TDesktop::StopProjectSymbolsRefresh()
{
    if (!m_symbolThread)
        return;
    m_symbolRefresh->rebuild.Cancel();
    m_symbolThread->wait();
    delete m_symbolThread;
    m_symbolThread = nullptr;
    m_symbolRefresh.reset();
}

void TDesktop::RefreshProjectSymbolsInBackground()
{
    StopProjectSymbolsRefresh();
    TProject *project = m_projects.Current();
    if (!project || !ProjectTagList(*project))
        return;
    auto refresh = std::make_shared<SymbolRefresh>(TTagRebuild::CacheFileFor(project->SymbolFileName()));
    refresh->projectFile = project->FileName();
    refresh->files = ProjectSymbolFiles(*project);
    // One helper: the window and a build keep the rest of the machine.
    refresh->rebuild.SetThreads(1);
    m_symbolRefresh = refresh;
    m_symbolThread = QThread::create([refresh] { refresh->result = refresh->rebuild.Run(refresh->files, refresh->scratch, false); });
    connect(m_symbolThread, &QThread::finished, this, [this, refresh] {
        if (m_symbolRefresh != refresh)
            return; // stopped and replaced
        m_symbolThread->wait();
        m_symbolThread->deleteLater();
        m_symbolThread = nullptr;
        m_symbolRefresh.reset();
        TProject *project = m_projects.Current();
        TTagList *list = project && project->FileName() == refresh->projectFile ? ProjectTagList(*project) : nullptr;
        if (!list || refresh->result.canceled)
            return;
        list->Swap(refresh->scratch);
        // A tab edited meanwhile gives its file's symbols from its text again.
        for (int i = 0; i < m_editors->Count(); ++i)
            if (TVornTabSheet *tab = m_editors->GetTab(i); tab->Editor() && tab->Editor()->Modified())
                tab->ParseSymbols();
        RefreshStructure(true);
        followCaret();
        Q_EMIT projectSymbolsRefreshed();
    });
    m_symbolThread->start();
}

void TDesktop::RebuildProjectTags()
{
    StopProjectSymbolsRefresh();
    TProject *project = m_projects.Current();
    TTagList *list = project ? ProjectTagList(*project) : nullptr;
    if (!list)
        return;
    TTagRebuild rebuild(TTagRebuild::CacheFileFor(project->SymbolFileName()));
    const std::vector<TRebuildFile> files = ProjectSymbolFiles(*project);
    TTagList scratch;
    TRebuildResult result;
    std::atomic<int> done{0}, total{int(files.size())};

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    QProgressDialog progress(tr("Recompilando as TAGs do projeto..."), tr("Cancelar"), 0, std::max(1, total.load()), this);
    progress.setWindowTitle(ProgramTitle());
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
    worker->wait();
    tick.stop();
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (result.canceled)
        return; // the old list stays whole

    list->Swap(scratch);
    project->SaveSymbols();
    RefreshStructure(true);
    UserPrompt().Message(RebuildStatisticsText(result.modules, result.lines, list->Count(), clock.elapsed()),
                         QStringLiteral("Vorn Studio"), PromptIcon::Information, PromptButtons::Ok, PromptResult::Ok);
}

} // namespace vorn
