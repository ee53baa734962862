// vorn dap: the debugger as a Debug Adapter Protocol server on standard
// input and output, for editors that speak it. Messages are framed with a
// Content-Length header; `launch` builds the debug variant of a project and
// starts it under a debug session (debugger/debugsession.h). Nothing but
// protocol messages goes to standard output: the build's log and the
// program's output travel as output events.
#include "app/clicommands.h"

#include "builder/buildsetup.h"
#include "builder/commandexecution.h"
#include "builder/projectbuild.h"
#include "debugger/dapframes.h"
#include "debugger/debugsession.h"
#include "project/projectlist.h"
#include "project/unit.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace vorn::cli {

namespace {

// Scopes of a frame are references above every reference the program hands
// out for arrays, hashes and objects.
constexpr int kScopeBase = 1000000;
const char *const kScopes[] = {"Locals", "Statics", "Privates", "Publics"};

// Passes every message on and keeps the errors' texts.
class KeepingPrompt : public IUserPrompt
{
public:
    explicit KeepingPrompt(IUserPrompt &next) : m_next(next) {}
    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override
    {
        if (icon == PromptIcon::Error)
            errors << text;
        return m_next.Message(text, caption, icon, buttons, defaultButton);
    }
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override
    {
        return m_next.InputText(caption, prompt, initial);
    }
    std::optional<QString> AskFileName(const FileNameRequest &request) override { return m_next.AskFileName(request); }
    bool WaitsForUser() const override { return m_next.WaitsForUser(); }

    QStringList errors;

private:
    IUserPrompt &m_next;
};

class DapServer
{
public:
    DapServer(Context &c, int in, int out) : m_c(c), m_in(in), m_out(out) {}

    int Run()
    {
        for (;;) {
            std::vector<pollfd> fds{{m_in, POLLIN, 0}};
            if (m_session)
                for (int fd : m_session->Descriptors())
                    fds.push_back({fd, POLLIN, 0});
            const int ready = poll(fds.data(), fds.size(), 100);
            if (ready < 0 && errno != EINTR)
                return 1;
            if (m_session)
                m_session->Poll(0);
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[65536];
                const ssize_t n = read(m_in, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break; // the editor is gone
                m_frames.Append(QByteArray(buffer, n));
                while (auto frame = m_frames.Next()) {
                    if (!frame->error.isEmpty()) {
                        // Said on standard error, skipped: the editor goes on.
                        m_c.err << "dap: " << frame->error << '\n';
                        m_c.err.flush();
                        continue;
                    }
                    handle(frame->message);
                    if (m_done)
                        break;
                }
                if (m_done)
                    break;
            }
        }
        if (m_session)
            m_session->Terminate();
        return 0;
    }

private:
    void write(QJsonObject message)
    {
        message.insert(QStringLiteral("seq"), ++m_seq);
        if (!TDapFrameReader::WriteFramed(m_out, message))
            m_done = true;
    }

    void respond(const QJsonObject &request, bool success, const QJsonObject &body = {}, const QString &message = {})
    {
        QJsonObject r{{QStringLiteral("type"), QStringLiteral("response")},
                      {QStringLiteral("request_seq"), request.value(QLatin1String("seq"))},
                      {QStringLiteral("command"), request.value(QLatin1String("command"))},
                      {QStringLiteral("success"), success}};
        if (!body.isEmpty())
            r.insert(QStringLiteral("body"), body);
        if (!success)
            r.insert(QStringLiteral("message"), message);
        write(r);
    }

