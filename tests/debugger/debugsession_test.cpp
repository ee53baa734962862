// The debug session against real programs: small sources built with the real
// Harbour compiler in the debug mode (line information, the debugger's front
// end, hbdebug), run under the session and driven as the IDE drives them.
#include "core/text.h"
#include "debugger/debugsession.h"
#include "support/debugprogram.h"
#include "support/harbour.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;

namespace {

// Whether process `pid` is gone (or a zombie) within two seconds.
bool endsSoon(pid_t pid)
{
    for (int i = 0; i < 200; ++i) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly) || status.readAll().contains(") Z "))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Whether process `pid` runs (is neither gone nor a zombie).
bool alive(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    return status.open(QIODevice::ReadOnly) && !status.readAll().contains(") Z ");
}

// A process in a process group of its own that connects to `socket`, as
// anyone who can reach it could, sends `hello` and waits; its pid, once it
// is connected.
pid_t startRogue(const QByteArray &socketPath, const QByteArray &hello)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), std::min(size_t(socketPath.size()), sizeof address.sun_path - 1));
    const char *bytes = hello.constData();
    const size_t size = size_t(hello.size());
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only what a forked child of a threaded process may call.
        setpgid(0, 0);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            _exit(2);
        if (size > 0 && send(fd, bytes, size, MSG_NOSIGNAL) < 0)
            _exit(3);
        if (write(ready[1], "c", 1) < 0)
            _exit(4);
        for (;;)
            pause();
    }
    close(ready[1]);
    char c = 0;
    const bool connected = pid > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
    return connected ? pid : -1;
}

class DebugSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (test::RealHarbourBin().isEmpty())
            return;
        s_dir = std::make_unique<QTemporaryDir>();
        const std::vector<QStringList> programs = {{"loop"}, {"boom"}, {"spawn"}, {"scopes"}, {"busy"},
                                                   {"manystatics", "elsewhere"}, {"bytes"}, {"bigvalue"}, {"hangs"}};
        for (const QStringList &names : programs) {
            QStringList sources;
            for (const QString &name : names)
                sources << QStringLiteral(VORN_FIXTURES_DIR "/debugger/") + name + QStringLiteral(".prg");
            QString log;
            const QString program = test::BuildDebugProgram(sources, s_dir->path(), &log);
            if (program.isEmpty())
                s_buildLog += log;
            else
                s_programs[names.front().toStdString()] = program;
        }
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        if (test::RealHarbourBin().isEmpty())
            GTEST_SKIP() << "skipped: no Harbour compiler";
        ASSERT_TRUE(s_buildLog.isEmpty()) << s_buildLog.toStdString();
    }

    // Starts `name` stopped at its first line.
    void start(const char *name, const QStringList &args = {})
    {
        session.onOutput = [this](const QByteArray &bytes) { output += bytes; };
        QString error;
        ASSERT_TRUE(session.Start({s_programs.at(name), args, s_dir->path(), {}, 15000}, &error))
            << error.toStdString();
        ASSERT_EQ(session.LastStop().reason, QStringLiteral("entry"));
    }

    void setBreakpoint(const char *file, int line, const QString &condition = {}, const QString &hits = {})
    {
        QString error;
        const auto set = session.SetBreakpoints(QLatin1String(file), {{line, condition, hits}}, &error);
        ASSERT_TRUE(set) << error.toStdString();
        ASSERT_EQ(set->size(), 1u);
        ASSERT_TRUE(set->front().verified);
        ASSERT_EQ(set->front().line, line);
    }

    TDebugStop resume(const char *command)
    {
        QString error;
        EXPECT_TRUE(session.Resume(QLatin1String(command), &error)) << error.toStdString();
        const auto stop = session.WaitForStop(10000, &error);
        EXPECT_TRUE(stop) << command << ": " << error.toStdString() << output.toStdString();
        return stop.value_or(TDebugStop{});
    }

    std::map<QString, TDebugVariable> locals(int frame = 1)
    {
        QString error;
        const auto vars = session.Variables(frame, QStringLiteral("locals"), &error);
        EXPECT_TRUE(vars) << error.toStdString();
        std::map<QString, TDebugVariable> byName;
        for (const TDebugVariable &v : vars.value_or(std::vector<TDebugVariable>{}))
            byName[v.name] = v;
        return byName;
    }

    QString evaluate(const QString &expression)
    {
        QString error;
        const auto value = session.Evaluate(expression, 1, &error);
        EXPECT_TRUE(value) << expression.toStdString() << ": " << error.toStdString();
        return value ? value->value : error;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::map<std::string, QString> s_programs;
    static inline QString s_buildLog;
    TDebugSession session;
    QByteArray output;
};

