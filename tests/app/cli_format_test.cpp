// `vorn format`: one file printed, --check and --diff with their exit codes,
// -i rewriting only the files that change, --config, usage errors.
#include "support/clirun.h"
#include "support/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

// The steps run in order and share the files: a starts unformatted and b starts already formatted.
TEST(CliFormat, PrintsChecksDiffsAndRewritesInPlace)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    const QString a = dir.filePath(QStringLiteral("a.prg"));
    const QString b = dir.filePath(QStringLiteral("sub/b.prg"));
    test::WriteFile(a, "function f(x)\nif x\nx:=1\nendif\nreturn x\n");
    // Default formatting: keywords in upper case, three spaces per level, spaces inside the
    // parentheses and around :=.
    const QByteArray formatted = "FUNCTION f( x )\n   IF x\n      x := 1\n   ENDIF\n   RETURN x\n";
    test::WriteFile(b, formatted);
    // An old time on b: a rewrite would show.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(b);
        // setFileTime needs an open file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    const test::CliResult print = test::RunCli({QStringLiteral("format"), a});
    EXPECT_EQ(print.code, 0) << print.err.toStdString();
    EXPECT_EQ(print.out, QString::fromLatin1(formatted));

    // --check searches the folder, including sub. It lists each file that would change, one per
    // line with native separators, and exits with 1 because a would change.
    const test::CliResult check = test::RunCli({QStringLiteral("format"), QStringLiteral("--check"), dir.path()});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, QDir::toNativeSeparators(a) + u'\n');
    EXPECT_EQ(test::RunCli({QStringLiteral("format"), QStringLiteral("--check"), b}).code, 0);

    // a has five lines, so the hunk spans 1,5 on both sides. Exit code 1 marks a difference.
    const test::CliResult diff = test::RunCli({QStringLiteral("format"), QStringLiteral("--diff"), a});
    EXPECT_EQ(diff.code, 1);
    EXPECT_TRUE(diff.out.contains(QStringLiteral("@@ -1,5 +1,5 @@\n-function f(x)\n-if x\n"))) << diff.out.toStdString();
    EXPECT_TRUE(diff.out.contains(QStringLiteral("+FUNCTION f( x )\n+   IF x\n"))) << diff.out.toStdString();

    const test::CliResult inPlace = test::RunCli({QStringLiteral("format"), QStringLiteral("-i"), dir.path()});
    EXPECT_EQ(inPlace.code, 0) << inPlace.err.toStdString();
    EXPECT_EQ(test::ReadFile(a), formatted);
    EXPECT_EQ(test::ReadFile(b), formatted);
    // An unchanged mtime on b shows that -i never wrote it. Comparing whole seconds ignores finer
    // precision in the file system.
    EXPECT_EQ(QFileInfo(b).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    const QString config = dir.filePath(QStringLiteral("lower.ini"));
    test::WriteFile(config, "[format]\nKeywordCase=lower\nIndentWidth=2\n");
    const test::CliResult lower = test::RunCli({QStringLiteral("format"), QStringLiteral("--config"), config, a});
    // With IndentWidth=2, the IF stays at three spaces and its body moves from six spaces to five.
    EXPECT_EQ(lower.out, QStringLiteral("function f( x )\n   if x\n     x := 1\n   endif\n   return x\n"));

    // A missing file, two files, or --check together with --diff are usage errors (2). A file that
    // does not exist is a failure (1).
    EXPECT_EQ(test::RunCli({QStringLiteral("format")}).code, 2);
    EXPECT_EQ(test::RunCli({QStringLiteral("format"), a, b}).code, 2);
    EXPECT_EQ(test::RunCli({QStringLiteral("format"), QStringLiteral("--check"), QStringLiteral("--diff"), a}).code, 2);
    EXPECT_EQ(test::RunCli({QStringLiteral("format"), dir.filePath(QStringLiteral("none.prg"))}).code, 1);
}

// C files: left alone, with the reason, while no style file is found above
// them; formatted by clang-format with the .clang-format found (where
// clang-format is installed), only the changed lines in the diff, -i
// writing the file.
TEST(CliFormat, CFilesThroughTheToolTheirStyleNames)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    const QString c = dir.filePath(QStringLiteral("src/a.c"));
    const QByteArray text = "/* kept */\nint  main( void ){return 0;}\n";
    test::WriteFile(c, text);
    const test::CliResult alone = test::RunCli({QStringLiteral("format"), c});
    EXPECT_EQ(alone.code, 0);
    EXPECT_EQ(alone.out.toUtf8(), text);
    EXPECT_TRUE(alone.err.contains(QStringLiteral(".clang-format"))) << alone.err.toStdString();

    // The check above still ran. Only the part that needs the tool is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("clang-format")).isEmpty())
        GTEST_SKIP() << "clang-format is not installed";
    // The style file sits in dir, above src, where the search from src/a.c finds it.
    test::WriteFile(dir.filePath(QStringLiteral(".clang-format")), "BasedOnStyle: LLVM\n");
    const test::CliResult diff = test::RunCli({QStringLiteral("format"), QStringLiteral("--diff"), c});
    EXPECT_EQ(diff.code, 1) << diff.err.toStdString();
    EXPECT_TRUE(diff.out.contains(QStringLiteral("-int  main( void ){return 0;}\n+int main(void) { return 0; }\n"))) << diff.out.toStdString();
    // Only the reformatted line is in the diff. The comment line stays out.
    EXPECT_FALSE(diff.out.contains(QStringLiteral("-/* kept */"))) << "unchanged lines are no part of the change";
    EXPECT_EQ(test::RunCli({QStringLiteral("format"), QStringLiteral("-i"), c}).code, 0);
    EXPECT_EQ(test::ReadFile(c), QByteArray("/* kept */\nint main(void) { return 0; }\n"));
}
