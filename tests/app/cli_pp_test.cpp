// `vorn pp`: the .ppo text, the include folders and defines given, the
// standard rules read from the compiler's include folder, the diagnostics.
#include "support/clirun.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

// A QTemporaryDir deletes its folder when it is destroyed, so the compiler folder, include folder
// and source written below exist only for this test.
TEST(CliPp, PreprocessesWithFoldersDefinesAndTheCompilersRules)
{
    QTemporaryDir dir;
    // The hb folder is what --harbour receives. The test expects pp to read hb/include/std.ch from
    // there, which is how `?` becomes QOut( ... ) with no -I pointing at it.
    QDir(dir.path()).mkpath(QStringLiteral("hb/include"));
    QDir(dir.path()).mkpath(QStringLiteral("inc"));
    // A stand-in compiler whose standard rules say what `?` is.
    test::WriteFile(dir.filePath(QStringLiteral("hb/include/std.ch")), "#command ? [<x,...>] => QOut( <x> )\n");
    test::WriteFile(dir.filePath(QStringLiteral("inc/k.ch")), "#define K 42\n");
    const QString src = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(src, "#include \"k.ch\"\n? K, NAME\n#ifdef FLAG\n? 1\n#endif\n");
    const test::CliResult r = test::RunCli({QStringLiteral("pp"), src, QStringLiteral("-I"), dir.filePath(QStringLiteral("inc")),
                                            QStringLiteral("-DNAME=\"x\""), QStringLiteral("-D"), QStringLiteral("FLAG"),
                                            QStringLiteral("--harbour"), dir.filePath(QStringLiteral("hb"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("#line 2 \"a.prg\"\nQOut( 42, \"x\" )\n\nQOut( 1 )\n"));

    test::WriteFile(src, "x := 1\n#include \"none.ch\"\n");
    const test::CliResult missing = test::RunCli({QStringLiteral("pp"), src, QStringLiteral("--harbour"), dir.filePath(QStringLiteral("hb"))});
    // A missing include makes the run fail with 1, yet the text before it is still printed. The
    // diagnostic gives the #include's place as file(line:column) and names the missing file.
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, QStringLiteral("x := 1\n"));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("a.prg(2:1)"))) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.ch"))) << missing.err.toStdString();

    // Code 2 marks usage errors, here a missing source and an unknown option. A source file that
    // does not exist is code 1, like the other failures.
    EXPECT_EQ(test::RunCli({QStringLiteral("pp")}).code, 2);
    EXPECT_EQ(test::RunCli({QStringLiteral("pp"), src, QStringLiteral("--what")}).code, 2);
    EXPECT_EQ(test::RunCli({QStringLiteral("pp"), dir.filePath(QStringLiteral("none.prg"))}).code, 1);
}
