// The folder-tree watch: files made, written, deleted and moved, folders
// made with files already in them, moved away and removed, hidden folders
// left out, and the bound on the folders watched.
#include "core/treewatch.h"
#include "support/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>

using namespace vorn;

namespace {

// What the watch says within a short wait, path (relative) -> "gone" / "here"
// with a "/" after a folder's.
std::map<QString, QString> Said(TTreeWatch &watch, const QString &root, bool *lost = nullptr)
{
    QElapsedTimer t;
    t.start();
    // Events come at once; a little time lets a burst end.
    while (t.elapsed() < 300) {
        pollfd p{watch.Descriptor(), POLLIN, 0};
        ::poll(&p, 1, 50);
        watch.Read();
    }
    std::map<QString, QString> out;
    for (const TTreeWatch::TChange &c : watch.Take(lost))
        out[QDir(root).relativeFilePath(c.Path) + (c.Folder ? QStringLiteral("/") : QString())] =
            c.Gone ? QStringLiteral("gone") : QStringLiteral("here");
    return out;
}

using Changes = std::map<QString, QString>;

} // namespace

TEST(TreeWatch, FilesAndFoldersBelowTheRoots)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + QStringLiteral("/a.prg"), "a");
    test::WriteFile(root + QStringLiteral("/sub/b.prg"), "b");
    test::WriteFile(root + QStringLiteral("/sub/deep/c.prg"), "c");
    test::WriteFile(root + QStringLiteral("/.git/objects/x"), "x");
    test::WriteFile(root + QStringLiteral("/gone/d.prg"), "d");
    QTemporaryDir outside;
    test::WriteFile(outside.path() + QStringLiteral("/made/e.prg"), "e");
    test::WriteFile(outside.path() + QStringLiteral("/made/inner/f.prg"), "f");

    TTreeWatch watch;
    QString why;
    ASSERT_TRUE(watch.Watch({root}, 100, &why)) << why.toStdString();
    EXPECT_EQ(watch.FolderCount(), 4); // root, sub, sub/deep, gone; not .git
    EXPECT_TRUE(Said(watch, root).empty());

    // Written in place, made, deleted; a write into .git is not told.
    test::WriteFile(root + QStringLiteral("/sub/deep/c.prg"), "c2");
    test::WriteFile(root + QStringLiteral("/new.prg"), "n");
    QFile::remove(root + QStringLiteral("/a.prg"));
    test::WriteFile(root + QStringLiteral("/.git/objects/y"), "y");
    // Written and then deleted: its last word.
    test::WriteFile(root + QStringLiteral("/brief.prg"), "t");
    QFile::remove(root + QStringLiteral("/brief.prg"));
    EXPECT_EQ(Said(watch, root), (Changes{{"sub/deep/c.prg", "here"}, {"new.prg", "here"}, {"a.prg", "gone"}, {"brief.prg", "gone"}}));

    // A folder moved in with files: watched, and its files told as made.
    ASSERT_TRUE(QDir().rename(outside.path() + QStringLiteral("/made"), root + QStringLiteral("/made")));
    EXPECT_EQ(Said(watch, root), (Changes{{"made/e.prg", "here"}, {"made/inner/f.prg", "here"}}));
    test::WriteFile(root + QStringLiteral("/made/inner/f.prg"), "f2");
    EXPECT_EQ(Said(watch, root), (Changes{{"made/inner/f.prg", "here"}}));

    // A folder moved away and one removed: each told as a gone folder; the
    // moved one's files are no longer watched under their old names.
    ASSERT_TRUE(QDir().rename(root + QStringLiteral("/made"), outside.path() + QStringLiteral("/away")));
    ASSERT_TRUE(QDir(root + QStringLiteral("/gone")).removeRecursively());
    const Changes moved = Said(watch, root);
    EXPECT_EQ(moved.at(QStringLiteral("made/")), QStringLiteral("gone"));
    EXPECT_EQ(moved.at(QStringLiteral("gone/")), QStringLiteral("gone"));
    test::WriteFile(outside.path() + QStringLiteral("/away/inner/f.prg"), "f3");
    EXPECT_TRUE(Said(watch, root).empty());
    EXPECT_EQ(watch.FolderCount(), 3);
}

TEST(TreeWatch, TheBoundOnFoldersIsSaid)
{
    QTemporaryDir dir;
    for (int i = 0; i < 6; ++i)
        test::WriteFile(dir.path() + QStringLiteral("/f%1/x.prg").arg(i), "x");
    TTreeWatch watch;
    QString why;
    EXPECT_FALSE(watch.Watch({dir.path()}, 4, &why));
    EXPECT_EQ(watch.FolderCount(), 4);
    EXPECT_TRUE(why.contains(QLatin1String("4"))) << why.toStdString();
    // The root is among those watched (breadth first).
    test::WriteFile(dir.path() + QStringLiteral("/top.prg"), "t");
    EXPECT_EQ(Said(watch, dir.path()), (Changes{{"top.prg", "here"}}));
}
