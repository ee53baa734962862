// The debugger through `vorn dap`, as an editor speaks to it: framed JSON
// on the program's standard input, framed answers and events on its output.
// The project is a copy of the Harbour example whose main source is the
// debugger tests' loop; `launch` builds its debug variant with the real
// Harbour compiler.
#include "debugger/debugsession.h"
#include "support/files.h"
#include "support/framedpeer.h"
#include "support/harbour.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <memory>

namespace {

class DapClient : public vorn::test::FramedPeer
{
public:
    explicit DapClient(const QProcessEnvironment &env) : FramedPeer(QStringLiteral(VORN_BIN), {QStringLiteral("dap")}, env) {}

    int Send(const QString &command, const QJsonObject &arguments = {})
    {
        QJsonObject message{{QStringLiteral("seq"), ++m_seq},
                            {QStringLiteral("type"), QStringLiteral("request")},
                            {QStringLiteral("command"), command}};
        if (!arguments.isEmpty())
            message.insert(QStringLiteral("arguments"), arguments);
        Write(message);
        return m_seq;
    }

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

    // The body of a successful answer to `command`.
    QJsonObject Call(const QString &command, const QJsonObject &arguments = {})
    {
        const auto r = Response(Send(command, arguments));
        EXPECT_TRUE(r) << command.toStdString() << ": no answer";
        if (!r)
            return {};
        EXPECT_TRUE(r->value(QLatin1String("success")).toBool())
            << command.toStdString() << ": " << r->value(QLatin1String("message")).toString().toStdString();
        return r->value(QLatin1String("body")).toObject();
    }

private:
    int m_seq = 0;
};

class CliDapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString bin = vorn::test::RealHarbourBin();
        if (bin.isEmpty())
            GTEST_SKIP() << "skipped: no Harbour compiler";
        vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
        QFile::remove(dir.filePath(QStringLiteral("src/hello.prg")));
        QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/debugger/loop.prg"), dir.filePath(QStringLiteral("src/hello.prg")));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
        project = dir.filePath(QStringLiteral("hello.Vorn"));
        source = dir.filePath(QStringLiteral("src/hello.prg"));
    }

    // Another fixture of tests/fixtures/debugger as the project's main source.
    void useFixture(const char *name)
    {
        QFile::remove(source);
        QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/debugger/") + QLatin1String(name) + QStringLiteral(".prg"),
                    source);
    }

    // An editor's start: initialize, launch, the main source's breakpoints
    // ({line, condition?, hitCondition?}), configurationDone; the session
    // waits at its first stop (or runs, when none comes).
    std::unique_ptr<DapClient> startSession(const QJsonArray &breakpoints, bool stopOnEntry = false)
    {
        auto dap = std::make_unique<DapClient>(env);
        dap->Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
        dap->Call(QStringLiteral("launch"), {{QStringLiteral("project"), project}, {QStringLiteral("stopOnEntry"), stopOnEntry}});
        EXPECT_TRUE(dap->Event(QStringLiteral("initialized")));
        dap->Call(QStringLiteral("setBreakpoints"), {{QStringLiteral("source"), QJsonObject{{QStringLiteral("path"), source}}},
                                                     {QStringLiteral("breakpoints"), breakpoints}});
        dap->Call(QStringLiteral("configurationDone"));
        return dap;
    }

    // Waits for the next stop: its reason, and the innermost frame's routine and line.
    static std::optional<QJsonObject> nextStop(DapClient &dap, QString *routine = nullptr, int *line = nullptr);

    QTemporaryDir dir, home;
    QProcessEnvironment env;
    QString project, source;
};

QString topOf(DapClient &dap, QString *path = nullptr, int *line = nullptr)
{
    const QJsonObject trace = dap.Call(QStringLiteral("stackTrace"), {{QStringLiteral("threadId"), 1}});
    const QJsonObject top = trace.value(QLatin1String("stackFrames")).toArray().first().toObject();
    if (path)
        *path = top.value(QLatin1String("source")).toObject().value(QLatin1String("path")).toString();
    if (line)
        *line = top.value(QLatin1String("line")).toInt();
    return top.value(QLatin1String("name")).toString();
}

std::optional<QJsonObject> CliDapTest::nextStop(DapClient &dap, QString *routine, int *line)
{
    const auto stopped = dap.Event(QStringLiteral("stopped"));
    if (stopped && (routine || line)) {
        const QString name = topOf(dap, nullptr, line);
        if (routine)
            *routine = name;
    }
    return stopped;
}

QJsonObject Breakpoint(int line, const char *condition = "", const char *hitCondition = "")
{
    QJsonObject b{{QStringLiteral("line"), line}};
    if (*condition)
        b.insert(QStringLiteral("condition"), QLatin1String(condition));
    if (*hitCondition)
        b.insert(QStringLiteral("hitCondition"), QLatin1String(hitCondition));
    return b;
}

// The names of a frame's locals with their values ("NAME=value").
QStringList LocalsOf(DapClient &dap, int frame)
{
    const QJsonArray scopes =
        dap.Call(QStringLiteral("scopes"), {{QStringLiteral("frameId"), frame}}).value(QLatin1String("scopes")).toArray();
    QStringList found;
    if (scopes.isEmpty())
        return found;
    const int ref = scopes.at(0).toObject().value(QLatin1String("variablesReference")).toInt();
    for (const QJsonValue &v :
         dap.Call(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), ref}}).value(QLatin1String("variables")).toArray())
        found << v.toObject().value(QLatin1String("name")).toString().toUpper() + u'=' +
                     v.toObject().value(QLatin1String("value")).toString();
    return found;
}

