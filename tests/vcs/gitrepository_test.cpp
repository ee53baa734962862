// The git work tree through the real git, in temporary repositories with a
// configuration of their own (no user or system file is read): finding the
// tree, status, staging one hunk, commits and hooks, blame and history
// across a rename, conflicts, branches, odd names, and the refusals.
#include "vcs/changemarks.h"
#include "vcs/gitrepository.h"

#include "core/text.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::ReadFile;
using vorn::test::WriteExecutable;
using vorn::test::WriteFile;

namespace {

// Each test gets its own temporary folder, with the repository in its "repo" subfolder; the folder
// goes away with the fixture.
class GitRepo : public ::testing::Test
{
protected:
    // Runs once for the suite. The folder is static, so the configuration file outlives every test
    // that reads it.
    static void SetUpTestSuite()
    {
        // A configuration of the tests' own: a clean machine has no
        // user.name, and the developer's own settings must not leak in.
        static QTemporaryDir home;
        // defaultBranch makes every new repository start on "main", which later tests expect. The
        // identity here is what blame's author and the sign-off trailer are checked against.
        const QString config = WriteFile(home.filePath(QStringLiteral("gitconfig")),
                                         "[user]\n\tname = Ana Teste\n\temail = ana@example.org\n"
                                         "[init]\n\tdefaultBranch = main\n[advice]\n\tdetachedHead = false\n");
        // git reads GIT_CONFIG_GLOBAL in place of the user's file, and GIT_CONFIG_NOSYSTEM makes
        // it skip the system file. Both are set on this process, so they hold for the rest of the
        // run.
        qputenv("GIT_CONFIG_GLOBAL", config.toUtf8());
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
    }

    void SetUp() override
    {
        // An empty program path means no git was found, so the test is skipped rather than failed.
        if (TGitRunner::Program().isEmpty())
            GTEST_SKIP() << "git is not installed";
        // The canonical path, so that comparisons with Top(), which comes from git, do not trip
        // over a symbolic link in the temporary folder's path.
        top = QDir(dir.path()).canonicalPath() + QStringLiteral("/repo");
        QDir().mkpath(top);
        Git({"init", "-q"});
    }

    // Arguments are given as UTF-8 literals, so odd names can be written in place.
    QByteArray Git(std::initializer_list<const char *> args, const QByteArray &input = {})
    {
        QStringList list;
        for (const char *a : args)
            list << QString::fromUtf8(a);
        return GitList(list, input);
    }
    QByteArray GitList(const QStringList &args, const QByteArray &input = {})
    {
        TGitRunner git(top);
        // A new runner for each call, rooted at the repository's top.
        const TGitResult r = git.Run(args, input);
        // EXPECT rather than ASSERT: a failing command is recorded, and its output is still
        // returned to the caller.
        EXPECT_TRUE(r.Ok()) << args.join(u' ').toStdString() << ": " << r.Message().toStdString();
        return r.out;
    }
    void Write(const QString &name, const QByteArray &bytes) { WriteFile(top + u'/' + name, bytes); }
    void CommitAll(const char *message)
    {
        // -A stages new, changed and deleted files alike.
        Git({"add", "-A"});
        Git({"commit", "-q", "-m", message});
    }
    // On failure, a nonfatal failure is recorded and a default repository is returned, so callers
    // never dereference an empty optional.
    TGitRepository Open()
    {
        QString why;
        std::optional<TGitRepository> repo = TGitRepository::Open(top, &why);
        EXPECT_TRUE(repo.has_value()) << why.toStdString();
        return repo ? std::move(*repo) : TGitRepository();
    }

    QTemporaryDir dir;
    QString top;
};

// Opening from "src" must climb to the top, and relative paths are given from there.
TEST_F(GitRepo, FindsTheTopFromAFolderInsideAndReadsTheBranch)
{
    Write(QStringLiteral("src/a.prg"), "a\n");
    CommitAll("one");
    QString why;
    std::optional<TGitRepository> repo = TGitRepository::Open(top + QStringLiteral("/src"), &why);
    ASSERT_TRUE(repo) << why.toStdString();
    EXPECT_EQ(repo->Top(), top);
    EXPECT_EQ(repo->RelativePath(top + QStringLiteral("/src/a.prg")), QStringLiteral("src/a.prg"));
    // A path outside the work tree has no relative path, so the result is empty.
    EXPECT_EQ(repo->RelativePath(dir.path() + QStringLiteral("/other.prg")), QString());
    std::optional<TGitStatus> st = repo->Status(&why);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->branch, QStringLiteral("main"));
    EXPECT_FALSE(st->Detached());
    EXPECT_FALSE(st->AnyChange());
}

