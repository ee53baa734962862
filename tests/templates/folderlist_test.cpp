// The folder list of an option field: its text read into absolute folders
// and written back, which of them exist, the edit box's folder, the button
// states, deleting missing folders, moving; and `vorn folders`.
#include "core/folderlist.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Runs with another current folder and restores the old one.
struct CurrentFolder
{
    // Changes the process's current folder for the guard's lifetime. The destructor restores the
    // saved folder, even when an assertion ends the test early.
    explicit CurrentFolder(const QString &folder) : old(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(old); }
    QString old;
};

// A temporary tree: <root>/p/inc and <root>/p/lib exist, <root>/cwd/lib and
// <root>/cwd/obj exist too (the current folder while reading), and
// <root>/p/file is a file, not a folder.
struct Tree
{
    // Builds the folders with mkpath and creates p/file as an empty file, closed when the QFile
    // goes out of scope, so FolderExists finds a file there rather than a folder.
    Tree()
    {
        root = dir.path();
        for (const char *f : {"p/inc", "p/lib", "cwd/lib", "cwd/obj"})
            QDir().mkpath(root + u'/' + QLatin1String(f));
        QFile file(root + QStringLiteral("/p/file"));
        (void)file.open(QIODevice::WriteOnly);
    }
    // Puts the tree's root in place of each <t>, so the cases can name real paths that differ on
    // each run.
    QString expand(const char *s) const { return QString::fromUtf8(s).replace(QStringLiteral("<t>"), root); }
    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST(FolderList, ReadShowCheckAndWriteBack)
{
    struct Case
    {
        const char *what;
        const char *base;
        const char *text;
        QStringList shown;   // "<t>" is the temporary tree
        const char *present; // '+' exists, '-' missing, per folder shown
        // The text WriteFolderList must give back, again with <t> standing for the tree.
        const char *written;
    };
    // Worked cases: with base /p, a($)b becomes a + /p/ + b and reads as /p/a/p/b, written back
    // relative as a/p/b. ($)/x gives /p//x, which stays whole because a shorter form would read
    // back as another folder. /p/x comes back as x, while /P/x stays absolute.
    const Case cases[] = {
        {"relative folders below the base, ',' separates too", "/p", "/a;inc,lib", {"/a", "/p/inc", "/p/lib"}, "---",
         "/a;inc;lib"},
        {"empty items are skipped, never the base itself", "/p", "inc;;lib;", {"/p/inc", "/p/lib"}, "--", "inc;lib"},
        {"nothing but separators", "/p", ";,;", {}, "", ""},
        {"line breaks separate like ';'", "/p", "inc\r\nlib\n", {"/p/inc", "/p/lib"}, "--", "inc;lib"},
        {"trailing separators go, the root keeps its own", "/p", "inc/;/a//;/;//", {"/p/inc", "/a", "/", "/"}, "--++",
         "inc;/a;/;/"},
        {"a drive root keeps its separator, Windows-style stays absolute", "/p", "C:\\;C:\\A\\;d:/x",
         {"C:\\", "C:\\A", "d:/x"}, "---", "C:\\;C:\\A;d:/x"},
        {"base given with a trailing separator", "/p//", "inc;($)lib", {"/p/inc", "/p/lib"}, "--", "inc;lib"},
        {"($) stands for the base and its separator", "/p", "($)inc;a($)b", {"/p/inc", "/p/a/p/b"}, "--",
         "inc;a/p/b"},
        {"the root as base: not doubled, and the root itself is written whole", "/", "inc;/usr/x;/",
         {"/inc", "/usr/x", "/"}, "--+", "inc;usr/x;/"},
        {"a drive root as base", "C:\\", "inc;($)lib;D:\\x;C:\\", {"C:\\inc", "C:\\lib", "D:\\x", "C:\\"}, "----",
         "inc;lib;D:\\x;C:\\"},
        {"a Windows-style base gets '\\'", "C:\\Work\\", "inc;C:\\Work\\lib", {"C:\\Work\\inc", "C:\\Work\\lib"}, "--",
         "inc;lib"},
        {"case-sensitive: /P/x is not below /p", "/p", "/P/x;/p/x", {"/P/x", "/p/x"}, "--", "/P/x;x"},
        {"the base itself stays absolute", "/p", "/p;/p/", {"/p", "/p"}, "--", "/p;/p"},
        {"what would read back as another folder is not cut", "/p", "($)/x;($)C:x", {"/p//x", "/p/C:x"}, "--",
         "/p//x;/p/C:x"},
        {"typed relative: resolved, checked against the base, not the current folder", "<t>/p",
         "inc;lib;obj;file", {"<t>/p/inc", "<t>/p/lib", "<t>/p/obj", "<t>/p/file"}, "++--", "inc;lib;obj;file"},
        {"absolute folders below the base come back relative", "<t>/p/", "<t>/p/inc;<t>/cwd/lib",
         {"<t>/p/inc", "<t>/cwd/lib"}, "++", "inc;<t>/cwd/lib"},
    };
    Tree tree;
    // The current folder holds lib and obj, but the base <t>/p holds only inc, lib and a file. So
    // the typed-relative case gives ++--, which shows that names resolve against the base.
    CurrentFolder cwd(tree.root + QStringLiteral("/cwd"));
    for (const Case &c : cases) {
        const QString base = tree.expand(c.base);
        QStringList shown;
        for (const QString &s : c.shown)
            shown << QString(s).replace(QStringLiteral("<t>"), tree.root);
        const QStringList read = ReadFolderList(tree.expand(c.text), base);
        EXPECT_EQ(read, shown) << c.what;
        QString present;
        for (const QString &f : read)
            present += FolderExists(f) ? u'+' : u'-';
        EXPECT_EQ(present, QLatin1String(c.present)) << c.what;
        const QString written = WriteFolderList(read, base);
        EXPECT_EQ(written, tree.expand(c.written)) << c.what;
        // Whatever WriteFolderList gives must read back to the same list.
        EXPECT_EQ(ReadFolderList(written, base), read) << c.what << ": written text reads back differently";
    }
}

TEST(FolderList, BaseWithOneSeparator)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/p", "/p/"}, {"/p/", "/p/"}, {"/p//", "/p/"}, {"/", "/"}, {"//", "/"},
        {"C:\\", "C:\\"}, {"C:\\Work", "C:\\Work\\"}, {"C:/Work/", "C:/Work/"}, {"C:", "C:\\"},
    };
    for (const auto &[base, expected] : cases)
        EXPECT_EQ(BaseWithSeparator(QString::fromUtf8(base)), QString::fromUtf8(expected)) << base;
}

