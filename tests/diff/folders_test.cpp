// Folder comparison: listing and matching two trees, the size and status
// texts, the watch that follows a folder, and vorn diff on two folders.
#include "core/error.h"
#include "diff/directorywatch.h"
#include "diff/folderscompare.h"
#include "support/files.h"
#include "support/waitfor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

using namespace vorn;

namespace {

// Every fixture file is stamped relative to this time, so entries with equal ages have equal
// modification times on both sides.
const QDateTime BaseTime = QDateTime::fromSecsSinceEpoch(1700000000);

// One entry of a fixture tree: a name ending in "/" is a folder; `age`
// moves the file's last-write time away from BaseTime by seconds.
struct Entry
{
    const char *name;
    const char *bytes = "";
    int age = 0;
};

// Creates the root, then each entry: folders with mkpath, files written and then stamped with
// BaseTime plus their age. Called on an existing tree it overwrites one file's bytes and time,
// which later tests use to change a side.
void MakeTree(const QString &root, const std::vector<Entry> &entries)
{
    QDir().mkpath(root);
    for (const Entry &e : entries) {
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(e.name);
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        test::WriteFile(path, e.bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time is set after the write because writing moves it to the current time.
        ASSERT_TRUE(f.setFileTime(BaseTime.addSecs(e.age), QFileDevice::FileModificationTime));
    }
}

// The rows as vorn diff prints them.
QStringList Rows(const TFolderList &l1, const TFolderList &l2)
{
    // One row per index of the two lists, as vorn diff prints them: status letter, D or F, and the
    // entry's name.
    QStringList rows;
    for (size_t i = 0; i < l1.size(); ++i) {
        const TFolderRec &r1 = l1[i].Rec;
        // An added row has a placeholder in list 1, so the name and kind come from list 2.
        const TFolderRec &real = r1.IsPlaceholder() ? l2[i].Rec : r1;
        // Indexes the status into "=ADM", so it relies on statuses numbered 0 to 3 in that order:
        // none, added, deleted, modified.
        const char kind = "=ADM"[r1.EntryStatus];
        rows << QString::fromLatin1("%1 %2 ").arg(QChar::fromLatin1(kind)).arg(QChar::fromLatin1(real.IsFolder ? 'D' : 'F')) +
                    real.EntryName;
    }
    return rows;
}

struct CompareCase
{
    // Doubles as the test's name after the generator below turns it into an identifier.
    const char *title;
    std::vector<Entry> left, right;
    QStringList rows;
    QString status;
    // False compares by size and time, true by the files' bytes.
    bool contents = false;
};

class FolderCompare : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(FolderCompare, RowsAndStatus)
{
    const CompareCase &c = GetParam();
    QTemporaryDir tmp;
    const QString left = tmp.filePath(QStringLiteral("left")), right = tmp.filePath(QStringLiteral("right"));
    MakeTree(left, c.left);
    MakeTree(right, c.right);
    TFolderList l1, l2;
    ASSERT_TRUE(ListFolder(left, l1));
    ASSERT_TRUE(ListFolder(right, l2));
    TFolderCompareOptions options;
    options.CompareContents = c.contents;
    // The comparison works in place on both lists: afterwards they have the same length, with a
    // placeholder where one side has no entry, every entry carries its status, and the returned
    // counts feed the status line.
    const TFolderCounts counts = CompareFolderLists(l1, l2, left, right, options);
    ASSERT_EQ(l1.size(), l2.size());
    EXPECT_EQ(Rows(l1, l2), c.rows);
    EXPECT_EQ(FolderStatusText(counts), c.status);
    // Both sides of a row carry the same status and kind; a placeholder
    // stands where one side has nothing.
    for (size_t i = 0; i < l1.size(); ++i) {
        EXPECT_EQ(l1[i].Rec.EntryStatus, l2[i].Rec.EntryStatus) << i;
        EXPECT_EQ(l1[i].Rec.IsFolder, l2[i].Rec.IsFolder) << i;
        const uint8_t status = l1[i].Rec.EntryStatus;
        EXPECT_EQ(l1[i].Rec.IsPlaceholder(), status == esAdded) << i;
        EXPECT_EQ(l2[i].Rec.IsPlaceholder(), status == esDeleted) << i;
        for (const TFolderItem *item : {&l1[i], &l2[i]}) {
            // A placeholder has no key, size 0 and an invalid time, so nothing on the empty side
            // can be mistaken for a real file.
            if (item->Rec.IsPlaceholder()) {
                EXPECT_TRUE(item->Key.isEmpty());
                EXPECT_EQ(item->Rec.FileSize, 0);
                EXPECT_FALSE(item->Rec.FileTime.isValid());
            }
        }
    }
}

// Equal content is "same bytes, same time" unless said otherwise.
INSTANTIATE_TEST_SUITE_P(
    Trees, FolderCompare,
    ::testing::Values(
        CompareCase{"identical",
                    {{"sub/"}, {"b.txt", "bb"}, {"a.txt", "a"}, {".hidden", "h"}},
                    {{"sub/"}, {"a.txt", "a"}, {"b.txt", "bb"}, {".hidden", "h"}},
                    {"= D sub", "= F .hidden", "= F a.txt", "= F b.txt"},
                    "  Nenhuma diferença encontrada."},
        CompareCase{"added file",
                    {{"a.txt", "a"}},
                    {{"a.txt", "a"}, {"b.txt", "b"}},
                    {"= F a.txt", "A F b.txt"},
                    "  1 arquivo(s) adicionado(s)"},
        CompareCase{"every kind, folders first",
                    {{"gone/"}, {"both/"}, {"keep.txt", "k"}, {"old.txt", "o"}, {"edit.txt", "12"}},
                    {{"both/"}, {"new/"}, {"keep.txt", "k"}, {"edit.txt", "123"}, {"m.txt", "m"}, {"n.txt", "n"}},
                    {"= D both", "D D gone", "A D new", "M F edit.txt", "= F keep.txt", "A F m.txt", "A F n.txt",
                     "D F old.txt"},
                    "  1 pasta(s) adicionada(s), 1 pasta(s) excluída(s), 2 arquivo(s) adicionado(s), 1 arquivo(s) modificado(s), 1 arquivo(s) excluído(s)"},
        CompareCase{"same size, other bytes and time",
                    {{"a.txt", "abc", 0}},
                    {{"a.txt", "xyz", 1}},
                    {"M F a.txt"},
                    "  1 arquivo(s) modificado(s)"},
        // A folder pair takes the state of everything below it.
        CompareCase{"a folder pair whose files differ",
                    {{"sub/one.txt", "1"}},
                    {{"sub/two.txt", "2"}},
                    {"M D sub"},
                    "  1 pasta(s) modificada(s)"},
        CompareCase{"a folder pair equal to its last byte and time",
                    {{"sub/deep/er/x.txt", "x", 3}, {"sub/empty/"}, {"sub/.h", "h"}},
                    {{"sub/deep/er/x.txt", "x", 3}, {"sub/empty/"}, {"sub/.h", "h"}},
                    {"= D sub"},
                    "  Nenhuma diferença encontrada."},
        CompareCase{"a time changed deep down",
                    {{"a/b/c/d/x.txt", "x", 0}, {"b/y.txt", "y"}},
                    {{"a/b/c/d/x.txt", "x", 1}, {"b/y.txt", "y"}},
                    {"M D a", "= D b"},
                    "  1 pasta(s) modificada(s)"},
        CompareCase{"an empty folder added deep down",
                    {{"sub/x.txt", "x"}},
                    {{"sub/x.txt", "x"}, {"sub/more/"}},
                    {"M D sub"},
                    "  1 pasta(s) modificada(s)"},
        CompareCase{"a file below with a folder of its name on the other side",
                    {{"sub/x", "x"}},
                    {{"sub/x/"}},
                    {"M D sub"},
                    "  1 pasta(s) modificada(s)"},
        CompareCase{"folders and files modified are counted apart",
                    {{"sub/x.txt", "1"}, {"a.txt", "1"}},
                    {{"sub/x.txt", "12"}, {"a.txt", "12"}},
                    {"M D sub", "M F a.txt"},
                    "  1 pasta(s) modificada(s), 1 arquivo(s) modificado(s)"},
        CompareCase{"a folder and a file of one name never match",
                    {{"x/"}},
                    {{"x", "file"}},
                    {"D D x", "A F x"},
                    "  1 pasta(s) excluída(s), 1 arquivo(s) adicionado(s)"},
        // On this file system "A.txt" and "a.txt" are two files: each
        // pairs with its exact name only.
        CompareCase{"names differing in case",
                    {{"A.txt", "upper"}, {"a.txt", "lower"}},
                    {{"a.txt", "lower"}},
                    {"D F A.txt", "= F a.txt"},
                    "  1 arquivo(s) excluído(s)"},
        CompareCase{"names differing in case, both sides",
                    {{"A.txt", "one"}, {"a.txt", "two"}},
                    {{"a.txt", "two"}, {"A.txt", "one"}},
                    {"= F A.txt", "= F a.txt"},
                    "  Nenhuma diferença encontrada."},
        CompareCase{"by bytes: a copy with a new time is equal",
                    {{"a.txt", "same", 0}},
                    {{"a.txt", "same", 60}},
                    {"= F a.txt"},
                    "  Nenhuma diferença encontrada.",
                    true},
        CompareCase{"by bytes: same size and time, other bytes",
                    {{"a.txt", "abcd", 0}},
                    {{"a.txt", "abce", 0}},
                    {"M F a.txt"},
                    "  1 arquivo(s) modificado(s)",
                    true},
        // Below a folder pair the chosen comparison decides as well.
        CompareCase{"by bytes below: copies with new times are equal",
                    {{"sub/in/a.txt", "same", 0}},
                    {{"sub/in/a.txt", "same", 60}},
                    {"= D sub"},
                    "  Nenhuma diferença encontrada.",
                    true},
        CompareCase{"by bytes below: same size and time, other bytes",
                    {{"sub/in/a.txt", "abcd", 0}, {"sub/b.txt", "b"}},
                    {{"sub/in/a.txt", "abce", 0}, {"sub/b.txt", "b"}},
                    {"M D sub"},
                    "  1 pasta(s) modificada(s)",
                    true}),
    [](const ::testing::TestParamInfo<CompareCase> &info) {
        // gtest allows only letters, digits and '_' in parameter names, so every other character
        // of the title becomes '_': "added file" gives added_file.
        std::string name;
        for (const char *p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FolderList, EntriesKeepTheirNameSizeAndTime)
{
    QTemporaryDir tmp;
    // A trailing blank is part of a folder's name: nothing may trim it.
    const QString root = tmp.filePath(QStringLiteral("with blank "));
    MakeTree(root, {{"File.TXT", "12345", 7}, {"dir/"}});
    TFolderList list;
    ASSERT_TRUE(ListFolder(root, list));
    ASSERT_EQ(list.size(), 2u);
    // The key is a kind letter followed by the upper-cased name: "dir" gives DDIR and "File.TXT"
    // gives FFILE.TXT, and the folder comes first in the list.
    EXPECT_EQ(list[0].Key, QStringLiteral("DDIR"));
    EXPECT_TRUE(list[0].Rec.IsFolder);
    EXPECT_EQ(list[1].Key, QStringLiteral("FFILE.TXT"));
    // The record keeps the name in its own case; only the key is upper-cased.
    EXPECT_EQ(list[1].Rec.EntryName, QStringLiteral("File.TXT"));
    EXPECT_EQ(list[1].Rec.FileSize, 5);
    EXPECT_EQ(list[1].Rec.FileTime, BaseTime.addSecs(7));
    EXPECT_EQ(list[1].Rec.EntryStatus, esNone);
    EXPECT_EQ(JoinFolderPath(root, list[1].Rec.EntryName), root + QStringLiteral("/File.TXT"));
}

TEST(FolderList, AMissingOrUnreadableFolderLeavesTheListAlone)
{
    QTemporaryDir tmp;
    MakeTree(tmp.path(), {{"keep.txt", "k"}});
    TFolderList list;
    ASSERT_TRUE(ListFolder(tmp.path(), list));
    QString error;
    // Three failures follow: a missing path, a path that is a file, and an empty path; none of
    // them may touch the list filled by the first call.
    EXPECT_FALSE(ListFolder(tmp.filePath(QStringLiteral("missing")), list, &error));
    // The error text names the path that failed.
    EXPECT_TRUE(error.contains(QStringLiteral("missing"))) << error.toStdString();
    EXPECT_FALSE(ListFolder(tmp.filePath(QStringLiteral("keep.txt")), list, &error)); // a file, not a folder
    EXPECT_FALSE(ListFolder(QString(), list, &error));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Rec.EntryName, QStringLiteral("keep.txt"));
}

// Sizes show in kilobytes of 1024 bytes rounded up, with the locale's group separator: 1025 bytes
// is just over 1 KB and shows 2 KB, and 4 GiB plus 100 bytes is 4194304.1 KB and shows 4,194,305.
// Zero stays 0 KB.
TEST(FolderSizes, KilobytesRoundUpWithThousandSeparators)
{
    const struct
    {
        int64_t bytes;
        const char *text;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {100, "1 KB"},
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1536, "2 KB"},
        {1048576, "1,024 KB"},
        {1048577, "1,025 KB"},
        {(int64_t(4) << 30) + 100, "4,194,305 KB"},
        {int64_t(101376000) * 1024, "101,376,000 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatSizeKB(c.bytes, QLocale::c()), QString::fromLatin1(c.text)) << c.bytes;
    const QLocale german(QLocale::German, QLocale::Germany);
    // The German locale groups thousands with a dot.
    EXPECT_EQ(FormatSizeKB(1048576, german), QStringLiteral("1.024 KB"));
}

TEST(FolderSizes, FilesBeyondFourGibibytesKeepTheirSize)
{
    QTemporaryDir tmp;
    // 4 GiB plus 7 bytes: its lower 32 bits hold 7, the size of the right-hand file.
    const int64_t big = (int64_t(4) << 30) + 7;
    const QString left = tmp.filePath(QStringLiteral("left")), right = tmp.filePath(QStringLiteral("right"));
    MakeTree(left, {{"big.bin", ""}});
    // Sizes 4 GiB apart look equal to anything holding them in 32 bits.
    MakeTree(right, {{"big.bin", "1234567"}});
    {
        QFile f(left + QStringLiteral("/big.bin"));
        // Resizing an empty file makes a sparse file where the file system allows it; where it
        // does not, the test is skipped.
        if (!f.open(QIODevice::ReadWrite) || !f.resize(big))
            GTEST_SKIP() << "this file system makes no sparse file of " << big << " bytes";
        // Resizing moves the write time, so the file is reopened and set back to BaseTime; with
        // equal times only the full 64-bit size can tell the pair apart.
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(BaseTime, QFileDevice::FileModificationTime));
    }
    TFolderList l1, l2;
    ASSERT_TRUE(ListFolder(left, l1));
    ASSERT_TRUE(ListFolder(right, l2));
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_EQ(l1[0].Rec.FileSize, big);
    EXPECT_EQ(FormatSizeKB(l1[0].Rec.FileSize, QLocale::c()), QStringLiteral("4,194,305 KB"));
    // Default options compare by size and time.
    const TFolderCounts counts = CompareFolderLists(l1, l2, left, right);
    EXPECT_EQ(counts.FilesModified, 1);
    EXPECT_EQ(l1[0].Rec.EntryStatus, esModified);
}

TEST(FolderContents, ComparedBlockByBlockToTheLastByte)
{
    QTemporaryDir tmp;
    QByteArray base(200000, 'x'); // several read blocks
    for (int i = 0; i < base.size(); ++i)
        base[i] = char('a' + i % 26);
    const struct
    {
        const char *title;
        int changeAt; // -1: none
        int cut;      // bytes dropped at the end of the second file
        bool same;
    } cases[] = {
        {"identical", -1, 0, true},
        {"first byte", 0, 0, false},
        {"in the second block", 70000, 0, false},
        {"last byte", 199999, 0, false},
        {"shorter", -1, 1, false},
    };
    const QString a = test::WriteFile(tmp.filePath(QStringLiteral("a")), base);
    for (const auto &c : cases) {
        // The second file is the base with cut bytes dropped at its end and, where asked, one byte
        // replaced by '#'.
        QByteArray other = base.left(base.size() - c.cut);
        if (c.changeAt >= 0)
            other[c.changeAt] = '#';
        const QString b = test::WriteFile(tmp.filePath(QStringLiteral("b")), other);
        EXPECT_EQ(SameFileContents(a, b), c.same) << c.title;
    }
    // A missing second file never counts as the same.
    EXPECT_FALSE(SameFileContents(a, tmp.filePath(QStringLiteral("missing"))));
    // Two FIFOs (no writer: an open would wait) and a device are never read.
    const QString f1 = tmp.filePath(QStringLiteral("f1")), f2 = tmp.filePath(QStringLiteral("f2"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f1).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(f2).constData(), 0600), 0);
    EXPECT_FALSE(SameFileContents(f1, f2));
    EXPECT_FALSE(SameFileContents(QStringLiteral("/dev/zero"), QStringLiteral("/dev/zero")));
}

// Links are never followed into folders: a loop ends, a link to a folder
// counts by its target text, a link to a file as the file.
TEST(FolderTrees, LinksAreNotFollowedIntoFolders)
{
    QTemporaryDir tmp;
    const QString left = tmp.filePath(QStringLiteral("left")), right = tmp.filePath(QStringLiteral("right"));
    for (const QString &root : {left, right}) {
        MakeTree(root, {{"sub/x.txt", "x"}, {"other/y.txt", "y"}});
        // A loop back to the top, and a link to a file.
        ASSERT_TRUE(QFile::link(QStringLiteral("../.."), root + QStringLiteral("/sub/loop")));
        ASSERT_TRUE(QFile::link(QStringLiteral("x.txt"), root + QStringLiteral("/sub/x-link")));
    }
    // FolderTreesDiffer walks both trees fresh on each call, so each change below is seen by the
    // next call.
    const auto state = [&] { return FolderTreesDiffer(left, right); };
    EXPECT_EQ(state(), TTreeState::Same);

    // The same link text pointing elsewhere on one side.
    QFile::remove(right + QStringLiteral("/sub/loop"));
    // ".." on the right against "../.." on the left: same link name, other target text, so the
    // trees differ though neither link is entered.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), right + QStringLiteral("/sub/loop")));
    EXPECT_EQ(state(), TTreeState::Differs);
    // A real folder where the other side has a link.
    QFile::remove(right + QStringLiteral("/sub/loop"));
    // A real folder named like the link on the other side also differs.
    ASSERT_TRUE(QDir().mkpath(right + QStringLiteral("/sub/loop")));
    EXPECT_EQ(state(), TTreeState::Differs);
    QDir(right + QStringLiteral("/sub/loop")).removeRecursively();
    ASSERT_TRUE(QFile::link(QStringLiteral("../.."), right + QStringLiteral("/sub/loop")));
    // With the link put back the trees are the same again, so the differences above came from the
    // link alone.
    EXPECT_EQ(state(), TTreeState::Same);
    // A file reached through a link is compared as the file.
    MakeTree(right, {{"sub/x.txt", "x", 5}});
    EXPECT_EQ(state(), TTreeState::Differs);

    // At the top, a folder row that is a link is not entered either.
    TFolderList l1, l2;
    // The right x.txt is stamped back with age 0, making the trees equal before the top-level
    // check.
    MakeTree(right, {{"sub/x.txt", "x"}});
    for (const QString &root : {left, right})
        ASSERT_TRUE(QFile::link(QStringLiteral("."), root + QStringLiteral("/self")));
    ASSERT_TRUE(ListFolder(left, l1));
    ASSERT_TRUE(ListFolder(right, l2));
    EXPECT_EQ(FolderStatusText(CompareFolderLists(l1, l2, left, right)), QStringLiteral("  Nenhuma diferença encontrada."));
    // self appears as a folder row, between other and sub, and is equal though never entered.
    EXPECT_EQ(Rows(l1, l2), QStringList({"= D other", "= D self", "= D sub"}));
    // By the sort order above, index 1 is self and index 0 is the real folder other.
    EXPECT_TRUE(l1[1].Rec.IsLink);
    EXPECT_FALSE(l1[0].Rec.IsLink);
}

TEST(FolderTrees, AFolderThatCannotBeReadDiffers)
{
    // root ignores the permissions removed below, so the test would read the folder and prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    QTemporaryDir tmp;
    const QString left = tmp.filePath(QStringLiteral("left")), right = tmp.filePath(QStringLiteral("right"));
    MakeTree(left, {{"sub/closed/x.txt", "x"}});
    MakeTree(right, {{"sub/closed/x.txt", "x"}});
    const QString closed = right + QStringLiteral("/sub/closed");
    // Removing every permission from the right-hand "closed" folder makes its listing fail while
    // the left one still reads.
    QFile::setPermissions(closed, QFileDevice::Permissions());
    const TTreeState state = FolderTreesDiffer(left, right);
    // Permissions are restored before the check, so the temporary folder can be removed even when
    // the expectation fails.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(state, TTreeState::Differs);
}

// A stop request ends the walk: the rows stand (both lists as long), the
// folder pairs not decided stay unmarked, the counts say it stopped.
TEST(FolderTrees, AStoppedComparisonLeavesFoldersUndecided)
{
    QTemporaryDir tmp;
    const QString left = tmp.filePath(QStringLiteral("left")), right = tmp.filePath(QStringLiteral("right"));
    MakeTree(left, {{"sub/x.txt", "1"}, {"gone.txt", "g"}});
    MakeTree(right, {{"sub/x.txt", "2"}});
    TFolderList l1, l2;
    ASSERT_TRUE(ListFolder(left, l1));
    ASSERT_TRUE(ListFolder(right, l2));
    // The flag is set before the call, so the comparison stops as soon as it checks it.
    std::atomic<bool> stop{true};
    TFolderCompareOptions options;
    options.Stop = &stop;
    const TFolderCounts counts = CompareFolderLists(l1, l2, left, right, options);
    EXPECT_TRUE(counts.Stopped);
    // gone.txt is still marked deleted, because the top rows are matched; sub stays "=" though its
    // x.txt differs, because that folder pair was never decided.
    EXPECT_EQ(Rows(l1, l2), QStringList({"= D sub", "D F gone.txt"}));
    // The same options make FolderTreesDiffer report Stopped; once the flag is cleared it walks
    // the trees and finds the difference.
    EXPECT_EQ(FolderTreesDiffer(left, right, options), TTreeState::Stopped);
    stop = false;
    EXPECT_EQ(FolderTreesDiffer(left, right, options), TTreeState::Differs);
}

TEST(FolderStatus, CountsInTheirOrder)
{
    TFolderCounts counts;
    EXPECT_EQ(FolderStatusText(counts), QStringLiteral("  Nenhuma diferença encontrada."));
    // Counts print folders before files whatever order they are set in, and zero counts are left
    // out.
    counts.FilesDeleted = 3;
    counts.DirsAdded = 2;
    EXPECT_EQ(FolderStatusText(counts), QStringLiteral("  2 pasta(s) adicionada(s), 3 arquivo(s) excluído(s)"));
}

// --- the watch ------------------------------------------------------------

struct WatchProbe
{
    TDirectoryWatch watch;
    int reports = 0;
    // OnChange is set before the folder and activation, so a change right after activation is
    // still counted.
    WatchProbe(const QString &dir)
    {
        watch.OnChange = [this] { ++reports; };
        watch.SetDirectory(dir);
        watch.SetActive(true);
    }
};

void AppendTo(const QString &path, const QByteArray &bytes)
{
    // QFile closes when it leaves scope, so the bytes are written when AppendTo returns.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

TEST(DirectoryWatch, AFileWrittenInPlaceIsReported)
{
    QTemporaryDir tmp;
    const QString file = test::WriteFile(tmp.filePath(QStringLiteral("data.txt")), "one");
    WatchProbe probe(tmp.path());
    EXPECT_TRUE(probe.watch.Watching());
    // Directory() returns the path with a trailing '/'.
    EXPECT_EQ(probe.watch.Directory(), tmp.path() + QLatin1Char('/'));
    AppendTo(file, "two");
    EXPECT_TRUE(test::WaitFor([&] { return probe.reports > 0; }, 5000));
}

TEST(DirectoryWatch, SeveralQuickChangesAreReportedOnce)
{
    QTemporaryDir tmp;
    WatchProbe probe(tmp.path());
    // Ten files written back to back must give a single report.
    for (int i = 0; i < 10; ++i)
        test::WriteFile(tmp.filePath(QStringLiteral("f%1").arg(i)), "x");
    ASSERT_TRUE(test::WaitFor([&] { return probe.reports > 0; }, 5000));
    test::WaitFor([] { return false; }, 400); // anything still pending would arrive now
    EXPECT_EQ(probe.reports, 1);
}

TEST(DirectoryWatch, AContinuousBurstIsReportedWhileItLasts)
{
    QTemporaryDir tmp;
    const QString file = test::WriteFile(tmp.filePath(QStringLiteral("log.txt")), "");
    WatchProbe probe(tmp.path());
    // Writes every 20 ms for 1.5 s: a watch that waits for quiet would only
    // speak after the last one.
    int writes = 0, writesSeen = 0;
    probe.watch.OnChange = [&] {
        ++probe.reports;
        writesSeen = writes;
    };
    int reportsBeforeLastWrite = 0;
    QDeadlineTimer burst(1500);
    while (!burst.hasExpired()) {
        // Taken before each write, so after the loop it holds the reports seen before the last
        // write; one or more shows the watch reported during the burst rather than only after it.
        reportsBeforeLastWrite = probe.reports;
        AppendTo(file, "line\n");
        ++writes;
        // Events are processed inside the loop so reports can arrive while writes go on.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(20);
    }
    EXPECT_GE(reportsBeforeLastWrite, 1);
    // ... and the last write is reported too.
    EXPECT_TRUE(test::WaitFor([&] { return writesSeen == writes; }, 5000));
}

TEST(DirectoryWatch, FoldersToWatchMustExist)
{
    QTemporaryDir tmp;
    TDirectoryWatch watch;
    try {
        // Activating without a folder throws a VornError and leaves the watch inactive.
        watch.SetActive(true);
        FAIL() << "activated without a folder";
    } catch (const VornError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Pasta inválida: ")));
    }
    EXPECT_FALSE(watch.Active());

    watch.SetDirectory(tmp.path());
    const QString missing = tmp.filePath(QStringLiteral("missing"));
    try {
        // A missing folder is refused with its path plus '/' in the message, and the folder set
        // before is kept.
        watch.SetDirectory(missing);
        FAIL() << "accepted a missing folder";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pasta inválida: ") + missing + QLatin1Char('/'));
    }
    EXPECT_EQ(watch.Directory(), tmp.path() + QLatin1Char('/'));

    watch.SetActive(true);
    // An empty folder turns the watch off and clears the folder.
    watch.SetDirectory(QString());
    EXPECT_FALSE(watch.Active());
    EXPECT_TRUE(watch.Directory().isEmpty());
}

TEST(DirectoryWatch, AVanishedFolderStopsTheWatchUntilANewOneIsGiven)
{
    QTemporaryDir tmp;
    const QString gone = tmp.filePath(QStringLiteral("gone"));
    const QString next = tmp.filePath(QStringLiteral("next"));
    QDir().mkpath(gone);
    QDir().mkpath(next);
    WatchProbe probe(gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // Once the folder is gone, Watching turns false while Active stays true.
    EXPECT_TRUE(test::WaitFor([&] { return !probe.watch.Watching(); }, 5000));
    EXPECT_TRUE(probe.watch.Active());
    // Recreated, it is a new folder the old notification does not cover:
    // the watch only follows once it is given a folder again.
    probe.watch.SetDirectory(next);
    EXPECT_TRUE(probe.watch.Watching());
    probe.reports = 0;
    test::WriteFile(next + QStringLiteral("/new.txt"), "n");
    EXPECT_TRUE(test::WaitFor([&] { return probe.reports > 0; }, 5000));
}

TEST(DirectoryWatch, SubfoldersWhenAsked)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath(QStringLiteral("a/b")));
    WatchProbe probe(tmp.path());
    // Turned on after activation, subfolder watching covers folders that already exist, such as
    // a/b.
    probe.watch.SetWatchSubDirs(true);
    test::WriteFile(tmp.filePath(QStringLiteral("a/b/deep.txt")), "d");
    ASSERT_TRUE(test::WaitFor([&] { return probe.reports > 0; }, 5000));
    // A folder made after the start is followed too.
    QDir().mkpath(tmp.filePath(QStringLiteral("later")));
    // Making a folder below is itself a change and brings a second report.
    ASSERT_TRUE(test::WaitFor([&] { return probe.reports > 1; }, 5000));
    test::WaitFor([] { return false; }, 300); // let that report pass
    // Reports so far; a write inside "later" must add one more, showing that the new folder is
    // followed.
    const int settled = probe.reports;
    test::WriteFile(tmp.filePath(QStringLiteral("later/inside.txt")), "i");
    EXPECT_TRUE(test::WaitFor([&] { return probe.reports > settled; }, 5000));
}

// --- vorn diff --------------------------------------------------------------

struct VornRun
{
    int code;
    QString out, err;
};

// Runs vorn with the arguments as given, waits up to 60 seconds, and decodes both streams as UTF-8
// for text comparison.
VornRun RunVorn(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VORN_BIN), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(CliDiffFolders, RowsThenStatus)
{
    QTemporaryDir tmp;
    // Trailing blanks in both folder names.
    const QString left = tmp.filePath(QStringLiteral("one ")), right = tmp.filePath(QStringLiteral("two "));
    // lib/a.prg and edit.txt differ in bytes and in time, gone.txt exists only on the left, and
    // new only on the right.
    MakeTree(left, {{"sub/"}, {"lib/a.prg", "a"}, {"same.txt", "s"}, {"edit.txt", "a", 0}, {"gone.txt", "g"}});
    MakeTree(right, {{"sub/"}, {"lib/a.prg", "b", 5}, {"same.txt", "s"}, {"edit.txt", "b", 5}, {"new/"}});
    const VornRun run = RunVorn({QStringLiteral("diff"), left, right});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Folder rows come before file rows, each group sorted by name, and the status line follows
    // the rows.
    EXPECT_EQ(run.out, QStringLiteral("M D lib\n"
                                      "A D new\n"
                                      "= D sub\n"
                                      "M F edit.txt\n"
                                      "D F gone.txt\n"
                                      "= F same.txt\n"
                                      "  1 pasta(s) adicionada(s), 1 pasta(s) modificada(s), 1 arquivo(s) modificado(s), "
                                      "1 arquivo(s) excluído(s)\n"));
    // By content the file below lib still differs (other bytes).
    const VornRun byContent = RunVorn({QStringLiteral("diff"), left, right, QStringLiteral("--content")});
    EXPECT_TRUE(byContent.out.startsWith(QStringLiteral("M D lib\n"))) << byContent.out.toStdString();

}

TEST(CliDiffFolders, AFolderThatCannotBeReadFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    QTemporaryDir tmp;
    const QString left = tmp.filePath(QStringLiteral("left")), closed = tmp.filePath(QStringLiteral("closed"));
    MakeTree(left, {{"a.txt", "a"}});
    MakeTree(closed, {{"b.txt", "b"}});
    // With every permission removed from the right-hand folder, vorn must exit with 1, print
    // nothing on standard output and name that folder in its error.
    QFile::setPermissions(closed, QFileDevice::Permissions());
    const VornRun run = RunVorn({QStringLiteral("diff"), left, closed});
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(closed)) << run.err.toStdString();
}

} // namespace
