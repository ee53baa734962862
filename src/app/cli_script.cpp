// vorn script compile FILE.prg [-o OUT.c] [-I DIR]...: the C text of a build script.
// vorn script run FILE.prg [FUNCTION] [ARG...]: compiles, loads and runs a function.
#include "builder/buildlibrary.h"
#include "app/clicommands.h"

#include "core/messagesink.h"
#include "core/text.h"
#include "script/harbourvm.h"
#include "script/hostfunctions.h"
#include "scriptc/scriptcompile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>

namespace vorn::cli {

namespace {

QString RowText(const MessageRow &row)
{
    // Rows of the compiler read "<file>(<line>) [Erro E0005] <text>".
    if (row.file.isEmpty())
        return row.text.trimmed();
    return row.file + u'(' + QString::number(row.line) + u')' + row.text;
}

// Compiler rows to standard error as they come.
MessageList ErrorRows(Context &c)
{
    MessageList sink;
    sink.onRow = [&c](const MessageRow &row) {
        c.err << RowText(row) << '\n';
        c.err.flush();
    };
    return sink;
}

void AddPrintRoutine(THostFunctionRegistry &registry, const QString &name);

// Every host function registered so far, and at least the two that print
// what "?" and "??" say.
void FillRegistry(THostFunctionRegistry &registry)
{
    for (const QString &name : BuildLibrary().Names())
        if (const THB_PROCITEM *entry = BuildLibrary().Find(name))
            registry.Register(name, entry->Callback);
    AddPrintRoutine(registry, QStringLiteral("qout"));
    AddPrintRoutine(registry, QStringLiteral("qqout"));
}

QStringList HostNames(const THostFunctionRegistry &registry)
{
    QStringList names = registry.Names();
    names.removeAll(QStringLiteral("*"));
    return names;
}

int Compile(Context &c, const QStringList &args)
{
    QString source;
    QString output;
    QStringList includes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-o") && i + 1 < args.size()) {
            output = args.at(++i);
        } else if (a == QLatin1String("-I") && i + 1 < args.size()) {
            includes << args.at(++i);
        } else if (a.startsWith(QLatin1String("-I")) && a.size() > 2) {
            includes << a.mid(2);
        } else if (source.isEmpty() && !a.startsWith(u'-')) {
            source = a;
        } else {
            c.err << Usage();
            return 2;
        }
    }
    if (source.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    THostFunctionRegistry registry;
    FillRegistry(registry);
    MessageList sink = ErrorRows(c);
    const QByteArray text = CompileScriptFile(source, includes, sink, HostNames(registry));
    if (text.isEmpty())
        return 1;
    if (output.isEmpty()) {
        // The text is ASCII but for the script's name in its first comment.
        c.out << QString::fromUtf8(text);
        c.out.flush();
        return 0;
    }
    QString error;
    if (!WriteFileAtomically(output, text, &error)) {
        c.err << tr("Erro ao gravar ") << output << ": " << error << '\n';
        return 1;
    }
    return 0;
}

void AddPrintRoutine(THostFunctionRegistry &registry, const QString &name)
{
    if (registry.Find(name))
        return;
    registry.Register(name, [](THB_ITEMLIST &args, THB_ITEM &, THarbourVM &vm) {
        if (args.Count() == 0)
            return;
        QByteArray line;
        for (int i = 0; i < args.Count(); ++i) {
            if (i > 0)
                line += ' ';
            line += args.Items(i)->AsText();
        }
        vm.AddMessage(mkScriptInfo, DecodeOutsideText(line));
    });
}

// Ctrl+C during a run: the machine's stop check ends the run at its next
// check, with its message, instead of the process dying mid-work.
std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) { g_interrupted = true; }