// A breakpoint stops at its line; step into enters the function, step out
// returns to the caller; a watch follows the change a step makes.
TEST_F(DebugSessionTest, BreakpointStepsAndWatch)
{
    start("loop");
    setBreakpoint("loop.prg", 12);
    TDebugStop stop = resume("continue");
    EXPECT_EQ(stop.reason, QStringLiteral("breakpoint"));
    ASSERT_FALSE(stop.frames.empty());
    EXPECT_EQ(stop.frames.front().line, 12);
    EXPECT_EQ(stop.frames.front().function, QStringLiteral("MAIN"));
    EXPECT_EQ(evaluate(QStringLiteral("nSum")), QStringLiteral("0"));

    stop = resume("stepIn");
    ASSERT_EQ(stop.frames.size(), 2u);
    EXPECT_EQ(stop.frames[0].function, QStringLiteral("ADD"));
    EXPECT_EQ(stop.frames[1].function, QStringLiteral("MAIN"));
    stop = resume("next");
    EXPECT_EQ(stop.frames.front().line, 19);
    EXPECT_EQ(evaluate(QStringLiteral("c")), QStringLiteral("NIL"));
    stop = resume("next");
    EXPECT_EQ(evaluate(QStringLiteral("c")), QStringLiteral("1"));
    EXPECT_EQ(evaluate(QStringLiteral("a + b * 10")), QStringLiteral("10"));

    stop = resume("stepOut");
    ASSERT_EQ(stop.frames.size(), 1u);
    EXPECT_EQ(stop.frames.front().function, QStringLiteral("MAIN"));
    EXPECT_EQ(stop.reason, QStringLiteral("step"));

    // Step over stays in MAIN, and the breakpoint's next pass sees the sum.
    stop = resume("continue");
    EXPECT_EQ(stop.frames.front().line, 12);
    EXPECT_EQ(evaluate(QStringLiteral("nSum")), QStringLiteral("1"));
    stop = resume("next");
    EXPECT_EQ(stop.frames.size(), 1u);
    EXPECT_EQ(evaluate(QStringLiteral("nSum")), QStringLiteral("3"));

    // An expression the program cannot evaluate is an error, not a value.
    QString error;
    EXPECT_FALSE(session.Evaluate(QStringLiteral("nSum +"), 1, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Run to cursor stops at the line, in a called function or further on in
// the caller; a breakpoint on the way stops first.
TEST_F(DebugSessionTest, RunToCursor)
{
    start("loop");
    QString error;
    ASSERT_TRUE(session.RunToCursor(QStringLiteral("loop.prg"), 19, &error)) << error.toStdString();
    auto stop = session.WaitForStop(10000, &error);
    ASSERT_TRUE(stop) << error.toStdString();
    EXPECT_EQ(stop->reason, QStringLiteral("step"));
    EXPECT_EQ(stop->frames.front().function, QStringLiteral("ADD"));
    EXPECT_EQ(stop->frames.front().line, 19);
    ASSERT_EQ(stop->frames.size(), 2u);
    EXPECT_EQ(stop->frames[1].line, 12); // where MAIN called ADD
    // A caller's frame evaluates with its own variables: a name, an
    // expression, a name that is also ADD's, an assignment that reaches the
    // caller's variable; a broken expression is an error, not a stop.
    struct
    {
        const char *expression;
        int frame;
        const char *value; // nullptr: refused
    } cases[] = {
        {"nSum", 2, "0"},
        {"nSum + i * 10", 2, "10"},
        {"Len( aList ) + Len( cName )", 2, "7"},
        {"aList[ 2 ] + cName", 2, "\"twovorn\""},
        {"c", 1, "NIL"},
        {"i", 2, "1"},
        {"i := 4", 2, "4"},
        {"i", 2, "4"},
        {"i := 1", 2, "1"},
        {"a + b", 1, "1"},
        {"nSum +* 1", 2, nullptr},
        {"undefinedName", 2, nullptr},
    };
    for (const auto &c : cases) {
        error.clear();
        const auto value = session.Evaluate(QLatin1String(c.expression), c.frame, &error);
        if (c.value) {
            ASSERT_TRUE(value) << c.expression << ": " << error.toStdString();
            EXPECT_EQ(value->value, QLatin1String(c.value)) << c.expression;
        } else {
            EXPECT_FALSE(value) << c.expression << " gave " << (value ? value->value.toStdString() : "");
            EXPECT_FALSE(error.isEmpty()) << c.expression;
        }
    }
    // A caller's variable set to an expression of its own frame.
    ASSERT_TRUE(session.SetVariable(2, 0, QStringLiteral("cName"), QStringLiteral("cName + \"!\""), &error))
        << error.toStdString();
    EXPECT_EQ(session.Evaluate(QStringLiteral("cName"), 2, &error)->value, QStringLiteral("\"vorn!\""));

    ASSERT_TRUE(session.RunToCursor(QStringLiteral("loop.prg"), 14, &error)) << error.toStdString();
    stop = session.WaitForStop(10000, &error);
    ASSERT_TRUE(stop) << error.toStdString();
    EXPECT_EQ(stop->frames.front().line, 14);
    EXPECT_EQ(evaluate(QStringLiteral("nSum")), QStringLiteral("55"));

    session.Terminate();
    start("loop");
    setBreakpoint("loop.prg", 12, QStringLiteral("i == 3"));
    ASSERT_TRUE(session.RunToCursor(QStringLiteral("loop.prg"), 14, &error));
    stop = session.WaitForStop(10000, &error);
    ASSERT_TRUE(stop) << error.toStdString();
    EXPECT_EQ(stop->reason, QStringLiteral("breakpoint"));
    EXPECT_EQ(evaluate(QStringLiteral("i")), QStringLiteral("3"));
}

// Locals of every kind, with arrays, hashes and objects opened by reference;
// a variable set by the debugger is what the program goes on with.
TEST_F(DebugSessionTest, LocalsAndSetVariable)
{
    start("loop");
    setBreakpoint("loop.prg", 12);
    resume("continue");
    auto vars = locals();
    EXPECT_EQ(vars[QStringLiteral("I")].value, QStringLiteral("1"));
    EXPECT_EQ(vars[QStringLiteral("NSUM")].type, QStringLiteral("N"));
    EXPECT_EQ(vars[QStringLiteral("CNAME")].value, QStringLiteral("\"vorn\""));
    const struct
    {
        const char *name;
        const char *type;
        std::vector<std::pair<QString, QString>> children;
    } opened[] = {
        {"ALIST", "A", {{"[1]", "1"}, {"[2]", "\"two\""}, {"[3]", "3"}}},
        {"HMAP", "H", {{"\"a\"", "1"}, {"\"b\"", "\"x\""}}},
        {"OERR", "O", {{"DESCRIPTION", "\"kept\""}}},
    };
    for (const auto &c : opened) {
        SCOPED_TRACE(c.name);
        const TDebugVariable v = vars[QLatin1String(c.name)];
        EXPECT_EQ(v.type, QLatin1String(c.type));
        ASSERT_GT(v.reference, 0);
        QString error;
        const auto children = session.Children(v.reference, &error);
        ASSERT_TRUE(children) << error.toStdString();
        for (const auto &[name, value] : c.children) {
            bool found = false;
            for (const TDebugVariable &child : *children)
                if (child.name == name) {
                    found = true;
                    EXPECT_EQ(child.value, value) << name.toStdString();
                }
            EXPECT_TRUE(found) << name.toStdString();
        }
    }

    QString error;
    ASSERT_TRUE(session.SetVariable(1, 0, QStringLiteral("nSum"), QStringLiteral("1000"), &error))
        << error.toStdString();
    ASSERT_TRUE(session.SetVariable(1, vars[QStringLiteral("ALIST")].reference, QStringLiteral("[2]"),
                                    QStringLiteral("\"changed\""), &error))
        << error.toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("aList[ 2 ]")), QStringLiteral("\"changed\""));
    EXPECT_FALSE(session.SetVariable(1, 0, QStringLiteral("nowhere"), QStringLiteral("1"), &error));
    ASSERT_TRUE(session.SetBreakpoints(QStringLiteral("loop.prg"), {}));
    QString end;
    ASSERT_TRUE(session.Resume(QStringLiteral("continue"), &end));
    EXPECT_FALSE(session.WaitForStop(10000, &end));
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_TRUE(output.contains("sum       1055")) << output.toStdString();
}

// Conditions and hit counts decide at which pass a breakpoint stops.
TEST_F(DebugSessionTest, ConditionsAndHitCounts)
{
    const struct
    {
        const char *condition;
        const char *hits;
        const char *firstI;
        const char *secondI; // "" when it does not stop again
    } cases[] = {
        {"i == 7", "", "7", ""},
        {"", "3", "3", ""},
        {"", ">=5", "5", "6"},
        {"", "%4", "4", "8"},
        {"i > 2 .AND. i < 5", "", "3", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " / " + c.hits);
        session.Terminate();
        start("loop");
        setBreakpoint("loop.prg", 12, QLatin1String(c.condition), QLatin1String(c.hits));
        resume("continue");
        EXPECT_EQ(session.LastStop().reason, QStringLiteral("breakpoint"));
        EXPECT_EQ(evaluate(QStringLiteral("i")), QLatin1String(c.firstI));
        QString error;
        ASSERT_TRUE(session.Resume(QStringLiteral("continue"), &error));
        const auto again = session.WaitForStop(10000, &error);
        if (*c.secondI) {
            ASSERT_TRUE(again) << error.toStdString();
            EXPECT_EQ(evaluate(QStringLiteral("i")), QLatin1String(c.secondI));
        } else {
            EXPECT_FALSE(again);
            EXPECT_FALSE(session.IsRunning());
        }
        session.Terminate();
    }
}

// Statics (the routine's and its module's), privates and publics, and a
// static set by the debugger is what the program keeps.
TEST_F(DebugSessionTest, StaticsPrivatesPublics)
{
    start("scopes");
    setBreakpoint("scopes.prg", 16);
    resume("continue");
    const struct
    {
        const char *scope;
        const char *name;
        const char *value;
    } cases[] = {
        {"statics", "S_NCALLS", "1"},
        {"statics", "S_CMODULE", "\"module static\""},
        {"privates", "P_CPRIVATE", "\"private\""},
        {"publics", "G_NPUBLIC", "42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.scope) + " " + c.name);
        QString error;
        const auto vars = session.Variables(1, QLatin1String(c.scope), &error);
        ASSERT_TRUE(vars) << error.toStdString();
        bool found = false;
        for (const TDebugVariable &v : *vars)
            if (v.name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
                found = true;
                EXPECT_EQ(v.value, QLatin1String(c.value));
            }
        EXPECT_TRUE(found);
    }
    QString error;
    EXPECT_FALSE(session.Variables(1, QStringLiteral("nowhere"), &error));
    EXPECT_FALSE(session.Variables(9, QStringLiteral("locals"), &error));
    ASSERT_TRUE(session.SetVariable(1, 0, QStringLiteral("s_nCalls"), QStringLiteral("10"), &error))
        << error.toStdString();
    ASSERT_TRUE(session.SetVariable(1, 0, QStringLiteral("p_cPrivate"), QStringLiteral("\"changed\""), &error))
        << error.toStdString();
    resume("continue");
    EXPECT_EQ(evaluate(QStringLiteral("s_nCalls")), QStringLiteral("11"));
    ASSERT_TRUE(session.SetBreakpoints(QStringLiteral("scopes.prg"), {}));
    QString end;
    session.Resume(QStringLiteral("continue"), &end);
    session.WaitForStop(10000, &end);
    EXPECT_TRUE(output.contains("changed")) << output.toStdString();
}

// A module with eleven file-wide statics, the first two from an included
// file that a second module includes too (the engine files both modules'
// statics under that file's name): each frame shows its own module's
// statics with their values, and expressions see them, in the innermost
// frame and in a caller's.
TEST_F(DebugSessionTest, StaticsOfAModuleWithManyOfThem)
{
    start("manystatics");
    setBreakpoint("elsewhere.prg", 9);
    setBreakpoint("manystatics.prg", 22);
    const auto staticsOf = [this](int frame) {
        QString error;
        const auto vars = session.Variables(frame, QStringLiteral("statics"), &error);
        EXPECT_TRUE(vars) << error.toStdString();
        std::map<QString, QString> byName;
        for (const TDebugVariable &v : vars.value_or(std::vector<TDebugVariable>{}))
            byName[v.name] = v.value;
        return byName;
    };

    TDebugStop stop = resume("continue");
    ASSERT_EQ(stop.frames.size(), 2u);
    ASSERT_EQ(stop.frames[0].function, QStringLiteral("ELSEWHERE"));
    const std::map<QString, QString> elsewhere{
        {"S_CSHARED", "\"other\""}, {"S_NSHARED", "3"}, {"S_NOWN", "5"}};
    EXPECT_EQ(staticsOf(1), elsewhere);
    const std::map<QString, QString> many{
        {"S_CSHARED", "\"mine\""}, {"S_NSHARED", "2"},   {"S_NPASS", "0"},        {"S_NFAIL", "NIL"},
        {"S_NCOUNT", "7"},           {"S_LSHOWALL", ".F."}, {"S_CNAME", "\"many\""}, {"S_ALIST", "Array(2)"},
        {"S_DWHEN", "NIL"},          {"S_NSTART", "100"},   {"S_LLAST", ".T."}};
    EXPECT_EQ(staticsOf(2), many);

    const struct
    {
        const char *expression;
        int frame;
        const char *value; // nullptr: no such variable there
    } cases[] = {
        {"s_cShared", 1, "\"other\""},
        {"s_nOwn + s_nShared", 1, "8"},
        {"s_nCount", 1, nullptr},
        {"s_cShared", 2, "\"mine\""},
        {"s_nCount * 2 + s_nStart", 2, "114"},
        {"Len( s_aList )", 2, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        QString error;
        const auto value = session.Evaluate(QLatin1String(c.expression), c.frame, &error);
        if (c.value) {
            ASSERT_TRUE(value) << error.toStdString();
            EXPECT_EQ(value->value, QLatin1String(c.value));
        } else {
            EXPECT_FALSE(value) << value->value.toStdString();
        }
    }

    stop = resume("continue");
    ASSERT_EQ(stop.frames.size(), 1u);
    EXPECT_EQ(stop.frames[0].line, 22);
    EXPECT_EQ(staticsOf(1), many);
    EXPECT_EQ(evaluate(QStringLiteral("s_nCount")), QStringLiteral("7"));
    // Set through the debugger, the static is what the program goes on with.
    QString error;
    ASSERT_TRUE(session.SetVariable(1, 0, QStringLiteral("s_nCount"), QStringLiteral("s_nCount + 1"), &error))
        << error.toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("s_nCount")), QStringLiteral("8"));
    // A breakpoint's condition sees them too.
    session.Terminate();
    start("manystatics");
    setBreakpoint("manystatics.prg", 22, QStringLiteral("s_nCount == 7 .AND. s_cShared == \"mine\""));
    stop = resume("continue");
    EXPECT_EQ(stop.reason, QStringLiteral("breakpoint"));
    EXPECT_EQ(stop.frames.front().line, 22);
}

// Strings whose bytes are no UTF-8 (Chr( 141 ) in a public and a static)
// reach the session at once, read as the program's text: UTF-8 when the
// bytes are, else Windows-1252.
TEST_F(DebugSessionTest, ValuesWithAnyBytes)
{
    start("bytes");
    setBreakpoint("bytes.prg", 11);
    resume("continue");
    const auto quoted = [](const QByteArray &bytes) {
        return DecodeBytes(bytes, TextEncoding::Windows1252);
    };
    const struct
    {
        const char *scope;
        const char *name;
        QString value;
    } cases[] = {
        {"statics", "S_CBYTE", quoted("\"a\x8d" "b\"")},
        {"publics", "G_CBYTE", quoted("\"\x8d\"")},
        {"publics", "G_CLATIN", QStringLiteral("\"café\"")},
        {"publics", "G_CUTF8", QStringLiteral("\"ação\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        QString error;
        const auto vars = session.Variables(1, QLatin1String(c.scope), &error);
        ASSERT_TRUE(vars) << error.toStdString();
        EXPECT_LT(timer.elapsed(), 5000) << "the program's answer was lost";
        bool found = false;
        for (const TDebugVariable &v : *vars)
            if (v.name == QLatin1String(c.name)) {
                found = true;
                EXPECT_EQ(v.value, c.value);
            }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(evaluate(QStringLiteral("g_cLatin + s_cByte")), quoted("\"caf\xe9" "a\x8d" "b\""));
    EXPECT_EQ(evaluate(QStringLiteral("Len( g_cUtf8 )")), QStringLiteral("6"));
}

// Values no reply line could carry whole (the channel drops a line over
// 64 MiB, and the session would end): a 100 MB string listed among the
// locals and evaluated shows its start and its length, a thousand of them in
// an array and the whole value asked for stay within the line, long lists
// come a page at a time, and the program goes on afterwards.
TEST_F(DebugSessionTest, BigValuesAreShownInPart)
{
    start("bigvalue");
    setBreakpoint("bigvalue.prg", 20);
    resume("continue");
    const QString note = QStringLiteral("\"... (104857600 caracteres)");
    auto vars = locals();
    const TDebugVariable big = vars[QStringLiteral("CBIG")];
    EXPECT_TRUE(big.truncated);
    EXPECT_EQ(big.length, 104857600);
    EXPECT_EQ(big.type, QStringLiteral("C"));
    EXPECT_TRUE(big.value.endsWith(note)) << big.value.right(60).toStdString();
    EXPECT_EQ(big.value.size(), 1 + 65536 + note.size());

    // Evaluated: the front end's bound, or as much as asked for up to the
    // session's most; never the whole 100 MB.
    const struct
    {
        const char *expression;
        int maxLength;
        qsizetype shown; // characters of the string shown
        qint64 length;
    } cases[] = {
        {"cBig", 0, 65536, 104857600},
        {"cBig", 1000, 1000, 104857600},
        {"cBig", TDebugSession::kWholeValue, TDebugSession::kWholeValue, 104857600},
        {"cBig", 1 << 30, TDebugSession::kWholeValue, 104857600},
        {"cBig + cBig", 0, 65536, 209715200},
        {"Left( cBig, 10 )", 0, 10, 10},
        // Bytes that take six each on the channel (\u0001, \u00C8): the
        // longest line a value makes.
        {"Replicate( Chr( 1 ) + Chr( 200 ), 5000000 )", TDebugSession::kWholeValue, TDebugSession::kWholeValue, 10000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " " + std::to_string(c.maxLength));
        QString error;
        const auto value = session.Evaluate(QLatin1String(c.expression), 1, &error, c.maxLength);
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_EQ(value->length, c.length);
        EXPECT_EQ(value->truncated, c.shown < c.length);
        const QString shownNote = QStringLiteral("\"... (%1 caracteres)").arg(c.length);
        EXPECT_EQ(value->value.size(), 2 + c.shown + (value->truncated ? shownNote.size() - 1 : 0));
        EXPECT_EQ(value->value.endsWith(shownNote), value->truncated);
    }

    // A thousand references to the string, each asked for whole: the reply
    // shows the first and the others' starts.
    QString error;
    int total = 0;
    const auto many = session.Children(vars[QStringLiteral("ABIG")].reference, &error,
                                       {0, 0, TDebugSession::kWholeValue}, &total);
    ASSERT_TRUE(many) << error.toStdString();
    EXPECT_EQ(total, 1000);
    ASSERT_EQ(many->size(), 1000u);
    EXPECT_EQ(many->front().value.size(), 1 + TDebugSession::kWholeValue + note.size());
    for (const TDebugVariable &v : *many)
        EXPECT_TRUE(v.truncated && v.value.endsWith(note)) << v.name.toStdString();

    // Long lists a page at a time: the first page, one further on, the end.
    const struct
    {
        const char *variable;
        TDebugRange range;
        int total;
        QStringList names; // the first, and the last when more than one
        const char *lastValue;
    } pages[] = {
        {"ALONG", {}, 250000, {"[1]", "[1000]"}, "NIL"},
        {"ALONG", {249990, 100, 0}, 250000, {"[249991]", "[250000]"}, "\"last\""},
        {"HMANY", {4999, 0, 0}, 5000, {"\"key5000\""}, "5000"},
        {"HMANY", {0, 5000, 0}, 5000, {"\"key1\"", "\"key1000\""}, "1000"},
        {"ALONG", {300000, 10, 0}, 250000, {}, ""},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(std::string(p.variable) + " from " + std::to_string(p.range.start));
        const auto page = session.Children(vars[QLatin1String(p.variable)].reference, &error, p.range, &total);
        ASSERT_TRUE(page) << error.toStdString();
        EXPECT_EQ(total, p.total);
        EXPECT_EQ(vars[QLatin1String(p.variable)].length, p.total);
        ASSERT_EQ(page->empty(), p.names.isEmpty());
        if (page->empty())
            continue;
        EXPECT_EQ(page->front().name, p.names.front());
        EXPECT_EQ(page->back().name, p.names.back());
        EXPECT_EQ(page->back().value, QLatin1String(p.lastValue));
    }

    // Cut inside a character of UTF-8, the text goes on to the character
    // before it: read back as UTF-8, not as bytes of another code page.
    const TDebugVariable utf8 = vars[QStringLiteral("CUTF8")];
    EXPECT_TRUE(utf8.truncated);
    EXPECT_TRUE(utf8.value.startsWith(QStringLiteral("\"açãoação"))) << utf8.value.left(20).toStdString();
    EXPECT_TRUE(utf8.value.endsWith(QStringLiteral("aç\"... (120000 caracteres)"))) << utf8.value.right(40).toStdString();

    // The session lives on: a step, the changed value shown whole.
    TDebugStop stop = resume("next");
    EXPECT_EQ(stop.frames.front().line, 21);
    stop = resume("next");
    EXPECT_EQ(stop.frames.front().line, 22);
    vars = locals();
    EXPECT_EQ(vars[QStringLiteral("CBIG")].value, QStringLiteral("\"small\""));
    EXPECT_FALSE(vars[QStringLiteral("CBIG")].truncated);
    EXPECT_TRUE(output.contains("ready  104857600     120000")) << output.toStdString();
}

// A breakpoint's condition that never ends by itself (a function of the
// program that loops, a wait for a key or of the idle loop) is broken off
// after its time: the breakpoint stops with the reason, the program is as
// it was and goes on; a pause asked for meanwhile is answered. An
// expression the user evaluates has a bound of its own.
TEST_F(DebugSessionTest, ConditionsThatNeverEndAreBrokenOff)
{
    for (const char *condition : {"Forever() > 0", "Inkey( 0 ) == 0", "hb_idleSleep( 600 ) == NIL"}) {
        SCOPED_TRACE(condition);
        session.Terminate();
        start("hangs");
        setBreakpoint("hangs.prg", 11, QLatin1String(condition));
        QString error;
        ASSERT_TRUE(session.Resume(QStringLiteral("continue"), &error)) << error.toStdString();
        // A pause sent while the condition runs is answered: it stops.
        EXPECT_TRUE(session.Pause(&error)) << error.toStdString();
        auto stop = session.WaitForStop(10000, &error);
        ASSERT_TRUE(stop) << error.toStdString();
        EXPECT_EQ(stop->reason, QStringLiteral("breakpoint"));
        EXPECT_EQ(stop->frames.front().line, 11);
        EXPECT_TRUE(stop->text.contains(QStringLiteral("não terminou em 2 s"))) << stop->text.toStdString();
        EXPECT_TRUE(stop->text.contains(QLatin1String(condition))) << stop->text.toStdString();
        EXPECT_EQ(evaluate(QStringLiteral("i")), QStringLiteral("1"));
        // The next pass breaks off again; without the breakpoint the
        // program ends as usual.
        stop = session.Resume(QStringLiteral("continue"), &error) ? session.WaitForStop(10000, &error) : std::nullopt;
        ASSERT_TRUE(stop) << error.toStdString();
        EXPECT_EQ(evaluate(QStringLiteral("i")), QStringLiteral("2"));
        ASSERT_TRUE(session.SetBreakpoints(QStringLiteral("hangs.prg"), {}));
        ASSERT_TRUE(session.Resume(QStringLiteral("continue"), &error));
        EXPECT_FALSE(session.WaitForStop(10000, &error));
        EXPECT_EQ(session.ExitCode(), 0) << error.toStdString();
        EXPECT_TRUE(output.contains("sum          6")) << output.toStdString();
        output.clear();
    }
    // An expression evaluated for the user: refused with the reason after its
    // bound, the session goes on.
    session.Terminate();
    start("hangs");
    setBreakpoint("hangs.prg", 11);
    resume("continue");
    QString error;
    EXPECT_FALSE(session.Evaluate(QStringLiteral("Forever()"), 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("não terminou em 5 s"))) << error.toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("nSum + 1")), QStringLiteral("1"));
}

// A breakpoint on a line where the program cannot stop (a comment, a
// declaration) moves to the next line that can.
TEST_F(DebugSessionTest, BreakpointMovesToAStopLine)
{
    start("loop");
    const auto set = session.SetBreakpoints(QStringLiteral("loop.prg"),
                                            {{9, {}, {}}, {16, {}, {}}, {12, {}, {}}, {900, {}, {}}});
    ASSERT_TRUE(set);
    ASSERT_EQ(set->size(), 4u);
    const std::pair<int, bool> expected[] = {{10, true}, {18, true}, {12, true}, {900, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*set)[i].line, expected[i].first) << i;
        EXPECT_EQ((*set)[i].verified, expected[i].second) << i;
    }
    // The moved breakpoint is where the program stops.
    const TDebugStop stop = resume("continue");
    EXPECT_EQ(stop.frames.front().line, 10);
}

// A run-time error stops at its line with its text and the call stack,
// before the default handler ends the program.
TEST_F(DebugSessionTest, RuntimeErrorStops)
{
    start("boom");
    const TDebugStop stop = resume("continue");
    EXPECT_EQ(stop.reason, QStringLiteral("error"));
    EXPECT_TRUE(stop.text.contains(QStringLiteral("Argument error"))) << stop.text.toStdString();
    ASSERT_EQ(stop.frames.size(), 2u);
    EXPECT_EQ(stop.frames[0].function, QStringLiteral("BOOM"));
    EXPECT_EQ(stop.frames[0].line, 10);
    EXPECT_EQ(stop.frames[1].function, QStringLiteral("MAIN"));
    EXPECT_EQ(locals()[QStringLiteral("C")].value, QStringLiteral("\"abc\""));
    EXPECT_TRUE(output.contains("before"));
    session.Terminate();
    EXPECT_FALSE(session.IsRunning());
}

// Pause stops a program that runs without breakpoints; terminate ends it
// and the child it started.
TEST_F(DebugSessionTest, PauseAndTerminateWithChild)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
    start("spawn", {pidFile});
    QString error;
    ASSERT_TRUE(session.Resume(QStringLiteral("continue"), &error));
    for (int i = 0; i < 200 && !QFile::exists(pidFile); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    ASSERT_TRUE(session.Pause(&error)) << error.toStdString();
    const auto stop = session.WaitForStop(5000, &error);
    ASSERT_TRUE(stop) << error.toStdString();
    EXPECT_EQ(stop->reason, QStringLiteral("pause"));
    EXPECT_EQ(stop->frames.front().function, QStringLiteral("MAIN"));

    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t child = f.readAll().trimmed().toInt();
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(child, 0), 0);
    // The program's proof stays its own: what it starts does not inherit it.
    QFile environ(QStringLiteral("/proc/%1/environ").arg(child));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QByteArray childEnvironment = environ.readAll();
    EXPECT_TRUE(childEnvironment.contains("VORN_DEBUG_SOCKET="));
    EXPECT_FALSE(childEnvironment.contains("VORN_DEBUG_TOKEN="));
    session.Terminate();
    EXPECT_FALSE(session.IsRunning());
    EXPECT_TRUE(endsSoon(child));
}

