// How a child of a build is started and ended: its process group, what it
// inherits (descriptors, signal handlers, input), the order of its output,
// how it ends (exit code, signal, cancel) and a program that cannot start.
#include "process/platformchildprocess.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/types.h>

using namespace vorn;

namespace {

QList<QByteArray> readAll(TChildProcess &child)
{
    QList<QByteArray> lines;
    while (!child.Eof()) {
        const QByteArray line = child.ReadOutputLine();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QList<QByteArray> runShell(const QString &script, int *exitCode = nullptr)
{
    TPlatformChildProcess child(false);
    child.ExecuteProgram(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    const QList<QByteArray> lines = readAll(child);
    const int code = child.WaitFor();
    if (exitCode)
        *exitCode = code;
    return lines;
}

// A field of /proc/PID/stat after the command name: 0 the state, 2 the process group.
QByteArray procStatField(qint64 pid, int field)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return field < fields.size() ? fields[field] : QByteArray();
}

// Running: there and no zombie waiting to be reaped by whoever adopted it.
bool running(qint64 pid)
{
    const QByteArray state = procStatField(pid, 0);
    return !state.isEmpty() && state != "Z" && state != "X";
}

bool becomes(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        QThread::msleep(10);
    return condition();
}

} // namespace

// A cancel ends the child's whole group: the compiler driver and what it
// started, also when they ignore the request to terminate.
TEST(ChildStart, ACancelEndsTheChildsWholeGroup)
{
    for (const char *script : {"sleep 30 & echo $!; wait", "trap '' TERM; sleep 30 & echo $!; wait; wait"}) {
        SCOPED_TRACE(script);
        TPlatformChildProcess child(false);
        bool cancel = false;
        child.cancelRequested = [&] { return cancel; };
        child.ExecuteProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(script)});
        const qint64 grandchild = child.ReadOutputLine().toLongLong();
        ASSERT_GT(grandchild, 0);
        ASSERT_GT(child.ProcessGroup(), 0);
        EXPECT_EQ(procStatField(grandchild, 2).toLongLong(), child.ProcessGroup());
        EXPECT_NE(child.ProcessGroup(), qint64(getpgrp()));
        cancel = true;
        readAll(child);
        const int code = child.WaitFor();
        EXPECT_TRUE(code == 128 + SIGTERM || code == 128 + SIGKILL) << code;
        EXPECT_TRUE(becomes([&] { return !running(grandchild); }));
    }
}

// Standard output and error share one pipe: lines come in the order they
// were written, however much there is (far more than a pipe holds).
TEST(ChildStart, OutputKeepsItsOrderAcrossBothStreams)
{
    const QList<QByteArray> lines =
        runShell(QStringLiteral("i=0; while [ $i -lt 3000 ]; do echo out$i; echo err$i >&2; i=$((i+1)); done"));
    ASSERT_EQ(lines.size(), 6000);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(lines[2 * i], "out" + QByteArray::number(i));
        ASSERT_EQ(lines[2 * i + 1], "err" + QByteArray::number(i));
    }
}

TEST(ChildStart, ExitCodesAndSignals)
{
    struct Case
    {
        const char *script;
        int code;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"kill -TERM $$", 128 + SIGTERM},
        {"kill -SEGV $$", 128 + SIGSEGV},
        {"kill -KILL $$", 128 + SIGKILL},
        // the child's end counts, not its output's: a process it left running keeps the pipe
        {"sleep 30 & exit 4", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        int code = -1;
        runShell(QString::fromUtf8(c.script), &code);
        EXPECT_EQ(code, c.code);
    }
}

// The child starts clean: its input at its end (a tool that reads it does
// not wait for ever), no descriptor of this process's other children, no
// handler of this process, SIGPIPE at its default although this process
// ignores it, and the working folder and environment it was given.
TEST(ChildStart, WhatTheChildInherits)
{
    int code = -1;
    EXPECT_EQ(runShell(QStringLiteral("cat; echo read"), &code), QList<QByteArray>{"read"});
    EXPECT_EQ(code, 0);

    // Another child still running: none of its pipe ends may leak into this one.
    TPlatformChildProcess other(true);
    other.ExecuteProgram(QStringLiteral("sleep"), {QStringLiteral("30")});
    TPlatformChildProcess lister(false);
    lister.ExecuteProgram(QStringLiteral("ls"), {QStringLiteral("/proc/self/fd")});
    QList<QByteArray> extra = readAll(lister);
    EXPECT_EQ(lister.WaitFor(), 0);
    // Beside its standard three, the child holds only what this process
    // lets every child inherit (whoever started the test may pass some) and
    // the folder ls reads.
    extra.removeIf([](const QByteArray &fd) {
        const int n = fd.toInt();
        return n <= 2 || (fcntl(n, F_GETFD) >= 0 && !(fcntl(n, F_GETFD) & FD_CLOEXEC));
    });
    EXPECT_EQ(extra.size(), 1) << extra.join(' ').toStdString();

    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(runShell(QStringLiteral("yes | head -n 2")), (QList<QByteArray>{"y", "y"}));
    std::signal(SIGPIPE, previous);

    TPlatformChildProcess folder(false);
    folder.Environment << QStringLiteral("VORN_CHILD_TEST=ok");
    folder.ExecuteProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("pwd; echo $VORN_CHILD_TEST")},
                          QDir::rootPath());
    EXPECT_EQ(readAll(folder), (QList<QByteArray>{"/", "ok"}));
    EXPECT_EQ(folder.WaitFor(), 0);
}

TEST(ChildStart, RedirectedInputReachesTheChild)
{
    TPlatformChildProcess child(true);
    child.ExecuteProgram(QStringLiteral("head"), {QStringLiteral("-n"), QStringLiteral("1")});
    ASSERT_NE(child.InputStream(), nullptr);
    EXPECT_TRUE(child.InputStream()->Write("hello\n", 6));
    EXPECT_EQ(readAll(child), QList<QByteArray>{"hello"});
    EXPECT_EQ(child.WaitFor(), 0);
}

TEST(ChildStart, AProgramThatCannotStart)
{
    struct Case
    {
        QString program;
        QString folder;
        const char *step;
    } cases[] = {
        {QStringLiteral("/nonexistent/tool"), QString(), "execve: "},
        {QStringLiteral("no-such-tool-anywhere"), QString(), "execve: "},
        {QStringLiteral("/etc/hostname"), QString(), "execve: "}, // not executable
        {QStringLiteral("sh"), QStringLiteral("/nonexistent/folder"), "chdir: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        TPlatformChildProcess child(false);
        try {
            child.ExecuteProgram(c.program, {QStringLiteral("-x")}, c.folder);
            ADD_FAILURE() << "started";
        } catch (const EChildProcessException &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro: ") + QLatin1String(c.step))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" (") + c.program + QStringLiteral(" -x)"))) << e.message().toStdString();
        }
        EXPECT_TRUE(child.Eof());
        EXPECT_EQ(child.ReadOutputLine(), QByteArray());
        EXPECT_THROW(child.WaitFor(), EChildProcessException);
        EXPECT_EQ(child.ProcessGroup(), 0);
    }
}
