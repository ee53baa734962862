/*
 * Connects the project build engine to the main window and registers the build, run, preset and
 * preprocessing commands. Builds, preprocessing to PPO and recompile scripts run on a worker
 * QThread kept in m_thread. Callbacks from the engine that touch the window are wrapped by
 * onWindowThread, which runs them on the window's thread while the worker waits. Each job flushes
 * the messages, clears m_thread and calls UpdateActions when it ends, and enabled tests check
 * Building() so that commands stay off meanwhile. Programs the build starts go to a terminal when
 * the preference asks for one, otherwise to the output page.
 */
#include "workspace/ui/buildtool.h"
#include "workbench/commandids.h"

#include "builder/buildsetup.h"
#include "builder/commandexecution.h"
#include "builder/compilerlist.h"
#include "builder/ppoptions.h"
#include "codemodel/ppselection.h"
#include "builder/projectbuild.h"
#include "builder/winerun.h"
#include "core/paths.h"
#include "core/text.h"
#include "process/ui/compilerform.h"
#include "project/project.h"
#include "workbench/ui/actionregistry.h"
#include "core/preferences.h"
#include "workspace/terminalrun.h"
#include "workspace/ui/compileroptionsdialog.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/windowbench.h"
#include "core/userprompt.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "project/projecttree.h"
#include "workspace/ui/outputpage.h"
#include "workspace/ui/programicons.h"
#include "workspace/ui/recompiledialog.h"
#include "workspace/ui/runparameters.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace vorn {

TBuildTool::TBuildTool(IWindowBench &bench) : m_bench(bench)
{
    // Builds run on a thread of their own: the window keeps painting and the
    // compile window's Cancel ends the children at once. What the build does
    // to the window runs on the window's thread, the build waiting for it.
    m_build = std::make_unique<TProjectBuild>(m_bench.Projects(), m_bench.Compilers(), m_bench.Folders());
    // The build asks its questions through the program's prompt of the
    // moment (dialogs in the IDE) and lists its rows in the panel.
    m_build->SetPrompt(&m_prompt);
    m_build->Processes().SetSink(m_bench.Messages());
    // Points the engine at m_unsavedAtStart, which each job fills just before it starts and clears
    // when it ends.
    m_build->SetUnsavedDocuments(&m_unsavedAtStart);
    m_build->onOpenWindow = [this] {
        m_compileForm = new TCompilerForm(*m_build->Status(), m_bench.Messages(), m_bench.Window());
        m_compileForm->setWindowModality(Qt::WindowModal);
        m_compileForm->show();
    };
    m_build->onCloseWindow = [this] {
        if (m_compileForm) {
            m_compileForm->close();
            m_compileForm->deleteLater();
            m_compileForm = nullptr;
        }
    };
    m_build->onBeep = [](IBuildRunner::Beep) { QApplication::beep(); };
    m_build->onShowMessages = [this] {
        m_bench.BottomPages()->setCurrentIndex(0);
        m_bench.ShowBottomPanel(true);
    };
    m_build->openAddress = [](const QString &address) { return QDesktopServices::openUrl(QUrl(address)); };
    m_build->startProgram = [this](const QString &program, const QStringList &arguments, const QString &folder) {
        return RunUserProgram(program, arguments, folder);
    };
    // The wrapping must come after the plain assignments above: onWindowThread turns an empty
    // function into an empty one, so a hook assigned later would run unwrapped on the build
    // thread.
    for (std::function<void()> *hook : {&m_build->onOpenWindow, &m_build->onCloseWindow, &m_build->onShowMessages})
        *hook = onWindowThread(*hook);
    m_build->onBeep = [this](IBuildRunner::Beep kind) { onWindowThread([] { QApplication::beep(); })(); Q_UNUSED(kind); };
    // The previous startProgram is copied out first so that the new lambda calls it rather than
    // itself. The result comes back through `started`, which is set before the call returns
    // because the window-thread call blocks.
    const auto startProgram = m_build->startProgram;
    m_build->startProgram = [this, startProgram](const QString &program, const QStringList &arguments,
                                                 const QString &folder) {
        bool started = false;
        onWindowThread([&] { started = startProgram(program, arguments, folder); })();
        return started;
    };
    const auto openAddress = m_build->openAddress;
    m_build->openAddress = [this, openAddress](const QString &address) {
        bool opened = false;
        onWindowThread([&] { opened = openAddress(address); })();
        return opened;
    };
    // The default entry never builds the debug variant; that is reached only through runBuild
    // directly.
    startBuild = [this](bool all, bool run) { runBuild(all, run, false); };
    // True from thread creation until the finished handler clears m_thread, as well as whenever
    // the engine reports that it is building.
    buildRunning = [this] { return m_thread != nullptr || m_build->Building(); };
}