// The project's Windows program debugged under Wine: the debug variant
// built with MinGW-w64 (NAME-debug.exe), its channel over TCP on 127.0.0.1
// with the session's token; a breakpoint stops it and its locals show.
// Skipped without MinGW-w64, Wine or the Windows build of Harbour.
TEST_F(CliDapTest, AWindowsProgramUnderWine)
{
    const QString prefix = QFileInfo(vorn::test::RealHarbourBin()).absolutePath() + QStringLiteral("-win64");
    if (QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-gcc")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() || !QFileInfo::exists(prefix + QStringLiteral("/.complete")))
        GTEST_SKIP() << "skipped: no MinGW-w64, Wine or Windows build of Harbour (tools/setup-harbour --windows)";
    QTemporaryDir cache;
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    env.remove(QStringLiteral("HB_GT")); // the session chooses the plain output itself
    DapClient dap(env);
    dap.Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
    dap.Call(QStringLiteral("launch"), {{QStringLiteral("project"), project}, {QStringLiteral("preset"), QStringLiteral("5")}});
    ASSERT_TRUE(dap.Event(QStringLiteral("initialized")));
    dap.Call(QStringLiteral("setBreakpoints"),
             {{QStringLiteral("source"), QJsonObject{{QStringLiteral("path"), source}}},
              {QStringLiteral("breakpoints"),
               QJsonArray{QJsonObject{{QStringLiteral("line"), 12}, {QStringLiteral("condition"), QStringLiteral("i == 7")}}}}});
    dap.Call(QStringLiteral("configurationDone"));
    const auto stopped = dap.Event(QStringLiteral("stopped"));
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("hello-debug.exe"))));
    int line = 0;
    EXPECT_EQ(topOf(dap, nullptr, &line), QStringLiteral("MAIN"));
    EXPECT_EQ(line, 12);
    const QStringList locals = LocalsOf(dap, 1);
    EXPECT_TRUE(locals.contains(QStringLiteral("I=7"))) << locals.join(u',').toStdString();
    dap.Call(QStringLiteral("terminate"));
}

// An editor's whole session: launch builds and starts the debug variant, a
// conditional breakpoint stops on the seventh pass, the frames, scopes and
// variables show it, evaluate and setVariable work in the program, a step
// enters the function, and the program's end is reported.
TEST_F(CliDapTest, EditorSession)
{
    DapClient dap(env);
    const QJsonObject caps = dap.Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
    for (const char *cap : {"supportsConfigurationDoneRequest", "supportsConditionalBreakpoints",
                            "supportsHitConditionalBreakpoints", "supportsEvaluateForHovers", "supportsSetVariable",
                            "supportsTerminateRequest"})
        EXPECT_TRUE(caps.value(QLatin1String(cap)).toBool()) << cap;

    dap.Call(QStringLiteral("launch"), {{QStringLiteral("project"), project}});
    ASSERT_TRUE(dap.Event(QStringLiteral("initialized")));
    const QJsonObject set = dap.Call(
        QStringLiteral("setBreakpoints"),
        {{QStringLiteral("source"), QJsonObject{{QStringLiteral("path"), source}}},
         {QStringLiteral("breakpoints"),
          QJsonArray{QJsonObject{{QStringLiteral("line"), 12}, {QStringLiteral("condition"), QStringLiteral("i == 7")}}}}});
    const QJsonObject bp = set.value(QLatin1String("breakpoints")).toArray().first().toObject();
    EXPECT_TRUE(bp.value(QLatin1String("verified")).toBool());
    EXPECT_EQ(bp.value(QLatin1String("line")).toInt(), 12);
    dap.Call(QStringLiteral("configurationDone"));

    auto stopped = dap.Event(QStringLiteral("stopped"));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->value(QLatin1String("body")).toObject().value(QLatin1String("reason")).toString(),
              QStringLiteral("breakpoint"));
    const QJsonArray threads = dap.Call(QStringLiteral("threads")).value(QLatin1String("threads")).toArray();
    ASSERT_EQ(threads.size(), 1);
    QString path;
    int line = 0;
    EXPECT_EQ(topOf(dap, &path, &line), QStringLiteral("MAIN"));
    EXPECT_EQ(QFileInfo(path), QFileInfo(source));
    EXPECT_EQ(line, 12);

    const QJsonArray scopes = dap.Call(QStringLiteral("scopes"), {{QStringLiteral("frameId"), 1}})
                                  .value(QLatin1String("scopes"))
                                  .toArray();
    ASSERT_EQ(scopes.size(), 5);
    EXPECT_EQ(scopes.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Locals"));
    EXPECT_EQ(scopes.at(4).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Work areas"));
    const int localsRef = scopes.at(0).toObject().value(QLatin1String("variablesReference")).toInt();
    QJsonObject byName;
    for (const QJsonValue &v : dap.Call(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), localsRef}})
                                   .value(QLatin1String("variables"))
                                   .toArray())
        byName.insert(v.toObject().value(QLatin1String("name")).toString(), v);
    EXPECT_EQ(byName.value(QLatin1String("I")).toObject().value(QLatin1String("value")).toString(), QStringLiteral("7"));
    EXPECT_EQ(byName.value(QLatin1String("NSUM")).toObject().value(QLatin1String("value")).toString(), QStringLiteral("21"));
    const int listRef = byName.value(QLatin1String("ALIST")).toObject().value(QLatin1String("variablesReference")).toInt();
    ASSERT_GT(listRef, 0);
    const QJsonArray list = dap.Call(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), listRef}})
                                .value(QLatin1String("variables"))
                                .toArray();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1).toObject().value(QLatin1String("value")).toString(), QStringLiteral("\"two\""));

    EXPECT_EQ(dap.Call(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QStringLiteral("nSum * 2")},
                                                    {QStringLiteral("frameId"), 1},
                                                    {QStringLiteral("context"), QStringLiteral("hover")}})
                  .value(QLatin1String("result"))
                  .toString(),
              QStringLiteral("42"));
    EXPECT_EQ(dap.Call(QStringLiteral("setVariable"), {{QStringLiteral("variablesReference"), localsRef},
                                                       {QStringLiteral("name"), QStringLiteral("nSum")},
                                                       {QStringLiteral("value"), QStringLiteral("1000")}})
                  .value(QLatin1String("value"))
                  .toString(),
              QStringLiteral("1000"));
    const auto bad = dap.Response(dap.Send(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QStringLiteral("nSum +")}}));
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->value(QLatin1String("success")).toBool());

    dap.Call(QStringLiteral("stepIn"), {{QStringLiteral("threadId"), 1}});
    stopped = dap.Event(QStringLiteral("stopped"));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->value(QLatin1String("body")).toObject().value(QLatin1String("reason")).toString(),
              QStringLiteral("step"));
    EXPECT_EQ(topOf(dap), QStringLiteral("ADD"));
    dap.Call(QStringLiteral("stepOut"), {{QStringLiteral("threadId"), 1}});
    ASSERT_TRUE(dap.Event(QStringLiteral("stopped")));
    EXPECT_EQ(topOf(dap), QStringLiteral("MAIN"));

    dap.Call(QStringLiteral("continue"), {{QStringLiteral("threadId"), 1}});
    const auto exited = dap.Event(QStringLiteral("exited"));
    ASSERT_TRUE(exited);
    EXPECT_EQ(exited->value(QLatin1String("body")).toObject().value(QLatin1String("exitCode")).toInt(), 0);
    ASSERT_TRUE(dap.Event(QStringLiteral("terminated")));
    // The program's output came as output events: 1000 + 7 + 8 + 9 + 10.
    QString printed;
    for (const QJsonObject &m : dap.Messages())
        if (m.value(QLatin1String("event")).toString() == QLatin1String("output"))
            printed += m.value(QLatin1String("body")).toObject().value(QLatin1String("output")).toString();
    EXPECT_TRUE(printed.contains(QStringLiteral("sum       1034"))) << printed.toStdString();
    dap.Call(QStringLiteral("disconnect"));
    EXPECT_TRUE(dap.Process().waitForFinished(5000));
    EXPECT_EQ(dap.Process().exitCode(), 0);
    // The release program was not touched; the debug objects have their own folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("hello"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello-debug"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("obj/debug/src/hello.o"))));
}

