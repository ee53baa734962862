// The debug adapter served in process over a pipe pair, as an editor speaks
// to it: capabilities, arguments that are wrong, requests answered while a
// slow build runs (a stand-in Harbour compiler that sleeps) and a session
// with the real Harbour compiler.
#include "protocol/dapproject.h"
#include "protocol/dapserver.h"
#include "protocol/framing.h"
#include "support/files.h"
#include "support/harbour.h"
#include "support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace vorn;

namespace {

// An editor on one end of the pipes, the server on its own thread at the other.
class PipeClient
{
public:
    // One pipe per direction. The server thread reads m_toServer[0] and writes m_toClient[1],
    // appends diagnostics from its own thread, and sets m_finished once Run has returned.
    explicit PipeClient(IDapHost &host)
    {
        EXPECT_EQ(pipe2(m_toServer, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(m_toClient, O_CLOEXEC), 0);
        m_thread = std::thread([this, &host] {
            TDapServer server(m_toServer[0], m_toClient[1], host);
            server.onDiagnostic = [this](const QString &text) { diagnostics << text; };
            server.Run();
            m_finished = true;
        });
    }
    // The write end is closed first, giving the server end of input. The output pipe is then
    // drained until Run returns, so a server blocked on a full pipe can still finish and join does
    // not hang. The remaining ends are closed only after join.
    ~PipeClient()
    {
        CloseInput();
        while (!m_finished)
            readSome(50); // a server that still writes is not left blocked
        m_thread.join();
        for (int fd : {m_toServer[0], m_toClient[0], m_toClient[1]})
            close(fd);
    }
    PipeClient(const PipeClient &) = delete;
    PipeClient &operator=(const PipeClient &) = delete;

    // Setting -1 means a second call, or the destructor after a test's own call, does not close
    // the descriptor again.
    void CloseInput()
    {
        if (m_toServer[1] >= 0)
            close(m_toServer[1]);
        m_toServer[1] = -1;
    }

    // Each request gets the next seq, starting at 1, is framed by TFrameReader::Framed and written
    // whole. An Undefined arguments value is left out of the message, and the seq is returned so
    // the caller can wait for its response.
    int Send(const QString &command, const QJsonValue &arguments = QJsonValue::Undefined)
    {
        QJsonObject message{{QStringLiteral("seq"), ++m_seq},
                            {QStringLiteral("type"), QStringLiteral("request")},
                            {QStringLiteral("command"), command}};
        if (!arguments.isUndefined())
            message.insert(QStringLiteral("arguments"), arguments);
        const QByteArray bytes = TFrameReader::Framed(message);
        EXPECT_EQ(write(m_toServer[1], bytes.constData(), size_t(bytes.size())), bytes.size());
        return m_seq;
    }

    // Messages are scanned from m_next, so one passed over is not offered again until Rewind.
    // Between scans it reads for up to 50 ms, 1200 times, and it gives up at once when the server
    // has finished and nothing more can be read.
    std::optional<QJsonObject> WaitFor(const std::function<bool(const QJsonObject &)> &match)
    {
        for (int i = 0; i < 1200; ++i) { // a minute at most
            while (m_next < m_messages.size()) {
                const QJsonObject m = m_messages.at(m_next++);
                if (match(m))
                    return m;
            }
            if (m_finished && !readSome(0))
                return std::nullopt;
            readSome(50);
        }
        return std::nullopt;
    }
    // Pairs a response by request_seq, so it is found even when events or other answers arrive
    // first.
    std::optional<QJsonObject> Response(int seq)
    {
        return WaitFor([seq](const QJsonObject &m) {
            return m.value(QLatin1String("type")).toString() == QLatin1String("response") &&
                   m.value(QLatin1String("request_seq")).toInt() == seq;
        });
    }
    std::optional<QJsonObject> Event(const QString &name)
    {
        return WaitFor([name](const QJsonObject &m) {
            return m.value(QLatin1String("type")).toString() == QLatin1String("event") &&
                   m.value(QLatin1String("event")).toString() == name;
        });
    }
    // The body of a successful answer.
    QJsonObject Call(const QString &command, const QJsonValue &arguments = QJsonValue::Undefined)
    {
        // A missing or failed answer is recorded as a test failure and an empty body is returned,
        // so the test can go on.
        const auto r = Response(Send(command, arguments));
        EXPECT_TRUE(r) << command.toStdString() << ": no answer";
        if (!r)
            return {};
        EXPECT_TRUE(r->value(QLatin1String("success")).toBool())
            << command.toStdString() << ": " << r->value(QLatin1String("message")).toString().toStdString();
        return r->value(QLatin1String("body")).toObject();
    }
    // The server's Run returned (the messages it wrote are read).
    bool Finished()
    {
        // Up to 600 reads of 50 ms each, so everything written before Run returned ends up in
        // m_messages.
        for (int i = 0; i < 600 && !m_finished; ++i)
            readSome(50);
        return m_finished;
    }
    // Later waits can look again at messages already passed over.
    void Rewind() { m_next = 0; }
    // Whether a message read so far matches (no waiting).
    bool Received(const std::function<bool(const QJsonObject &)> &match) const
    {
        return std::any_of(m_messages.begin(), m_messages.end(), match);
    }

    QStringList diagnostics;

private:
    // Returns false on timeout, error or end of file, and true when bytes arrived. Each complete
    // frame is appended to m_messages, while a partial frame stays in m_reader until the rest
    // comes.
    bool readSome(int timeoutMs)
    {
        pollfd p{m_toClient[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[65536];
        const ssize_t n = read(m_toClient[0], buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_reader.Append(QByteArray(buffer, n));
        while (auto frame = m_reader.Next()) {
            EXPECT_TRUE(frame->error.isEmpty()) << frame->error.toStdString();
            m_messages << frame->message;
        }
        return true;
    }

    // Index 0 is the read end and 1 the write end of each pipe; -1 marks a closed or unopened end.
    int m_toServer[2] = {-1, -1};
    int m_toClient[2] = {-1, -1};
    std::thread m_thread;
    // Atomic because the server thread sets it while the test thread polls it.
    std::atomic<bool> m_finished{false};
    TFrameReader m_reader;
    QList<QJsonObject> m_messages;
    // Index of the first message no matcher has yet been shown.
    qsizetype m_next = 0;
    int m_seq = 0;
};

// A host whose builds the test decides.
class FakeHost : public IDapHost
{
public:
    // Counts each call and always fails with the launch's project in the error text, so a test can
    // tell whether a launch ever reached a build.
    std::optional<TDebugTarget> BuildForDebug(const TDapLaunch &launch, const std::function<void(const QString &)> &,
                                              TCancelToken &, QString *error) override
    {
        ++builds;
        *error = QStringLiteral("no build here: ") + launch.project;
        return std::nullopt;
    }
    std::atomic<int> builds{0};
};

// A text that is not a JSON object yields an empty object.
QJsonObject Object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(DapServer, InitializeAnswersWhatIsRegistered)
{
    FakeHost host;
    PipeClient dap(host);
    const QJsonObject caps =
        dap.Call(QStringLiteral("initialize"), QJsonObject{{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
    QStringList keys = caps.keys();
    keys.sort();
    // The requests' own (configurationDone, setVariable, terminate, cancel)
    // and what the handlers read in their arguments; nothing claimed false.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("supportsCancelRequest"), QStringLiteral("supportsClipboardContext"),
                                 QStringLiteral("supportsConditionalBreakpoints"),
                                 QStringLiteral("supportsConfigurationDoneRequest"),
                                 QStringLiteral("supportsEvaluateForHovers"),
                                 QStringLiteral("supportsHitConditionalBreakpoints"), QStringLiteral("supportsSetVariable"),
                                 QStringLiteral("supportsTerminateRequest")}));
    // Every key present has to be true, so a capability reported false fails here.
    for (const QString &key : keys)
        EXPECT_TRUE(caps.value(key).toBool()) << key.toStdString();
}

// A wrong argument is answered with its path, before any handler runs (the
// launch's build is never started), and the adapter goes on.
TEST(DapServer, ABadArgumentNamesItsField)
{
    FakeHost host;
    PipeClient dap(host);
    dap.Call(QStringLiteral("initialize"));
    const struct
    {
        const char *command;
        const char *arguments; // JSON; "" leaves them out
        const char *path;
        const char *what;
    } cases[] = {
        {"setBreakpoints", R"({"source":{"path":"/x.prg"},"breakpoints":[{"line":1},{"line":2},{"line":"3"}]})",
         "arguments.breakpoints[2].line", "esperava-se um número"},
        {"setBreakpoints", R"({"breakpoints":[]})", "arguments.source", "o campo é obrigatório e falta"},
        {"setBreakpoints", R"({"source":{"name":"x.prg"}})", "arguments.source.path", "o campo é obrigatório e falta"},
        {"setBreakpoints", R"({"source":{"path":"/x.prg"},"breakpoints":[{"line":1,"condition":true}]})",
         "arguments.breakpoints[0].condition", "esperava-se um texto"},
        {"stackTrace", "", "arguments.threadId", "o campo é obrigatório e falta"},
        {"stackTrace", R"({"threadId":1.5})", "arguments.threadId", "esperava-se um número inteiro"},
        {"variables", R"({"variablesReference":"7"})", "arguments.variablesReference", "esperava-se um número"},
        {"evaluate", R"({"expression":3})", "arguments.expression", "esperava-se um texto"},
        {"setVariable", R"({"variablesReference":1,"name":"x"})", "arguments.value", "o campo é obrigatório e falta"},
        {"continue", R"({})", "arguments.threadId", "o campo é obrigatório e falta"},
        {"launch", R"({"project":"/p.Vorn","args":["a",2]})", "arguments.args[1]", "esperava-se um texto"},
        {"launch", R"({"project":"/p.Vorn","stopOnEntry":"yes"})", "arguments.stopOnEntry", "esperava-se verdadeiro ou falso"},
        {"launch", R"({"preset":"x"})", "arguments.project", "o campo é obrigatório e falta"},
        {"launch", "[1]", "arguments", "esperava-se um objeto"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.arguments);
        // An empty text leaves arguments Undefined, so Send omits the field; otherwise the text
        // becomes an object or, as for [1], an array.
        QJsonValue arguments = QJsonValue::Undefined;
        if (*c.arguments) {
            const QJsonDocument doc = QJsonDocument::fromJson(c.arguments);
            arguments = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        }
        const auto r = dap.Response(dap.Send(QLatin1String(c.command), arguments));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->value(QLatin1String("success")).toBool());
        // The message is the JSON path, a colon and the reason translated in the TJsonPath
        // context, so the expected text follows any installed translation.
        EXPECT_EQ(r->value(QLatin1String("message")).toString(),
                  QLatin1String(c.path) + QStringLiteral(": ") + QCoreApplication::translate("TJsonPath", c.what));
    }
    // No launch case reached BuildForDebug, and the adapter still answers threads and disconnect
    // after every error.
    EXPECT_EQ(host.builds, 0);
    EXPECT_EQ(dap.Call(QStringLiteral("threads")).value(QLatin1String("threads")).toArray().size(), 1);
    dap.Call(QStringLiteral("disconnect"));
    EXPECT_TRUE(dap.Finished());
}

// The processes of a stand-in compiler; alive unless gone or a zombie.
bool Alive(const QString &pidFile)
{
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const int pid = f.readAll().trimmed().toInt();
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const qsizetype close = s.lastIndexOf(')');
    return close < 0 || s.mid(close + 2, 1) != "Z";
}

// Polls every 50 ms for up to 600 rounds, then asks once more, so a condition that turns true
// during the last wait is still seen.
bool Eventually(const std::function<bool()> &done)
{
    for (int i = 0; i < 600 && !done(); ++i) // half a minute at most
        QThread::msleep(50);
    return done();
}

// The real project host, with a Harbour compiler that only sleeps (and has
// a child that sleeps): the launch's build waits in it for as long as the
// test likes.
class SlowBuild : public ::testing::Test
{
protected:
    // Copies the example project and writes an executable harbour script into bin. bin goes first
    // in PATH, so the host finds the script before any installed compiler; TearDown restores PATH.
    void SetUp() override
    {
        vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        notes = dir.filePath(QStringLiteral("notes"));
        QDir().mkpath(notes);
        QFile script(bin + QStringLiteral("/harbour"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // It answers the version probe (-build) at once: the wait is the compile's.
        script.write(("#!/bin/sh\n"
                      "[ \"$1\" = -build ] && { echo 'Harbour 3.2.0dev (r2024-01-01 00:00)'; exit 0; }\n"
                      "echo $$ > '" + notes + "/compiler.pid'\n"
                      "sleep 3019 &\n"
                      "echo $! > '" + notes + "/child.pid'\n"
                      "wait\n")
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // Initialize and a launch whose build is inside the stand-in: the launch's seq.
    int launchIntoTheBuild(PipeClient &dap)
    {
        dap.Call(QStringLiteral("initialize"));
        const int launch = dap.Send(QStringLiteral("launch"),
                                    QJsonObject{{QStringLiteral("project"), dir.filePath(QStringLiteral("hello.Vorn"))}});
        EXPECT_TRUE(Eventually([this] { return Alive(notes + "/compiler.pid") && Alive(notes + "/child.pid"); }))
            << "the build never reached the compiler";
        return launch;
    }

    QTemporaryDir dir, home;
    QString notes;
    QByteArray savedPath;
    test::ScriptedPrompt prompt;
    // Config and cache live under the temporary home, and each message row is reduced to its text.
    TDapProjectHost host{prompt, TProgramFolders::Under(home.filePath(QStringLiteral("config")), home.filePath(QStringLiteral("cache"))),
                         [](const MessageRow &row) { return row.text; }};
};

// While the build runs, the read loop answers; disconnect, terminate and a
// cancel of the launch each end the build, the compiler's children too.
TEST_F(SlowBuild, RequestsAreAnsweredAndTheBuildEnds)
{
    // Each end request gets a fresh PipeClient. The pid files are removed first so Alive cannot
    // read the previous round's processes.
    const char *const ends[] = {"disconnect", "terminate", "cancel"};
    for (const char *end : ends) {
        SCOPED_TRACE(end);
        QFile::remove(notes + "/compiler.pid");
        QFile::remove(notes + "/child.pid");
        PipeClient dap(host);
        const int launch = launchIntoTheBuild(dap);
        // The build does not hold up the read loop: threads is answered while the compiler sleeps.
        EXPECT_EQ(dap.Call(QStringLiteral("threads")).value(QLatin1String("threads")).toArray().size(), 1);
        const auto paused = dap.Response(dap.Send(QStringLiteral("pause"), QJsonObject{{QStringLiteral("threadId"), 1}}));
        ASSERT_TRUE(paused);
        EXPECT_FALSE(paused->value(QLatin1String("success")).toBool()); // nothing runs yet to pause
        const auto stillLaunching = dap.Response(dap.Send(QStringLiteral("launch"),
                                                          QJsonObject{{QStringLiteral("project"), dir.filePath(QStringLiteral("hello.Vorn"))}}));
        ASSERT_TRUE(stillLaunching);
        EXPECT_FALSE(stillLaunching->value(QLatin1String("success")).toBool()) << "a second launch during the first";

        const QString word = QLatin1String(end);
        // cancel names the launch by its seq in requestId, while disconnect and terminate take no
        // arguments.
        dap.Call(word, word == QLatin1String("cancel") ? QJsonValue(QJsonObject{{QStringLiteral("requestId"), launch}})
                                                       : QJsonValue(QJsonValue::Undefined));
        EXPECT_TRUE(Eventually([this] { return !Alive(notes + "/compiler.pid") && !Alive(notes + "/child.pid"); }))
            << "the build's processes still run";
        // After disconnect the server stops, so no launch answer is left to check.
        if (word == QLatin1String("disconnect")) {
            EXPECT_TRUE(dap.Finished());
            continue;
        }
        // The launch says it was cancelled; the adapter goes on.
        const auto launched = dap.Response(launch);
        ASSERT_TRUE(launched);
        EXPECT_FALSE(launched->value(QLatin1String("success")).toBool());
        EXPECT_EQ(launched->value(QLatin1String("message")).toString(), QStringLiteral("cancelled"));
        // Messages come in order: what follows the launch's answer came
        // before the answer to threads, and initialized is not among them.
        EXPECT_EQ(dap.Call(QStringLiteral("threads")).value(QLatin1String("threads")).toArray().size(), 1);
        EXPECT_FALSE(dap.Received([](const QJsonObject &m) {
            return m.value(QLatin1String("event")).toString() == QLatin1String("initialized");
        })) << "initialized after a launch that failed";
        dap.Call(QStringLiteral("disconnect"));
        EXPECT_TRUE(dap.Finished());
    }
}

// A session over the pipe with the real Harbour compiler: launch builds the
// debug variant, breakpoints with conditions stop where they say, and
// variables, evaluate and continue work to the program's end.
TEST(DapSession, LaunchStopsVariablesEvaluateContinue)
{
    // Skips without a Harbour compiler. Otherwise it puts the compiler first in PATH and replaces
    // hello.prg with the loop fixture so the breakpoint lines are known.
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString source = dir.filePath(QStringLiteral("src/hello.prg"));
    QFile::remove(source);
    QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/debugger/loop.prg"), source);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + savedPath);
    test::ScriptedPrompt prompt;
    TDapProjectHost host(prompt, TProgramFolders::Under(home.filePath(QStringLiteral("config")), home.filePath(QStringLiteral("cache"))),
                         [](const MessageRow &row) { return row.text; });
    {
        PipeClient dap(host);
        dap.Call(QStringLiteral("initialize"));
        dap.Call(QStringLiteral("launch"), QJsonObject{{QStringLiteral("project"), dir.filePath(QStringLiteral("hello.Vorn"))}});
        ASSERT_TRUE(dap.Event(QStringLiteral("initialized")));
        // The build's log came as output events, before the answer.
        dap.Rewind();
        // Waiting for initialized moved past the output events, so the search here starts again
        // from the first message.
        EXPECT_TRUE(dap.Event(QStringLiteral("output")));
        // Line 12 on the seventh pass; line 19 (in Add) when b is 9.
        const QJsonObject set = dap.Call(
            QStringLiteral("setBreakpoints"),
            Object(QStringLiteral(R"({"source":{"path":"%1"},"breakpoints":[{"line":12,"condition":"i == 7"},{"line":19,"condition":"b == 9"}]})")
                       .arg(source)
                       .toUtf8()));
        // configurationDone is sent only after both breakpoints come back verified.
        const QJsonArray landed = set.value(QLatin1String("breakpoints")).toArray();
        ASSERT_EQ(landed.size(), 2);
        for (const QJsonValue &b : landed)
            EXPECT_TRUE(b.toObject().value(QLatin1String("verified")).toBool());
        dap.Call(QStringLiteral("configurationDone"));

        const struct
        {
            int line;
            const char *locals; // NAME=value of the innermost frame
            const char *expression;
            const char *result;
        } stops[] = {{12, "I=7 NSUM=21", "nSum * 2", "42"}, {19, "A=36 B=9", "a + b", "45"}};
        for (const auto &stop : stops) {
            SCOPED_TRACE(stop.line);
            const auto stopped = dap.Event(QStringLiteral("stopped"));
            ASSERT_TRUE(stopped);
            EXPECT_EQ(stopped->value(QLatin1String("body")).toObject().value(QLatin1String("reason")).toString(),
                      QStringLiteral("breakpoint"));
            // The first frame is the innermost one, and its id is used for scopes and evaluate.
            const QJsonObject top = dap.Call(QStringLiteral("stackTrace"), QJsonObject{{QStringLiteral("threadId"), 1}})
                                        .value(QLatin1String("stackFrames"))
                                        .toArray()
                                        .first()
                                        .toObject();
            EXPECT_EQ(top.value(QLatin1String("line")).toInt(), stop.line);
            // Compared through QFileInfo so two spellings of one file still match.
            EXPECT_EQ(QFileInfo(top.value(QLatin1String("source")).toObject().value(QLatin1String("path")).toString()),
                      QFileInfo(source));
            const int frame = top.value(QLatin1String("id")).toInt();
            // The first scope's variablesReference is taken as the locals.
            const int locals = dap.Call(QStringLiteral("scopes"), QJsonObject{{QStringLiteral("frameId"), frame}})
                                   .value(QLatin1String("scopes"))
                                   .toArray()
                                   .first()
                                   .toObject()
                                   .value(QLatin1String("variablesReference"))
                                   .toInt();
            // Names are upper-cased so the match does not depend on the case the adapter reports.
            QStringList found;
            for (const QJsonValue &v : dap.Call(QStringLiteral("variables"), QJsonObject{{QStringLiteral("variablesReference"), locals}})
                                           .value(QLatin1String("variables"))
                                           .toArray())
                found << v.toObject().value(QLatin1String("name")).toString().toUpper() + u'=' +
                             v.toObject().value(QLatin1String("value")).toString();
            // found may hold more variables; only the listed ones have to appear.
            for (const QString &want : QString::fromLatin1(stop.locals).split(u' '))
                EXPECT_TRUE(found.contains(want)) << want.toStdString() << " in " << found.join(u' ').toStdString();
            EXPECT_EQ(dap.Call(QStringLiteral("evaluate"), QJsonObject{{QStringLiteral("expression"), QLatin1String(stop.expression)},
                                                                       {QStringLiteral("frameId"), frame}})
                          .value(QLatin1String("result"))
                          .toString(),
                      QLatin1String(stop.result));
            // After the second stop, continue lets the program run on to the exited event checked
            // below.
            dap.Call(QStringLiteral("continue"), QJsonObject{{QStringLiteral("threadId"), 1}});
        }
        // No breakpoint says yes any more: the program runs to its end.
        const auto exited = dap.Event(QStringLiteral("exited"));
        ASSERT_TRUE(exited);
        EXPECT_EQ(exited->value(QLatin1String("body")).toObject().value(QLatin1String("exitCode")).toInt(), 0);
        EXPECT_TRUE(dap.Event(QStringLiteral("terminated")));
        dap.Call(QStringLiteral("disconnect"));
        EXPECT_TRUE(dap.Finished());
    }
    qputenv("PATH", savedPath);
}

} // namespace