TEST_F(GitRepo, DetachedHeadAndAheadBehindOfTheUpstream)
{
    Write(QStringLiteral("a.prg"), "a\n");
    CommitAll("one");
    Write(QStringLiteral("a.prg"), "b\n");
    CommitAll("two");
    // A clone whose branch is one commit ahead and one behind its upstream.
    const QString clone = dir.path() + QStringLiteral("/clone");
    // Creates a branch "old" at the first commit.
    Git({"branch", "-q", "old", "HEAD~1"});
    TGitRunner(dir.path()).Run({QStringLiteral("clone"), QStringLiteral("-q"), top, clone});
    TGitRunner c(clone);
    // The clone drops "two" and commits "mine", so it holds one commit its upstream lacks and
    // lacks one the upstream holds: ahead 1, behind 1.
    c.Run({QStringLiteral("reset"), QStringLiteral("-q"), QStringLiteral("--hard"), QStringLiteral("HEAD~1")});
    WriteFile(clone + QStringLiteral("/b.prg"), "x\n");
    c.Run({QStringLiteral("add"), QStringLiteral("b.prg")});
    c.Run({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("mine")});
    QString why;
    std::optional<TGitRepository> cloned = TGitRepository::Open(clone, &why);
    ASSERT_TRUE(cloned) << why.toStdString();
    std::optional<TGitStatus> st = cloned->Status(&why);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->upstream, QStringLiteral("origin/main"));
    EXPECT_EQ(st->ahead, 1);
    EXPECT_EQ(st->behind, 1);

    // HEAD~1 is "one". Checking it out detaches HEAD in the main repository.
    Git({"checkout", "-q", "--detach", "HEAD~1"});
    st = Open().Status(&why);
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->Detached());
    // The oid is the full 40-hex-digit id of the commit.
    EXPECT_EQ(st->oid.size(), 40);
}

TEST_F(GitRepo, StatusSortsStagedChangedUntrackedRenamedAndOddNames)
{
    // A space, quotes, a newline, a leading dash that looks like an option, and "*", which git
    // would treat as a glob.
    const QStringList names{QStringLiteral("com espaço.prg"), QStringLiteral("aspas\"e'.prg"), QStringLiteral("linha\nnova.prg"),
                            QStringLiteral("-traço.prg"), QStringLiteral("*")};
    for (const QString &n : names)
        Write(n, "1\n");
    Write(QStringLiteral("velho.prg"), "v\nv\nv\n");
    CommitAll("one");
    TGitRepository repo = Open();
    QString why;
    // Every odd name: changed in the work tree, then staged by name.
    for (const QString &n : names)
        Write(n, "2\n");
    std::optional<TGitStatus> st = repo.Status(&why);
    ASSERT_TRUE(st);
    // Only the odd names changed, so each one shows up once, changed in the work tree and not
    // staged.
    ASSERT_EQ(st->files.size(), size_t(names.size()));
    for (const TGitFileStatus &f : st->files) {
        EXPECT_TRUE(names.contains(f.path)) << f.path.toStdString();
        EXPECT_TRUE(f.Changed());
        EXPECT_FALSE(f.Staged());
    }
    // "*" staged alone: a pattern would take every file.
    ASSERT_TRUE(repo.Stage({QStringLiteral("*"), QStringLiteral("-traço.prg")}, &why)) << why.toStdString();
    st = repo.Status(&why);
    for (const TGitFileStatus &f : st->files)
        EXPECT_EQ(f.Staged(), f.path == u"*" || f.path == u"-traço.prg") << f.path.toStdString();
    // "*" is unstaged again, so further down it must show as changed but not staged.
    ASSERT_TRUE(repo.Unstage({QStringLiteral("*")}, &why)) << why.toStdString();
    // A rename, an untracked file.
    Git({"mv", "velho.prg", "novo nome.prg"});
    Write(QStringLiteral("solto.prg"), "u\n");
    st = repo.Status(&why);
    ASSERT_TRUE(st);
    int seen = 0;
    for (const TGitFileStatus &f : st->files) {
        if (f.path == u"novo nome.prg") {
            EXPECT_EQ(f.index, 'R');
            EXPECT_EQ(f.origPath, QStringLiteral("velho.prg"));
            ++seen;
        } else if (f.path == u"solto.prg") {
            EXPECT_TRUE(f.untracked);
            ++seen;
        } else if (f.path == u"*") {
            EXPECT_FALSE(f.Staged());
            EXPECT_TRUE(f.Changed());
            ++seen;
        }
    }
    // Counts the three expected entries, so a missing one fails here rather than passing silently.
    EXPECT_EQ(seen, 3);
    // The committed text of an odd name.
    std::optional<QByteArray> old = repo.FileAt(QStringLiteral("HEAD"), QStringLiteral("linha\nnova.prg"), &why);
    ASSERT_TRUE(old) << why.toStdString();
    EXPECT_EQ(*old, "1\n");
    // solto.prg was never committed, so HEAD has no such file and the result is empty.
    EXPECT_FALSE(repo.FileAt(QStringLiteral("HEAD"), QStringLiteral("solto.prg")));
}