// "console": "integratedTerminal" with an editor that runs programs in its
// terminal: the adapter asks for the start (runInTerminal, the channel's
// path and the program's one-time token in the environment: without the
// token the session would not take the program), the editor starts it on a
// pseudo-terminal (here `script`), and the session goes on as usual; the
// program writes on its terminal, not in output events.
TEST_F(CliDapTest, ProgramInTheEditorsTerminal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "skipped: no script (util-linux)";
    DapClient dap(env);
    dap.Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")},
                                            {QStringLiteral("supportsRunInTerminalRequest"), true}});
    const int launch = dap.Send(QStringLiteral("launch"), {{QStringLiteral("project"), project},
                                                           {QStringLiteral("console"), QStringLiteral("integratedTerminal")}});
    const auto ask = dap.WaitFor([](const QJsonObject &m) {
        return m.value(QLatin1String("type")).toString() == QLatin1String("request") &&
               m.value(QLatin1String("command")).toString() == QLatin1String("runInTerminal");
    });
    ASSERT_TRUE(ask);
    const QJsonObject args = ask->value(QLatin1String("arguments")).toObject();
    EXPECT_EQ(args.value(QLatin1String("kind")).toString(), QStringLiteral("integrated"));
    const QJsonArray command = args.value(QLatin1String("args")).toArray();
    ASSERT_EQ(command.size(), 1);
    const QJsonObject programEnv = args.value(QLatin1String("env")).toObject();
    ASSERT_FALSE(programEnv.value(QLatin1String("VORN_DEBUG_SOCKET")).toString().isEmpty());
    EXPECT_EQ(programEnv.value(QLatin1String("VORN_DEBUG_TOKEN")).toString().size(), 64);
    // The editor's terminal: a pseudo-terminal running the program there
    // with the environment asked for.
    QProcess terminal;
    QProcessEnvironment terminalEnv = env;
    for (auto it = programEnv.begin(); it != programEnv.end(); ++it)
        terminalEnv.insert(it.key(), it.value().toString());
    terminal.setProcessEnvironment(terminalEnv);
    terminal.setWorkingDirectory(args.value(QLatin1String("cwd")).toString());
    terminal.start(QStringLiteral("script"), {QStringLiteral("-qefc"), QStringLiteral("'%1'").arg(command.at(0).toString()),
                                              QStringLiteral("/dev/null")});
    ASSERT_TRUE(terminal.waitForStarted());
    dap.Write({{QStringLiteral("seq"), 1000}, {QStringLiteral("type"), QStringLiteral("response")},
               {QStringLiteral("request_seq"), ask->value(QLatin1String("seq"))}, {QStringLiteral("success"), true},
               {QStringLiteral("command"), QStringLiteral("runInTerminal")},
               {QStringLiteral("body"), QJsonObject{{QStringLiteral("processId"), qint64(terminal.processId())}}}});
    const auto launched = dap.Response(launch);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(launched->value(QLatin1String("success")).toBool())
        << launched->value(QLatin1String("message")).toString().toStdString();
    ASSERT_TRUE(dap.Event(QStringLiteral("initialized")));
    dap.Call(QStringLiteral("setBreakpoints"),
             {{QStringLiteral("source"), QJsonObject{{QStringLiteral("path"), source}}},
              {QStringLiteral("breakpoints"), QJsonArray{QJsonObject{{QStringLiteral("line"), 14}}}}});
    dap.Call(QStringLiteral("configurationDone"));
    ASSERT_TRUE(dap.Event(QStringLiteral("stopped")));
    EXPECT_EQ(dap.Call(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QStringLiteral("nSum")},
                                                    {QStringLiteral("frameId"), 1}})
                  .value(QLatin1String("result"))
                  .toString(),
              QStringLiteral("55"));
    dap.Call(QStringLiteral("continue"), {{QStringLiteral("threadId"), 1}});
    const auto exited = dap.Event(QStringLiteral("exited"));
    ASSERT_TRUE(exited);
    EXPECT_EQ(exited->value(QLatin1String("body")).toObject().value(QLatin1String("exitCode")).toInt(), 0);
    ASSERT_TRUE(terminal.waitForFinished(10000));
    EXPECT_TRUE(terminal.readAllStandardOutput().contains("sum         55"));
    for (const QJsonObject &m : dap.Messages())
        EXPECT_FALSE(m.value(QLatin1String("body")).toObject().value(QLatin1String("output")).toString().contains(
            QStringLiteral("sum")))
            << "the program's output stays on its terminal";
    dap.Call(QStringLiteral("disconnect"));
}

