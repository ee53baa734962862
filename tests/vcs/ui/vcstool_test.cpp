// Version control in the window, on a real repository: the margin marks
// follow the typing, the hunk's popup stages exactly its hunk and reverts it
// as one undo step, the branch shows in the status bar and the page lists
// the staged file; a conflict is resolved from the commands.
#include "vcs/ui/vcstool.h"

#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Repo makes a fresh git repository in a temporary directory and points git at a config file of
// its own, so user and system settings on the machine cannot change what the tests see. The
// environment variables are set for the whole process and are not restored when Repo goes away;
// each Repo points them at its own file.
struct Repo
{
    // dir holds the work tree and settings holds the config file; QTemporaryDir removes both when
    // the Repo is destroyed.
    QTemporaryDir dir, settings;
    QString root;
    Repo()
    {
        root = dir.path();
        // The identity lets commit succeed without asking, and defaultBranch = main is the name
        // the branch test waits for in the status bar.
        const QString config = test::WriteFile(settings.filePath(QStringLiteral("gitconfig")),
                                               "[user]\n\tname = Ana\n\temail = ana@example.org\n[init]\n\tdefaultBranch = main\n");
        // Both variables are set before init, so the repository is created on branch main under
        // this config alone.
        qputenv("GIT_CONFIG_GLOBAL", config.toUtf8());
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        Git({QStringLiteral("init"), QStringLiteral("-q")});
    }
    // Runs one git command in root and returns its standard output. A failure is recorded as a
    // non-fatal test failure with the runner's message, and the output is still returned, so the
    // test goes on.
    QByteArray Git(const QStringList &args)
    {
        const TGitResult r = TGitRunner(root).Run(args);
        EXPECT_TRUE(r.Ok()) << r.Message().toStdString();
        return r.out;
    }
    void Commit(const char *message)
    {
        // -A stages deletions and new files too, so each commit records the work tree exactly as
        // written.
        Git({QStringLiteral("add"), QStringLiteral("-A")});
        Git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QString::fromUtf8(message)});
    }
};

// Returns the first visible widget named GitHunkPopup among all the application's widgets, or
// null. The visibility check skips popups that were closed but still exist.
QFrame *Popup()
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == u"GitHunkPopup" && w->isVisible())
            return static_cast<QFrame *>(w);
    return nullptr;
}

// Tests one bit of the line's marker mask; for marker 3 the mask is 8. The marker number must be
// below 32.
bool Marked(QsciScintilla *sci, int line, int marker) { return (sci->markersAtLine(line) & (1u << marker)) != 0; }

} // namespace

