// Going anywhere by typing: quick open, the command palette, the project's
// symbols, and the editor's find bar.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "search/ui/findbar.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "workbench/ui/quickpick.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/quickopentool.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Project
{
    // Members are built in declaration order, so home's folders exist before the constructor body
    // hands them to LoadBuildEnvironment.
    test::ProgramHome home;
    QTemporaryDir dir;
    QString root;
    Project()
    {
        root = dir.path();
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        test::WriteFile(root + "/src/reports.prg", "CLASS TReport\n   METHOD Print()\nENDCLASS\n\n"
                                                   "METHOD Print() CLASS TReport\n   RETURN NIL\n\n"
                                                   "PROCEDURE PrintAll()\n   RETURN\n");
        test::WriteFile(root + "/notes/todo.txt", "later\n");
        QByteArray project = test::ReadFile(root + "/hello.Vorn");
        // Splices a unit entry in just before the closing tag, so reports.prg counts as a project
        // file once hello.Vorn is opened.
        project.replace("</project>", "   <unit filename=\"src/reports.prg\" compile=\"Sim\">\r\n</project>");
        test::WriteFile(root + "/hello.Vorn", project);
        // Runs with an empty compiler list and a default prompt, under this project's own program
        // folders.
        LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    }
};

// Members are built in order (project, prompt, desktop) and destroyed in reverse, so the desktop
// goes before the prompt and the temporary folder.
struct Window
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop{p.home.folders};
    Window()
    {
        // The window must be shown and active for QApplication::focusWidget and the key clicks
        // sent to it to reach the desktop; EXPECT lets the test go on and report more if the wait
        // fails.
        desktop.show();
        desktop.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&desktop));
    }
    // One picker, owned by the quick open tool, serves quick open, the command palette and
    // workspace symbols alike.
    TQuickPick *pick() { return desktop.Tool<TQuickOpenTool>()->Pick(); }
    // Gives the captions of the items left after filtering, in their ranked order, so tests can
    // check both membership and ranking.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const TQuickPickItem *item : pick()->Shown())
            texts << item->text;
        return texts;
    }
    // Focusing the editor and flushing events makes it the focus widget, so the shortcut sent next
    // by press starts from the editor.
    QsciScintilla *openSource(const QString &file)
    {
        TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
        EXPECT_TRUE(tab && tab->Editor());
        QsciScintilla *sci = tab->Editor()->Texto();
        sci->setFocus();
        QApplication::processEvents();
        return sci;
    }
    // The command's key, typed where the keyboard is.
    void press(QLatin1StringView command)
    {
        // Reads the key the action registry gives the command, so the test follows any change of
        // binding; ASSERT in a void helper returns early when there is none.
        const QKeySequence keys = desktop.Actions().Action(QString(command))->shortcut();
        ASSERT_FALSE(keys.isEmpty()) << command.data();
        // Only the first combination of the sequence is sent, and it goes to the focused widget,
        // as a user's keypress would.
        QTest::keyClick(QApplication::focusWidget(), keys[0].key(), keys[0].keyboardModifiers());
        QApplication::processEvents();
    }
};

} // namespace

TEST(QuickOpen, TypedNameOpensTheFileOpenAndProjectFilesFirst)
{
    Window w;
    // The project is opened first so that reports.prg ranks as a project file and not just as a
    // file in the folder.
    ASSERT_TRUE(w.desktop.OpenProjectFile(w.p.root + "/hello.Vorn"));
    w.openSource(w.p.root + "/src/greeting.prg");
    w.press(cmd::SearchQuickOpen);
    ASSERT_TRUE(w.pick()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.pick()->Input());
    // Nothing typed: the open file, then the project's, then the folder's others.
    QStringList shown = w.shownTexts();
    ASSERT_GE(shown.size(), 5);
    EXPECT_EQ(shown.first(), QStringLiteral("greeting.prg"));
    EXPECT_LT(shown.indexOf(QStringLiteral("reports.prg")), shown.indexOf(QStringLiteral("todo.txt")));
    EXPECT_LT(shown.indexOf(QStringLiteral("hello.prg")), shown.indexOf(QStringLiteral("README.md")));

    // Fuzzy: "rpts" is reports.prg, first.
    QTest::keyClicks(w.pick()->Input(), "rpts");
    shown = w.shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("reports.prg"));
    EXPECT_FALSE(shown.contains(QStringLiteral("greeting.prg")));
    QTest::keyClick(w.pick()->Input(), Qt::Key_Return);
    EXPECT_FALSE(w.pick()->isVisible());
    // The test expects the tab just opened at GetTab(-1).
    TVornTabSheet *tab = w.desktop.Editors()->GetTab(-1);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->FileName().endsWith(QStringLiteral("/src/reports.prg")));
    // Enter hands the keyboard to the opened file's editor, not back to where the picker was
    // called from.
    EXPECT_EQ(QApplication::focusWidget(), tab->Editor()->Texto());

    // A folder's name in the path finds its files; Esc leaves things as they were.
    w.press(cmd::SearchQuickOpen);
    QTest::keyClicks(w.pick()->Input(), "notes/");
    EXPECT_EQ(w.shownTexts(), QStringList{QStringLiteral("todo.txt")});
    QTest::keyClick(w.pick()->Input(), Qt::Key_Escape);
    EXPECT_FALSE(w.pick()->isVisible());
    // Esc opened nothing: the only tabs are greeting.prg and reports.prg.
    EXPECT_EQ(w.desktop.Editors()->Count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), tab->Editor()->Texto());
}