// The "Work areas" scope: each open table by its alias, with its record,
// flags, order and key, and the current record's fields.
TEST_F(CliDapTest, WorkAreasAtAStop)
{
    useFixture("tables");
    auto dap = startSession({Breakpoint(21)});
    int line = 0;
    ASSERT_TRUE(nextStop(*dap, nullptr, &line));
    ASSERT_EQ(line, 21);
    const QJsonArray scopes =
        dap->Call(QStringLiteral("scopes"), {{QStringLiteral("frameId"), 1}}).value(QLatin1String("scopes")).toArray();
    ASSERT_EQ(scopes.size(), 5);
    auto children = [&](const QJsonValue &reference) {
        QMap<QString, QJsonObject> out;
        for (const QJsonValue &v : dap->Call(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), reference}})
                                       .value(QLatin1String("variables"))
                                       .toArray())
            out.insert(v.toObject().value(QLatin1String("name")).toString().remove(u'"'), v.toObject());
        return out;
    };
    const auto areas = children(scopes.at(4).toObject().value(QLatin1String("variablesReference")));
    ASSERT_EQ(areas.keys(), QStringList({"CLIENTES", "VAZIA"}));
    const auto clientes = children(areas.value("CLIENTES").value(QLatin1String("variablesReference")));
    EXPECT_EQ(clientes.value("Driver").value(QLatin1String("value")).toString(), "\"DBFCDX\"");
    EXPECT_EQ(clientes.value("Registro").value(QLatin1String("value")).toString(), "2");
    EXPECT_EQ(clientes.value("Registros").value(QLatin1String("value")).toString(), "2");
    EXPECT_EQ(clientes.value("Found").value(QLatin1String("value")).toString(), ".T.");
    EXPECT_EQ(clientes.value("Ordem").value(QLatin1String("value")).toString(), "\"NOME\"");
    EXPECT_TRUE(clientes.value("Arquivo").value(QLatin1String("value")).toString().contains("vorn_clientes.dbf"));
    const auto fields = children(clientes.value("Campos").value(QLatin1String("variablesReference")));
    EXPECT_EQ(fields.value("NOME").value(QLatin1String("value")).toString(), "\"BIA       \"");
    EXPECT_EQ(fields.value("IDADE").value(QLatin1String("value")).toString(), "41");
    const auto vazia = children(areas.value("VAZIA").value(QLatin1String("variablesReference")));
    EXPECT_EQ(vazia.value("Eof").value(QLatin1String("value")).toString(), ".T.");
    dap->Call(QStringLiteral("continue"), {{QStringLiteral("threadId"), 1}});
    EXPECT_TRUE(dap->Event(QStringLiteral("terminated")));
}