TEST(VcsUi, MarksFollowTypingAndTheHunkPopupStagesAndReverts)
{
    if (TGitRunner::Program().isEmpty())
        GTEST_SKIP() << "git is not installed";
    Repo repo;
    QByteArray text;
    // Builds twenty lines, "? 1" to "? 20", each ending in a newline, so the editor reports 21
    // lines counting the empty one after the last newline.
    for (int i = 1; i <= 20; ++i)
        text += "? " + QByteArray::number(i) + '\n';
    test::WriteFile(repo.root + QStringLiteral("/main.prg"), text);
    repo.Commit("one");
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    desktop.show();
    TVcsTool *tool = desktop.Tool<TVcsTool>();
    ASSERT_NE(tool, nullptr);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(repo.root + QStringLiteral("/main.prg"));
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();

    // Typing: a line changed at the start, one added in the middle, the last deleted.
    sci->insertAt(QStringLiteral("x"), 0, 0);
    sci->insertAt(QStringLiteral("novo\n"), 10, 0);
    const int last = sci->lines() - 2;
    sci->setSelection(last, 0, last + 1, 0);
    sci->removeSelectedText();
    // Only the added mark is waited for. The modified and deleted checks below assume all the
    // marks arrive in the same update.
    ASSERT_TRUE(test::WaitFor([&] { return Marked(sci, 10, TVcsTool::kAddedMarker); })) << "the marks come once typing pauses";
    EXPECT_TRUE(Marked(sci, 0, TVcsTool::kModifiedMarker));
    EXPECT_TRUE(Marked(sci, 19, TVcsTool::kDeletedMarker));
    EXPECT_FALSE(Marked(sci, 5, TVcsTool::kAddedMarker) || Marked(sci, 5, TVcsTool::kModifiedMarker));

    // The branch in the status bar.
    auto *branch = desktop.findChild<QToolButton *>(QStringLiteral("GitBranch"));
    ASSERT_NE(branch, nullptr);
    // startsWith lets the button show more than the branch name after it.
    ASSERT_TRUE(test::WaitFor([&] { return branch->isVisible() && branch->text().startsWith(QStringLiteral("main")); }))
        << branch->text().toStdString();

    // "Preparar bloco" on the added line: the index holds just it.
    Q_EMIT sci->marginClicked(TVcsTool::kChangeMargin, 10, Qt::NoModifier);
    // The popup is looked up right after the signal, so the margin click has to open it before
    // returning.
    QFrame *popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->findChild<QPushButton *>(QStringLiteral("GitStageHunk"))->click();
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle(); }));
    // With -U0 there are no context lines, so the staged diff holds the added line as "+novo".
    EXPECT_TRUE(repo.Git({QStringLiteral("diff"), QStringLiteral("--cached"), QStringLiteral("-U0")}).contains("\n+novo\n"));
    const QByteArray cached = repo.Git({QStringLiteral("diff"), QStringLiteral("--cached"), QStringLiteral("--numstat")});
    // One line added and none deleted: the changed first line and the deleted last line stayed out
    // of the index.
    EXPECT_EQ(cached, "1\t0\tmain.prg\n");
    auto *files = desktop.findChild<QTreeWidget *>(QStringLiteral("GitFiles"));
    ASSERT_NE(files, nullptr);
    // The first top-level item is the group of staged files; it must gain exactly this one file.
    ASSERT_TRUE(test::WaitFor([&] { return files->topLevelItem(0)->childCount() == 1; })) << "the page lists the staged file";

    // "Reverter bloco" on the first line: the committed line is back, one undo takes it away again.
    const QString typed = sci->text();
    Q_EMIT sci->marginClicked(TVcsTool::kChangeMargin, 0, Qt::NoModifier);
    popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->findChild<QPushButton *>(QStringLiteral("GitRevertHunk"))->click();
    // text(0) includes the line's newline.
    EXPECT_EQ(sci->text(0), QStringLiteral("? 1\n"));
    EXPECT_FALSE(Marked(sci, 0, TVcsTool::kModifiedMarker));
    // A single undo has to bring back the whole typed text, so the revert must be recorded as one
    // undo step.
    sci->undo();
    EXPECT_EQ(sci->text(), typed);
}

TEST(VcsUi, AConflictIsResolvedFromTheCommands)
{
    if (TGitRunner::Program().isEmpty())
        GTEST_SKIP() << "git is not installed";
    Repo repo;
    // Three commits make a conflict on the second line: base, then "nosso" on main, then "deles"
    // on branch outro, which starts from base.
    test::WriteFile(repo.root + QStringLiteral("/c.prg"), "a\nbase\nz\n");
    repo.Commit("base");
    repo.Git({QStringLiteral("branch"), QStringLiteral("outro")});
    test::WriteFile(repo.root + QStringLiteral("/c.prg"), "a\nnosso\nz\n");
    repo.Commit("nosso");
    repo.Git({QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("outro")});
    test::WriteFile(repo.root + QStringLiteral("/c.prg"), "a\ndeles\nz\n");
    repo.Commit("deles");
    repo.Git({QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});
    // The merge is run directly rather than through repo.Git because the conflict makes it fail,
    // and Git() would record that as a test failure.
    TGitRunner(repo.root).Run({QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("outro")});

    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    desktop.show();
    TVcsTool *tool = desktop.Tool<TVcsTool>();
    TVornTabSheet *tab = desktop.Editors()->OpenFile(repo.root + QStringLiteral("/c.prg"));
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    ASSERT_TRUE(test::WaitFor([&] { return Marked(sci, 2, TVcsTool::kOursMarker); })) << "our side is coloured";
    EXPECT_TRUE(Marked(sci, 4, TVcsTool::kTheirsMarker));
    // The command acts on the conflict at the cursor, so the cursor is placed inside it first.
    sci->setCursorPosition(2, 0);
    desktop.Actions().Action(QStringLiteral("actGitUseBoth"))->trigger();
    // Both sides are kept, ours first, and the three marker lines are dropped.
    EXPECT_EQ(sci->text(), QStringLiteral("a\nnosso\ndeles\nz\n"));
    // Saving puts the merged text on disk, which is what the index must hold after the file is
    // marked resolved.
    ASSERT_TRUE(tab->Editor()->SaveText());
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle() && tool->Repository().has_value(); }));
    desktop.Actions().Action(QStringLiteral("actGitMarkResolved"))->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle(); }));
    // --diff-filter=U lists unmerged paths; empty output means the conflict is gone from the
    // index.
    EXPECT_EQ(repo.Git({QStringLiteral("diff"), QStringLiteral("--name-only"), QStringLiteral("--diff-filter=U")}), "");
    // ":c.prg" names the file's stage-0 entry in the index, the resolved content.
    EXPECT_EQ(repo.Git({QStringLiteral("show"), QStringLiteral(":c.prg")}), "a\nnosso\ndeles\nz\n");
}