void TBuildTool::runBuild(bool all, bool run, bool debug)
{
    // One job at a time: a request while a thread exists is dropped without notice.
    if (m_thread)
        return;
    m_bench.ShowBottomPanel(true);
    // Debugger marks in every tab are cleared before the build; tabs without an editor are
    // skipped.
    for (int i = 0; i < m_bench.Editors()->Count(); ++i)
        if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab->Editor())
            tab->Editor()->Debugger().ResetMarks();
    // The editors' unsaved texts as they are now: the build reads them
    // on its own thread, never the editors themselves.
    m_unsavedAtStart.documents = m_bench.Editors()->ModifiedDocuments();
    m_build->SetJobs(m_bench.Preferences().Jobs);
    m_build->SetLauncher(m_bench.Preferences().Launcher);
    // The debug variant is built alone; the debugger starts it afterwards.
    auto launch = std::make_shared<TDebugLaunch>();
    // `launch` is shared with the finished handler, which reads what this thread wrote. With
    // `debug` set, the build itself never runs the program (`run && !debug`); `all` maps to 1 for
    // a full rebuild.
    m_thread = QThread::create([this, all, run, debug, launch] {
        m_build->SetDebugBuild(debug);
        const bool built = StartBuild(*m_build, all ? 1 : 0, run && !debug, false);
        // The launch is filled only for a debug build that succeeded with no errors and has a
        // current project. Otherwise `program` stays empty and runDebugged is not called.
        if (debug && built && m_build->Processes().Sink().ErrorCount() == 0)
            if (TProject *project = m_bench.Projects().Current()) {
                launch->program = m_build->ProgramPathOf(*project);
                launch->arguments = QProcess::splitCommand(project->RunParams());
                launch->folder = TProjectBuild::RunFolderOf(*project);
            }
        // Resets the flag so that the next build is a plain one again.
        m_build->SetDebugBuild(false);
    });
    // A QPointer becomes null if the widget is destroyed during the build, so the focus restore
    // below skips it.
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    connect(m_thread, &QThread::finished, this, [this, focusBefore, launch] {
        m_bench.Messages()->Flush();
        // deleteLater is used because this slot runs from the thread's own finished signal.
        m_thread->deleteLater();
        m_thread = nullptr;
        m_unsavedAtStart.documents.clear();
        m_bench.UpdateActions();
        // The keyboard goes back where the user was; after an error, to
        // the editor the first error opened, at its line.
        TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
        // (The window is not raised: the user may be elsewhere by now.)
        if (m_bench.Messages()->ErrorCount() > 0 && tab && tab->Editor())
            tab->Editor()->Texto()->setFocus();
        else if (focusBefore && focusBefore->isVisible())
            focusBefore->setFocus();
        Q_EMIT buildFinished();
        // The debugger starts only after buildFinished is emitted, and only when a launch was
        // filled and a handler is set.
        if (!launch->program.isEmpty() && runDebugged)
            runDebugged(launch->program, launch->arguments, launch->folder);
    });
    m_thread->start();
    // Called after start so that buildRunning is already true and the build commands disable.
    m_bench.UpdateActions();
}