// A string of 100 MB in the locals, as an editor fetches them at every
// stop: the variables show its start and its length, evaluate the same,
// "clipboard" as much as the channel carries; long arrays and hashes are
// indexed, fetched a page at a time; the program steps on afterwards.
TEST_F(CliDapTest, BigValuesAtAStop)
{
    useFixture("bigvalue");
    auto dap = startSession({Breakpoint(20)});
    int line = 0;
    ASSERT_TRUE(nextStop(*dap, nullptr, &line));
    ASSERT_EQ(line, 20);
    const QJsonArray scopes =
        dap->Call(QStringLiteral("scopes"), {{QStringLiteral("frameId"), 1}}).value(QLatin1String("scopes")).toArray();
    ASSERT_FALSE(scopes.isEmpty());
    QMap<QString, QJsonObject> locals;
    for (const QJsonValue &v :
         dap->Call(QStringLiteral("variables"),
                   {{QStringLiteral("variablesReference"), scopes.at(0).toObject().value(QLatin1String("variablesReference"))}})
             .value(QLatin1String("variables"))
             .toArray())
        locals.insert(v.toObject().value(QLatin1String("name")).toString().toUpper(), v.toObject());
    const QString note = QStringLiteral("\"... (104857600 caracteres)");
    const QString big = locals.value(QStringLiteral("CBIG")).value(QLatin1String("value")).toString();
    EXPECT_TRUE(big.endsWith(note)) << big.right(60).toStdString();
    EXPECT_EQ(big.size(), 1 + 65536 + note.size());
    const QJsonObject along = locals.value(QStringLiteral("ALONG"));
    EXPECT_EQ(along.value(QLatin1String("indexedVariables")).toInt(), 250000);
    EXPECT_EQ(locals.value(QStringLiteral("HMANY")).value(QLatin1String("indexedVariables")).toInt(), 5000);

    const struct
    {
        const char *filter;
        int start, count;
        QStringList names;
    } pages[] = {
        {"indexed", 249998, 2, {"[249999]", "[250000]"}},
        {"indexed", 0, 3, {"[1]", "[2]", "[3]"}},
        {"named", 0, 0, {}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(std::string(p.filter) + " " + std::to_string(p.start));
        QJsonObject args{{QStringLiteral("variablesReference"), along.value(QLatin1String("variablesReference"))},
                         {QStringLiteral("filter"), QLatin1String(p.filter)}};
        if (p.count > 0)
            args.insert(QStringLiteral("start"), p.start), args.insert(QStringLiteral("count"), p.count);
        QStringList names;
        for (const QJsonValue &v : dap->Call(QStringLiteral("variables"), args).value(QLatin1String("variables")).toArray())
            names << v.toObject().value(QLatin1String("name")).toString();
        EXPECT_EQ(names, p.names);
    }

    const struct
    {
        const char *context;
        qsizetype shown;
    } evaluations[] = {{"repl", 65536}, {"hover", 65536}, {"clipboard", vorn::TDebugSession::kWholeValue}};
    for (const auto &e : evaluations) {
        SCOPED_TRACE(e.context);
        const QString result = dap->Call(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QStringLiteral("cBig")},
                                                                      {QStringLiteral("frameId"), 1},
                                                                      {QStringLiteral("context"), QLatin1String(e.context)}})
                                   .value(QLatin1String("result"))
                                   .toString();
        EXPECT_EQ(result.size(), 1 + e.shown + note.size());
        EXPECT_TRUE(result.endsWith(note));
    }
    dap->Call(QStringLiteral("next"), {{QStringLiteral("threadId"), 1}});
    ASSERT_TRUE(nextStop(*dap, nullptr, &line));
    EXPECT_EQ(line, 21);
    dap->Call(QStringLiteral("continue"), {{QStringLiteral("threadId"), 1}});
    const auto exited = dap->Event(QStringLiteral("exited"));
    ASSERT_TRUE(exited);
    EXPECT_EQ(exited->value(QLatin1String("body")).toObject().value(QLatin1String("exitCode")).toInt(), 0);
    dap->Call(QStringLiteral("disconnect"));
}

// A breakpoint's condition that never ends is broken off: the stop says
// why in its description and text, and in the output the user reads.
TEST_F(CliDapTest, AConditionThatNeverEndsStopsWithTheReason)
{
    useFixture("hangs");
    auto dap = startSession({Breakpoint(11, "Forever() > 0")});
    int line = 0;
    const auto stop = nextStop(*dap, nullptr, &line);
    ASSERT_TRUE(stop);
    EXPECT_EQ(line, 11);
    const QJsonObject body = stop->value(QLatin1String("body")).toObject();
    EXPECT_EQ(body.value(QLatin1String("reason")).toString(), QStringLiteral("breakpoint"));
    for (const char *field : {"description", "text"})
        EXPECT_TRUE(body.value(QLatin1String(field)).toString().contains(QStringLiteral("não terminou em 2 s")))
            << field << ": " << body.value(QLatin1String(field)).toString().toStdString();
    dap->Rewind();
    EXPECT_TRUE(dap->WaitFor([](const QJsonObject &m) {
        return m.value(QLatin1String("event")).toString() == QLatin1String("output") &&
               m.value(QLatin1String("body")).toObject().value(QLatin1String("output")).toString().contains(
                   QStringLiteral("Forever() > 0"));
    }));
    dap->Call(QStringLiteral("disconnect"));
}

// Stop on entry, pause-free terminate, bad frames and a launch that cannot
// build: each gets its answer and the adapter goes on.
TEST_F(CliDapTest, EntryTerminateAndBadInput)
{
    DapClient dap(env);
    dap.Call(QStringLiteral("initialize"));
    // A frame that is no JSON, then one without a length: skipped.
    dap.WriteRaw("not json");
    dap.Process().write("Content-Length: x\r\n\r\n");
    const auto missing = dap.Response(
        dap.Send(QStringLiteral("launch"), {{QStringLiteral("project"), dir.filePath(QStringLiteral("none.Vorn"))}}));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->value(QLatin1String("success")).toBool());
    EXPECT_TRUE(missing->value(QLatin1String("message")).toString().contains(QStringLiteral("none.Vorn")));

    dap.Call(QStringLiteral("launch"), {{QStringLiteral("project"), project}, {QStringLiteral("stopOnEntry"), true}});
    ASSERT_TRUE(dap.Event(QStringLiteral("initialized")));
    dap.Call(QStringLiteral("configurationDone"));
    const auto stopped = dap.Event(QStringLiteral("stopped"));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->value(QLatin1String("body")).toObject().value(QLatin1String("reason")).toString(),
              QStringLiteral("entry"));
    dap.Call(QStringLiteral("terminate"));
    ASSERT_TRUE(dap.Event(QStringLiteral("terminated")));
    const auto after = dap.Response(dap.Send(QStringLiteral("stackTrace"), {{QStringLiteral("threadId"), 1}}));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->value(QLatin1String("success")).toBool());
    dap.Call(QStringLiteral("disconnect"));
    EXPECT_TRUE(dap.Process().waitForFinished(5000));
}