TEST(CommandPalette, RunsTheChosenCommandAndNeverADisabledOne)
{
    Window w;
    // Two known lines, with the caret at the very start, so duplicating the line copies "first".
    const QString file = w.p.root + "/src/a.prg";
    test::WriteFile(file, "first\nsecond\n");
    QsciScintilla *sci = w.openSource(file);
    sci->setCursorPosition(0, 0);
    w.press(cmd::ViewCommandPalette);
    ASSERT_TRUE(w.pick()->isVisible());
    // Every command is there, with its key and whether it can run now.
    const auto shown = w.pick()->Shown();
    auto find = [&](const QString &text) -> const TQuickPickItem * {
        for (const TQuickPickItem *item : shown)
            if (item->text == text)
                return item;
        return nullptr;
    };
    const TQuickPickItem *duplicate = find(QStringLiteral("Duplicar linha"));
    ASSERT_NE(duplicate, nullptr);
    // The shortcut is compared in native text form, so the expectation holds on each platform's
    // own key naming.
    EXPECT_EQ(duplicate->keys, QKeySequence(Qt::CTRL | Qt::Key_D).toString(QKeySequence::NativeText));
    EXPECT_TRUE(duplicate->enabled);
    const TQuickPickItem *redo = find(QStringLiteral("Refazer"));
    ASSERT_NE(redo, nullptr);
    // A freshly opened file has nothing to redo, so Refazer is listed but disabled.
    EXPECT_FALSE(redo->enabled);

    // Typed fuzzily, accents aside; Enter runs it on the editor.
    QTest::keyClicks(w.pick()->Input(), "dupli linha");
    ASSERT_FALSE(w.shownTexts().isEmpty());
    EXPECT_EQ(w.shownTexts().first(), QStringLiteral("Duplicar linha"));
    QTest::keyClick(w.pick()->Input(), Qt::Key_Return);
    // Duplicate line ran on the editor's caret line, 0, giving two "first" lines.
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));
    EXPECT_EQ(QApplication::focusWidget(), sci);

    // A disabled command is shown but Enter leaves it.
    sci->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    w.press(cmd::ViewCommandPalette);
    QTest::keyClicks(w.pick()->Input(), "Refazer");
    ASSERT_TRUE(w.shownTexts().contains(QStringLiteral("Refazer")));
    // The row is chosen by hand so that Enter targets Refazer even if another command ranks above
    // it.
    w.pick()->List()->setCurrentRow(int(w.shownTexts().indexOf(QStringLiteral("Refazer"))));
    QTest::keyClick(w.pick()->Input(), Qt::Key_Return);
    // The unchanged text shows that Enter did not run the disabled command.
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));
}

TEST(WorkspaceSymbols, JumpsToTheChosenDeclaration)
{
    Window w;
    bool refreshed = false;
    // Connected before the project opens so that the asynchronous refresh signal cannot be missed;
    // the wait below relies on it.
    QObject::connect(w.desktop.Tool<TSymbolsTool>(), &TSymbolsTool::projectSymbolsRefreshed, [&] { refreshed = true; });
    ASSERT_TRUE(w.desktop.OpenProjectFile(w.p.root + "/hello.Vorn"));
    ASSERT_TRUE(test::WaitFor([&] { return refreshed; }));
    w.openSource(w.p.root + "/src/hello.prg");
    w.press(cmd::SearchGotoWorkspaceSymbol);
    ASSERT_TRUE(w.pick()->isVisible());
    const QStringList all = w.shownTexts();
    // Joining the list into the failure message shows which symbols were found instead.
    EXPECT_TRUE(all.contains(QStringLiteral("Greeting"))) << all.join(u',').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("PrintAll"))) << all.join(u',').toStdString();

    // With its kind as the structure page names it, its file and line.
    for (const TQuickPickItem *item : w.pick()->Shown()) {
        if (item->text == QStringLiteral("PrintAll")) {
            EXPECT_EQ(item->detail, QStringLiteral("Procedure - src/reports.prg(8)"));
        }
    }
    // "prntall" is PrintAll with letters dropped; the match ignores case.
    QTest::keyClicks(w.pick()->Input(), "prntall");
    ASSERT_FALSE(w.shownTexts().isEmpty());
    EXPECT_EQ(w.shownTexts().first(), QStringLiteral("PrintAll"));
    QTest::keyClick(w.pick()->Input(), Qt::Key_Return);
    TVornTabSheet *tab = w.desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(tab && tab->Editor());
    EXPECT_TRUE(tab->FileName().endsWith(QStringLiteral("/src/reports.prg")));
    int line = -1, index = -1;
    tab->Editor()->Texto()->getCursorPosition(&line, &index);
    EXPECT_GE(line, 7); // at PrintAll's declaration
    EXPECT_LE(line, 8);
}

