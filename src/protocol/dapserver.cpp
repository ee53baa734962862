/*
 * Serves the Debug Adapter Protocol to an editor over an input and an output descriptor. Each
 * request is checked by gate, decoded into its arguments struct and passed to an Impl handler
 * through the method table. A handler's reply may carry a follow-up that runs on the read loop
 * right after the answer is sent. Launch runs on a worker: the host builds the project, a
 * TDebugSession starts, and the follow-up hands the session to the loop and sends initialized.
 * After that, configurationDone, stops, steps and variable queries go through the session, whose
 * scope references use the kScopeBase encoding. m_launching and m_ended are atomics because both
 * the worker and the loop read and write them.
 */
#include "protocol/dapserver.h"

#include "debugger/debugsession.h"
#include "protocol/endpoint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QStringDecoder>
#include <atomic>

namespace vorn {

namespace {

// Scopes of a frame are references above every reference the program hands
// out for arrays, hashes and objects.
constexpr int kScopeBase = 1000000;
// untranslated: the scopes' names as editors and the tests know them
const char *const kScopes[] = {"Locals", "Statics", "Privates", "Publics", "Work areas"};
// Five scope names. A reference's last digit picks one by index; digits 5 to 9 clamp to the last,
// "Work areas".
constexpr int kScopeCount = int(sizeof kScopes / sizeof kScopes[0]);

// --- Arguments ---------------------------------------------------------------------------

struct TInitializeArgs
{
    // Read by initialize and kept in m_clientRunsInTerminal. It decides whether a terminal console
    // launch sends runInTerminal or falls back to console output.
    bool supportsRunInTerminalRequest = false;
};
// An absent key leaves the default false. The result is the reader's success, as in the other
// FromJson overloads below.
bool FromJson(const QJsonValue &v, TInitializeArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("supportsRunInTerminalRequest", out.supportsRunInTerminalRequest);
}

struct TSource
{
    QString path;
    QJsonObject given; // as the editor sent it: the answer's breakpoints carry it back
};
// The whole object is kept before "path" is read, so the answer can echo any extra fields the
// editor sent. A missing path fails the request.
bool FromJson(const QJsonValue &v, TSource &out, TJsonPath &path)
{
    TObjectReader reader(v, path);
    out.given = reader.Object();
    return reader.Required("path", out.path);
}

struct TSourceBreakpoint
{
    int line = 0;
    QString condition;
    QString hitCondition;
};
// Only "line" is required. An absent condition or hitCondition stays empty and is passed on to the
// session that way.
bool FromJson(const QJsonValue &v, TSourceBreakpoint &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("line", out.line)
        .Optional("condition", out.condition)
        .Optional("hitCondition", out.hitCondition);
}

struct TSetBreakpointsArgs
{
    TSource source;
    std::vector<TSourceBreakpoint> breakpoints;
};
// An absent "breakpoints" gives an empty list, which setBreakpoints hands to the session as an
// empty wanted set for that source.
bool FromJson(const QJsonValue &v, TSetBreakpointsArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("source", out.source).Optional("breakpoints", out.breakpoints);
}

// continue, next, stepIn, stepOut, pause.
struct TThreadArgs
{
    // Required but never read: the server reports a single thread, id 1.
    int threadId = 0;
};
bool FromJson(const QJsonValue &v, TThreadArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("threadId", out.threadId);
}

struct TStackTraceArgs
{
    int threadId = 0;
    int startFrame = 0;
    int levels = 0;
};
// startFrame and levels default to 0. In stackTrace, levels 0 or below means every frame from
// startFrame on.
bool FromJson(const QJsonValue &v, TStackTraceArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("threadId", out.threadId)
        .Optional("startFrame", out.startFrame)
        .Optional("levels", out.levels);
}

struct TScopesArgs
{
    int frameId = 0;
};
bool FromJson(const QJsonValue &v, TScopesArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Required("frameId", out.frameId);
}

struct TVariablesArgs
{
    // A scope reference (kScopeBase or above) or a reference the session handed out for an array,
    // hash or object.
    int variablesReference = 0;
    QString filter;
    int start = 0;
    // start and count are raised to at least 0 before they become the session's range.
    int count = 0;
};
bool FromJson(const QJsonValue &v, TVariablesArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("variablesReference", out.variablesReference)
        .Optional("filter", out.filter)
        .Optional("start", out.start)
        .Optional("count", out.count);
}

struct TEvaluateArgs
{
    QString expression;
    // Defaults to 1, and evaluate raises anything below 1 to 1.
    int frameId = 1;
    QString context;
};
bool FromJson(const QJsonValue &v, TEvaluateArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("expression", out.expression)
        .Optional("frameId", out.frameId)
        .Optional("context", out.context);
}

struct TSetVariableArgs
{
    int variablesReference = 0;
    QString name;
    QString value;
};
bool FromJson(const QJsonValue &v, TSetVariableArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("variablesReference", out.variablesReference)
        .Required("name", out.name)
        .Required("value", out.value);
}

struct TCancelArgs
{
    // Optional, so an absent requestId is not mistaken for request 0.
    std::optional<int> requestId;
    QString progressId;
};
bool FromJson(const QJsonValue &v, TCancelArgs &out, TJsonPath &path)
{
    return TObjectReader(v, path).Optional("requestId", out.requestId).Optional("progressId", out.progressId);
}

} // namespace

// Only "project" is required. preset, args, stopOnEntry and console keep their defaults when
// absent.
bool FromJson(const QJsonValue &v, TDapLaunch &out, TJsonPath &path)
{
    return TObjectReader(v, path)
        .Required("project", out.project)
        .Optional("preset", out.preset)
        .Optional("args", out.args)
        .Optional("stopOnEntry", out.stopOnEntry)
        .Optional("console", out.console);
}

// --- The server ----------------------------------------------------------------------------

class TDapServer::Impl
{
public:
    // The initializer list assumes the declaration order below: m_table takes m_shape's argument
    // root, and m_endpoint uses m_transport, m_shape and m_table. Reordering those members would
    // hand an unbuilt object to a constructor.
    Impl(TDapServer &owner, int in, int out, IDapHost &host)
        : m_owner(owner), m_host(host), m_transport(in, out), m_table(m_shape.ArgumentsRoot()),
          m_endpoint(m_transport, m_shape, m_table)
    {
        // The requests, each with its arguments' struct. Where one gives a
        // capability it says so here: initialize answers what is registered.
        m_table.Add(QStringLiteral("initialize"), this, &Impl::initialize);
        // One launch at a time: a second is refused at once, not queued
        // behind the build of the first.
        m_table.Add(QStringLiteral("launch"), this, &Impl::launch, {.worker = true, .admit = [this](const TRequest &) {
                                                                       // exchange returns the previous value. If it was
                                                                       // true, a launch is already building or its program
                                                                       // is running, so this one fails at once. Otherwise
                                                                       // the flag is now set; launch clears it on failure,
                                                                       // and the program's exit clears it after a handover.
                                                                       return m_launching.exchange(true)
                                                                                  ? std::optional(TReply::Fail(QCoreApplication::translate("TDapServer", "Já há um programa sendo depurado.")))
                                                                                  : std::nullopt;
                                                                   }});
        m_table.Add(QStringLiteral("setBreakpoints"), this, &Impl::setBreakpoints);
        // Accepted so the editor's configuration sequence succeeds. Nothing is configured and the
        // answer has no body.
        m_table.Add<TNoArguments>(QStringLiteral("setExceptionBreakpoints"),
                                  [](const TNoArguments &, const TRequest &) { return TReply::Ok(); });
        m_table.Add(QStringLiteral("configurationDone"), this, &Impl::configurationDone,
                    {.capability = QStringLiteral("supportsConfigurationDoneRequest")});
        // The only thread reported. Every stopped and continued event uses threadId 1 to match.
        m_table.Add<TNoArguments>(QStringLiteral("threads"), [](const TNoArguments &, const TRequest &) {
            return TReply::Ok(QJsonObject{
                {QStringLiteral("threads"),
                 QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("main")}}}}});
        });
        m_table.Add(QStringLiteral("stackTrace"), this, &Impl::stackTrace);
        m_table.Add(QStringLiteral("scopes"), this, &Impl::scopes);
        m_table.Add(QStringLiteral("variables"), this, &Impl::variables);
        m_table.Add(QStringLiteral("evaluate"), this, &Impl::evaluate);
        m_table.Add(QStringLiteral("setVariable"), this, &Impl::setVariable,
                    {.capability = QStringLiteral("supportsSetVariable")});
        // The four share one handler; the request's method name is passed to the session as the
        // step command.
        for (const char *step : {"continue", "next", "stepIn", "stepOut"})
            m_table.Add(QLatin1String(step), this, &Impl::resumeRequest);
        m_table.Add(QStringLiteral("pause"), this, &Impl::pause);
        m_table.Add(QStringLiteral("terminate"), this, &Impl::terminate,
                    {.capability = QStringLiteral("supportsTerminateRequest")});
        m_table.Add(QStringLiteral("disconnect"), this, &Impl::disconnect);
        m_table.Add(QStringLiteral("cancel"), this, &Impl::cancel, {.capability = QStringLiteral("supportsCancelRequest")});

        // Runs before each request is dispatched. A reply returned here answers the request
        // instead of its handler.
        m_endpoint.gate = [this](const TRequest &r) { return gate(r); };
        // Frame errors reach the owner's diagnostic hook when one is set, and are dropped
        // otherwise.
        m_endpoint.onFrameError = [this](const QString &error) {
            if (m_owner.onDiagnostic)
                m_owner.onDiagnostic(error);
        };
    }

    int Run()
    {
        while (!m_done) {
            // The session's descriptors are watched so the pump wakes when the debugged program
            // has something to report. The set is empty until a launch is handed over.
            const std::vector<int> watched = m_session ? m_session->Descriptors() : std::vector<int>{};
            // Waits up to 100 ms for requests or session activity. A false result ends the loop
            // for good.
            if (!m_endpoint.Pump(100, watched))
                break; // the editor is gone, or disconnected
            // Poll(0) does not wait. It runs the session's callbacks (output, stops, exit) on this
            // thread, where m_session is owned.
            if (m_session)
                m_session->Poll(0);
        }
        // A build still running ends; its answer goes out while it can.
        m_leaving = true;
        // m_leaving is set first so that a launch whose build the cancel ends, or that finishes
        // now, has its session terminated by its follow-up instead of adopted.
        m_endpoint.CancelAll();
        // Lets the answers of the cancelled requests, including a launch's failure, go out before
        // Run returns.
        m_endpoint.Drain();
        if (m_session)
            m_session->Terminate();
        return 0;
    }

