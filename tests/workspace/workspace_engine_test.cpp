/*
 * Tests the backup helpers, which copy a file into a __history folder beside it under names ending
 * in .~N~ and list those copies oldest first. MakeBackup takes the file and a limit, returns
 * whether the copy succeeded, and keeps at most limit plus one copies. Each case uses its own
 * temporary directory.
 */
#include "support/files.h"
#include "workspace/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {
} // namespace

TEST(Backups, RotationKeepsTheNewestCopies)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("main.prg"));
    // Saved four times with at most three copies (limit 2): the three newest remain.
    for (int i = 1; i <= 4; ++i) {
        test::WriteFile(file, QByteArray::number(i));
        // With limit 2 the fourth save pushes out ~1~, leaving ~2~, ~3~ and ~4~.
        ASSERT_TRUE(MakeBackup(file, 2));
    }
    const QStringList backups = BackupsOf(file);
    ASSERT_EQ(backups.size(), 3);
    EXPECT_TRUE(backups[0].endsWith(QStringLiteral("/__history/main.prg.~2~")));
    EXPECT_TRUE(backups[2].endsWith(QStringLiteral("/__history/main.prg.~4~")));
    QFile newest(backups[2]);
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    // The newest copy holds what the last round wrote.
    EXPECT_EQ(newest.readAll(), QByteArray("4"));
}

TEST(Backups, NumbersContinueAfterOddNamesAndFailuresKeepOldCopies)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.c"));
    test::WriteFile(file, "x");
    QDir().mkpath(dir.filePath(QStringLiteral("__history")));
    test::WriteFile(dir.filePath(QStringLiteral("__history/a.c.~9x~")), "old");
    test::WriteFile(dir.filePath(QStringLiteral("__history/a.c.~~")), "zero");
    // The new copy gets number 10 and the odd names stay in place.
    ASSERT_TRUE(MakeBackup(file, 5));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("__history/a.c.~10~"))));

    // The file is gone: the copy fails, and nothing older is rotated away.
    QFile::remove(file);
    EXPECT_FALSE(MakeBackup(file, 0));
    // Three entries remain: the two hand-made names and ~10~.
    EXPECT_EQ(BackupsOf(file).size(), 3);
}

TEST(Backups, OnlyTheFilesOwnCopiesCountAndRotate)
{
    // Names that a wildcard or a case-blind match would mix up with a
    // neighbour's: the neighbour's copies are never numbered after nor
    // rotated away.
    struct Case { const char *file; const char *neighbour; };
    const Case cases[] = {
        {"a[b].prg", "ab.prg"},
        {"x?.prg", "xy.prg"},
        {"*.prg", "main.prg"},
        {"main.prg", "Main.prg"},
        {"main.prg", "main.prg.~3~"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromUtf8(c.file));
        const QString neighbour = dir.filePath(QString::fromUtf8(c.neighbour));
        test::WriteFile(neighbour, "theirs");
        // Limit 5 keeps all three of the neighbour's copies, ~1~ to ~3~.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(MakeBackup(neighbour, 5)) << c.neighbour;
        const QStringList theirs = BackupsOf(neighbour);
        ASSERT_EQ(theirs.size(), 3) << c.neighbour;

        test::WriteFile(file, "mine");
        // Limit 0 keeps one copy, so a neighbour copy wrongly counted as the file's own would be
        // rotated away here.
        ASSERT_TRUE(MakeBackup(file, 0)) << c.file;
        EXPECT_EQ(BackupsOf(neighbour), theirs) << c.file << " / " << c.neighbour;
        const QStringList mine = BackupsOf(file);
        ASSERT_EQ(mine.size(), 1) << c.file;
        // Numbering starts at 1 because no neighbour copy is taken as the file's.
        EXPECT_TRUE(mine[0].endsWith(u'/' + QString::fromUtf8(c.file) + QStringLiteral(".~1~")))
            << mine[0].toStdString();
    }
}