TBuildTool::~TBuildTool()
{
    // A build still running ends (its children with it) before the window goes.
    if (m_thread) {
        // Cancels, then waits in 20 ms slices while pumping events. The worker may be blocked in a
        // window-thread call, and a plain wait() would never return.
        m_build->Processes().RequestCancel();
        while (!m_thread->wait(20))
            QCoreApplication::processEvents(); // the build may wait for the window
    }
}

void TBuildTool::Initialise(IWorkbench &bench)
{
    TActionRegistry &a = bench.Actions();
    auto hasProject = [this] { return m_bench.Projects().Current() != nullptr; };
    auto idle = [this] { return !Building(); };
    m_output = new TOutputPage(m_bench.Window());
    // The output page where programs run is added to the bottom panel; StartOnOutputPage switches
    // to it.
    bench.AddSidePage(TSide::Bottom, m_output, tr("Saída"), true);
    m_presetMenu = new QMenu(tr("Presets"), m_bench.Window());
    m_presetMenu->setObjectName(QStringLiteral("PresetMenu"));
    // Build commands: handed to the build engine.
    struct Build { QLatin1StringView name; const char *caption; QKeySequence key; bool all; bool run; bool needsIdle; };
    const Build builds[] = {
        {cmd::RunCompileOnly, QT_TR_NOOP("&Compilar Somente"), QKeySequence(Qt::CTRL | Qt::Key_F9), false, false, true},
        {cmd::RunCompileAndRun, QT_TR_NOOP("Co&mpilar && Executar"), QKeySequence(Qt::Key_F9), false, true, true},
        {cmd::RunCompileAll, QT_TR_NOOP("Com&pilar tudo"), QKeySequence(Qt::SHIFT | Qt::Key_F9), true, true, true},
        {cmd::ProjectRun, QT_TR_NOOP("&Executar"), QKeySequence(Qt::CTRL | Qt::Key_F10), false, true, true},
        {cmd::ProjectRunWithoutDebug, QT_TR_NOOP("E&xecutar sem Debug"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9), false,
         true, true},
    };
    // Each row becomes a command. All of them share the same enabled test: a current project, no
    // job running, and a startBuild handler set.
    for (const Build &b : builds) {
        const bool all = b.all, run = b.run;
        // Only the ProjectRun row goes through the debug path, and only when runDebugged is set;
        // otherwise it is a plain build and run.
        const bool debugged = b.name == cmd::ProjectRun;
        a.Add(QString(b.name), tr(b.caption), b.key, [this, all, run, debugged] {
            if (debugged && runDebugged)
                runBuild(false, true, true);
            else if (startBuild)
                startBuild(all, run);
        }, [=, this] { return hasProject() && idle() && startBuild != nullptr; });
        a.Action(QString(b.name))->setIcon(CommandIcon(QString(b.name)));
    }
    a.Add(cmd::RunInTerminal, tr("Executar em &terminal"), QKeySequence(), [this] {
        // Flips the preference; the check mark is read back from it through the SetChecked test
        // below.
        m_bench.Preferences().RunInTerminal = !m_bench.Preferences().RunInTerminal;
        m_bench.UpdateActions();
    });
    a.SetChecked(cmd::RunInTerminal, [this] { return m_bench.Preferences().RunInTerminal; });
    a.Add(cmd::RunTerminalCommand, tr("Comando do terminal..."), QKeySequence(), [this] {
        const auto command = m_bench.Prompt().InputText(
            tr("Comando do terminal"),
            tr("Terminal em que os programas rodam (em branco: o terminal padrão do sistema):"),
            m_bench.Preferences().TerminalCommand);
        // An empty result from the prompt means it was cancelled, and the old command stays. An
        // empty text is stored as is and means the system's default terminal.
        if (command)
            m_bench.Preferences().TerminalCommand = command->trimmed();
    });
    a.Add(cmd::ToolsConfigureCompilers, tr("&Compiladores..."), QKeySequence(),
          [this] { ShowCompilerOptions(); }, [this] { return !Building(); });
    a.Add(cmd::ProjectParameters, tr("P&arâmetros..."), QKeySequence(), [this] { EditRunParameters(); },
          hasProject);
    // Enabled only for a named .prg file in the current tab with a project open and no job
    // running; CompileToPPO repeats most of these checks.
    a.Add(cmd::ProjectCompileToPPO, tr("C&ompilar para PPO"), QKeySequence(), [this] { CompileToPPO(); },
          [this] {
              const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
              return m_bench.Projects().Current() != nullptr && !Building() && tab && tab->Editor() &&
                     !tab->FileName().isEmpty() && SameText(ExtractFileExt(tab->FileName()), QStringLiteral(".prg"));
          });
    a.Add(cmd::ProjectPreprocessLines, tr("Pré-processar &linha ou seleção"), QKeySequence(),
          [this] { ShowPreprocessedLines(); },
          [this] {
              const TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
              return tab && tab->Editor() && IsHarbourSource(tab->FileName());
          });
    a.Add(cmd::ProjectScriptRecompile, tr("S&cripts de Recompilação..."), QKeySequence(),
          [this] { ShowRecompileDialog(); }, [this] { return m_bench.Projects().Current() != nullptr && !Building(); });
    // Fills the preset menu once at start-up; later changes to the preset or project call it
    // again.
    RefreshPresetMenu();
}