// EditBoxFolder trims the typed text, expands ($), resolves it against /p and drops trailing
// separators. In these cases delete needs a selected row inside the list, add needs a non-empty
// folder not yet listed, and replace needs both a selected row and a non-empty folder, as with inc
// on row 1.
TEST(FolderList, EditBoxFolderAndButtonStates)
{
    const QStringList listed = {QStringLiteral("/p/inc"), QStringLiteral("/a")};
    struct Case
    {
        const char *typed;
        int selected;
        const char *folder; // EditBoxFolder
        bool del, add, replace;
    };
    const Case cases[] = {
        {"", -1, "", false, false, false},
        {"   ", 0, "", true, false, false},
        {"  lib  ", -1, "/p/lib", false, true, false},
        {"inc", 1, "/p/inc", true, false, true},      // typed relative, already listed
        {"/p/inc/", -1, "/p/inc", false, false, false}, // trailing separator: already listed
        {"($)inc", -1, "/p/inc", false, false, false},
        {"/P/inc", 0, "/P/inc", true, true, true},    // another folder on Linux
        {"/", 1, "/", true, true, true},
        {"C:\\", -1, "C:\\", false, true, false},
        {"/a//", 5, "/a", false, false, false},       // a row past the end selects nothing
    };
    for (const Case &c : cases) {
        const QString folder = EditBoxFolder(QString::fromUtf8(c.typed), QStringLiteral("/p"));
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.typed;
        const TFolderButtons b = FolderButtonStates(listed, c.selected, folder);
        EXPECT_EQ(b.del, c.del) << c.typed;
        EXPECT_EQ(b.add, c.add) << c.typed;
        EXPECT_EQ(b.replace, c.replace) << c.typed;
        // With two folders listed, delete-invalid is on in every case; with an empty list, as on
        // the next line, it is off.
        EXPECT_TRUE(b.delInvalid) << c.typed;
    }
    EXPECT_FALSE(FolderButtonStates({}, -1, QStringLiteral("/x")).delInvalid);
}

TEST(FolderList, DeleteMissingFolders)
{
    Tree tree;
    const QString inc = tree.root + QStringLiteral("/p/inc"), lib = tree.root + QStringLiteral("/p/lib");
    const QString gone = tree.root + QStringLiteral("/p/gone"), file = tree.root + QStringLiteral("/p/file");
    // Missing folders and a file among folders: the folders stay, in order.
    EXPECT_EQ(DeleteMissingFolders({gone, lib, file, gone, inc}), (QStringList{lib, inc}));
    // Only missing ones: nothing is left, and the button has nothing to do.
    const QStringList none = DeleteMissingFolders({gone, QStringLiteral("C:\\A"), gone + QStringLiteral("/x")});
    // C:\A does not exist here, so all three go and delete-invalid has nothing to act on.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(FolderButtonStates(none, -1, QString()).delInvalid);
}