TEST_F(GitRepo, DiscardKeepsACopyFirstAndRemovesUntrackedFiles)
{
    Write(QStringLiteral("a b.prg"), "old\n");
    CommitAll("one");
    Write(QStringLiteral("a b.prg"), "new\n");
    Write(QStringLiteral("-novo.prg"), "fresh\n");
    TGitRepository repo = Open();
    QStringList kept;
    QString why;
    // A copy that cannot be kept stops everything.
    EXPECT_FALSE(repo.Discard({QStringLiteral("a b.prg")}, [](const QString &) { return false; }, &why));
    EXPECT_EQ(ReadFile(top + QStringLiteral("/a b.prg")), "new\n");
    ASSERT_TRUE(repo.Discard({QStringLiteral("a b.prg"), QStringLiteral("-novo.prg")},
                             [&kept](const QString &p) {
                                 kept << QString::fromUtf8(ReadFile(p));
                                 return true;
                             },
                             &why))
        << why.toStdString();
    // Copies are kept in the order the paths were given, the tracked file first and then the
    // untracked one.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("new\n"), QStringLiteral("fresh\n")}));
    // The tracked file goes back to its committed text, and the untracked one is removed.
    EXPECT_EQ(ReadFile(top + QStringLiteral("/a b.prg")), "old\n");
    EXPECT_FALSE(QFile::exists(top + QStringLiteral("/-novo.prg")));
}

// Three hunks (start, middle, end) in a file with an odd name; each one
// staged alone shows in `git diff --cached` as exactly that hunk, and the
// work tree keeps the others.
TEST_F(GitRepo, StagesExactlyOneHunk)
{
    QByteArray text;
    for (int i = 1; i <= 30; ++i)
        text += "linha " + QByteArray::number(i) + '\n';
    // A leading dash and quotes in the name test how the patch writes the path.
    const QString name = QStringLiteral("-um \"arquivo\".prg");
    Write(name, text);
    CommitAll("one");
    QString edited = QString::fromUtf8(text);
    edited.replace(QStringLiteral("linha 1\n"), QStringLiteral("primeira\n"));
    edited.replace(QStringLiteral("linha 15\n"), QString());
    edited += QStringLiteral("fim\n");
    Write(name, edited.toUtf8());
    TGitRepository repo = Open();
    QString why;
    std::optional<QByteArray> old = repo.FileAt(QStringLiteral("HEAD"), name, &why);
    ASSERT_TRUE(old);
    struct Case
    {
        int hunk;
        QByteArray expected; // the changed lines of `git diff --cached`
    };
    const Case cases[] = {{0, "-linha 1\n+primeira\n"}, {1, "-linha 15\n"}, {2, "+fim\n"}};
    for (const Case &c : cases) {
        // Empties the index back to HEAD, leaving the work tree alone, so the cached diff shows
        // only the hunk staged in this round.
        Git({"reset", "-q"});
        TChangeMarks marks;
        marks.SetBase(QString::fromUtf8(*old));
        // Built afresh each round against the HEAD text, so hunk indexes are the same in every
        // round.
        ASSERT_EQ(marks.Update(edited).size(), 3u);
        ASSERT_TRUE(repo.ApplyToIndex(marks.HunkPatch(marks.Hunks()[size_t(c.hunk)], name), &why))
            << why.toStdString() << "\n"
            << marks.HunkPatch(marks.Hunks()[size_t(c.hunk)], name).toStdString();
        // -U0 leaves out context lines, so only changed lines and headers remain to be filtered.
        const QByteArray cached = Git({"diff", "--cached", "-U0", "--no-color"});
        QByteArray changed;
        for (const QByteArray &l : cached.split('\n'))
            if ((l.startsWith('+') || l.startsWith('-')) && !l.startsWith("+++") && !l.startsWith("---"))
                changed += l + '\n';
        EXPECT_EQ(changed, c.expected) << "hunk " << c.hunk;
        // Staging went to the index only: the file on disk still has all three edits.
        EXPECT_EQ(ReadFile(top + u'/' + name), edited.toUtf8());
    }
}