std::function<void()> TBuildTool::onWindowThread(std::function<void()> work)
{
    // An empty function stays empty, so hooks that were never set are not turned into callable
    // wrappers.
    if (!work)
        return {};
    return [this, work] {
        // What the build listed so far is there before the window acts on it.
        auto listedFirst = [this, work] {
            // Flushing first means the window sees every row the build has listed before the hook
            // acts on them.
            m_bench.Messages()->Flush();
            work();
        };
        // On the window's own thread the work runs directly, because a BlockingQueuedConnection to
        // the same thread would deadlock.
        if (QThread::currentThread() == thread())
            listedFirst();
        else
            QMetaObject::invokeMethod(this, listedFirst, Qt::BlockingQueuedConnection);
    };
}
void TBuildTool::RefreshPresetMenu()
{
    // The menu is rebuilt from nothing on each call. presetChanged gets the project's "harbour"
    // preset program, or an empty string without a project.
    m_presetMenu->clear();
    TProject *project = m_bench.Projects().Current();
    if (presetChanged)
        presetChanged(project ? PresetProgram(m_bench.Compilers(), *project, QStringLiteral("harbour")) : QString());
    const auto choices = project ? m_bench.Compilers().PresetChoices(*project) : std::vector<TCompilerList::PresetChoice>();
    // Without choices, a single disabled line is shown and no items can be picked.
    if (choices.empty()) {
        m_presetMenu->addAction(tr("Nenhum Preset configurado para compilação"))->setEnabled(false);
        return;
    }
    m_presetMenu->addAction(tr("Selecione um Preset para compilação"))->setEnabled(false);
    for (const auto &choice : choices) {
        QAction *item = m_presetMenu->addAction(PresetDisplayName(choice.name));
        item->setCheckable(true);
        item->setChecked(choice.checked);
        item->setData(choice.id);
        const int id = choice.id;
        // The id is captured by value for each item. Clicks are ignored for id 0, during a job, or
        // when the project already uses that compiler. Otherwise the project is saved and the menu
        // is rebuilt so that the check marks move.
        connect(item, &QAction::triggered, this, [this, id] {
            TProject *p = m_bench.Projects().Current();
            if (!p || id == 0 || Building() || p->Compiler() == QString::number(id))
                return;
            p->SetCompiler(QString::number(id));
            QString error;
            // A failed save is reported, but the compiler stays changed in memory and the menu
            // still refreshes.
            if (!p->Save(&error))
                m_bench.Prompt().ShowError(error);
            RefreshPresetMenu();
        });
    }
}
bool TBuildTool::RunUserProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    const TVornPreferences &p = m_bench.Preferences();
    // When no terminal is found or it fails to start, this falls through to the output page, so
    // the preference never blocks the run.
    if (p.RunInTerminal) {
        const QString terminal = FindTerminal(p.TerminalCommand, QProcessEnvironment::systemEnvironment());
        if (!terminal.isEmpty()) {
            const TerminalLaunch launch = TerminalLaunchFor(terminal, program, arguments, folder);
            if (QProcess::startDetached(launch.program, launch.arguments, folder))
                return true;
        }
    }
    return StartOnOutputPage(program, arguments, folder);
}