// The page: a changed file discarded after the question, its text kept in
// the backup folder beside it; a commit a hook refuses shows the hook's words.
TEST(VcsUi, DiscardKeepsTheTextAndARefusedCommitShowsWhy)
{
    if (TGitRunner::Program().isEmpty())
        GTEST_SKIP() << "git is not installed";
    Repo repo;
    // The blank in the name checks that paths with spaces reach git intact.
    test::WriteFile(repo.root + QStringLiteral("/a b.prg"), "old\n");
    test::WriteFile(repo.root + QStringLiteral("/c.prg"), "c\n");
    repo.Commit("one");
    test::WriteFile(repo.root + QStringLiteral("/a b.prg"), "my work\n");
    // The hook prints a message on standard error and exits 1, so every commit is refused.
    test::WriteExecutable(repo.root + QStringLiteral("/.git/hooks/pre-commit"), "#!/bin/sh\necho 'falta o cabeçalho' >&2\nexit 1\n");
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    desktop.show();
    TVcsTool *tool = desktop.Tool<TVcsTool>();
    ASSERT_NE(desktop.Editors()->OpenFile(repo.root + QStringLiteral("/c.prg")), nullptr);
    auto *files = desktop.findChild<QTreeWidget *>(QStringLiteral("GitFiles"));
    ASSERT_NE(files, nullptr);
    // The second top-level item is the group of changed files that are not staged.
    QTreeWidgetItem *changed = files->topLevelItem(1);
    // Only "a b.prg" differs from the commit at this point, so the group gains exactly one child.
    ASSERT_TRUE(test::WaitFor([&] { return changed->childCount() == 1; }));
    changed->child(0)->setSelected(true);

    // "No" keeps everything; "Yes" discards, the text kept first.
    prompt.answers = {PromptResult::No};
    // The scripted prompt answers No, so the file must keep the new text.
    desktop.findChild<QPushButton *>(QStringLiteral("GitDiscard"))->click();
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle(); }));
    EXPECT_EQ(test::ReadFile(repo.root + QStringLiteral("/a b.prg")), "my work\n");
    prompt.answers = {PromptResult::Yes};
    desktop.findChild<QPushButton *>(QStringLiteral("GitDiscard"))->click();
    // The wait covers the file's content too, so the check does not depend on when the tool
    // reports idle relative to the write.
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle() && test::ReadFile(repo.root + QStringLiteral("/a b.prg")) == "old\n"; }));
    // The discarded text is kept in __history beside the file, under the file name with ".~1~"
    // appended.
    EXPECT_EQ(test::ReadFile(repo.root + QStringLiteral("/__history/a b.prg.~1~")), "my work\n");

    // A refused commit: the hook's words on the page.
    test::WriteFile(repo.root + QStringLiteral("/c.prg"), "c2\n");
    // c.prg is staged, so the commit has something to record and the hook is the only reason it is
    // refused.
    repo.Git({QStringLiteral("add"), QStringLiteral("c.prg")});
    desktop.findChild<QPlainTextEdit *>(QStringLiteral("GitMessage"))->setPlainText(QStringLiteral("dois"));
    desktop.findChild<QPushButton *>(QStringLiteral("GitCommit"))->click();
    auto *output = desktop.findChild<QPlainTextEdit *>(QStringLiteral("GitOutput"));
    ASSERT_TRUE(test::WaitFor([&] { return tool->Idle() && output->toPlainText().contains(QStringLiteral("falta o cabeçalho")); }))
        << output->toPlainText().toStdString();
    // HEAD still counts just the first commit.
    EXPECT_EQ(repo.Git({QStringLiteral("rev-list"), QStringLiteral("--count"), QStringLiteral("HEAD")}), "1\n");
}
