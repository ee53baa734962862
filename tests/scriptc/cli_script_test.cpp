// vorn script compile / run: where the text, the printed rows and the
// diagnostics go, and the exit codes.
#include "support/clirun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

using namespace vorn;

namespace {

// A name may hold a subfolder such as "sub/rel.prg", which must already exist. A failed open is
// only a non-fatal expectation, and the path is returned anyway.
QString Write(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

TEST(CliScript, CompileWritesTheTextOrTheErrors)
{
    QTemporaryDir dir;
    const QString good = Write(dir, "good.prg", "FUNCTION Main\n ? 'hi'\nRETURN .T.\n");
    // With no -o, the C text goes to stdout and nothing goes to stderr, so err is printed only to
    // explain an unexpected exit code.
    const test::CliResult toStdout = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), good});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err.toStdString();
    EXPECT_TRUE(toStdout.out.contains(QStringLiteral("HB_FUNC( MAIN )\n{")));
    EXPECT_EQ(toStdout.err, QString());

    const QString out = dir.filePath(QStringLiteral("good.c"));
    const test::CliResult toFile = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), good, QStringLiteral("-o"), out});
    EXPECT_EQ(toFile.code, 0);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file written with -o must match byte for byte what the stdout run printed.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), toStdout.out);

    const QString bad = Write(dir, "bad.prg", "FUNCTION Main\n LOCAL x\nRETURN .T.\n");
    const test::CliResult failed = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), bad});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, QString());
    // A failed compile prints nothing on stdout. Its stderr line is the path as given, the script
    // line in parentheses, then the code and the text.
    EXPECT_EQ(failed.err, bad + QStringLiteral("(2) [Erro E0009] LOCAL não é suportado em scripts de compilação\n"));

    // A missing file argument exits with 2, which sets a usage error apart from a compile failure
    // (1).
    const test::CliResult usage = test::RunCli({QStringLiteral("script"), QStringLiteral("compile")});
    EXPECT_EQ(usage.code, 2);
}

TEST(CliScript, RunPrintsRowsAndReportsRunErrors)
{
    QTemporaryDir dir;
    const QString script = Write(dir, "run.prg",
                                 "FUNCTION Main\n ? 'one', 1\n ?? 'two'\nRETURN .T.\n"
                                 "FUNCTION Echo( a, b )\n ? b, a\nRETURN NIL\n"
                                 "FUNCTION Broken\n ? 'before'\n Nowhere()\nRETURN NIL\n");
    // With no function named, Main runs. "? 'one', 1" prints its values separated by a space,
    // giving "one 1".
    const test::CliResult first = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script});
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("one 1\ntwo\n"));

    // The function name is matched regardless of case, and the later arguments become its
    // parameters, so Echo( "x", "y" ) prints b then a, which is "y x".
    const test::CliResult echo = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("echo"),
                             QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(echo.code, 0);
    EXPECT_EQ(echo.out, QStringLiteral("y x\n"));

    const test::CliResult broken = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("Broken")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.out, QStringLiteral("before\n"));
    EXPECT_TRUE(broken.err.contains(QStringLiteral("Chamada à função não suportada NOWHERE solicitada na linha 10")))
        << broken.err.toStdString();

    // An unknown function name also exits with 1, and the message repeats the name as it was
    // typed.
    const test::CliResult missing = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("Absent")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Absent")));
}

TEST(CliScript, RunErrorsNameTheScriptAsTheUserGaveIt)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    Write(dir, "sub/rel.prg", "FUNCTION Main\n ? 'before'\n Nowhere()\nRETURN NIL\n");
    const QString previous = QDir::currentPath();
    // Relative paths are needed here, so the tests run from inside the temporary folder. The
    // earlier folder is restored right after both runs.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const test::CliResult run = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), QStringLiteral("sub/rel.prg")});
    const test::CliResult compile =
        test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), QStringLiteral("sub/missing.prg")});
    QDir::setCurrent(previous);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, QStringLiteral("before\n"));
    // The compiler's warning about the call, then the run's error.
    EXPECT_EQ(run.err, QStringLiteral("sub/rel.prg(3) [Aviso W0002] Chamada à função NOWHERE, que não é do script nem do "
                                      "programa\nsub/rel.prg(3) Chamada à função não suportada NOWHERE solicitada na linha 3\n"));
    EXPECT_EQ(compile.code, 1);
    EXPECT_TRUE(compile.err.startsWith(QStringLiteral("sub/missing.prg(0) [Erro E0026]"))) << compile.err.toStdString();
}

} // namespace

