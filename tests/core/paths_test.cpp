/*
 * Table-driven checks of the path helpers: resolving names against a project root, telling clean
 * paths from ones that need normalizing, taking names apart, finding files whatever their case,
 * splitting folder lists and searching them for a program, recognising absolute names and roots,
 * and building the user's config and cache file names. Most tests loop over a local Case table and
 * tag each failure with its input. Tests that touch the disk work inside a QTemporaryDir. The
 * ProgramFolders test changes the process's current folder and sets it back at its end.
 */
#include "core/datafolders.h"
#include "core/paths.h"
#include "core/programfolders.h"
#include "core/searchpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

// Backslashes are read as '/', "." and ".." are resolved, and a name with a leading separator or a
// drive letter ignores the root. For example, "..\\x.prg" under "/r/s" gives "/r/x.prg". An empty
// root leaves the name as it is.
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

TEST(Paths, CleanPathsAreKeptAsTheyAre)
{
    // A path taken as clean must be what QDir::cleanPath gives back, and
    // NormalizePath the same as cleaning with '\\' read as '/'.
    struct Case { const char *path; bool clean; };
    // Dot names other than exactly "." or ".." count as clean ("/a/..b", "/a/..."). Doubled,
    // trailing or backslash separators do not count as clean. The empty string is not clean
    // either, although cleanPath would leave it unchanged.
    const Case cases[] = {
        {"/", true},          {"/a/b.c", true},   {"a/b", true},         {"C:/x", true},
        {"/a/.hidden", true}, {"/a/..b", true},   {"/a/b..", true},      {"/a/...", true},
        {"", false},          {".", false},       {"./a", false},        {"a/.", false},
        {"a/..", false},      {"../a", false},    {"/a/../b", false},    {"/a//b", false},
        {"//a", false},       {"a/", false},      {"/a/b/", false},      {"a\\b", false},
        {"\\a", false},       {"/a/./b", false},
    };
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(IsCleanPath(path), c.clean) << c.path;
        // The round trip through QDir::cleanPath is only required of paths the helper accepts as
        // clean.
        if (IsCleanPath(path)) {
            EXPECT_EQ(QDir::cleanPath(path), path) << c.path;
        }
        // The expected value is computed rather than tabled. For example, "a\\b" is not clean, yet
        // it normalizes to "a/b". The empty path stays empty instead of going through cleanPath.
        const QString expected = path.isEmpty() ? path : QDir::cleanPath(QString(path).replace(u'\\', u'/'));
        EXPECT_EQ(NormalizePath(path), expected) << c.path;
    }
}

TEST(Paths, RelativeAndNameParts)
{
    EXPECT_EQ(RelativeToRoot(QStringLiteral("/r/src/a.prg"), QStringLiteral("/r")), QStringLiteral("src/a.prg"));
    // "/rx" starts with the text "/r" but lies beside it, not below it. The folder test is by
    // whole folder names, so the path comes back unchanged.
    EXPECT_EQ(RelativeToRoot(QStringLiteral("/rx/a.prg"), QStringLiteral("/r")), QStringLiteral("/rx/a.prg"));
    // A folder does not count as lying below itself.
    EXPECT_FALSE(IsBelowFolder(QStringLiteral("/r"), QStringLiteral("/r")));
    EXPECT_TRUE(SamePath(QStringLiteral("/r/./a//b.c"), QStringLiteral("/r/a/b.c")));

    EXPECT_EQ(ExtractFileName(QStringLiteral("c:\\a\\b.prg")), QStringLiteral("b.prg"));
    // The dot in the folder "a.b" is no extension, so "c" has none and ChangeFileExt appends ".o".
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a.b/c")), QString());
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a/c.Prg")), QStringLiteral(".Prg"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/c"), QStringLiteral(".o")), QStringLiteral("/a.b/c.o"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/x/hello.Vorn")), QStringLiteral("hello"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("/x/y/z.c")), QStringLiteral("/x/y"));
    // "($)" takes the first folder and "(!)" the second. "($)/inc" with "/p/" gives "/p/inc"
    // without a doubled separator, while "(!)lib" with "/o" gives "/olib" with no separator added.
    EXPECT_EQ(ExpandFolderPlaceholders(QStringLiteral("($)/inc;(!)lib"), QStringLiteral("/p/"), QStringLiteral("/o")),
              QStringLiteral("/p/inc;/olib"));
}

TEST(Paths, ProgramFilesAreFoundWhateverTheirCase)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("Keywords.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The spelling on disk, "Keywords.txt", is what comes back, not the one asked for. A file that
    // does not exist gives an empty name.
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), QStringLiteral("KeyWords.txt")), f.fileName());
    EXPECT_TRUE(FindFileIgnoringCase(dir.path(), QStringLiteral("none.txt")).isEmpty());
}