TEST_F(GitRepo, StagesAHunkAtTheEndOfAFileWithoutALastLineEnd)
{
    // The committed text has no line end after "b".
    Write(QStringLiteral("a.prg"), "a\nb");
    CommitAll("one");
    TGitRepository repo = Open();
    TChangeMarks marks;
    marks.SetBase(QStringLiteral("a\nb"));
    ASSERT_EQ(marks.Update(QStringLiteral("a\nb\nc")).size(), 1u);
    QString why;
    ASSERT_TRUE(repo.ApplyToIndex(marks.HunkPatch(marks.Hunks()[0], QStringLiteral("a.prg")), &why)) << why.toStdString();
    // The work tree still holds "a\nb", so the empty revision reads the index here, and the index
    // must end without a final line end.
    EXPECT_EQ(*repo.FileAt(QString(), QStringLiteral("a.prg")), "a\nb\nc");
}

// A DOS file in Windows-1252 with CRLF line ends: the patch carries the
// file's own bytes, so git applies it and the index gets exactly them.
TEST_F(GitRepo, StagesAHunkOfACrLfWindows1252File)
{
    // The file is written as raw bytes: one non-ASCII byte and CRLF line ends.
    Write(QStringLiteral("dos.prg"), "ol\xe1\r\nmeio\r\nfim\r\n");
    CommitAll("one");
    TGitRepository repo = Open();
    const DecodedText base = DecodeTextBytes(*repo.FileAt(QStringLiteral("HEAD"), QStringLiteral("dos.prg")));
    ASSERT_EQ(base.encoding, TextEncoding::Windows1252);
    TChangeMarks marks;
    marks.SetBase(base.text);
    QString edited = base.text;
    edited.replace(QStringLiteral("meio"), QStringLiteral("cora\u00e7\u00e3o"));
    edited += QStringLiteral("novo\r\n");
    // The "meio" change is hunk 0 and the appended "novo" line is hunk 1.
    ASSERT_EQ(marks.Update(edited).size(), 2u);
    QString why;
    // The patch is written with the detected encoding, so the index gets the same single bytes the
    // file uses for these characters.
    ASSERT_TRUE(repo.ApplyToIndex(marks.HunkPatch(marks.Hunks()[0], QStringLiteral("dos.prg"), base.encoding), &why)) << why.toStdString();
    // Only hunk 0 was staged, so "novo" is missing, and CRLF is kept throughout.
    EXPECT_EQ(*repo.FileAt(QString(), QStringLiteral("dos.prg")), "ol\xe1\r\ncora\xe7\xe3o\r\nfim\r\n");
}

TEST_F(GitRepo, ARefusingHookIsShownWithItsOutputAndASignedAmend)
{
    Write(QStringLiteral("a.prg"), "a\n");
    CommitAll("one");
    // The hook writes to stderr and exits with 1, which makes git refuse the commit.
    WriteExecutable(top + QStringLiteral("/.git/hooks/pre-commit"), "#!/bin/sh\necho 'proibido: falta o cabeçalho' >&2\nexit 1\n");
    Write(QStringLiteral("a.prg"), "b\n");
    TGitRepository repo = Open();
    QString why, output;
    ASSERT_TRUE(repo.Stage({QStringLiteral("a.prg")}, &why));
    // On refusal the hook's own text must reach the output shown to the user.
    EXPECT_FALSE(repo.Commit(QStringLiteral("dois"), {}, &output));
    EXPECT_TRUE(output.contains(QStringLiteral("proibido: falta o cabeçalho"))) << output.toStdString();
    QFile::remove(top + QStringLiteral("/.git/hooks/pre-commit"));
    ASSERT_TRUE(repo.Commit(QStringLiteral("dois\n\ncorpo"), {}, &output)) << output.toStdString();
    // Three commits are made, yet the count is 2, so one of these flags amends. The trailer in the
    // last message shows the other adds a sign-off.
    ASSERT_TRUE(repo.Commit(QStringLiteral("dois, emendado"), {true, true}, &output)) << output.toStdString();
    EXPECT_EQ(Git({"rev-list", "--count", "HEAD"}).trimmed(), "2");
    EXPECT_EQ(repo.LastMessage(), QStringLiteral("dois, emendado\n\nSigned-off-by: Ana Teste <ana@example.org>"));
}