bool TBuildTool::StartOnOutputPage(const QString &program, const QStringList &arguments, const QString &folder)
{
    // The user must agree to stop the running program. "No" returns false, and the caller sees
    // that nothing started.
    if (m_output->IsRunning()) {
        const PromptResult answer = m_bench.Prompt().Message(
            tr("O programa anterior ainda está em execução na página Saída. Deseja pará-lo e executar de novo?"),
            IUserPrompt::DefaultCaption(), PromptIcon::Question, PromptButtons::YesNo, PromptResult::No);
        if (answer != PromptResult::Yes)
            return false;
        m_output->Stop();
    }
    m_bench.BottomPages()->setCurrentWidget(m_output);
    m_bench.ShowBottomPanel(true);
    QString started = program;
    QStringList startedArguments = arguments;
    // Works on copies, so the caller's program and arguments stay as given.
    PreferPlainOutput(started, startedArguments);
    return m_output->Start(started, startedArguments, folder);
}
void TBuildTool::ShowRecompileDialog()
{
    TProject *project = m_bench.Projects().Current();
    if (!project || Building())
        return;
    std::vector<TRecompilePreset> presets;
    // Choices with id 0 are left out. Each remaining preset carries its id as the string that
    // SetCompiler and Compiler use.
    for (const auto &choice : m_bench.Compilers().PresetChoices(*project))
        if (choice.id != 0)
            presets.push_back({choice.name, QString::number(choice.id)});
    if (presets.empty()) {
        m_bench.Prompt().ShowError(tr("Este projeto não está vinculado a nenhum PRESET de compilação! É necessário atrelar "
                                  "este projeto a pelo menos 1 compilador para poder utilizar esta opção."),
                               QStringLiteral("Vorn Editor"));
        return;
    }
    TProjectScriptRecompile dialog(presets, project->Defines(), project->TaskPrepare(), project->TaskFinalize(),
                                   project->Root(), m_bench.Prompt(), m_bench.Window());
    dialog.run = [this](const std::vector<TRecompilePreset> &chosen, const QString &defines, const QString &prepare,
                        const QString &finalize) {
        TRecompile recompile(*m_build);
        recompile.defines = defines;
        recompile.prepare = prepare;
        recompile.finalize = finalize;
        // Each preset's place in the run, and a way to stop it.
        QProgressDialog progress(tr("Recompilando..."), tr("Cancelar"), 0, int(chosen.size()), m_bench.Window());
        progress.setWindowTitle(tr("Scripts para Recompilação do Projeto"));
        progress.setMinimumDuration(0);
        // Atomic because the Cancel slot sets it on the window thread while onPreset reads it on
        // the build thread.
        std::atomic<bool> cancelled{false};
        connect(&progress, &QProgressDialog::canceled, this, [&] {
            cancelled = true;
            m_build->Processes().RequestCancel();
        });
        // Called on the build thread before each preset. The label change goes through
        // onWindowThread, and a false return stops the run.
        recompile.onPreset = [&](const QString &name, int k, int n) {
            onWindowThread([&] {
                progress.setLabelText(tr("Preset %1 de %2: %3").arg(k).arg(n).arg(name));
                progress.setValue(k - 1);
            })();
            return !cancelled.load();
        };
        for (int i = 0; i < m_bench.Editors()->Count(); ++i)
            if (TVornTabSheet *tab = m_bench.Editors()->GetTab(i); tab->Editor())
                tab->Editor()->Debugger().ResetMarks();
        m_unsavedAtStart.documents = m_bench.Editors()->ModifiedDocuments();
        bool ok = false;
        // A local event loop keeps the window painting while this callback, which runs inside the
        // dialog, waits for the thread. m_thread is set so that Building and the destructor see
        // the job.
        QEventLoop wait;
        m_thread = QThread::create([&] { ok = recompile.Run(chosen); });
        connect(m_thread, &QThread::finished, &wait, &QEventLoop::quit);
        m_thread->start();
        m_bench.UpdateActions();
        wait.exec();
        // The loop quits on finished; wait() then makes sure the thread has ended before it is
        // deleted directly here.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_unsavedAtStart.documents.clear();
        progress.reset();
        RefreshPresetMenu();
        m_bench.UpdateActions();
        // A cancelled run reports failure even if the presets that ran succeeded.
        return ok && !cancelled.load();
    };
    // Queued so that the hook runs once exec has started the dialog's event loop.
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(&dialog, [&] { m_bench.DialogHook()(dialog); }, Qt::QueuedConnection);
    dialog.exec();
}
bool TBuildTool::ShowCompilerOptions()
{
    if (Building())
        return false;
    TCompilerOptions dialog(m_bench.Compilers(), m_bench.Folders(), m_bench.Prompt(), m_bench.Window());
    dialog.openFiles = [this](const QStringList &files) {
        for (const QString &file : files)
            m_bench.Editors()->OpenFile(file);
    };
    if (onCompilerOptionsShown)
        QMetaObject::invokeMethod(&dialog, [&] { onCompilerOptionsShown(dialog); }, Qt::QueuedConnection);
    // Reports true only when the dialog was accepted and something changed; a Cancel after edits
    // counts as not saved.
    const bool saved = dialog.exec() == QDialog::Accepted && dialog.Changed();
    // The user's copies are read from now on.
    if (dialog.CopiedFiles())
        LoadBuildEnvironment(m_bench.Compilers(), m_bench.Prompt(), m_bench.Folders());
    // The preset menu and command states are refreshed after the dialog, whatever its result.
    RefreshPresetMenu();
    m_bench.UpdateActions();
    return saved;
}
void TBuildTool::EditRunParameters()
{
    TRunParameters dialog(m_bench.Prompt(), m_bench.Window());
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(&dialog, [&] { m_bench.DialogHook()(dialog); }, Qt::QueuedConnection);
    dialog.EditRunParameters(m_bench.Projects().Current());
}

