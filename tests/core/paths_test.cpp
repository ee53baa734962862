#include "core/datafolders.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(Paths, ResolveAgainstRoot)
{
    struct Case { const char *name; const char *root; const char *expected; };
    const Case cases[] = {
        {"a.prg", "/r", "/r/a.prg"},
        {"sub\\a.prg", "/r", "/r/sub/a.prg"},
        {"ab", "/r", "/r/ab"},               // short names are names too
        {"a", "/r/", "/r/a"},
        {".\\x.prg", "/r", "/r/x.prg"},
        {"..\\x.prg", "/r/s", "/r/x.prg"},
        {"", "/r", ""},                      // empty stays empty
        {"/abs/x.c", "/r", "/abs/x.c"},
        {"\\abs\\x.c", "/r", "/abs/x.c"},
        {"C:\\x\\y.c", "/r", "C:/x/y.c"},    // a drive name is absolute
        {"a.prg", "", "a.prg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolveAgainstRoot(QString::fromUtf8(c.name), QString::fromUtf8(c.root)),
                  QString::fromUtf8(c.expected))
            << c.name << " in " << c.root;
}

TEST(Paths, RelativeAndNameParts)
{
    EXPECT_EQ(RelativeToRoot(QStringLiteral("/r/src/a.prg"), QStringLiteral("/r")), QStringLiteral("src/a.prg"));
    EXPECT_EQ(RelativeToRoot(QStringLiteral("/rx/a.prg"), QStringLiteral("/r")), QStringLiteral("/rx/a.prg"));
    EXPECT_FALSE(IsBelowFolder(QStringLiteral("/r"), QStringLiteral("/r")));
    EXPECT_TRUE(SamePath(QStringLiteral("/r/./a//b.c"), QStringLiteral("/r/a/b.c")));

    EXPECT_EQ(ExtractFileName(QStringLiteral("c:\\a\\b.prg")), QStringLiteral("b.prg"));
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a.b/c")), QString());
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a/c.Prg")), QStringLiteral(".Prg"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/c"), QStringLiteral(".o")), QStringLiteral("/a.b/c.o"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/x/hello.Vorn")), QStringLiteral("hello"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("/x/y/z.c")), QStringLiteral("/x/y"));
    EXPECT_EQ(ExpandFolderPlaceholders(QStringLiteral("($)/inc;(!)lib"), QStringLiteral("/p/"), QStringLiteral("/o")),
              QStringLiteral("/p/inc;/olib"));
}

TEST(Paths, ProgramFilesAreFoundWhateverTheirCase)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Keywords.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), QStringLiteral("KeyWords.txt")), f.fileName());
    EXPECT_TRUE(FindFileIgnoringCase(dir.path(), QStringLiteral("none.txt")).isEmpty());
}
