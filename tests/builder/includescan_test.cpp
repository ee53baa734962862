#include "builder/includescan.h"
#include "support/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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

// A header found in another case comes from the folder's listing, read once
// per build: a header written after it is found by the next build.
TEST(IncludeScanner, HeadersInAnotherCaseAreFoundByEachBuild)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFile(root + "/src/a.prg", "#include \"Common.CH\"\n#include \"LATE.ch\"\n");
    WriteFile(root + "/src/b.prg", "#include \"COMMON.ch\"\n#include \"late.CH\"\n");
    WriteFile(root + "/inc/common.ch", "\n");
    TIncludeScanner scanner(TFolderList::FromText(root + "/inc"));
    scanner.NextBuild();
    EXPECT_EQ(scanner.Dependencies(root + "/src/a.prg"), QStringList{root + "/inc/common.ch"});
    WriteFile(root + "/inc/Late.ch", "\n");
    scanner.NextBuild();
    for (const char *unit : {"/src/a.prg", "/src/b.prg"}) {
        WriteFile(root + unit, QByteArray(unit).endsWith("a.prg") ? "#include \"Common.CH\"\n#include \"LATE.ch\"\n"
                                                                    : "#include \"COMMON.ch\"\n#include \"late.CH\"\n");
        QFile f(root + unit);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(20), QFileDevice::FileModificationTime);
    }
    for (const char *unit : {"/src/a.prg", "/src/b.prg"})
        EXPECT_EQ(scanner.Dependencies(root + unit), (QStringList{root + "/inc/common.ch", root + "/inc/Late.ch"})) << unit;
}

// What a build found is kept for the next program that builds: an unchanged
// source is not read again; other search folders, a changed file or a kept
// file that is no such file make it read again.
TEST(IncludeScanner, WhatWasFoundIsKeptForTheNextBuildingProgram)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString kept = root + "/obj/p.vorn-includes";
    WriteFile(root + "/src/main.c", "#include \"a.h\"\n");
    WriteFile(root + "/src/a.h", "\n");
    WriteFile(root + "/src/b.h", "\n");
    const QDateTime time = QDateTime::currentDateTime().addSecs(-100);
    auto setTime = [&] {
        QFile source(root + "/src/main.c");
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime();
    const TFolderList folders = TFolderList::FromText(root + "/inc");
    {
        TIncludeScanner first(folders);
        first.Load(kept);
        EXPECT_EQ(first.Dependencies(root + "/src/main.c"), QStringList{root + "/src/a.h"});
        ASSERT_TRUE(first.Save(kept));
    }
    // Same size, same time, other text: a scanner that read it would see b.h.
    WriteFile(root + "/src/main.c", "#include \"b.h\"\n");
    setTime();

    TIncludeScanner next(folders);
    next.Load(kept);
    EXPECT_EQ(next.Dependencies(root + "/src/main.c"), QStringList{root + "/src/a.h"}) << "read again";
    TIncludeScanner otherFolders(TFolderList::FromText(root + "/other"));
    otherFolders.Load(kept);
    EXPECT_EQ(otherFolders.Dependencies(root + "/src/main.c"), QStringList{root + "/src/b.h"});

    const QByteArray bad[] = {
        "",
        "vorn-includes 2\nfolders\n",
        "vorn-includes 1\n",
        "vorn-includes 1\nfolders\t" + (root + "/inc").toUtf8() + "\n" + (root + "/src/main.c").toUtf8() + "\tx\t1\t1\n",
        "vorn-includes 1\nfolders\t" + (root + "/inc").toUtf8() + "\n\t\t\t\t\nrelative.c\t1\t1\t1\ta.h\n\xff\xfe\x00\x01",
    };
    for (const QByteArray &text : bad) {
        WriteFile(kept, text);
        TIncludeScanner scanner(folders);
        scanner.Load(kept);
        EXPECT_EQ(scanner.Dependencies(root + "/src/main.c"), QStringList{root + "/src/b.h"}) << text.toStdString();
    }
}