// A step stops at the next line it reaches, whatever the breakpoints there
// or on the way say: one whose condition or hit count says no neither
// stops the program nor lets the step run past its line.
TEST_F(CliDapTest, StepsStopAtTheNextLineWhateverBreakpointsSay)
{
    struct Case
    {
        const char *name;
        int from;                // a plain breakpoint: where the step starts
        QJsonObject breakpoint;  // one that says no
        const char *step;
        const char *routine;     // where the step stops
        int line;
    };
    const Case cases[] = {
        {"condition false on the next line", 19, Breakpoint(20, "c == 999"), "next", "ADD", 20},
        {"hit count not reached on the next line", 19, Breakpoint(20, "", "50"), "next", "ADD", 20},
        {"hit count above on the next line", 19, Breakpoint(20, "", ">5"), "next", "ADD", 20},
        {"condition and count on the next line", 19, Breakpoint(20, "c > 0", "%3"), "next", "ADD", 20},
        // After the call the loop's next line is the FOR's (11).
        {"condition false in the routine stepped over", 12, Breakpoint(19, ".F."), "next", "MAIN", 11},
        {"condition false on the line after the call", 12, Breakpoint(11, "i == 999"), "next", "MAIN", 11},
        {"condition false on the caller's line", 19, Breakpoint(11, "i == 999"), "stepOut", "MAIN", 11},
        {"condition false on the line stepped into", 12, Breakpoint(18, "a == 999"), "stepIn", "ADD", 18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dap = startSession({Breakpoint(c.from), c.breakpoint});
        int line = 0;
        ASSERT_TRUE(nextStop(*dap, nullptr, &line));
        ASSERT_EQ(line, c.from);
        dap->Call(QLatin1String(c.step), {{QStringLiteral("threadId"), 1}});
        QString routine;
        const auto stop = nextStop(*dap, &routine, &line);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->value(QLatin1String("body")).toObject().value(QLatin1String("reason")).toString(),
                  QStringLiteral("step"));
        EXPECT_EQ(routine, QLatin1String(c.routine));
        EXPECT_EQ(line, c.line);
        dap->Call(QStringLiteral("disconnect"));
    }
}

// Step into a routine stops on its first line that runs, with its
// parameters in the locals: a method's declaration line is not one.
TEST_F(CliDapTest, StepIntoStopsOnTheFirstLineOfTheRoutine)
{
    struct Case
    {
        const char *fixture;
        int from;
        const char *routine; // the routine's name as the stack shows it holds this
        int line;
        const char *local;
    };
    // A function's first line is its first LOCAL (18); a method's
    // declaration line runs code of its own (it takes Self) before that.
    for (const Case &c : {Case{"loop", 12, "ADD", 18, "B=1"}, Case{"methods", 10, "ADD", 25, "NSTEP=2"}}) {
        SCOPED_TRACE(c.fixture);
        useFixture(c.fixture);
        auto dap = startSession({Breakpoint(c.from)});
        int line = 0;
        ASSERT_TRUE(nextStop(*dap, nullptr, &line));
        ASSERT_EQ(line, c.from);
        dap->Call(QStringLiteral("stepIn"), {{QStringLiteral("threadId"), 1}});
        QString routine;
        ASSERT_TRUE(nextStop(*dap, &routine, &line));
        EXPECT_TRUE(routine.contains(QLatin1String(c.routine))) << routine.toStdString();
        EXPECT_EQ(line, c.line) << routine.toStdString();
        const QStringList locals = LocalsOf(*dap, 1);
        EXPECT_TRUE(locals.contains(QLatin1String(c.local))) << locals.join(u' ').toStdString();
        dap->Call(QStringLiteral("disconnect"));
    }
}

// evaluate answers what the program says; what it cannot evaluate (a name
// it does not know among them) is an error response with the reason, as
// editors expect, not a value.
TEST_F(CliDapTest, EvaluateRefusesWhatTheProgramCannotEvaluate)
{
    auto dap = startSession({Breakpoint(19)});
    ASSERT_TRUE(nextStop(*dap));
    struct Case
    {
        const char *expression;
        const char *value; // null: an error response
    };
    for (const Case &c : {Case{"a + b", "1"}, Case{"c", "NIL"}, Case{"nosuchname", nullptr},
                          Case{"b + nosuchname", nullptr}, Case{"NoSuchFunction( 1 )", nullptr}, Case{"b +", nullptr},
                          Case{"M->nosuchname", nullptr}}) {
        SCOPED_TRACE(c.expression);
        for (const char *context : {"watch", "hover", "repl"}) {
            const auto r = dap->Response(dap->Send(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QLatin1String(c.expression)},
                                                                                {QStringLiteral("frameId"), 1},
                                                                                {QStringLiteral("context"), QLatin1String(context)}}));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->value(QLatin1String("success")).toBool(), c.value != nullptr) << context;
            if (c.value)
                EXPECT_EQ(r->value(QLatin1String("body")).toObject().value(QLatin1String("result")).toString(),
                          QLatin1String(c.value));
            else
                EXPECT_FALSE(r->value(QLatin1String("message")).toString().isEmpty());
        }
    }
    dap->Call(QStringLiteral("disconnect"));
}

