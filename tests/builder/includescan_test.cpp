#include "builder/includescan.h"
#include "support/files.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::WriteFile;

TEST(IncludeScanner, ReadsTheIncludeLinesOfCAndXBaseSources)
{
    struct Case { const char *text; QStringList names; };
    const Case cases[] = {
        {"#include \"a.h\"\n#include <stdio.h>\n", {"\"a.h", "<stdio.h"}},
        {"  #  include   \"sub/b.ch\"  // why\n", {"\"sub/b.ch"}},
        {"#INCLUDE \"Upper.CH\"\r\n", {"\"Upper.CH"}},
        {"#include \"unclosed\n#include\n#define include \"x\"\n// #include \"no.h\"\n", {}},
        {"x = 1 #include \"not at the start\"\n", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TIncludeScanner::IncludedNames(c.text), c.names) << c.text;
}

TEST(IncludeScanner, FollowsIncludesWhereTheCompilerLooks)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFile(root + "/src/main.c", "#include \"local.h\"\n#include <shared.h>\n#include <stdio.h>\n");
    WriteFile(root + "/src/local.h", "#include \"deep.h\"\n#include \"local.h\"\n"); // includes itself too
    WriteFile(root + "/inc/deep.h", "#include \"main.c\"\n");                          // and a cycle
    WriteFile(root + "/inc/shared.h", "\n");
    WriteFile(root + "/src/app.prg", "#include \"DEFS.ch\"\n");
    WriteFile(root + "/inc/defs.ch", "\n");
    TIncludeScanner scanner(TFolderList::FromText(root + "/inc"));
    EXPECT_EQ(scanner.Dependencies(root + "/src/main.c"),
              (QStringList{root + "/src/local.h", root + "/inc/shared.h", root + "/inc/deep.h"}));
    // A header named in another case is found (sources written on other systems).
    EXPECT_EQ(scanner.Dependencies(root + "/src/app.prg"), QStringList{root + "/inc/defs.ch"});

    // Out of date: no output, a newer source or header, or a header with unsaved text.
    const QString output = root + "/obj/main.o";
    EXPECT_TRUE(scanner.OutOfDate(root + "/src/main.c", output));
    WriteFile(output, "o");
    QFile o(output);
    o.open(QIODevice::ReadWrite);
    o.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    TIncludeScanner fresh(TFolderList::FromText(root + "/inc"));
    EXPECT_FALSE(fresh.OutOfDate(root + "/src/main.c", output));
    EXPECT_TRUE(fresh.OutOfDate(root + "/src/main.c", output,
                                [&](const QString &file) { return file == root + "/inc/deep.h"; }));
}

TEST(IncludeScanner, AScannerKeptForTheNextBuildSeesChangedFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFile(root + "/main.c", "#include \"a.h\"\n");
    WriteFile(root + "/a.h", "\n");
    WriteFile(root + "/b.h", "\n");
    TIncludeScanner scanner;
    scanner.NextBuild();
    EXPECT_EQ(scanner.Dependencies(root + "/main.c"), QStringList{root + "/a.h"});
    // The same build keeps what it read; the next one reads a changed file again.
    WriteFile(root + "/main.c", "#include \"b.h\"\n#include \"a.h\"\n");
    QFile f(root + "/main.c");
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(scanner.Dependencies(root + "/main.c"), QStringList{root + "/a.h"});
    scanner.NextBuild();
    EXPECT_EQ(scanner.Dependencies(root + "/main.c"), (QStringList{root + "/b.h", root + "/a.h"}));
}
