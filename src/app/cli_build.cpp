// vorn build PROJECT.Vorn [-j N] [--all] [--run] [--debug] [--preset ID] [--launcher L]: the IDE's build,
// headless. The compiler log comes on standard output as it is written,
// then the error and warning rows in the form of `vorn messages`.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/projectbuild.h"
#include "core/messagesink.h"
#include "builder/commandexecution.h"
#include "project/projectlist.h"
#include "core/privateprofile.h"
#include "workspace/desktopsettings.h"

#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

namespace vorn::cli {

namespace {

// Ctrl+C and SIGTERM cancel the build as the window's Cancel does: the
// running tools end (with what they started), nothing is linked, and the
// exit code is the shell's 128 + signal.
std::atomic<bool> g_stop{false};
std::atomic<int> g_stopSignal{0};

extern "C" void stopBuild(int signal)
{
    g_stopSignal.store(signal);
    g_stop.store(true);
}

// What a build read (the project's units, the include lists of its
// sources) is left for the end of the process, which gives the memory back
// at once: freeing ten thousand units piece by piece took longer than a
// no-op build's whole check. Kept reachable, so no checker calls it lost.
template <typename T>
T &keepUntilExit(std::unique_ptr<T> object)
{
    static auto *kept = new std::vector<std::shared_ptr<void>>();
    T &held = *object;
    kept->push_back(std::shared_ptr<T>(std::move(object)));
    return held;
}

struct StopOnSignals
{
    struct sigaction oldInt {}, oldTerm {};
    StopOnSignals()
    {
        g_stop.store(false);
        g_stopSignal.store(0);
        struct sigaction action {};
        action.sa_handler = stopBuild;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
    }
    ~StopOnSignals()
    {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};

int buildCommand(Context &c, const QStringList &args)
{
    QString file;
    bool all = false, run = false, debug = false;
    QString preset;
    std::optional<QString> launcher;
    int jobs = -1;
    auto readJobs = [&](const QString &text) {
        bool ok = false;
        jobs = text.toInt(&ok);
        if (ok && jobs >= 1)
            return true;
        c.err << tr("O número de compilações simultâneas deve ser um inteiro a partir de 1: ") << text << '\n';
        return false;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--all"))
            all = true;
        else if (a == QLatin1String("--run"))
            run = true;
        else if (a == QLatin1String("--debug"))
            debug = true;
        else if (a == QLatin1String("--preset") && i + 1 < args.size())
            preset = args.at(++i);
        else if (a == QLatin1String("--launcher") && i + 1 < args.size())
            launcher = args.at(++i);
        else if ((a == QLatin1String("-j") || a == QLatin1String("--jobs")) && i + 1 < args.size()) {
            if (!readJobs(args.at(++i)))
                return 2;
        } else if (a.startsWith(QLatin1String("-j")) && a.size() > 2) {
            if (!readJobs(a.mid(2)))
                return 2;
        } else if (!a.startsWith(u'-') && file.isEmpty()) {
            file = a;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    if (file.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    if (!QFileInfo(file).isFile()) {
        c.err << tr("Arquivo não encontrado: ") << file << '\n';
        return 1;
    }

    // The log as it comes; rows of errors and warnings at the end.
    MessageList *messages = c.messages;
    if (messages) {
        messages->onRow = nullptr;
        messages->onLog = [&](const QString &line) {
            c.out << line << '\n';
            c.out.flush();
        };
    }
    TCompilerList &compilers = keepUntilExit(std::make_unique<TCompilerList>());
    LoadBuildEnvironment(compilers, *c.prompt, c.folders);
    TProjectList &projects = keepUntilExit(std::make_unique<TProjectList>(TProjectContext{c.prompt, c.messages, &compilers}));
    if (!OpenProject(projects, QFileInfo(file).absoluteFilePath()))
        return 1;
    if (!preset.isEmpty())
        projects.Current()->SetCompiler(preset);

    TProjectBuild &build = keepUntilExit(std::make_unique<TProjectBuild>(projects, compilers, c.folders));
    build.SetPrompt(c.prompt);
    build.SetDebugBuild(debug);
    // -j N, else the preference of the program's settings (0: one per processor).
    const PrivateProfile settings(ProgramSettingsFileName(c.folders));
    build.SetJobs(jobs > 0 ? jobs
                           : std::max(0, settings.ReadInteger(QStringLiteral("Preferences"), QStringLiteral("Jobs"), 0)));
    // --launcher TEXT (blank: none), else the preference.
    build.SetLauncher(launcher ? *launcher
                               : settings.ReadString(QStringLiteral("Preferences"), QStringLiteral("Launcher"), QString()));
    if (messages)
        build.Processes().SetSink(messages);
    StopOnSignals stopOnSignals;
    build.Processes().SetStopFlag(&g_stop);
    bool ranProgram = false;
    build.startProgram = [&](const QString &program, const QStringList &arguments, const QString &folder) {
        c.out.flush();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
        process.setWorkingDirectory(folder);
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            c.err << process.errorString() << '\n';
            build.SetLastProgramExitCode(255);
            return false;
        }
        process.waitForFinished(-1);
        ranProgram = true;
        build.SetLastProgramExitCode(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 255);
        return true;
    };
    build.openAddress = [&](const QString &address) {
        c.out << address << '\n';
        return true;
    };
    const bool ok = StartBuild(build, all ? 1 : 0, run, true);
    if (messages) {
        messages->onLog = nullptr;
        // Warnings with the log (and the note when the list left rows out);
        // errors, the reason a build failed, on standard error.
        for (const MessageRow &row : messages->Rows())
            if (row.kind == mkWarning || TRowLimit::IsNoteRow(row))
                c.out << MessageRowText(row) << '\n';
        c.out.flush();
        for (const MessageRow &row : messages->Rows())
            if (row.kind == mkError)
                c.err << MessageRowText(row) << '\n';
    }
    // The last line says what was done.
    const IMessageSink &rows = build.Processes().Sink();
    c.err << build.CompiledFiles() << " compiled, " << build.UpToDateFiles() << " up to date, " << rows.ErrorCount()
          << " errors, " << rows.WarningCount() << " warnings\n";
    if (const int signal = g_stopSignal.load()) {
        c.err << tr("Compilação cancelada (sinal ") << signal << ")\n";
        c.err.flush();
        return 128 + signal;
    }
    c.err.flush();
    if (!ok)
        return 1;
    return ranProgram ? build.LastProgramExitCode() : 0;
}

const CommandRegistration registration{
    "build",
    "  build PROJECT.Vorn [-j N] [--all] [--run] [--debug] [--preset ID] [--launcher L]\n"
    "                                  build a project (-j: files compiled at once; --all: every file;\n"
    "                                  --run: run the program after; --debug: the debug variant,\n"
    "                                  NAME-debug, for the debugger; --launcher: put in front of\n"
    "                                  each compile, distcc, ccache or \"ccache distcc\")\n",
    buildCommand};

} // namespace

} // namespace vorn::cli