// A file renamed in a later commit: its lines are blamed on the commit
// that wrote them under the old name, and its history goes past the rename.
TEST_F(GitRepo, BlameAndHistoryFollowARename)
{
    Write(QStringLiteral("velho nome.prg"), "um\ndois\ntrês\n");
    CommitAll("primeiro");
    Git({"mv", "velho nome.prg", "novo.prg"});
    CommitAll("renomeado");
    Write(QStringLiteral("novo.prg"), "um\nDOIS\ntrês\n");
    CommitAll("segundo");
    TGitRepository repo = Open();
    QString why;
    // No text and 0 returned every line of the committed file, three here.
    std::optional<std::vector<TBlameLine>> blame = repo.Blame(QStringLiteral("novo.prg"), std::nullopt, 0, &why);
    ASSERT_TRUE(blame) << why.toStdString();
    ASSERT_EQ(blame->size(), 3u);
    EXPECT_EQ((*blame)[0].summary, QStringLiteral("primeiro"));
    // The first line was written before the rename, so it is blamed under the old name.
    EXPECT_EQ((*blame)[0].fileName, QStringLiteral("velho nome.prg"));
    EXPECT_EQ((*blame)[0].author, QStringLiteral("Ana Teste"));
    EXPECT_EQ((*blame)[1].summary, QStringLiteral("segundo"));
    EXPECT_EQ((*blame)[2].summary, QStringLiteral("primeiro"));
    // finalLine counts from 1: the third line is 3.
    EXPECT_EQ((*blame)[2].finalLine, 3);
    // One line of the text as the editor has it: an edited line is nobody's yet.
    blame = repo.Blame(QStringLiteral("novo.prg"), QByteArray("um\nDOIS\nquatro\n"), 3, &why);
    ASSERT_TRUE(blame) << why.toStdString();
    ASSERT_EQ(blame->size(), 1u);
    EXPECT_TRUE((*blame)[0].uncommitted);

    // Newest first, and the rename commit is among the three entries, so the history reaches the
    // commit made under the old name.
    std::optional<std::vector<TLogEntry>> log = repo.Log(QStringLiteral("novo.prg"), 0, &why);
    ASSERT_TRUE(log) << why.toStdString();
    ASSERT_EQ(log->size(), 3u);
    EXPECT_EQ((*log)[0].subject, QStringLiteral("segundo"));
    EXPECT_EQ((*log)[2].subject, QStringLiteral("primeiro"));
    EXPECT_EQ((*log)[2].fileName, QStringLiteral("velho nome.prg"));
    // Each version's text is read under its own name.
    EXPECT_EQ(*repo.FileAt((*log)[2].commit, (*log)[2].fileName), "um\ndois\ntrês\n");
}