private:
    // The capabilities that are no request of their own: what the handlers
    // above read in their arguments.
    static QJsonObject explicitCapabilities()
    {
        return {{QStringLiteral("supportsConditionalBreakpoints"), true},
                {QStringLiteral("supportsHitConditionalBreakpoints"), true},
                {QStringLiteral("supportsEvaluateForHovers"), true},
                {QStringLiteral("supportsClipboardContext"), true}};
    }

    // The handshake comes first and once; disconnect is always heard.
    std::optional<TReply> gate(const TRequest &r)
    {
        // Disconnect is let through at any time, even before initialize, so the editor can always
        // end the session.
        if (r.method == QLatin1String("disconnect"))
            return std::nullopt;
        // Every other request before the handshake is refused with ServerNotInitialized.
        if (!m_initialized && r.method != QLatin1String("initialize"))
            return TReply::Fail(QCoreApplication::translate("TDapServer", "\"%1\" antes de \"initialize\": o adaptador ainda não foi inicializado.").arg(r.method),
                                TErrorCode::ServerNotInitialized);
        if (m_initialized && r.method == QLatin1String("initialize"))
            return TReply::Fail(QCoreApplication::translate("TDapServer", "O adaptador já foi inicializado: um só \"initialize\" por sessão."),
                                TErrorCode::InvalidRequest);
        return std::nullopt;
    }

    void event(const QString &name, const QJsonObject &body = {})
    {
        // exited and terminated are the session's last word: a step's
        // continued that the program's end overtook is not sent after them.
        if (m_ended.load())
            return;
        // Only terminated sets the flag. onExited sends exited just before terminated, so exited
        // still gets out.
        if (name == QLatin1String("terminated"))
            m_ended.store(true);
        QJsonObject e{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), name}};
        // An event with an empty body is sent without a "body" key.
        if (!body.isEmpty())
            e.insert(QStringLiteral("body"), body);
        m_endpoint.Send(e);
    }

    void output(const QString &category, const QString &text)
    {
        event(QStringLiteral("output"), {{QStringLiteral("category"), category}, {QStringLiteral("output"), text}});
    }

    bool running() const { return m_session && m_session->IsRunning(); }

    static TReply noProgram() { return TReply::Fail(QCoreApplication::translate("TDapServer", "Nenhum programa está sendo depurado.")); }

    // May run only once; gate refuses a second call. The capabilities are the fixed ones plus each
    // registered handler's, e.g. supportsSetVariable and supportsCancelRequest.
    TReply initialize(const TInitializeArgs &args, const TRequest &)
    {
        m_initialized = true;
        m_clientRunsInTerminal = args.supportsRunInTerminalRequest;
        QJsonObject capabilities = explicitCapabilities();
        for (const QString &capability : m_table.Capabilities())
            capabilities.insert(capability, true);
        return TReply::Ok(capabilities);
    }

    // On the worker: the build and the program's start. The session is the
    // read loop's once the answer goes out.
    TReply launch(const TDapLaunch &args, const TRequest &request)
    {
        // On failure the launch flag is cleared so the next launch is admitted. On success it
        // stays set until the handed-over session's onExited clears it.
        TReply reply = launchOnWorker(args, request);
        if (!reply.ok)
            m_launching.store(false);
        return reply;
    }

    TReply launchOnWorker(const TDapLaunch &args, const TRequest &request)
    {
        // A cancel that came before the worker started skips the build.
        if (request.cancel->Cancelled())
            return TReply::Fail(QCoreApplication::translate("TDapServer", "A compilação para depuração foi cancelada."));
        if (args.project.isEmpty() || !QFileInfo(args.project).isFile())
            return TReply::Fail(QCoreApplication::translate("TDapServer", "Projeto não encontrado: \"%1\"").arg(args.project));
        TCancelToken &cancel = *request.cancel;
        QString error;
        // Each build log line becomes a console output event, with a newline added.
        const std::optional<TDebugTarget> target = m_host.BuildForDebug(
            args, [this](const QString &line) { output(QStringLiteral("console"), line + u'\n'); }, cancel, &error);
        // A cancel during the build fails the launch even if a target came back. The host's error
        // text is used when there is one, else the cancel message.
        if (!target || cancel.Cancelled())
            return TReply::Fail(error.isEmpty() ? QCoreApplication::translate("TDapServer", "A compilação para depuração foi cancelada.") : error);

        auto session = std::make_shared<TDebugSession>();
        // Cleared for this run, so its events go out even after a previous run sent terminated.
        m_ended.store(false);
        // A character may be split between two reads: one decoder for the run.
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        // Runs whenever the session delivers output. One decoder across calls keeps a UTF-8
        // sequence split between reads whole.
        session->onOutput = [this](const QByteArray &bytes) {
            output(QStringLiteral("stdout"), m_decoder.decode(bytes));
        };
        // The stop at the start is shown only when asked for, after the
        // configuration.
        session->onStopped = [](const TDebugStop &) {};
        // Until the handover, an early exit is reported directly. The handover replaces this with
        // a handler that also clears the launch flag.
        session->onExited = [this](int code) {
            event(QStringLiteral("exited"), {{QStringLiteral("exitCode"), code}});
            event(QStringLiteral("terminated"));
        };
        TDebugSession::Launch launch{target->program, args.args, target->workingFolder, {}, 15000};
        // Lets the session's start give up once the launch is cancelled. It captures the token by
        // reference, so it is valid only while this function runs.
        launch.cancelled = [&cancel] { return cancel.Cancelled(); };
        // "console": a program that draws on its terminal is started by the
        // editor in its own terminal (the protocol's runInTerminal request),
        // with the channel's path in its environment; the answer is not
        // waited for: the program's connection is.
        if (args.console == QLatin1String("integratedTerminal") || args.console == QLatin1String("externalTerminal")) {
            if (m_clientRunsInTerminal) {
                launch.connectTimeoutMs = 30000;
                // Captures launch and args by reference, so it may be used only inside
                // session->Start below. Its result is whether the runInTerminal request could be
                // sent.
                launch.startElsewhere = [this, &launch, &args](const QStringList &environment, QString *) {
                    return runInTerminal(launch, args.console, environment);
                };
            } else {
                output(QStringLiteral("console"),
                       QCoreApplication::translate("TDapServer", "O editor não executa programas no seu terminal (sem runInTerminal): a saída do programa "
                          "vem para cá.\n"));
            }
        }
        if (!session->Start(launch, &error))
            return TReply::Fail(error);
        // Copied so the follow-up, which runs after this function returns, does not refer to args.
        const bool stopOnEntry = args.stopOnEntry;
        // The follow-up keeps the session alive through its shared_ptr and holds a copy of the
        // target's sources.
        return TReply::Ok({}, [this, session, target = *target, stopOnEntry] {
            // On the read loop, right after the answer: from here the
            // session is the loop's.
            if (m_leaving) {
                // A disconnect or the loop's end came first: the new program is ended instead of
                // adopted.
                session->Terminate();
                return;
            }
            m_session = session;
            m_sources = target.sources;
            m_stopOnEntry = stopOnEntry;
            // Replaces the no-op stop handler. From here on each stop becomes a stopped event.
            m_session->onStopped = [this](const TDebugStop &stop) { stopped(stop); };
            m_session->onExited = [this](int code) {
                event(QStringLiteral("exited"), {{QStringLiteral("exitCode"), code}});
                event(QStringLiteral("terminated"));
                // Cleared only when the program exits, so a second launch is refused for the whole
                // run.
                m_launching.store(false);
            };
            // Tells the editor to send its breakpoints and then configurationDone.
            event(QStringLiteral("initialized"));
        });
    }

    bool runInTerminal(const TDebugSession::Launch &launch, const QString &console, const QStringList &environment)
    {
        // The channel's path and the program's one-time token.
        QJsonObject env;
        for (const QString &entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        // The program path first, then its arguments, as one command line.
        QJsonArray command{launch.program};
        for (const QString &a : launch.arguments)
            command.append(a);
        // Sent as a request without waiting for the editor's answer. The session waits for the
        // program's own connection instead.
        return m_endpoint.Send(
            {{QStringLiteral("type"), QStringLiteral("request")},
             {QStringLiteral("command"), QStringLiteral("runInTerminal")},
             {QStringLiteral("arguments"),
              QJsonObject{{QStringLiteral("kind"), console == QLatin1String("externalTerminal") ? QStringLiteral("external")
                                                                                                 : QStringLiteral("integrated")},
                          {QStringLiteral("title"), QFileInfo(launch.program).fileName()},
                          {QStringLiteral("cwd"), launch.workingFolder},
                          {QStringLiteral("args"), command},
                          {QStringLiteral("env"), env}}}});
    }

    TReply configurationDone(const TNoArguments &, const TRequest &)
    {
        // The first stop follows the answer.
        return TReply::Ok({}, [this] {
            if (!running())
                return;
            // With stopOnEntry the stop the session already holds is reported; otherwise the
            // program is resumed as on continue.
            if (m_stopOnEntry)
                stopped(m_session->LastStop());
            else
                resume(QStringLiteral("continue"));
        });
    }

    // Needs a running program. Each result is echoed with the source object exactly as the editor
    // sent it.
    TReply setBreakpoints(const TSetBreakpointsArgs &args, const TRequest &)
    {
        if (!running())
            return noProgram();
        std::vector<TDebugBreakpoint> wanted;
        for (const TSourceBreakpoint &b : args.breakpoints)
            wanted.push_back({b.line, b.condition, b.hitCondition});
        QString error;
        const auto set = m_session->SetBreakpoints(args.source.path, wanted, &error);
        if (!set)
            return TReply::Fail(error);
        QJsonArray out;
        for (const TDebugBreakpoint &b : *set)
            out.append(QJsonObject{{QStringLiteral("verified"), b.verified},
                                   {QStringLiteral("line"), b.line},
                                   {QStringLiteral("source"), args.source.given}});
        return TReply::Ok(QJsonObject{{QStringLiteral("breakpoints"), out}});
    }

    TReply stackTrace(const TStackTraceArgs &args, const TRequest &)
    {
        if (!running())
            return noProgram();
        QString error;
        const auto frames = m_session->Stack(&error);
        if (!frames)
            return TReply::Fail(error);
        // A negative startFrame counts as 0. With 10 frames, startFrame 2 and levels 3 give
        // indices 2, 3 and 4; levels 0 gives 2 through 9. totalFrames is always the full count.
        const int start = std::max(0, args.startFrame);
        QJsonArray out;
        for (int i = start; i < int(frames->size()) && (args.levels <= 0 || i < start + args.levels); ++i) {
            const TDebugFrame &f = (*frames)[size_t(i)];
            // The frame's source path is looked up by lower-cased file name among the project's
            // sources. When it is absent, the module's own path is used.
            const QString name = QFileInfo(f.module).fileName();
            out.append(QJsonObject{{QStringLiteral("id"), f.id},
                                   {QStringLiteral("name"), f.function},
                                   {QStringLiteral("line"), f.line},
                                   {QStringLiteral("column"), 1},
                                   {QStringLiteral("source"),
                                    QJsonObject{{QStringLiteral("name"), name},
                                                {QStringLiteral("path"), m_sources.value(name.toLower(), f.module)}}}});
        }
        return TReply::Ok(QJsonObject{{QStringLiteral("stackFrames"), out}, {QStringLiteral("totalFrames"), int(frames->size())}});
    }

    // Needs no running program. Each reference is kScopeBase + frameId*10 + index: frame 3's
    // Statics (index 1) is 1000031.
    TReply scopes(const TScopesArgs &args, const TRequest &)
    {
        // The bound (kScopeBase - 10) / 10 is 99999, so the largest reference, 1999994, stays
        // below 2*kScopeBase and the decoding in variables holds.
        if (args.frameId < 0 || args.frameId > (kScopeBase - 10) / 10)
            return TReply::Fail(QCoreApplication::translate("TDapServer", "Não há o quadro %1.").arg(args.frameId), TErrorCode::InvalidParams);
        QJsonArray scopes;
        for (int i = 0; i < kScopeCount; ++i)
            scopes.append(QJsonObject{{QStringLiteral("name"), QLatin1String(kScopes[i])},
                                      {QStringLiteral("variablesReference"), kScopeBase + args.frameId * 10 + i},
                                      {QStringLiteral("expensive"), i >= 3}});
        return TReply::Ok(QJsonObject{{QStringLiteral("scopes"), scopes}});
    }

    // An array's or a hash's elements are indexed: an editor asks for them
    // in pages (start, count), however many there are.
    QJsonObject variableJson(const TDebugVariable &v)
    {
        QJsonObject out{{QStringLiteral("name"), v.name},
                        {QStringLiteral("value"), v.value},
                        {QStringLiteral("type"), v.type},
                        {QStringLiteral("variablesReference"), v.reference}};
        // Only an array ("A") or hash ("H") with a positive reference and a known length is
        // announced as indexed. Its reference is recorded for the filter in variables.
        if (v.reference > 0 && (v.type == QLatin1String("A") || v.type == QLatin1String("H")) && v.length >= 0) {
            out.insert(QStringLiteral("indexedVariables"), double(v.length));
            m_indexed.insert(v.reference);
        }
        return out;
    }

    TReply variables(const TVariablesArgs &args, const TRequest &)
    {
        if (!running())
            return noProgram();
        // With a filter, a child reference returns an empty list when the filter is the wrong
        // kind: "named" on a recorded array or hash, or "indexed" on any other reference.
        const int reference = args.variablesReference;
        // Elements of an array or a hash are all indexed ones, members of an
        // object named ones.
        if (reference < kScopeBase && !args.filter.isEmpty() &&
            m_indexed.contains(reference) != (args.filter == QLatin1String("indexed")))
            return TReply::Ok(QJsonObject{{QStringLiteral("variables"), QJsonArray()}});
        const TDebugRange range{std::max(0, args.start), std::max(0, args.count), 0};
        QString error;
        std::optional<std::vector<TDebugVariable>> vars;
        // Decoding 1000031: (31)/10 = frame 3, and 31 % 10 = 1 picks "statics", lower-cased for
        // the session.
        if (reference >= kScopeBase)
            vars = m_session->Variables((reference - kScopeBase) / 10,
                                        QString::fromLatin1(kScopes[std::min(kScopeCount - 1, (reference - kScopeBase) % 10)]).toLower(),
                                        &error, range);
        else
            vars = m_session->Children(reference, &error, range);
        if (!vars)
            return TReply::Fail(error);
        QJsonArray out;
        for (const TDebugVariable &v : *vars)
            out.append(variableJson(v));
        return TReply::Ok(QJsonObject{{QStringLiteral("variables"), out}});
    }

    // Needs a running program.
    TReply evaluate(const TEvaluateArgs &args, const TRequest &)
    {
        if (!running())
            return noProgram();
        // What the editor copies is the whole value, as far as the channel
        // carries one; what it shows, the front end's bound.
        const bool clipboard = args.context == QLatin1String("clipboard");
        QString error;
        // For the clipboard context the whole value is asked for; otherwise 0 is passed to the
        // session.
        const auto value = m_session->Evaluate(args.expression, std::max(1, args.frameId), &error,
                                               clipboard ? TDebugSession::kWholeValue : 0);
        if (!value)
            return TReply::Fail(error);
        QJsonObject body = variableJson(*value);
        // The protocol names the evaluated value "result" and gives it no name, so variableJson's
        // keys are renamed and trimmed.
        body.insert(QStringLiteral("result"), body.take(QStringLiteral("value")));
        body.remove(QStringLiteral("name"));
        return TReply::Ok(body);
    }

    // Needs a running program.
    TReply setVariable(const TSetVariableArgs &args, const TRequest &)
    {
        if (!running())
            return noProgram();
        const int reference = args.variablesReference;
        const bool scope = reference >= kScopeBase;
        QString error;
        // A scope reference gives its frame and child reference 0. Any other reference is sent
        // with frame 1.
        const auto value = m_session->SetVariable(scope ? (reference - kScopeBase) / 10 : 1, scope ? 0 : reference,
                                                  args.name, args.value, &error);
        if (!value)
            return TReply::Fail(error);
        QJsonObject body = variableJson(*value);
        body.remove(QStringLiteral("name"));
        return TReply::Ok(body);
    }

    // Only continue reports allThreadsContinued in the answer. The step itself runs after the
    // answer, so the continued event follows it.
    TReply resumeRequest(const TThreadArgs &, const TRequest &request)
    {
        if (!running())
            return noProgram();
        const bool all = request.method == QLatin1String("continue");
        return TReply::Ok(all ? QJsonObject{{QStringLiteral("allThreadsContinued"), true}} : QJsonObject{},
                          [this, method = request.method] { resume(method); });
    }

    // A failed resume is reported as stderr output and sends no continued event.
    void resume(const QString &command)
    {
        QString error;
        if (!m_session->Resume(command, &error)) {
            output(QStringLiteral("stderr"), error + u'\n');
            return;
        }
        event(QStringLiteral("continued"), {{QStringLiteral("threadId"), 1}, {QStringLiteral("allThreadsContinued"), true}});
    }

    void stopped(const TDebugStop &stop)
    {
        // The session's "error" reason is reported as "exception"; any other reason is passed on
        // unchanged.
        QJsonObject body{{QStringLiteral("reason"), stop.reason == QLatin1String("error") ? QStringLiteral("exception") : stop.reason},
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

    TReply pause(const TThreadArgs &, const TRequest &)
    {
        if (!running())
            return noProgram();
        QString error;
        if (!m_session->Pause(&error))
            return TReply::Fail(error);
        return TReply::Ok();
    }

    // Ends a launch on its way (its build's processes) and the program.
    void endAll(const TRequest &self)
    {
        // Cancels every pending request, which ends a launch still building.
        m_endpoint.CancelAll();
        Q_UNUSED(self);
    }

    // Answers first. The session's end then arrives as exited and terminated events from onExited.
    TReply terminate(const TNoArguments &, const TRequest &request)
    {
        endAll(request);
        // The answer first: the end of the program follows as events.
        return TReply::Ok({}, [this] {
            if (m_session)
                m_session->Terminate();
        });
    }

    // m_leaving is set at once, so a launch that completes before the loop stops is terminated
    // rather than adopted.
    TReply disconnect(const TNoArguments &, const TRequest &request)
    {
        endAll(request);
        m_leaving = true;
        return TReply::Ok({}, [this] {
            if (m_session)
                m_session->Terminate();
            // Ends Run's loop once this answer has gone out.
            m_done = true;
            m_endpoint.Stop();
        });
    }

    // Only requestId is acted on; progressId is read but ignored.
    TReply cancel(const TCancelArgs &args, const TRequest &)
    {
        // Cancels what is still pending; one already answered is left as it
        // was (the protocol asks no error for it).
        if (args.requestId)
            m_endpoint.Cancel(*args.requestId);
        return TReply::Ok();
    }

    TDapServer &m_owner;
    IDapHost &m_host;
    TTransport m_transport;
    TDapShape m_shape;
    TMethodTable m_table;
    TEndpoint m_endpoint;

    bool m_done = false;
    bool m_leaving = false; // disconnect: a launch that ends now is not taken on
    bool m_initialized = false;
    bool m_clientRunsInTerminal = false; // the editor answers runInTerminal
    // Set at the handover and read by configurationDone.
    bool m_stopOnEntry = false;
    std::atomic<bool> m_launching{false}; // a launch is built, or its program runs
    std::atomic<bool> m_ended{false};     // terminated was sent: no event follows it
    std::shared_ptr<TDebugSession> m_session;
    // Replaced at each launch, so a partial sequence from a previous run is not carried over.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    // References of the last stop's arrays and hashes (their elements are indexed).
    QSet<int> m_indexed;
    // The project's sources by file name (lower case), for the frames' paths.
    QMap<QString, QString> m_sources;
};

// Builds the whole server, including its transport over the two descriptors, at construction.
TDapServer::TDapServer(int in, int out, IDapHost &host) : d(std::make_unique<Impl>(*this, in, out, host)) {}

TDapServer::~TDapServer() = default;

// Blocks until the editor disconnects or its connection ends, then cleans up and returns 0.
int TDapServer::Run()
{
    return d->Run();
}

} // namespace vorn
