// Child processes: line splitting, the environment block, and captured and
// visible runs against real children.
#include "core/messagesink.h"
#include "process/childprocess.h"
#include "process/platformchildprocess.h"
#include "process/environment.h"
#include "process/linesplitter.h"
#include "process/processrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace vorn;

namespace {

QString shellCommand(const char *script)
{
    // The command line is split into arguments, so the script is one quoted argument.
    return QStringLiteral("sh -c \"") + QString::fromUtf8(script) + u'"';
}

struct Captured
{
    int exitCode = 0;
    QStringList lines;
    MessageList sink;
    TProcessContext processes; // of the build the run belongs to
};

void runCaptured(Captured &r, const QString &command, const QString &folder = {})
{
    TCaptureOptions options;
    options.folder = folder;
    options.sink = &r.sink;
    options.onLine = [&](const QString &line) { r.lines << line; };
    options.cancelRequested = [] { return false; };
    r.exitCode = RunCaptured(r.processes, command, options);
}

QStringList withoutEmpty(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!l.isEmpty())
            out << l;
    return out;
}

} // namespace

TEST(LineSplitter, SplitsOnEveryLineEndWhateverThePieces)
{
    struct Case
    {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"x", {"x"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        // Whole, and one byte at a time: a CR at the end of a piece waits for the next byte.
        for (int pieceSize : {1000, 1}) {
            SCOPED_TRACE(c.bytes.toStdString() + " / " + std::to_string(pieceSize));
            TLineSplitter s;
            QList<QByteArray> lines;
            for (qsizetype i = 0; i < c.bytes.size(); i += pieceSize)
                lines << s.Feed(c.bytes.mid(i, pieceSize));
            lines << s.Finish();
            EXPECT_EQ(lines, c.lines);
        }
    }
}

TEST(LineSplitter, CutsOverLongLinesWithANoteWhateverThePieces)
{
    const QByteArray e = "\xc3\xa9"; // é in UTF-8
    struct Case
    {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"abcdefghij\nxy", {"abcdef" + TLineSplitter::CutNote(4), "xy"}},
        {"abcdef\r\nabcdefg", {"abcdef", "abcdef" + TLineSplitter::CutNote(1)}},
        // a cut never splits a UTF-8 character: the line stays UTF-8
        {"abcde" + e + "xyz\n", {"abcde" + TLineSplitter::CutNote(5)}},
        {"abcd" + e + "xyz\r", {"abcd" + e + TLineSplitter::CutNote(3)}},
        // the same for bytes that are no UTF-8 at all
        {"\xff\xfe\xfd\xfc\xfb\xfa\xf9\n", {"\xff\xfe\xfd\xfc\xfb\xfa" + TLineSplitter::CutNote(1)}},
    };
    for (const Case &c : cases) {
        for (int pieceSize : {1000, 3, 1}) {
            SCOPED_TRACE(c.bytes.toStdString() + " / " + std::to_string(pieceSize));
            TLineSplitter s(6);
            QList<QByteArray> lines;
            for (qsizetype i = 0; i < c.bytes.size(); i += pieceSize)
                lines << s.Feed(c.bytes.mid(i, pieceSize));
            lines << s.Finish();
            EXPECT_EQ(lines, c.lines);
        }
    }
    // A line without end costs one line's worth, however long it runs.
    TLineSplitter s;
    const QByteArray piece(1 << 20, 'x');
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(s.Feed(piece).isEmpty());
    const QList<QByteArray> last = s.Finish();
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0], QByteArray(TLineSplitter::kMaxLineBytes, 'x') +
                           TLineSplitter::CutNote(64 * piece.size() - TLineSplitter::kMaxLineBytes));
}