void TBuildTool::CompileToPPO()
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    if (!m_bench.Projects().Current() || Building() || !tab || !tab->Editor() || tab->FileName().isEmpty())
        return;
    const QString file = tab->FileName();
    // An unsaved text is preprocessed as it stands, in the bytes a save would write.
    std::optional<QByteArray> unsaved;
    // Only a modified editor sends its bytes; otherwise the preprocessor reads the file from disk.
    if (tab->Editor()->Modified())
        unsaved = tab->Editor()->SaveBytes();
    m_bench.ShowBottomPanel(true);
    // Shared pointers carry the output path and result from the worker to the finished handler.
    auto ppo = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    m_thread = QThread::create([this, file, unsaved, ppo, ok] { *ok = m_build->Preprocess(file, unsaved, ppo.get()); });
    connect(m_thread, &QThread::finished, this, [this, ppo, ok] {
        m_bench.Messages()->Flush();
        m_thread->deleteLater();
        m_thread = nullptr;
        m_bench.UpdateActions();
        if (*ok) {
            // A tab showing an earlier output shows this one.
            if (const int open = m_bench.Editors()->FindTabByFileName(*ppo); open >= 0)
                m_bench.Editors()->CloseTab(open);
            // The next opened file is read-only, which is the PPO output just produced.
            m_bench.Editors()->SetNextReadOnly(true);
            m_bench.Editors()->OpenFile(*ppo);
        }
        Q_EMIT buildFinished();
    });
    m_thread->start();
    m_bench.UpdateActions();
}

namespace {

// Sources the preprocessor reads as the compiler would: .prg and the headers.
bool IsHarbourSourceName(const QString &fileName)
{
    // Extensions are compared with SameText, so the file counts only as .prg, .ch or .ppo.
    const QString ext = ExtractFileExt(fileName);
    return SameText(ext, QStringLiteral(".prg")) || SameText(ext, QStringLiteral(".ch")) || SameText(ext, QStringLiteral(".ppo"));
}

} // namespace