// A program that runs in a terminal of its own: `script`, which gives it a
// pseudo-terminal as a terminal window does, and a launcher that hands it on
// and ends at once, as terminal servers do. It stops and is inspected, writes
// on its terminal (nothing reaches the session), reports its exit code when
// it ends, and stop ends it though it is not the session's child.
TEST_F(DebugSessionTest, ThroughATerminal)
{
    const QString program = s_programs.at("loop");
    struct Launcher
    {
        const char *name;
        QString program;
        QStringList arguments;
    };
    const Launcher launchers[] = {
        {"pseudo-terminal", QStringLiteral("script"),
         {QStringLiteral("-qefc"), QStringLiteral("'%1'").arg(program), QStringLiteral("/dev/null")}},
        {"hands on", QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("setsid \"$@\" </dev/null >/dev/null 2>&1 & exit 0"),
          QStringLiteral("sh"), program}},
    };
    for (const Launcher &l : launchers) {
        SCOPED_TRACE(l.name);
        if (l.program == QLatin1String("script") && QStandardPaths::findExecutable(l.program).isEmpty()) {
            ADD_FAILURE() << "script (util-linux) is missing";
            continue;
        }
        for (const bool stop : {false, true}) {
            TDebugSession terminal;
            QByteArray seen;
            int exits = 0, code = -2;
            terminal.onOutput = [&](const QByteArray &bytes) { seen += bytes; };
            terminal.onExited = [&](int c) {
                ++exits;
                code = c;
            };
            QString error;
            ASSERT_TRUE(terminal.Start({l.program, l.arguments, s_dir->path(), {}, 15000, true}, &error))
                << error.toStdString();
            const pid_t pid = terminal.ProcessId();
            ASSERT_GT(pid, 0);
            EXPECT_TRUE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).endsWith(QLatin1String("loop")))
                << "the program, not its terminal";
            ASSERT_TRUE(terminal.SetBreakpoints(QStringLiteral("loop.prg"), {{12, {}, {}, false}}, &error));
            ASSERT_TRUE(terminal.Resume(QStringLiteral("continue"), &error)) << error.toStdString();
            const auto at = terminal.WaitForStop(10000, &error);
            ASSERT_TRUE(at) << error.toStdString();
            EXPECT_EQ(at->frames.front().line, 12);
            EXPECT_EQ(terminal.Evaluate(QStringLiteral("nSum + 1"), 1, &error)->value, QStringLiteral("1"));
            if (stop) {
                terminal.Terminate();
                EXPECT_TRUE(endsSoon(pid));
                EXPECT_EQ(code, -1);
            } else {
                ASSERT_TRUE(terminal.SetBreakpoints(QStringLiteral("loop.prg"), {}, &error));
                ASSERT_TRUE(terminal.Resume(QStringLiteral("continue"), &error));
                EXPECT_FALSE(terminal.WaitForStop(10000, &error));
                EXPECT_EQ(code, 0) << error.toStdString();
            }
            EXPECT_FALSE(terminal.IsRunning());
            EXPECT_EQ(exits, 1);
            EXPECT_TRUE(seen.isEmpty()) << seen.toStdString();
        }
    }
    // A terminal that cannot run the program says so at once.
    TDebugSession failing;
    QString error;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(failing.Start({QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")},
                                s_dir->path(), {}, 15000, true},
                               &error));
    EXPECT_TRUE(error.contains(QStringLiteral("terminal"))) << error.toStdString();
    EXPECT_LT(timer.elapsed(), 10000);
}