// A merge conflict resolved by each choice, then marked resolved.
TEST_F(GitRepo, MergeConflictResolvedByEachChoice)
{
    struct Case
    {
        TConflictChoice choice;
        QByteArray expected;
    };
    const Case cases[] = {{TConflictChoice::Ours, "início\nnosso\nfim\n"},
                          {TConflictChoice::Theirs, "início\ndeles\nfim\n"},
                          {TConflictChoice::Both, "início\nnosso\ndeles\nfim\n"}};
    Write(QStringLiteral("c.prg"), "início\nbase\nfim\n");
    CommitAll("base");
    // "outro" branches off at "base". Each side then changes the same middle line, so merging is
    // certain to conflict.
    Git({"branch", "outro"});
    Write(QStringLiteral("c.prg"), "início\nnosso\nfim\n");
    CommitAll("nosso");
    Git({"switch", "-q", "outro"});
    Write(QStringLiteral("c.prg"), "início\ndeles\nfim\n");
    CommitAll("deles");
    Git({"switch", "-q", "main"});
    for (const Case &c : cases) {
        // Puts the index and work tree back to main's commit, dropping the previous round's merge
        // before merging again.
        Git({"reset", "-q", "--hard"});
        // Run directly rather than through Git(), because a conflicting merge fails and Git()
        // would record that as a test failure.
        TGitRunner(top).Run({QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("outro")});
        TGitRepository repo = Open();
        QString why;
        std::optional<TGitStatus> st = repo.Status(&why);
        ASSERT_TRUE(st);
        ASSERT_EQ(st->files.size(), 1u);
        EXPECT_TRUE(st->files[0].conflicted);
        const QString text = QString::fromUtf8(ReadFile(top + QStringLiteral("/c.prg")));
        const std::vector<TConflict> conflicts = FindConflicts(text);
        ASSERT_EQ(conflicts.size(), 1u);
        // Each choice rewrites only the marked lines; the lines around them stay.
        Write(QStringLiteral("c.prg"), ResolveConflict(text, conflicts[0], c.choice).toUtf8());
        EXPECT_TRUE(FindConflicts(QString::fromUtf8(ReadFile(top + QStringLiteral("/c.prg")))).empty());
        ASSERT_TRUE(repo.Stage({QStringLiteral("c.prg")}, &why));
        // Our side alone equals HEAD: nothing left to show.
        st = repo.Status(&why);
        ASSERT_TRUE(st);
        for (const TGitFileStatus &f : st->files)
            EXPECT_FALSE(f.conflicted);
        // The empty revision reads the index, which must now hold exactly the resolved text.
        EXPECT_EQ(*repo.FileAt(QString(), QStringLiteral("c.prg")), c.expected);
    }
}

TEST_F(GitRepo, SwitchingBranchesRefusesToLoseChangesInGitsOwnWords)
{
    Write(QStringLiteral("a.prg"), "a\n");
    CommitAll("one");
    Git({"switch", "-q", "-c", "outro"});
    Write(QStringLiteral("a.prg"), "b\n");
    CommitAll("two");
    Git({"switch", "-q", "main"});
    TGitRepository repo = Open();
    // Local branches come back sorted by name.
    EXPECT_EQ(repo.LocalBranches(), (QStringList{QStringLiteral("main"), QStringLiteral("outro")}));
    // a.prg differs between the two branches, so this edit would be lost by switching.
    Write(QStringLiteral("a.prg"), "minha edição\n");
    QString why;
    EXPECT_FALSE(repo.SwitchBranch(QStringLiteral("outro"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("would be overwritten"))) << why.toStdString();
    // The refusal left the edit on disk.
    EXPECT_EQ(ReadFile(top + QStringLiteral("/a.prg")), "minha edição\n");
    // A name that looks like an option must not be passed to git as one.
    EXPECT_FALSE(repo.SwitchBranch(QStringLiteral("--orphan"), &why));
    // With the committed text restored, nothing is in the way and the switch goes through.
    Write(QStringLiteral("a.prg"), "a\n");
    EXPECT_TRUE(repo.SwitchBranch(QStringLiteral("outro"), &why)) << why.toStdString();
    EXPECT_EQ(repo.Status(&why)->branch, QStringLiteral("outro"));
}

// Push to a bare repository, fetch and pull in a second clone; without a
// remote, git's own refusal.
TEST_F(GitRepo, FetchPullAndPushWithTheirOutput)
{
    Write(QStringLiteral("a.prg"), "a\n");
    CommitAll("one");
    TGitRepository repo = Open();
    QString output;
    // No remote is set up yet, so git refuses, and its message comes back in the output.
    EXPECT_FALSE(repo.Remote(QStringLiteral("push"), &output));
    EXPECT_FALSE(output.isEmpty());

    const QString bare = dir.path() + QStringLiteral("/origem.git");
    const QString other = dir.path() + QStringLiteral("/outra cópia");
    TGitRunner(dir.path()).Run({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), bare});
    Git({"remote", "add", "origin", bare.toUtf8().constData()});
    // -u sets origin/main as the upstream, which the later push relies on.
    Git({"push", "-q", "-u", "origin", "main"});
    // The second clone is made before "two" is committed, so it starts one commit behind.
    TGitRunner(dir.path()).Run({QStringLiteral("clone"), QStringLiteral("-q"), bare, other});
    Write(QStringLiteral("a.prg"), "b\n");
    CommitAll("two");
    ASSERT_TRUE(repo.Remote(QStringLiteral("push"), &output)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("main -> main"))) << output.toStdString();

    QString why;
    std::optional<TGitRepository> second = TGitRepository::Open(other, &why);
    ASSERT_TRUE(second) << why.toStdString();
    ASSERT_TRUE(second->Remote(QStringLiteral("fetch"), &output)) << output.toStdString();
    // Fetch only updates the remote branch, so the clone is now one behind.
    EXPECT_EQ(second->Status(&why)->behind, 1);
    ASSERT_TRUE(second->Remote(QStringLiteral("pull"), &output)) << output.toStdString();
    EXPECT_EQ(ReadFile(other + QStringLiteral("/a.prg")), "b\n");
    // Pull brings in the new commit: the file changes and nothing is left behind.
    EXPECT_EQ(second->Status(&why)->behind, 0);
}