bool TBuildTool::IsHarbourSource(const QString &fileName) { return IsHarbourSourceName(fileName); }

QDialog *TBuildTool::ShowPreprocessedLines()
{
    TVornTabSheet *tab = m_bench.Editors()->GetTab(-1);
    if (!tab || !tab->Editor() || !IsHarbourSource(tab->FileName()))
        return nullptr;
    QsciScintilla *text = m_bench.ActiveCodeEditor();
    if (!text)
        return nullptr;
    int first = 0, firstIndex = 0, last = 0, lastIndex = 0;
    // Scintilla lines are zero-based here and become one-based at the PPOutputOfLines call.
    if (text->hasSelectedText()) {
        text->getSelection(&first, &firstIndex, &last, &lastIndex);
        // A selection that ends at the start of a line does not take that line.
        if (last > first && lastIndex == 0)
            --last;
    } else {
        text->getCursorPosition(&first, &firstIndex);
        last = first;
    }
    const QString fileName = tab->FileName();
    TPPOptions options = PreprocessorOptionsFor(m_bench.Projects().Current(), &m_bench.Compilers());
    // Open texts are read as they stand in their editors.
    options.ReadFile = [this](const QString &path, QByteArray &bytes) {
        if (const IDocument *document = m_bench.FindDocument(path)) {
            bytes = document->Text().toUtf8();
            return true;
        }
        QFile file(path);
        if (!OpenRegularFile(file))
            return false;
        bytes = file.readAll();
        return true;
    };
    // Preprocessing runs on the window's thread, so the wait cursor covers it and is restored
    // before the dialog appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TPreprocessor preprocessor(options);
    // The whole file is preprocessed, then the chosen lines are picked out, so definitions earlier
    // in the file still apply to them.
    const TPPResult result = preprocessor.ProcessText(fileName, tab->Editor()->Texto()->text().toUtf8());
    const TPPSelection selection = PPOutputOfLines(result, first + 1, last + 1);
    QApplication::restoreOverrideCursor();

    QString shown = QString::fromUtf8(selection.Text);
    if (shown.isEmpty())
        shown = tr("(o pré-processador não produz nada destas linhas)");
    // The warning is added whenever no compiler include folder was found, even if the lines
    // themselves preprocessed.
    if (options.CompilerInclude.isEmpty())
        shown += u'\n' + tr("Aviso: a pasta include do compilador Harbour não foi encontrada; as regras padrão (std.ch) ficam de fora");
    // Each diagnostic for the chosen lines is appended after the text, with its line and column.
    for (const TPPDiagnostic &d : selection.Diagnostics)
        shown += u'\n' + tr("Linha %1, coluna %2: %3").arg(d.Line).arg(d.Column).arg(d.Message);

    auto *dialog = new QDialog(m_bench.Window());
    dialog->setObjectName(QStringLiteral("PreprocessedLines"));
    // The dialog is owned by the window and deletes itself on close. It is shown without blocking
    // and returned to the caller.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(first == last ? tr("Pré-processado: %1, linha %2").arg(ExtractFileName(fileName)).arg(first + 1)
                                         : tr("Pré-processado: %1, linhas %2 a %3").arg(ExtractFileName(fileName)).arg(first + 1).arg(last + 1));
    auto *layout = new QVBoxLayout(dialog);
    auto *view = new QPlainTextEdit(dialog);
    view->setObjectName(QStringLiteral("PreprocessedText"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(shown);
    layout->addWidget(view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fechar"));
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(720, 320);
    // Queued, like the other dialog hooks, so that the hook runs after show.
    if (m_bench.DialogHook())
        QMetaObject::invokeMethod(dialog, [this, dialog] { m_bench.DialogHook()(*dialog); }, Qt::QueuedConnection);
    dialog->show();
    return dialog;
}

} // namespace vorn