TEST(SearchPath, FolderListsAndTheOneProgramSearch)
{
    // Both separators, blanks around items, and no empty item (which would mean the current folder).
    EXPECT_EQ(TFolderList::FromText(QStringLiteral(" /a ;/b::/c;;")).Folders(),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}));
    // A list made only of separators holds no folder at all.
    EXPECT_TRUE(TFolderList::FromText(QStringLiteral(";:;")).IsEmpty());

    QTemporaryDir dir;
    // Each call makes an empty file. Only "tool" is given the owner's execute permission.
    auto make = [&](const char *name, bool executable) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.close();
        if (executable)
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    make("tool", true);
    make("plain", false);
    // The folder that does not exist comes first and must simply be passed over.
    const TFolderList folders = TFolderList::FromText(QStringLiteral("/nonexistent;") + dir.path());
    struct Case { const char *name; bool found; };
    // "tool.exe" is found although only "tool" is on disk. "plain" is missed because it lacks
    // execute permission, and an empty name finds nothing.
    const Case cases[] = {{"tool", true}, {"tool.exe", true}, {"plain", false}, {"none", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(!FindExecutable(QString::fromLatin1(c.name), folders).isEmpty(), c.found) << c.name;
    // A name that already holds its folder is found with an empty folder list and returned as
    // given.
    EXPECT_EQ(FindExecutable(dir.filePath(QStringLiteral("tool")), TFolderList()), dir.filePath(QStringLiteral("tool")));

    // The double quotes join "my file.c" into one argument and are removed from it.
    const TCommandLine line = TCommandLine::Parse(QStringLiteral("gcc -c \"my file.c\" -o x.o"));
    EXPECT_EQ(line.program, QStringLiteral("gcc"));
    EXPECT_EQ(line.arguments, (QStringList{"-c", "my file.c", "-o", "x.o"}));
}

// One set of path rules for every folder name: a leading "\" is rooted, a
// root keeps its separator when trailing ones go ("C:" alone would name the
// drive's current folder).
TEST(Paths, AbsoluteNamesRootsAndTrailingSeparators)
{
    // Each row gives: whether the name is absolute, whether it is a root, and the name with its
    // trailing separators removed. "C:" is absolute but not a root and stays as it is. "C:\\\\"
    // drops back to the root "C:\\". "//" is not a root but reduces to "/".
    const struct
    {
        const char *name;
        bool absolute, root;
        const char *without;
    } cases[] = {
        {"/", true, true, "/"},           {"//", true, false, "/"},         {"/usr/", true, false, "/usr"},
        {"\\inc\\", true, false, "\\inc"}, {"C:\\", true, true, "C:\\"},    {"C:\\\\", true, false, "C:\\"},
        {"c:/x//", true, false, "c:/x"},  {"C:", true, false, "C:"},        {"inc/", false, false, "inc"},
        {"($)\\lib\\", false, false, "($)\\lib"}, {"", false, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsAbsoluteName(name), c.absolute);
        EXPECT_EQ(IsRootFolder(name), c.root);
        EXPECT_EQ(ExcludeTrailingSeparator(name), QString::fromLatin1(c.without));
    }
}

// The user's folders: a file's folder is made when its name is asked; folders
// that are not known give no name at all (never a file at the root, never one
// of the current folder).
TEST(ProgramFolders, FileNamesInTheUsersFolders)
{
    QTemporaryDir dir;
    const TProgramFolders folders = TProgramFolders::Under(dir.filePath(QStringLiteral("config")),
                                                           dir.filePath(QStringLiteral("cache")));
    // Under adds "vornstudio" below each of the two base folders given.
    EXPECT_EQ(folders.config, dir.filePath(QStringLiteral("config/vornstudio")));
    EXPECT_EQ(folders.cache, dir.filePath(QStringLiteral("cache/vornstudio")));
    const struct
    {
        QString name;
        QString file;
    } cases[] = {
        {folders.ConfigFile(QStringLiteral("vornstudio.ini")), folders.config + QStringLiteral("/vornstudio.ini")},
        {folders.ConfigFile(QStringLiteral("Profiles/a.xbd")), folders.config + QStringLiteral("/Profiles/a.xbd")},
        {folders.CacheFile(QStringLiteral("symbols/b.cache")), folders.cache + QStringLiteral("/symbols/b.cache")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.name, c.file);
        // Asking for a file's name creates its parent folder, so "Profiles/a.xbd" leaves
        // config/vornstudio/Profiles in place.
        EXPECT_TRUE(QFileInfo(QFileInfo(c.file).path()).isDir()) << c.file.toStdString();
    }
    QFile keywords(folders.config + QStringLiteral("/keywords.TXT"));
    ASSERT_TRUE(keywords.open(QIODevice::WriteOnly));
    keywords.close();
    // The search ignores case and returns the name as spelled on disk ("keywords.TXT").
    EXPECT_EQ(folders.FindConfigFile(QStringLiteral("KeyWords.txt")), keywords.fileName());
    EXPECT_TRUE(folders.FindConfigFile(QStringLiteral("Presets.xIni")).isEmpty());

    // Unknown folders, with the file in the current folder.
    const QString current = QDir::currentPath();
    // The current folder now holds keywords.TXT. A default TProgramFolders that fell back on the
    // current folder would find it, so the empty results below show there is no such fallback.
    ASSERT_TRUE(QDir::setCurrent(folders.config));
    const TProgramFolders none;
    EXPECT_TRUE(none.ConfigFile(QStringLiteral("vornstudio.ini")).isEmpty());
    EXPECT_TRUE(none.CacheFile(QStringLiteral("index.html")).isEmpty());
    EXPECT_TRUE(none.FindConfigFile(QStringLiteral("KeyWords.txt")).isEmpty());
    QDir::setCurrent(current);
}