TEST(EnvironmentBlock, OverridesReplaceByNameAndTheBlockIsSorted)
{
    const QStringList current{"foo=0", "PATH=/usr/bin", "HOME=/root", "Zed=1"};
    struct Case
    {
        QStringList overrides;
        QStringList expected;
    } cases[] = {
        // letter case ignored; the replaced entry keeps its name
        {{"FOO=1"}, {"foo=1", "HOME=/root", "PATH=/usr/bin", "Zed=1"}},
        // Path= sets PATH, the list separator becomes the platform's
        {{"Path=/opt/hb/bin;/usr/bin"}, {"foo=0", "HOME=/root", "PATH=/opt/hb/bin:/usr/bin", "Zed=1"}},
        // empty items (an empty preset list, a stray separator) never mean the current folder
        {{"Path=;/usr/bin::/bin;"}, {"foo=0", "HOME=/root", "PATH=/usr/bin:/bin", "Zed=1"}},
        // new list variables are named in capitals; others as given
        {{"Include=/a;/b", "abc=x"}, {"abc=x", "foo=0", "HOME=/root", "INCLUDE=/a:/b", "PATH=/usr/bin", "Zed=1"}},
        // an override without a name changes nothing
        {{"=x", "novalue"}, {"foo=0", "HOME=/root", "PATH=/usr/bin", "Zed=1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildEnvironmentBlock(c.overrides, true, current), c.expected) << c.overrides.join(u',').toStdString();
    EXPECT_EQ(BuildEnvironmentBlock({"B=1", "a=2"}, false, current), (QStringList{"a=2", "B=1"}));
    EXPECT_EQ(EnvironmentBlockSize({"A=1", "B=22"}), 4 + 5 + 1);
}

TEST(ChildProcess, ReadsLinesOfARealChild)
{
    Captured r;
    runCaptured(r, shellCommand("printf 'a\\r\\nb\\rc'; printf 'd\\n' >&2; printf 'é\\n'; printf '\\351\\n'"));
    EXPECT_EQ(r.exitCode, 0);
    // UTF-8 when valid, else Windows-1252; standard error is read as well.
    EXPECT_EQ(withoutEmpty(r.lines), (QStringList{"a", "b", "cd", "é", "é"}));
}

TEST(ChildProcess, AFailedToolIsAnErrorRow)
{
    for (int code : {0, 1, 2, 7}) {
        Captured r;
        runCaptured(r, shellCommand(QStringLiteral("exit %1").arg(code).toUtf8().constData()));
        EXPECT_EQ(r.exitCode, code);
        EXPECT_EQ(r.processes.LastExitCode(), code);
        if (code > 0) {
            ASSERT_EQ(r.sink.Rows().size(), 1u);
            EXPECT_EQ(r.sink.Rows()[0].kind, mkError);
            EXPECT_EQ(r.sink.Rows()[0].text, QStringLiteral("Falha na execução, retornou: %1").arg(code));
            EXPECT_EQ(r.sink.ErrorCount(), 1);
        } else {
            EXPECT_TRUE(r.sink.Rows().empty());
        }
    }
}

// A tool that fails with only a warning (Harbour under -es2) gets a row with
// its last words; one whose own line names the fault gets no second row.
TEST(ChildProcess, AToolThatFailsWithoutAnErrorLineGetsOneWithItsLastWords)
{
    Captured warned;
    runCaptured(warned, shellCommand("echo 'x.prg(3) Warning W0003  Variable N declared but not used'; "
                                     "echo 'No code generated.'; echo; exit 1"));
    ASSERT_EQ(warned.sink.ErrorCount(), 1);
    bool found = false;
    for (const MessageRow &row : warned.sink.Rows())
        found = found || (row.kind == mkError && row.text == QStringLiteral("No code generated. (falha na execução, retornou: 1)"));
    EXPECT_TRUE(found);

    // The tool's own error line, classified as it comes: no second row.
    MessageList sink;
    TProcessContext processes;
    TCaptureOptions options;
    options.sink = &sink;
    options.onLine = [&](const QString &line) {
        if (line.contains(QLatin1String(": error:")))
            sink.AddErrorText(line);
    };
    options.cancelRequested = [] { return false; };
    EXPECT_EQ(RunCaptured(processes, shellCommand("echo 'x.c:1:1: error: y'; echo 'last'; exit 1"), options), 1);
    EXPECT_EQ(sink.ErrorCount(), 1);
}

TEST(ChildProcess, AChildKilledByASignalIsNoSuccess)
{
    Captured r;
    runCaptured(r, shellCommand("kill -HUP $$"));
    EXPECT_EQ(r.exitCode, 128 + 1);
    EXPECT_EQ(r.sink.ErrorCount(), 1);
}

TEST(ChildProcess, EnvironmentOfCapturedChildren)
{
    Captured plain;
    runCaptured(plain, shellCommand("echo VORN=$VORN"));
    EXPECT_EQ(withoutEmpty(plain.lines), QStringList{"VORN=Vorn Studio v0.70"});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Captured over;
    over.processes.PutEnvironmentOverride(QStringLiteral("Path=") + dir.path() + QStringLiteral(";/usr/bin;/bin"));
    over.processes.PutEnvironmentOverride(QStringLiteral("HB_X=1"));
    runCaptured(over, shellCommand("echo PATH=$PATH; echo VORN=$VORN; echo X=$HB_X; env | grep -ci '^path=' || true"));
    EXPECT_EQ(withoutEmpty(over.lines),
              (QStringList{QStringLiteral("PATH=") + dir.path() + QStringLiteral(":/usr/bin:/bin"), "VORN=", "X=1", "1"}));
}

TEST(ChildProcess, ProgramsAreFoundOnTheChildsPath)
{
    // A tool in a folder the build put on PATH, named as a Windows script would name it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile tool(dir.filePath(QStringLiteral("mytool")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho tool \"$1\" \"$PWD\"\n");
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Captured r;
    r.processes.PutEnvironmentOverride(QStringLiteral("PATH=") + dir.path() + QStringLiteral(";/usr/bin;/bin"));
    runCaptured(r, QStringLiteral("mytool.exe \"a b;c\""), QStringLiteral("/tmp"));
    EXPECT_EQ(withoutEmpty(r.lines), QStringList{"tool a b;c /tmp"});
}

TEST(ChildProcess, AFailedStartIsAnErrorRowAndEndsTheRun)
{
    Captured r;
    EXPECT_THROW(runCaptured(r, QStringLiteral("/nonexistent/tool -x")), EChildProcessException);
    ASSERT_EQ(r.sink.Rows().size(), 1u);
    EXPECT_TRUE(r.sink.Rows()[0].text.startsWith(QStringLiteral("Erro: ")));
    EXPECT_TRUE(r.sink.Rows()[0].text.endsWith(QStringLiteral(" (/nonexistent/tool -x)")));
}

TEST(ChildProcess, WithoutAChildProcessClass)
{
    Captured r;
    r.processes.SetChildProcessFactory(nullptr);
    runCaptured(r, QStringLiteral("true"));
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.sink.Rows().size(), 1u);
    EXPECT_EQ(r.sink.Rows()[0].text, QStringLiteral("No Child Process implementation?"));
}

// A child that prints nothing must not freeze the window: the capture runs
// on a thread of its own while the window's loop goes on, and a cancel from
// the window ends the child quickly, even when it ignores the request to
// terminate.
TEST(ChildProcess, ASilentChildKeepsTheLoopAliveAndCancelEndsIt)
{
    for (const char *script : {"sleep 30", "trap '' TERM; sleep 30; sleep 30"}) {
        SCOPED_TRACE(script);
        TProcessContext processes;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (++ticks == 5)
                processes.RequestCancel();
        });
        ticker.start(20);
        MessageList sink;
        TCaptureOptions options;
        options.sink = &sink;
        options.onLine = [](const QString &) {};
        QElapsedTimer clock;
        clock.start();
        std::atomic<bool> done{false};
        int code = 0;
        std::thread capture([&] {
            code = RunCaptured(processes, shellCommand(script), options);
            done = true;
        });
        while (!done && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        capture.join();
        const qint64 ms = clock.elapsed();
        EXPECT_GE(ticks, 5);
        EXPECT_LT(ms, 5000);
        EXPECT_NE(code, 0);
        EXPECT_TRUE(sink.Rows().empty()); // the cancel is reported by whoever asked for it
    }
}

TEST(ChildProcess, VisibleRuns)
{
    TProcessContext processes;
    processes.SetLastErrorMessage(QStringLiteral("old"));
    EXPECT_TRUE(RunVisible(processes, QStringLiteral("sh"), QStringLiteral("-c \"exit 3\""), 1, QString(), wmWaitProcessing));
    EXPECT_EQ(processes.LastExitCode(), 3);
    EXPECT_TRUE(processes.LastErrorMessage().isEmpty());

    EXPECT_TRUE(RunVisible(processes, QStringLiteral("sleep"), QStringLiteral("2"), 1, QStringLiteral("/tmp"), 50));
    EXPECT_EQ(processes.LastExitCode(), kStillActive);

    EXPECT_FALSE(RunVisible(processes, QStringLiteral("/nonexistent/prog"), QStringLiteral("-a"), 1, QString(), wmWaitForever));
    EXPECT_EQ(processes.LastExitCode(), 255);
    EXPECT_TRUE(processes.LastErrorMessage().startsWith(QStringLiteral("System Error: Code: 2.\r\n")));
    EXPECT_TRUE(processes.LastErrorMessage().endsWith(QStringLiteral("\r\nLinha de comando:/nonexistent/prog -a")));

    processes.SetLastExitCode(42);
    try {
        RunAndWait(processes, QStringLiteral("/nonexistent/prog"), QString(), 1, QString(), wmWaitProcessing);
        ADD_FAILURE() << "no error raised";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to find application /nonexistent/prog"));
    }
    EXPECT_TRUE(RunAndWait(processes, QStringLiteral("true"), QString(), 1, QString(), wmWaitForever));
    EXPECT_EQ(processes.LastExitCode(), 42);
}