// The end of the program is the session's last word: exited (its exit
// code) and terminated, then no event at all. A program that terminate
// ends reports -1 every time, as one a signal ended; one that ends on its
// own reports its code.
TEST_F(CliDapTest, NothingAfterTheEnd)
{
    struct Case
    {
        const char *name;
        const char *fixture;
        bool stopOnEntry;
        const char *then; // "continue" or "terminate"
        int exitCode;
    };
    const Case cases[] = {
        {"run to the end", "loop", false, nullptr, 0},
        {"continue to the end", "loop", true, "continue", 0},
        {"terminate while stopped", "loop", true, "terminate", -1},
        {"terminate again while stopped", "loop", true, "terminate", -1},
        {"terminate while running", "busy", false, "terminate", -1},
        {"terminate again while running", "busy", false, "terminate", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useFixture(c.fixture);
        auto dap = startSession({}, c.stopOnEntry);
        if (c.stopOnEntry) {
            ASSERT_TRUE(nextStop(*dap));
        }
        if (c.then)
            dap->Call(QLatin1String(c.then), {{QStringLiteral("threadId"), 1}});
        const auto exited = dap->Event(QStringLiteral("exited"));
        ASSERT_TRUE(exited);
        EXPECT_EQ(exited->value(QLatin1String("body")).toObject().value(QLatin1String("exitCode")).toInt(), c.exitCode);
        ASSERT_TRUE(dap->Event(QStringLiteral("terminated")));
        // Whatever was to follow comes before this answer.
        ASSERT_TRUE(dap->Response(dap->Send(QStringLiteral("threads"))));
        dap->Rewind();
        dap->Event(QStringLiteral("exited"));
        QStringList after;
        for (qsizetype i = dap->Messages().indexOf(*exited) + 1; i < dap->Messages().size(); ++i)
            if (dap->Messages().at(i).value(QLatin1String("type")).toString() == QLatin1String("event"))
                after << dap->Messages().at(i).value(QLatin1String("event")).toString();
        EXPECT_EQ(after, QStringList{QStringLiteral("terminated")});
        dap->Call(QStringLiteral("disconnect"));
        EXPECT_TRUE(dap->Process().waitForFinished(5000));
    }
}

// The debug variant with each Harbour toolchain: its objects and program
// sit beside the release ones without touching them (a release build after
// it has nothing to do), and the program stops at its start under a session.
TEST_F(CliDapTest, DebugVariantBesideRelease)
{
    const struct
    {
        const char *preset;
        const char *toolchain;
    } cases[] = {{"2", "harbour"}, {"4", "hbmk2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.toolchain);
        QTemporaryDir work;
        vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), work.path());
        auto build = [&](const QStringList &extra) {
            QProcess vorn;
            vorn.setProcessEnvironment(env);
            vorn.setWorkingDirectory(work.path());
            vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("build"), QStringLiteral("hello.Vorn"),
                                                             QStringLiteral("--preset"), QLatin1String(c.preset)} +
                                                     extra);
            EXPECT_TRUE(vorn.waitForFinished(120000));
            EXPECT_EQ(vorn.exitCode(), 0) << vorn.readAllStandardOutput().toStdString();
            const QString err = QString::fromUtf8(vorn.readAllStandardError());
            return err.trimmed().split(u'\n').last();
        };
        // "<n> compiled, <m> up to date, ...": what a build did.
        // --all records the batch of the build (Build_hello.sh).
        const QString first = build({QStringLiteral("--all")});
        const QDateTime releaseTime = QFileInfo(work.filePath(QStringLiteral("hello"))).lastModified();
        const QByteArray batch = vorn::test::ReadFile(work.filePath(QStringLiteral("Build_hello.sh")));
        EXPECT_FALSE(batch.isEmpty());
        const QString debug = build({QStringLiteral("--debug"), QStringLiteral("--all")});
        // The recorded batch stays the release build's.
        EXPECT_EQ(vorn::test::ReadFile(work.filePath(QStringLiteral("Build_hello.sh"))), batch);
        EXPECT_EQ(debug, first); // the debug variant compiled everything again, in its own folder
        EXPECT_FALSE(first.startsWith(QStringLiteral("0 compiled"))) << first.toStdString();
        const QString again = build({});
        EXPECT_TRUE(again.startsWith(QStringLiteral("0 compiled"))) << again.toStdString();
        EXPECT_EQ(QFileInfo(work.filePath(QStringLiteral("hello"))).lastModified(), releaseTime);
        EXPECT_EQ(build({QStringLiteral("--debug")}), again);

        vorn::TDebugSession session;
        QString error;
        ASSERT_TRUE(session.Start({work.filePath(QStringLiteral("hello-debug")), {}, work.path(), {}, 15000}, &error))
            << error.toStdString();
        ASSERT_FALSE(session.LastStop().frames.empty());
        EXPECT_EQ(session.LastStop().frames.front().module, QStringLiteral("hello.prg"));
        // The release program has no front end: it never connects.
        vorn::TDebugSession release;
        EXPECT_FALSE(release.Start({work.filePath(QStringLiteral("hello")), {}, work.path(), {}, 15000}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("antes de se conectar"))) << error.toStdString();
    }
}

