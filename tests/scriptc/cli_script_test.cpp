// vorn script compile / run: where the text, the printed rows and the
// diagnostics go, and the exit codes.
#include "support/clirun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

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
    const test::CliResult toStdout = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), good});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err.toStdString();
    EXPECT_TRUE(toStdout.out.contains(QStringLiteral("HB_FUNC( MAIN )\n{")));
    EXPECT_EQ(toStdout.err, QString());

    const QString out = dir.filePath(QStringLiteral("good.c"));
    const test::CliResult toFile = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), good, QStringLiteral("-o"), out});
    EXPECT_EQ(toFile.code, 0);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), toStdout.out);

    const QString bad = Write(dir, "bad.prg", "FUNCTION Main\n LOCAL x\nRETURN .T.\n");
    const test::CliResult failed = test::RunCli({QStringLiteral("script"), QStringLiteral("compile"), bad});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, QString());
    EXPECT_EQ(failed.err, bad + QStringLiteral("(2) [Erro E0009] LOCAL não é suportado em scripts de compilação\n"));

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
    const test::CliResult first = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script});
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("one 1\ntwo\n"));

    const test::CliResult echo = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("echo"),
                             QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(echo.code, 0);
    EXPECT_EQ(echo.out, QStringLiteral("y x\n"));

    const test::CliResult broken = test::RunCli({QStringLiteral("script"), QStringLiteral("run"), script, QStringLiteral("Broken")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.out, QStringLiteral("before\n"));
    EXPECT_TRUE(broken.err.contains(QStringLiteral("Chamada à função não suportada NOWHERE solicitada na linha 10")))
        << broken.err.toStdString();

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