    void event(const QString &name, const QJsonObject &body = {})
    {
        // exited and terminated are the session's last word: a step's
        // continued that the program's end overtook is not sent after them.
        if (m_ended)
            return;
        if (name == QLatin1String("terminated"))
            m_ended = true;
        QJsonObject e{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), name}};
        if (!body.isEmpty())
            e.insert(QStringLiteral("body"), body);
        write(e);
    }

    void output(const QString &category, const QString &text)
    {
        event(QStringLiteral("output"), {{QStringLiteral("category"), category}, {QStringLiteral("output"), text}});
    }

    bool needSession(const QJsonObject &request)
    {
        if (m_session && m_session->IsRunning())
            return true;
        respond(request, false, {}, QStringLiteral("No program is being debugged."));
        return false;
    }

    void handle(const QJsonObject &request)
    {
        if (request.value(QLatin1String("type")).toString() != QLatin1String("request"))
            return;
        const QString command = request.value(QLatin1String("command")).toString();
        const QJsonObject args = request.value(QLatin1String("arguments")).toObject();
        // The handshake comes first and once; disconnect is always heard.
        if (command != QLatin1String("disconnect")) {
            if (!m_initialized && command != QLatin1String("initialize")) {
                respond(request, false, {},
                        QStringLiteral("\"%1\" before \"initialize\": the adapter is not initialized yet.").arg(command));
                return;
            }
            if (m_initialized && command == QLatin1String("initialize")) {
                respond(request, false, {}, QStringLiteral("The adapter was initialized already: one \"initialize\" per session."));
                return;
            }
        }
        if (command == QLatin1String("initialize")) {
            m_initialized = true;
            m_clientRunsInTerminal = args.value(QLatin1String("supportsRunInTerminalRequest")).toBool();
            respond(request, true,
                    {{QStringLiteral("supportsConfigurationDoneRequest"), true},
                     {QStringLiteral("supportsConditionalBreakpoints"), true},
                     {QStringLiteral("supportsHitConditionalBreakpoints"), true},
                     {QStringLiteral("supportsEvaluateForHovers"), true},
                     {QStringLiteral("supportsSetVariable"), true},
                     {QStringLiteral("supportsTerminateRequest"), true},
                     {QStringLiteral("supportsClipboardContext"), true}});
        } else if (command == QLatin1String("launch")) {
            launch(request, args);
        } else if (command == QLatin1String("setBreakpoints")) {
            setBreakpoints(request, args);
        } else if (command == QLatin1String("setExceptionBreakpoints")) {
            respond(request, true);
        } else if (command == QLatin1String("configurationDone")) {
            respond(request, true);
            if (m_session && m_session->IsRunning()) {
                if (m_stopOnEntry)
                    stopped(m_session->LastStop());
                else
                    resume(QStringLiteral("continue"));
            }
        } else if (command == QLatin1String("threads")) {
            respond(request, true,
                    {{QStringLiteral("threads"),
                      QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("main")}}}}});
        } else if (command == QLatin1String("stackTrace")) {
            stackTrace(request, args);
        } else if (command == QLatin1String("scopes")) {
            const int frame = args.value(QLatin1String("frameId")).toInt();
            QJsonArray scopes;
            for (int i = 0; i < 4; ++i)
                scopes.append(QJsonObject{{QStringLiteral("name"), QLatin1String(kScopes[i])},
                                          {QStringLiteral("variablesReference"), kScopeBase + frame * 10 + i},
                                          {QStringLiteral("expensive"), i == 3}});
            respond(request, true, {{QStringLiteral("scopes"), scopes}});
        } else if (command == QLatin1String("variables")) {
            variables(request, args);
        } else if (command == QLatin1String("evaluate")) {
            evaluate(request, args);
        } else if (command == QLatin1String("setVariable")) {
            setVariable(request, args);
        } else if (command == QLatin1String("continue") || command == QLatin1String("next") ||
                   command == QLatin1String("stepIn") || command == QLatin1String("stepOut")) {
            if (!needSession(request))
                return;
            respond(request, true, command == QLatin1String("continue")
                                       ? QJsonObject{{QStringLiteral("allThreadsContinued"), true}}
                                       : QJsonObject{});
            resume(command);
        } else if (command == QLatin1String("pause")) {
            if (!needSession(request))
                return;
            QString error;
            if (m_session->Pause(&error))
                respond(request, true);
            else
                respond(request, false, {}, error);
        } else if (command == QLatin1String("terminate") || command == QLatin1String("disconnect")) {
            // The answer first: the end of the program follows as events.
            respond(request, true);
            if (m_session)
                m_session->Terminate();
            if (command == QLatin1String("disconnect"))
                m_done = true;
        } else {
            respond(request, false, {}, QStringLiteral("Unknown request: %1").arg(command));
        }
    }

    void resume(const QString &command)
    {
        QString error;
        if (!m_session->Resume(command, &error)) {
            output(QStringLiteral("stderr"), error + u'\n');
            return;
        }
        event(QStringLiteral("continued"),
              {{QStringLiteral("threadId"), 1}, {QStringLiteral("allThreadsContinued"), true}});
    }

    void stopped(const TDebugStop &stop)
    {
        static const QMap<QString, QString> reasons{{QStringLiteral("error"), QStringLiteral("exception")}};
        QJsonObject body{{QStringLiteral("reason"), reasons.value(stop.reason, stop.reason)},
                         {QStringLiteral("threadId"), 1},
                         {QStringLiteral("allThreadsStopped"), true}};
        if (!stop.text.isEmpty()) {
            body.insert(QStringLiteral("description"), stop.text);
            body.insert(QStringLiteral("text"), stop.text);
        }
        // Arrays and hashes of the last stop: their references are gone.
        m_indexed.clear();
        event(QStringLiteral("stopped"), body);
        // Why a breakpoint stopped that has a condition (it ran past its
        // time, or cannot be evaluated): also where the user reads.
        if (stop.reason == QLatin1String("breakpoint") && !stop.text.isEmpty())
            output(QStringLiteral("console"), stop.text + u'\n');
    }

    void launch(const QJsonObject &request, const QJsonObject &args)
    {
        if (m_session && m_session->IsRunning()) {
            respond(request, false, {}, QStringLiteral("A program is being debugged already."));
            return;
        }
        const QString file = args.value(QLatin1String("project")).toString();
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            respond(request, false, {}, QStringLiteral("Project not found: \"%1\"").arg(file));
            return;
        }
        m_stopOnEntry = args.value(QLatin1String("stopOnEntry")).toBool();
        QStringList programArgs;
        for (const QJsonValue &a : args.value(QLatin1String("args")).toArray())
            programArgs << a.toString();

        // The build's log and rows become output events.
        MessageList *messages = m_c.messages;
        if (messages) {
            messages->onRow = [this](const MessageRow &row) {
                output(QStringLiteral("console"), MessageRowText(row) + u'\n');
            };
            messages->onLog = [this](const QString &line) { output(QStringLiteral("console"), line + u'\n'); };
        }
        // The build's errors (a preset that is not there, a missing tool)
        // go to the response as well: an editor shows the message, not the
        // adapter's standard error.
        KeepingPrompt prompt(*m_c.prompt);
        auto withReasons = [&prompt](QString text) {
            for (const QString &why : prompt.errors)
                text += u' ' + why;
            return text;
        };
        TCompilerList compilers;
        LoadBuildEnvironment(compilers, prompt, m_c.folders);
        TProjectList projects({&prompt, m_c.messages, &compilers});
        if (!OpenProject(projects, QFileInfo(file).absoluteFilePath())) {
            respond(request, false, {}, withReasons(QStringLiteral("The project \"%1\" cannot be read.").arg(file)));
            return;
        }
        TProject &project = *projects.Current();
        if (const QString preset = args.value(QLatin1String("preset")).toString(); !preset.isEmpty())
            project.SetCompiler(preset);
        TProjectBuild build(projects, compilers, m_c.folders);
        build.SetPrompt(&prompt);
        build.SetDebugBuild(true);
        if (messages)
            build.Processes().SetSink(messages);
        const bool built = StartBuild(build, 0, false, true);
        if (messages) {
            messages->onRow = nullptr;
            messages->onLog = nullptr;
        }
        if (!built || build.Processes().Sink().ErrorCount() > 0) {
            respond(request, false, {}, withReasons(QStringLiteral("The debug build of \"%1\" failed.").arg(file)));
            return;
        }
        m_sources.clear();
        for (int i = 0; i < project.UnitCount(); ++i)
            if (const TUnit *unit = project.UnitAt(i))
                m_sources.insert(QFileInfo(unit->Filename()).fileName().toLower(), unit->Filename());

        m_session = std::make_unique<TDebugSession>();
        m_ended = false;
        // A character may be split between two reads: one decoder for the run.
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        m_session->onOutput = [this](const QByteArray &bytes) {
            output(QStringLiteral("stdout"), m_decoder.decode(bytes));
        };
        bool starting = true;
        m_session->onStopped = [this, &starting](const TDebugStop &stop) {
            // The stop at the start is shown only when asked for, after the
            // configuration.
            if (!starting)
                stopped(stop);
        };
        m_session->onExited = [this](int code) {
            event(QStringLiteral("exited"), {{QStringLiteral("exitCode"), code}});
            event(QStringLiteral("terminated"));
        };
        TDebugSession::Launch launch{build.ProgramPathOf(project), programArgs, TProjectBuild::RunFolderOf(project),
                                     {}, 15000};
        // "console": a program that draws on its terminal is started by the
        // editor in its own terminal (the protocol's runInTerminal request),
        // with the channel's path in its environment; the answer is not
        // waited for: the program's connection is.
        const QString console = args.value(QLatin1String("console")).toString();
        if (console == QLatin1String("integratedTerminal") || console == QLatin1String("externalTerminal")) {
            if (m_clientRunsInTerminal) {
                launch.connectTimeoutMs = 30000;
                launch.startElsewhere = [this, &launch, console](const QStringList &environment, QString *) {
                    // The channel's path and the program's one-time token.
                    QJsonObject env;
                    for (const QString &entry : environment)
                        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
                    QJsonArray command{launch.program};
                    for (const QString &a : launch.arguments)
                        command.append(a);
                    write({{QStringLiteral("type"), QStringLiteral("request")},
                           {QStringLiteral("command"), QStringLiteral("runInTerminal")},
                           {QStringLiteral("arguments"),
                            QJsonObject{{QStringLiteral("kind"), console == QLatin1String("externalTerminal")
                                                                     ? QStringLiteral("external")
                                                                     : QStringLiteral("integrated")},
                                        {QStringLiteral("title"), QFileInfo(launch.program).fileName()},
                                        {QStringLiteral("cwd"), launch.workingFolder},
                                        {QStringLiteral("args"), command},
                                        {QStringLiteral("env"), env}}}});
                    return !m_done;
                };
            } else {
                output(QStringLiteral("console"),
                       QStringLiteral("The editor cannot run programs in its terminal (no runInTerminal): the "
                                      "program's output comes here.\n"));
            }
        }
        QString error;
        const bool started = m_session->Start(launch, &error);
        starting = false;
        m_session->onStopped = [this](const TDebugStop &stop) { stopped(stop); };
        if (!started) {
            m_session.reset();
            respond(request, false, {}, error);
            return;
        }
        respond(request, true);
        event(QStringLiteral("initialized"));
    }

    void setBreakpoints(const QJsonObject &request, const QJsonObject &args)
    {
        if (!needSession(request))
            return;
        const QJsonObject source = args.value(QLatin1String("source")).toObject();
        const QString path = source.value(QLatin1String("path")).toString();
        std::vector<TDebugBreakpoint> wanted;
        for (const QJsonValue &v : args.value(QLatin1String("breakpoints")).toArray()) {
            const QJsonObject b = v.toObject();
            wanted.push_back({b.value(QLatin1String("line")).toInt(), b.value(QLatin1String("condition")).toString(),
                              b.value(QLatin1String("hitCondition")).toString()});
        }
        QString error;
        const auto set = m_session->SetBreakpoints(path, wanted, &error);
        if (!set) {
            respond(request, false, {}, error);
            return;
        }
        QJsonArray out;
        for (const TDebugBreakpoint &b : *set)
            out.append(QJsonObject{{QStringLiteral("verified"), b.verified},
                                   {QStringLiteral("line"), b.line},
                                   {QStringLiteral("source"), source}});
        respond(request, true, {{QStringLiteral("breakpoints"), out}});
    }

    void stackTrace(const QJsonObject &request, const QJsonObject &args)
    {
        if (!needSession(request))
            return;
        QString error;
        const auto frames = m_session->Stack(&error);
        if (!frames) {
            respond(request, false, {}, error);
            return;
        }
        const int start = std::max(0, args.value(QLatin1String("startFrame")).toInt());
        const int levels = args.value(QLatin1String("levels")).toInt();
        QJsonArray out;
        for (int i = start; i < int(frames->size()) && (levels <= 0 || i < start + levels); ++i) {
            const TDebugFrame &f = (*frames)[size_t(i)];
            const QString name = QFileInfo(f.module).fileName();
            out.append(QJsonObject{{QStringLiteral("id"), f.id},
                                   {QStringLiteral("name"), f.function},
                                   {QStringLiteral("line"), f.line},
                                   {QStringLiteral("column"), 1},
                                   {QStringLiteral("source"),
                                    QJsonObject{{QStringLiteral("name"), name},
                                                {QStringLiteral("path"), m_sources.value(name.toLower(), f.module)}}}});
        }
        respond(request, true, {{QStringLiteral("stackFrames"), out}, {QStringLiteral("totalFrames"), int(frames->size())}});
    }

    // An array's or a hash's elements are indexed: an editor asks for them
    // in pages (start, count), however many there are.
    QJsonObject variableJson(const TDebugVariable &v)
    {
        QJsonObject out{{QStringLiteral("name"), v.name},
                        {QStringLiteral("value"), v.value},
                        {QStringLiteral("type"), v.type},
                        {QStringLiteral("variablesReference"), v.reference}};
        if (v.reference > 0 && (v.type == QLatin1String("A") || v.type == QLatin1String("H")) && v.length >= 0) {
            out.insert(QStringLiteral("indexedVariables"), double(v.length));
            m_indexed.insert(v.reference);
        }
        return out;
    }

    void variables(const QJsonObject &request, const QJsonObject &args)
    {
        if (!needSession(request))
            return;
        const int reference = args.value(QLatin1String("variablesReference")).toInt();
        // Elements of an array or a hash are all indexed ones, members of an
        // object named ones.
        const QString filter = args.value(QLatin1String("filter")).toString();
        if (reference < kScopeBase && !filter.isEmpty() &&
            m_indexed.contains(reference) != (filter == QLatin1String("indexed"))) {
            respond(request, true, {{QStringLiteral("variables"), QJsonArray()}});
            return;
        }
        const TDebugRange range{std::max(0, args.value(QLatin1String("start")).toInt()),
                                std::max(0, args.value(QLatin1String("count")).toInt()), 0};
        QString error;
        std::optional<std::vector<TDebugVariable>> vars;
        if (reference >= kScopeBase)
            vars = m_session->Variables((reference - kScopeBase) / 10,
                                        QString::fromLatin1(kScopes[std::min(3, (reference - kScopeBase) % 10)]).toLower(),
                                        &error, range);
        else
            vars = m_session->Children(reference, &error, range);
        if (!vars) {
            respond(request, false, {}, error);
            return;
        }
        QJsonArray out;
        for (const TDebugVariable &v : *vars)
            out.append(variableJson(v));
        respond(request, true, {{QStringLiteral("variables"), out}});
    }

    void evaluate(const QJsonObject &request, const QJsonObject &args)
    {
        if (!needSession(request))
            return;
        // What the editor copies is the whole value, as far as the channel
        // carries one; what it shows, the front end's bound.
        const bool clipboard = args.value(QLatin1String("context")).toString() == QLatin1String("clipboard");
        QString error;
        const auto value = m_session->Evaluate(args.value(QLatin1String("expression")).toString(),
                                               std::max(1, args.value(QLatin1String("frameId")).toInt()), &error,
                                               clipboard ? TDebugSession::kWholeValue : 0);
        if (!value) {
            respond(request, false, {}, error);
            return;
        }
        QJsonObject body = variableJson(*value);
        body.insert(QStringLiteral("result"), body.take(QStringLiteral("value")));
        body.remove(QStringLiteral("name"));
        respond(request, true, body);
    }

    void setVariable(const QJsonObject &request, const QJsonObject &args)
    {
        if (!needSession(request))
            return;
        const int reference = args.value(QLatin1String("variablesReference")).toInt();
        const bool scope = reference >= kScopeBase;
        QString error;
        const auto value = m_session->SetVariable(scope ? (reference - kScopeBase) / 10 : 1, scope ? 0 : reference,
                                                  args.value(QLatin1String("name")).toString(),
                                                  args.value(QLatin1String("value")).toString(), &error);
        if (!value) {
            respond(request, false, {}, error);
            return;
        }
        QJsonObject body = variableJson(*value);
        body.remove(QStringLiteral("name"));
        respond(request, true, body);
    }

    Context &m_c;
    int m_in;
    int m_out;
    TDapFrameReader m_frames;
    int m_seq = 0;
    bool m_done = false;
    bool m_stopOnEntry = false;
    bool m_initialized = false;
    bool m_ended = false; // terminated was sent: no event follows it
    bool m_clientRunsInTerminal = false; // the editor answers runInTerminal
    std::unique_ptr<TDebugSession> m_session;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // References of the last stop's arrays and hashes (their elements are indexed).
    QSet<int> m_indexed;
    // The project's sources by file name (lower case), for the frames' paths.
    QMap<QString, QString> m_sources;
};

int dapCommand(Context &c, const QStringList &args)
{
    if (!args.isEmpty()) {
        c.err << Usage();
        return 2;
    }
    DapServer server(c, 0, 1);
    return server.Run();
}

const CommandRegistration registration{
    "dap",
    "  dap                             the debugger as a Debug Adapter Protocol server on standard\n"
    "                                  input and output (launch: project, preset, args, stopOnEntry)\n",
    dapCommand};

} // namespace

} // namespace vorn::cli