namespace {

// Runs and their limits: each ends with exit code 1 and says why.
TEST(CliScript, RunsEndWithAReasonWhenALimitOrAnErrorStopsThem)
{
    QTemporaryDir dir;
    // Without a limit this loop never ends, so --max-steps 10000 is what must stop it.
    const QString loop = Write(dir, "loop.prg", "FUNCTION Main\n DO WHILE .T.\n ENDDO\nRETURN .T.\n");
    // The copy targets a folder that does not exist, so the error must name the target path.
    const QString copy = Write(dir, "copy.prg",
                               "FUNCTION Main\n ? fcopy('" + dir.filePath(QStringLiteral("loop.prg")).toUtf8() +
                                   "', '/no/such/folder/x.prg')\nRETURN .T.\n");
    struct Case
    {
        QStringList args;
        const char *says;
    };
    const Case cases[] = {
        {{QStringLiteral("script"), QStringLiteral("run"), QStringLiteral("--max-steps"), QStringLiteral("10000"), loop},
         "limite de instruções"},
        {{QStringLiteral("script"), QStringLiteral("run"), copy}, "/no/such/folder/x.prg"},
        {{QStringLiteral("--data"), dir.filePath(QStringLiteral("missing")), QStringLiteral("script"),
          QStringLiteral("run"), copy},
         "A pasta de dados não existe"},
    };
    for (const Case &c : cases) {
        const test::CliResult r = test::RunCli(c.args);
        // The joined arguments and the stderr text are shown with each failure, so it is clear
        // which case failed.
        EXPECT_EQ(r.code, 1) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.args.join(u' ').toStdString() << "\n"
                                                               << r.err.toStdString();
    }
}

TEST(CliScript, CtrlCStopsARun)
{
    QTemporaryDir dir;
    const QString loop = Write(dir, "loop.prg", "FUNCTION Main\n ? 'started'\n DO WHILE .T.\n ENDDO\nRETURN .T.\n");
    QProcess vorn;
    vorn.start(QStringLiteral(VORN_CLI), {QStringLiteral("script"), QStringLiteral("run"), loop});
    // The script prints "started" before its endless loop, so waiting for output makes sure SIGINT
    // arrives while the loop runs.
    ASSERT_TRUE(vorn.waitForReadyRead(20000)) << "the run never started";
    ::kill(pid_t(vorn.processId()), SIGINT);
    ASSERT_TRUE(vorn.waitForFinished(10000)) << "Ctrl+C did not stop the run";
    // The expectation is a normal exit with code 1 and "interrompida" on stderr, not a death by
    // the signal.
    EXPECT_EQ(vorn.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vorn.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(vorn.readAllStandardError()).contains(QStringLiteral("interrompida")));
}

// Killing vorn ends the programs it started: none goes on writing files.
TEST(CliScript, ChildrenEndWithVorn)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
    const QString script = Write(dir, "child.prg",
                                 "FUNCTION Main\n ? 'started'\n execute('sh -c \"echo $$ > " + pidFile.toUtf8() +
                                     "; exec sleep 60\"')\nRETURN .T.\n");
    QProcess vorn;
    vorn.start(QStringLiteral(VORN_CLI), {QStringLiteral("script"), QStringLiteral("run"), script});
    qint64 child = 0;
    // Polls for up to 10 seconds (200 × 50 ms) until the pid file holds a positive number.
    for (int i = 0; i < 200 && child <= 0; ++i) {
        QThread::msleep(50);
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            child = f.readAll().trimmed().toLongLong();
    }
    ASSERT_GT(child, 0) << "the child never started";
    ::kill(pid_t(vorn.processId()), SIGTERM);
    ASSERT_TRUE(vorn.waitForFinished(10000));
    bool gone = false;
    // Polls for up to 5 seconds (100 × 50 ms). A missing /proc entry or a zombie state counts as
    // gone.
    for (int i = 0; i < 100 && !gone; ++i) {
        // A child that ended but was not reaped yet counts as gone (its init reaps it).
        QFile status(QStringLiteral("/proc/%1/stat").arg(child));
        gone = !status.open(QIODevice::ReadOnly) || status.readAll().contains(") Z ");
        if (!gone)
            QThread::msleep(50);
    }
    EXPECT_TRUE(gone) << "child " << child << " outlived vorn";
    // Kills a leftover sleep so that it does not outlast the test.
    if (!gone)
        ::kill(pid_t(child), SIGKILL);
}

} // namespace