TEST(FolderList, MoveFolder)
{
    struct Case
    {
        int index, delta, to;
        const char *order;
    };
    const Case cases[] = {
        {1, -1, 0, "bac"}, {1, 1, 2, "acb"}, {0, -1, 0, "abc"}, {2, 1, 2, "abc"}, {-1, 1, -1, "abc"}, {3, -1, 3, "abc"},
    };
    for (const Case &c : cases) {
        QStringList folders = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        EXPECT_EQ(MoveFolder(folders, c.index, c.delta), c.to) << c.index << ' ' << c.delta;
        EXPECT_EQ(folders.join(QString()), QLatin1String(c.order)) << c.index << ' ' << c.delta;
    }
}

// Many "($)" and a long base: the expansion is bounded, the folder that
// would pass the limit stays as written (and reads back the same), and the
// caller is told.
TEST(FolderList, ExpansionIsBounded)
{
    // A base of 1001 characters makes each ($) expand to 1002. Four in one item stay within the
    // name limit; five do not.
    const QString base = QStringLiteral("/") + QString(1000, u'b');
    struct Case
    {
        QString text;
        bool error;
    } cases[] = {
        {QStringLiteral("($)inc;lib"), false},
        {QStringLiteral("($)") + QStringLiteral("/($)").repeated(3), false},
        {QStringLiteral("($)").repeated(5) + QStringLiteral(";lib"), true},
        {QStringLiteral("($)/x;").repeated(20000), true},
    };
    for (const Case &c : cases) {
        QString error;
        const QStringList folders = ReadFolderList(c.text, base, &error);
        // Only whether an error was reported is compared. Each folder is held to the name limit,
        // or to the text's own length when an item is left unexpanded, and the total is held to
        // the list limit.
        EXPECT_EQ(!error.isEmpty(), c.error) << c.text.left(40).toStdString();
        qsizetype total = 0;
        for (const QString &f : folders) {
            EXPECT_LE(f.size(), std::max(kMaxFolderName, c.text.size()));
            total += f.size();
        }
        EXPECT_LE(total, kMaxFolderListChars + kMaxFolderName + c.text.size());
    }
    QString error;
    // The item that would pass the limit is kept as typed, and the next item is still resolved
    // against the base.
    const QStringList kept = ReadFolderList(QStringLiteral("($)").repeated(5) + QStringLiteral(";lib"), base, &error);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], QStringLiteral("($)").repeated(5));
    EXPECT_EQ(kept[1], base + QStringLiteral("/lib"));
}

TEST(FolderList, CommandLine)
{
    Tree tree;
    // Runs the folders command from <root>/cwd with the given arguments, waits up to 60 seconds,
    // keeps standard output when asked and returns the exit code.
    auto run = [&](const QStringList &args, QByteArray *out) {
        QProcess vorn;
        vorn.setWorkingDirectory(tree.root + QStringLiteral("/cwd"));
        vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("folders")} + args);
        vorn.waitForFinished(60000);
        if (out)
            *out = vorn.readAllStandardOutput();
        return vorn.exitCode();
    };
    QByteArray out;
    EXPECT_EQ(run({tree.root + QStringLiteral("/p"), QStringLiteral("inc;;lib,/P/x;obj/")}, &out), 0);
    const QByteArray r = tree.root.toUtf8();
    // Each folder is printed with a tab and ok or missing, then a line with = and the written
    // list. obj/ is missing because it resolves under the base, not the current folder, and the
    // empty item is dropped.
    EXPECT_EQ(out, r + "/p/inc\tok\n" + r + "/p/lib\tok\n/P/x\tmissing\n" + r + "/p/obj\tmissing\n= inc;lib;/P/x;obj\n");
    // A base relative to where the command runs.
    EXPECT_EQ(run({QStringLiteral("../p"), QStringLiteral("inc")}, &out), 0);
    EXPECT_EQ(out, r + "/p/inc\tok\n= inc\n");
    EXPECT_EQ(run({QStringLiteral("/p"), QString()}, &out), 0);
    // An empty list still prints the = line.
    EXPECT_EQ(out, QByteArray("= \n"));
    // Exit code 2 covers a missing list, an empty base and an extra argument.
    EXPECT_EQ(run({QStringLiteral("/p")}, nullptr), 2);
    EXPECT_EQ(run({QString(), QStringLiteral("inc")}, nullptr), 2);
    EXPECT_EQ(run({QStringLiteral("/p"), QStringLiteral("a"), QStringLiteral("b")}, nullptr), 2);
}