// Without the session's variable a debug build runs as if no debugger were
// linked; a socket nobody listens on changes nothing either.
TEST_F(DebugSessionTest, RunsAloneWithoutTheIde)
{
    const QString cases[] = {QString(), s_dir->filePath(QStringLiteral("nobody-listens"))};
    for (const QString &socket : cases) {
        SCOPED_TRACE(socket.toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VORN_DEBUG_SOCKET"));
        if (!socket.isEmpty())
            env.insert(QStringLiteral("VORN_DEBUG_SOCKET"), socket);
        p.setProcessEnvironment(env);
        p.start(s_programs.at("loop"), {});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardOutput().contains("sum         55"));
    }
}

// Anyone who can reach the socket may connect first: a connection that does
// not prove itself with the session's one-time token (silent, a wrong or no
// token, a stop at once, an endless line) is dropped and the session waits
// on for the program's. Stop then ends the program and nothing else: not the
// processes that connected, nor their process groups, nor the shell that
// started the program in its own group (one without job control).
TEST_F(DebugSessionTest, OnlyTheProgramThatProvesItselfIsTaken)
{
    const QByteArray rogues[] = {
        {},
        "{\"event\":\"hello\",\"token\":\"" + QByteArray(64, 'a') + "\"}\n",
        "{\"event\":\"hello\"}\n",
        "{\"event\":\"stopped\",\"reason\":\"entry\",\"text\":\"\",\"frames\":[]}\n",
        QByteArray(100000, 'x'),
    };
    std::vector<pid_t> connected;
    QStringList given;
    pid_t starter = -1;
    TDebugSession::Launch launch{s_programs.at("loop"), {}, s_dir->path(), {}, 15000};
    launch.startElsewhere = [&](const QStringList &environment, QString *why) {
        given = environment;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        for (const QByteArray &hello : rogues)
            connected.push_back(startRogue(QFile::encodeName(env.value(QStringLiteral("VORN_DEBUG_SOCKET"))), hello));
        // The program after them, started apart from the session by a shell
        // that waits for it.
        QProcess p;
        p.setProgram(QStringLiteral("setsid"));
        p.setArguments({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("\"$0\"; sleep 30"), launch.program});
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        qint64 shell = -1;
        if (!p.startDetached(&shell))
            *why = p.errorString();
        starter = pid_t(shell);
        return shell > 0;
    };
    TDebugSession elsewhere;
    QString error;
    const bool started = elsewhere.Start(launch, &error);
    ASSERT_EQ(connected.size(), std::size(rogues));
    for (const pid_t pid : connected)
        ASSERT_GT(pid, 0) << "a rogue could not connect";
    ASSERT_TRUE(started) << error.toStdString();
    const pid_t program = elsewhere.ProcessId();
    ASSERT_GT(program, 0);
    EXPECT_NE(program, starter);
    EXPECT_TRUE(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(program)).endsWith(QLatin1String("/loop")));
    ASSERT_EQ(given.size(), 2);
    EXPECT_TRUE(given.at(0).startsWith(QStringLiteral("VORN_DEBUG_SOCKET=/")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VORN_DEBUG_TOKEN=[0-9a-f]{64}$")).match(given.at(1)).hasMatch())
        << given.at(1).toStdString();

    ASSERT_TRUE(elsewhere.SetBreakpoints(QStringLiteral("loop.prg"), {{12, {}, {}, false}}, &error));
    ASSERT_TRUE(elsewhere.Resume(QStringLiteral("continue"), &error)) << error.toStdString();
    ASSERT_TRUE(elsewhere.WaitForStop(10000, &error)) << error.toStdString();
    EXPECT_EQ(elsewhere.Evaluate(QStringLiteral("nSum + 1"), 1, &error)->value, QStringLiteral("1"));
    elsewhere.Terminate();
    EXPECT_TRUE(endsSoon(program));
    for (const pid_t pid : connected) {
        EXPECT_TRUE(alive(pid)) << "a process that connected was ended";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(alive(starter)) << "the shell that started the program was ended";
    kill(-starter, SIGKILL);
    // A new start, a new token.
    QStringList first = given;
    TDebugSession again;
    launch.startElsewhere = [&](const QStringList &environment, QString *) {
        given = environment;
        return false;
    };
    EXPECT_FALSE(again.Start(launch, &error));
    EXPECT_NE(given.value(1), first.value(1));
}

// A program that dies while stopped: the next request fails at once with
// a message, and its end is reported once.
TEST_F(DebugSessionTest, ProgramDiesWhileStopped)
{
    start("loop");
    int exits = 0, code = 0;
    session.onExited = [&](int c) {
        ++exits;
        code = c;
    };
    ASSERT_GT(session.ProcessId(), 0);
    kill(session.ProcessId(), SIGKILL);
    QString error;
    EXPECT_FALSE(session.Stack(&error));
    EXPECT_FALSE(error.isEmpty());
    for (int i = 0; i < 50 && session.IsRunning(); ++i)
        session.Poll(20);
    EXPECT_FALSE(session.IsRunning());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(session.Resume(QStringLiteral("continue"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("terminado por um sinal"))) << error.toStdString();
    session.Terminate();
    EXPECT_EQ(exits, 1);
}

// A request while a step over a long call runs is answered without
// breaking the step; a pause stops inside the call being stepped over, and
// step out leaves it for the caller's next line.
TEST_F(DebugSessionTest, RequestsDuringSteps)
{
    start("busy");
    TDebugStop stop = resume("next");
    ASSERT_EQ(stop.frames.front().line, 5); // n := Busy( 2000000 )
    QString error;
    ASSERT_TRUE(session.Resume(QStringLiteral("next"), &error)) << error.toStdString();
    const auto frames = session.Stack(&error);
    ASSERT_TRUE(frames) << error.toStdString();
    EXPECT_EQ(frames->back().function, QStringLiteral("MAIN"));
    const auto after = session.WaitForStop(10000, &error);
    ASSERT_TRUE(after) << error.toStdString();
    ASSERT_EQ(after->frames.size(), 1u);
    EXPECT_EQ(after->frames.front().line, 6);
    EXPECT_EQ(after->reason, QStringLiteral("step"));

    stop = resume("next");
    ASSERT_EQ(stop.frames.front().line, 7); // the second call
    ASSERT_TRUE(session.Resume(QStringLiteral("next"), &error));
    ASSERT_TRUE(session.Pause(&error)) << error.toStdString();
    const auto paused = session.WaitForStop(10000, &error);
    ASSERT_TRUE(paused) << error.toStdString();
    EXPECT_EQ(paused->reason, QStringLiteral("pause"));
    EXPECT_EQ(paused->frames.front().function, QStringLiteral("BUSY"));
    stop = resume("stepOut");
    ASSERT_EQ(stop.frames.size(), 1u);
    EXPECT_EQ(stop.frames.front().line, 8);
}

// Programs that cannot be debugged say why instead of hanging.
TEST_F(DebugSessionTest, StartFailures)
{
    const struct
    {
        QString program;
        QStringList args;
        int timeoutMs;
        const char *message;
    } cases[] = {
        {QStringLiteral("/bin/true"), {}, 15000, "terminou com o código de saída 0 antes de se conectar"},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, 15000, "terminado por um sinal"},
        {QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 500, "não se conectou ao depurador em 0.5 s"},
        {QStringLiteral("/nonexistent/program"), {}, 15000, "Não foi possível iniciar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        TDebugSession s;
        QString error;
        EXPECT_FALSE(s.Start({c.program, c.args, {}, {}, c.timeoutMs}, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_FALSE(s.IsRunning());
        EXPECT_FALSE(s.Request(QStringLiteral("stack")).ok);
    }
}

} // namespace