// Where there is no work tree, the reason.
TEST_F(GitRepo, OutsideAWorkTreeABareFolderAndNoGitSayWhy)
{
    QString why;
    const QString outside = dir.path() + QStringLiteral("/fora");
    QDir().mkpath(outside);
    // GIT_CEILING_DIRECTORIES keeps git from finding a repository above the
    // temporary folder.
    const auto ceiling = [this](TGitRunner &git) { git.environment << QStringLiteral("GIT_CEILING_DIRECTORIES=") + dir.path(); };
    EXPECT_FALSE(TGitRepository::Open(outside, &why, ceiling));
    EXPECT_TRUE(why.contains(QStringLiteral("not a git repository"))) << why.toStdString();

    const QString bare = dir.path() + QStringLiteral("/nu.git");
    TGitRunner(dir.path()).Run({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), bare});
    why.clear();
    // A bare repository has no work tree to open.
    EXPECT_FALSE(TGitRepository::Open(bare, &why, ceiling));
    EXPECT_FALSE(why.isEmpty());
    why.clear();
    // Inside the .git folder itself there is no work tree either.
    EXPECT_FALSE(TGitRepository::Open(top + QStringLiteral("/.git"), &why));
    EXPECT_FALSE(why.isEmpty());

    const QByteArray path = qgetenv("PATH");
    // PATH now holds only the temporary folder, where there is no git. It is restored right after
    // each call so the later calls find git again.
    qputenv("PATH", QFile::encodeName(dir.path()));
    why.clear();
    EXPECT_FALSE(TGitRepository::Open(top, &why));
    qputenv("PATH", path);
    EXPECT_TRUE(why.contains(QStringLiteral("git"))) << why.toStdString();
    TGitRunner git(top);
    qputenv("PATH", QFile::encodeName(dir.path()));
    // This runner was built while PATH was good, yet it cannot start once git is gone from PATH at
    // Run time.
    const TGitResult r = git.Run({QStringLiteral("status")});
    qputenv("PATH", path);
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(r.why.isEmpty());
}

// A repository owned by another user: git's own safe.directory advice.
TEST_F(GitRepo, ARepositoryOfAnotherUserGetsGitsSafeDirectoryMessage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a folder's owner needs root";
    // Hands the repository folder to another user and group id, so git's ownership check refuses
    // it.
    ASSERT_EQ(chown(QFile::encodeName(top).constData(), 65534, 65534), 0);
    QString why;
    EXPECT_FALSE(TGitRepository::Open(top, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("safe.directory"))) << why.toStdString();
}

TEST_F(GitRepo, ACancelledRunEndsTheChild)
{
    TGitRunner git(top);
    // Cancelling is requested from the start, so the run must end the git child and the hook it
    // started instead of waiting for the sleep.
    git.cancelRequested = [] { return true; };
    // A hook that would sleep for a minute.
    WriteExecutable(top + QStringLiteral("/.git/hooks/pre-commit"), "#!/bin/sh\nsleep 60\n");
    Write(QStringLiteral("a.prg"), "a\n");
    // Goes through a separate runner that is never cancelled, so the file really gets staged.
    Git({"add", "a.prg"});
    const TGitResult r = git.Run({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("x")});
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(r.why.isEmpty());
}

} // namespace