TEST(FindBar, FindsAsItIsTypedAndStepsBothWays)
{
    Window w;
    const QString file = w.p.root + "/src/find.prg";
    test::WriteFile(file, "alpha beta\nAlphabet soup\nalpha end\n");
    QsciScintilla *sci = w.openSource(file);
    // The search runs from the caret. At column 3 the "a" at column 0 is behind it, so the first
    // "a" found is the one at column 4 of "alpha".
    sci->setCursorPosition(0, 3); // past the first "alpha"'s start
    w.press(cmd::SearchFindBar);
    TFindBar *bar = w.desktop.ActiveEditor()->FindBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar->Input());

    // Each step either types text or presses a key with modifiers. It then gives where the
    // selection must start, or that nothing is found.
    struct Step { const char *typed; int key; Qt::KeyboardModifiers mods; int line; int column; bool found; };
    // From the caret on, each key: where the selection is then.
    const Step steps[] = {
        {"a", 0, {}, 0, 4, true},                      // the "a" ending "alpha"
        {"l", 0, {}, 1, 0, true},                      // "al": "Alphabet" (case aside)
        {"", Qt::Key_Return, {}, 2, 0, true},          // next: "alpha end"
        {"", Qt::Key_Return, {}, 0, 0, true},          // wraps to the first line
        {"", Qt::Key_Return, Qt::ShiftModifier, 2, 0, true}, // and back
        {"x", 0, {}, -1, -1, false},                   // "alx": not there
    };
    for (const Step &s : steps) {
        if (*s.typed)
            QTest::keyClicks(bar->Input(), s.typed);
        else
            QTest::keyClick(bar->Input(), Qt::Key(s.key), s.mods);
        // typed and key are streamed so a failure names the step it came from.
        EXPECT_EQ(bar->Found(), s.found) << s.typed << s.key;
        if (s.found) {
            int line = -1, index = -1, l2 = -1, i2 = -1;
            sci->getSelection(&line, &index, &l2, &i2);
            EXPECT_EQ(line, s.line) << s.typed << s.key;
            EXPECT_EQ(index, s.column) << s.typed << s.key;
        } else {
            EXPECT_FALSE(sci->hasSelectedText());
        }
    }

    // Case and whole words narrow it.
    bar->Input()->setText(QStringLiteral("Alpha"));
    bar->CaseButton()->setChecked(true);
    int line = -1, index = -1, l2, i2;
    sci->getSelection(&line, &index, &l2, &i2);
    EXPECT_EQ(line, 1);
    // With a single match, stepping on wraps back to the same place.
    EXPECT_TRUE(bar->FindNext(false)); // the only one: itself again
    sci->getSelection(&line, &index, &l2, &i2);
    EXPECT_EQ(line, 1);
    bar->WordButton()->setChecked(true); // "Alphabet" is no word "Alpha"
    EXPECT_FALSE(bar->Found());
    bar->CaseButton()->setChecked(false);
    EXPECT_TRUE(bar->Found());
    sci->getSelection(&line, &index, &l2, &i2);
    EXPECT_NE(line, 1);

    // Esc gives the keyboard back; F3 goes on with the bar's word.
    QTest::keyClick(bar->Input(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), sci);
    // With the caret at (1,0) and nothing selected, F3 searches for the bar's "Alpha", whole word
    // and ignoring case. The first hit after the caret is "alpha" at (2,0).
    sci->setCursorPosition(1, 0); // no selection: the bar's word, whole, from the caret
    w.press(cmd::SearchFindNext);
    sci->getSelection(&line, &index, &l2, &i2);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(sci->selectedText(), QStringLiteral("alpha"));
}