class InterruptGuard
{
public:
    InterruptGuard()
    {
        g_interrupted = false;
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptGuard() { sigaction(SIGINT, &m_previous, nullptr); }

private:
    struct sigaction m_previous = {};
};

// Instructions a command-line run may take: generous, but an endless loop ends.
constexpr int64_t kDefaultMaxSteps = 1000000000;

int RunScript(Context &c, const QStringList &argsIn)
{
    QStringList args = argsIn;
    int64_t maxSteps = kDefaultMaxSteps;
    while (!args.isEmpty() && args.front() == QLatin1String("--max-steps")) {
        bool ok = false;
        maxSteps = args.size() > 1 ? args.at(1).toLongLong(&ok) : 0;
        if (!ok || maxSteps <= 0) {
            c.err << Usage();
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty() || args.front().startsWith(u'-')) {
        c.err << Usage();
        return 2;
    }
    const QString source = args.at(0);
    THostFunctionRegistry registry;
    FillRegistry(registry);
    MessageList compileRows = ErrorRows(c);
    TCompiledScriptPtr script;
    if (CompileScriptFile(source, {}, compileRows, HostNames(registry), &script).isEmpty() || !script)
        return 1;

    MessageList runRows;
    int reportedErrors = 0;
    runRows.onRow = [&c, &reportedErrors](const MessageRow &row) {
        if (row.kind == mkError)
            ++reportedErrors;
        if (row.kind == mkScriptInfo) {
            c.out << row.text << '\n';
            c.out.flush();
        } else {
            c.err << RowText(row) << '\n';
            c.err.flush();
        }
    };
    THarbourVM vm;
    vm.SetHostFunctions(&registry);
    vm.SetMessageSink(&runRows);
    // Questions go to the terminal; what commands print, to the rows.
    vm.Host().SetPrompt(c.prompt);
    vm.Host().Processes().SetSink(&runRows);
    vm.SetStepLimit(maxSteps);
    InterruptGuard interrupt;
    vm.SetStopCheck([] { return g_interrupted.load(); });
    // Rows and errors name the script as the user gave it.
    vm.SetSource(source);
    try {
        vm.Load(script); // as compiled: its text is not read again
        const QString function = args.size() > 1 ? args.at(1) : (vm.Funcs().isEmpty() ? QString() : vm.Funcs().first());
        if (function.trimmed().isEmpty() || !vm.HasFunction(function)) {
            c.err << tr("Função não encontrada: ") << function << '\n';
            return 1;
        }
        if (!vm.SetEntryPoint(function)) {
            c.err << vm.LastErrorWithSource() << '\n';
            return 1;
        }
        THB_ITEMLIST params;
        for (qsizetype i = 2; i < args.size(); ++i)
            params.AddText(args.at(i).toUtf8());
        // Without arguments the function runs as the build runs it.
        vm.Execute(vm.CodeBuffer(), args.size() > 2 ? &params : nullptr);
    } catch (const VornError &e) {
        // The machine's own errors name the script and line; a host
        // function's error is its text.
        c.err << (e.message() == vm.LastError() ? vm.LastErrorWithSource() : e.message()) << '\n';
        return 1;
    } catch (const std::exception &e) {
        c.err << QString::fromLocal8Bit(e.what()) << '\n';
        return 1;
    }
    if (!vm.LastError().isEmpty()) {
        c.err << vm.LastErrorWithSource() << '\n';
        return 1;
    }
    // A host function that reported an error failed the run.
    return reportedErrors > 0 ? 1 : 0;
}

int ScriptCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty() && args.front() == QLatin1String("compile"))
        return Compile(c, args.mid(1));
    if (!args.isEmpty() && args.front() == QLatin1String("run"))
        return RunScript(c, args.mid(1));
    c.err << Usage();
    return 2;
}

const CommandRegistration registration{
    "script",
    "  script compile FILE.prg [-o OUT.c] [-I DIR]...\n"
    "                                  compile a build script to the C text the script machine loads\n"
    "                                  (standard output without -o); diagnostics on standard error\n"
    "  script run [--max-steps N] FILE.prg [FUNCTION] [ARG...]\n"
    "                                  compile, load and run a function of a build script (default: the\n"
    "                                  first) with the arguments as texts; what it prints goes to standard output;\n"
    "                                  the run stops after N instructions (default 1000000000) or on Ctrl+C\n",
    ScriptCommand};

} // namespace

} // namespace vorn::cli