// Sources of one build share their headers, whose latest times are worked
// out once per build: whatever order the sources are looked at in, a source
// is out of date exactly when it or a file it reaches (through loops of
// includes, and through chains deeper than the walk goes by recursion) is
// newer than its output.
TEST(IncludeScanner, SharedHeadersAndLoopsDecideEverySourceOfABuild)
{
    struct Case
    {
        const char *name;
        QList<std::pair<QByteArray, QByteArray>> files; // all older than the outputs
        const char *newer;                                // the one file made newer
        QStringList order;                                // sources, in the order they are looked at
        QStringList outOfDate;
    };
    auto chain = [](int length) {
        QList<std::pair<QByteArray, QByteArray>> files;
        auto name = [](int i) -> QByteArray { return QByteArray("h") + QByteArray::number(i) + ".h"; };
        for (int i = 0; i < length; ++i)
            files.append({name(i), i + 1 < length ? QByteArray("#include \"" + name(i + 1) + "\"\n") : QByteArray("\n")});
        return files;
    };
    QList<std::pair<QByteArray, QByteArray>> deep = chain(260);
    deep.append({QByteArray("one.c"), QByteArray("#include \"h0.h\"\n")});
    deep.append({QByteArray("two.c"), QByteArray("#include \"h100.h\"\n")});
    deep.append({QByteArray("three.c"), QByteArray("#include \"h259.h\"\n")});
    const Case cases[] = {
        // a.h reaches b.h, which goes back to a.h before a.h reaches d.h:
        // what b.h saw from inside the loop lacks d.h, and b.c, looked at
        // later, must still see d.h.
        {"loop seen from inside",
         {{"a.c", "#include \"a.h\"\n"}, {"b.c", "#include \"b.h\"\n"}, {"a.h", "#include \"b.h\"\n#include \"d.h\"\n"},
          {"b.h", "#include \"a.h\"\n"}, {"d.h", "\n"}, {"other.c", "#include \"e.h\"\n"}, {"e.h", "\n"}},
         "d.h", {"a.c", "b.c", "other.c"}, {"a.c", "b.c"}},
        {"loop, other order",
         {{"a.c", "#include \"a.h\"\n"}, {"b.c", "#include \"b.h\"\n"}, {"a.h", "#include \"b.h\"\n#include \"d.h\"\n"},
          {"b.h", "#include \"a.h\"\n"}, {"d.h", "\n"}},
         "d.h", {"b.c", "a.c"}, {"a.c", "b.c"}},
        {"shared header below another",
         {{"x.c", "#include \"common.h\"\n"}, {"y.c", "#include \"group.h\"\n"}, {"z.c", "#include \"alone.h\"\n"},
          {"group.h", "#include \"common.h\"\n"}, {"common.h", "#include \"base.h\"\n"}, {"base.h", "\n"}, {"alone.h", "\n"}},
         "base.h", {"x.c", "y.c", "z.c"}, {"x.c", "y.c"}},
        {"a source itself", {{"x.c", "#include \"h.h\"\n"}, {"y.c", "#include \"h.h\"\n"}, {"h.h", "\n"}},
         "y.c", {"x.c", "y.c"}, {"y.c"}},
        {"nothing newer", {{"x.c", "#include \"h.h\"\n"}, {"h.h", "#include \"x.c\"\n"}}, nullptr, {"x.c"}, {}},
        {"deep chain, end newer", deep, "h259.h", {"one.c", "two.c", "three.c"}, {"one.c", "three.c", "two.c"}},
        {"deep chain, middle newer", deep, "h150.h", {"three.c", "two.c", "one.c"}, {"one.c", "two.c"}},
    };
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    const QDateTime built = QDateTime::currentDateTime().addSecs(-300);
    auto setTime = [](const QString &file, const QDateTime &time) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << qPrintable(file);
        f.setFileTime(time, QFileDevice::FileModificationTime);
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString root = dir.path();
        for (const auto &[name, text] : c.files)
            setTime(WriteFile(root + u'/' + QString::fromUtf8(name), text), old);
        if (c.newer)
            setTime(root + u'/' + QLatin1String(c.newer), QDateTime::currentDateTime());
        TIncludeScanner scanner;
        scanner.NextBuild();
        QStringList found;
        for (const QString &source : c.order) {
            const QString output = WriteFile(root + "/obj/" + source + ".o", "o");
            setTime(output, built);
            if (scanner.OutOfDate(root + u'/' + source, output))
                found << source;
            // The walk that remembers agrees with the plain list of includes.
            qint64 newest = QFileInfo(root + u'/' + source).lastModified().toMSecsSinceEpoch();
            for (const QString &file : scanner.Dependencies(root + u'/' + source))
                newest = std::max(newest, QFileInfo(file).lastModified().toMSecsSinceEpoch());
            EXPECT_EQ(scanner.NewestOf(root + u'/' + source) / 1000000, newest) << c.name << ": " << qPrintable(source);
        }
        found.sort();
        EXPECT_EQ(found, c.outOfDate) << c.name;
    }
}