// The handshake comes first and once: a request before initialize and a
// second initialize get an error response (the adapter goes on); disconnect
// is always heard.
TEST(CliDap, InitializeFirstAndOnce)
{
    DapClient dap(QProcessEnvironment::systemEnvironment());
    auto refused = [&dap](const QString &command, const QJsonObject &arguments, const char *words) {
        SCOPED_TRACE(command.toStdString());
        const auto r = dap.Response(dap.Send(command, arguments));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->value(QLatin1String("success")).toBool());
        EXPECT_TRUE(r->value(QLatin1String("message")).toString().contains(QLatin1String(words)))
            << r->value(QLatin1String("message")).toString().toStdString();
    };
    const struct
    {
        const char *command;
        QJsonObject arguments;
    } early[] = {{"launch", {{QStringLiteral("project"), QStringLiteral("/nonexistent/x.Vorn")}}},
                 {"setBreakpoints", {}},
                 {"threads", {}},
                 {"configurationDone", {}},
                 {"evaluate", {{QStringLiteral("expression"), QStringLiteral("1")}}}};
    for (const auto &e : early)
        refused(QLatin1String(e.command), e.arguments, "initialize");
    const QJsonObject caps = dap.Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
    EXPECT_TRUE(caps.value(QLatin1String("supportsConfigurationDoneRequest")).toBool());
    refused(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}}, "initialize");
    // Still the adapter it was: requests after the handshake are served.
    EXPECT_EQ(dap.Call(QStringLiteral("threads")).value(QLatin1String("threads")).toArray().size(), 1);
    dap.Call(QStringLiteral("disconnect"));
    EXPECT_TRUE(dap.Process().waitForFinished(5000));
    EXPECT_EQ(dap.Process().exitCode(), 0);
}

} // namespace

namespace {

// The processes whose command line holds `needle` (zombies have none).
QList<int> ProcessesWith(const QString &needle)
{
    QList<int> found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = f.readAll();
        line.replace('\0', ' ');
        if (line.contains(needle.toUtf8()))
            found << pid.toInt();
    }
    return found;
}

bool WaitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

// The program never outlives the adapter, whatever it waits in and however
// the editor ends it: killed (kill -9), or a stop as VS Code makes it
// (disconnect, then SIGTERM to the adapter at once). The program and what
// it started end with it, not left running with parent 1.
TEST_F(CliDapTest, TheProgramEndsWithTheAdapter)
{
    useFixture("waits");
    const QString program = dir.filePath(QStringLiteral("hello-debug"));
    const struct
    {
        const char *how;
        bool disconnectFirst;
    } cases[] = {{"inkey", false}, {"idle", false}, {"child", false}, {"inkey", true}, {"child", true}};
    for (const auto &c : cases) {
        const std::string what = std::string(c.how) + (c.disconnectFirst ? ", disconnect and SIGTERM" : ", kill -9");
        DapClient dap(env);
        dap.Call(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("vorn")}});
        dap.Call(QStringLiteral("launch"), {{QStringLiteral("project"), project},
                                            {QStringLiteral("args"), QJsonArray{QString::fromLatin1(c.how)}}});
        ASSERT_TRUE(dap.Event(QStringLiteral("initialized"))) << what;
        dap.Call(QStringLiteral("configurationDone"));
        ASSERT_TRUE(WaitUntil([&] { return !ProcessesWith(program).isEmpty(); }, 20000)) << what;
        const bool child = QLatin1String(c.how) == QLatin1String("child");
        if (child) {
            ASSERT_TRUE(WaitUntil([] { return !ProcessesWith(QStringLiteral("sleep 3017")).isEmpty(); }, 10000)) << what;
        }
        QThread::msleep(200); // the program is well inside its wait
        if (c.disconnectFirst) {
            dap.Send(QStringLiteral("disconnect"));
            ::kill(pid_t(dap.Process().processId()), SIGTERM);
        } else {
            ::kill(pid_t(dap.Process().processId()), SIGKILL);
        }
        dap.Process().waitForFinished(5000);
        EXPECT_TRUE(WaitUntil([&] { return ProcessesWith(program).isEmpty(); }, 5000))
            << what << ": the program still runs";
        if (child) {
            EXPECT_TRUE(WaitUntil([] { return ProcessesWith(QStringLiteral("sleep 3017")).isEmpty(); }, 5000))
                << what << ": its child still runs";
        }
        for (const int pid : ProcessesWith(program) + ProcessesWith(QStringLiteral("sleep 3017")))
            ::kill(pid, SIGKILL); // nothing left for the next case
    }
}

// A launch whose preset is not there fails with the reason in the
// response's message, where the editor shows it.
TEST(CliDap, AMissingPresetIsSaidInTheResponse)
{
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    DapClient dap(env);
    dap.Call(QStringLiteral("initialize"));
    const auto r = dap.Response(dap.Send(QStringLiteral("launch"), {{QStringLiteral("project"), dir.filePath(QStringLiteral("hello.Vorn"))},
                                                                    {QStringLiteral("preset"), QStringLiteral("PresetQueNaoExiste")}}));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->value(QLatin1String("success")).toBool());
    EXPECT_TRUE(r->value(QLatin1String("message")).toString().contains(QLatin1String("PresetQueNaoExiste")))
        << r->value(QLatin1String("message")).toString().toStdString();
    dap.Call(QStringLiteral("disconnect"));
    EXPECT_TRUE(dap.Process().waitForFinished(5000));
}
