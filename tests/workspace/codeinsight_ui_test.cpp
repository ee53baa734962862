// What the code model tells the editor beyond its squiggles, on a copy of
// the example project: the fixes at the caret (the light bulb, the menu, the
// change shown and made as one undo step), the project's hints on the
// Problemas page, the call hierarchy page, the names coloured by what they are.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/preferences.h"
#include "core/userprompt.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/commandids.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/callhierarchytool.h"
#include "workspace/ui/codeinsighttool.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/problemstool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A copy of the example project in a temporary folder, with its own program home; each test
// declares it first, so it is destroyed last, after the desktop that uses its folders.
struct Example
{
    test::ProgramHome home;
    // The folder and all it holds go when the Example goes, so the copy, and files a test writes
    // into it, never outlive the test.
    QTemporaryDir dir;
    QString root;
    Example()
    {
        root = dir.path();
        // The tests edit files and write new ones, so they work on this copy and leave the
        // examples in the source tree as they are.
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        // Runs in the constructor, so the build environment is loaded before any test builds its
        // desktop.
        LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    }
};

// True when any diagnostic mark on the editor carries the code, false when there are none; tests
// poll it through WaitFor until the analysis has put its marks.
bool HasCode(const TFormEditor *editor, const QString &code)
{
    for (const TFormEditor::TDiagnosticMark &m : editor->Diagnostics())
        if (m.Code == code)
            return true;
    return false;
}

// One entry per direct child: column 0, a space, then column 1, as in "Main(cName) hello.prg:6". A
// childless item gives an empty list, and grandchildren are not read.
QStringList Children(QTreeWidgetItem *item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0) + u' ' + item->child(i)->text(1);
    return out;
}

} // namespace

// The unused LOCAL typed in hello.prg: the light bulb on its line; the
// command's menu lists its fix; the preview shows the line going; the fix is
// one undo step.
TEST(CodeInsightUi, AFixAtTheCaretIsShownThenMadeAsOneUndo)
{
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    desktop.show();
    QApplication::setActiveWindow(&desktop);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TCodeInsightTool *tool = desktop.Tool<TCodeInsightTool>();
    ASSERT_NE(tool, nullptr);
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    TFormEditor *editor = hello->Editor();
    QsciScintilla *sci = editor->Texto();
    const QString original = editor->Text();
    ASSERT_TRUE(sci->text(5).startsWith(QStringLiteral("PROCEDURE Main")));
    sci->insertAt(QStringLiteral("   LOCAL nUnused\n"), 6, 0);
    // In "   LOCAL nUnused" the name takes columns 9 to 15, so column 12 puts the caret inside it.
    sci->setCursorPosition(6, 12);
    ASSERT_TRUE(test::WaitFor([&] { return HasCode(editor, QStringLiteral("W0003")); }));
    // markersAtLine gives a mask with bit n set for marker n; the shift picks out the light bulb's
    // bit.
    ASSERT_TRUE(test::WaitFor([&] { return (sci->markersAtLine(6) & (1u << TCodeInsightTool::kLightBulbMarker)) != 0; }))
        << "the light bulb stands on the line of the fix";
    EXPECT_EQ(sci->markersAtLine(5) & (1u << TCodeInsightTool::kLightBulbMarker), 0u);

    QStringList offered;
    QString change;
    bool accept = false;
    // Each time the menu shows, the list is rebuilt and the removal is triggered from it; closing
    // the menu lets the command return to the test.
    tool->onMenuShown = [&](QMenu &menu) {
        offered.clear();
        for (QAction *a : menu.actions()) {
            offered << a->text();
            if (a->text().startsWith(QStringLiteral("Remover a variável não usada")))
                a->trigger();
        }
        menu.close();
    };
    // The first run rejects the preview and the second accepts it, depending on accept.
    tool->onPreviewShown = [&](QDialog &dialog, QPlainTextEdit &shown) {
        change = shown.toPlainText();
        accept ? dialog.accept() : dialog.reject();
    };
    QAction *fixes = desktop.Actions().Action(QString(cmd::EditQuickFix));
    ASSERT_NE(fixes, nullptr);
    // The text with the typed line, against which both the cancelled preview and the undo are
    // checked.
    const QString typed = editor->Text();
    fixes->trigger();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Remover a variável não usada nUnused")});
    EXPECT_EQ(change, QStringLiteral("linha 7\n-    LOCAL nUnused\n\n")) << "the line goes, nothing comes";
    EXPECT_EQ(editor->Text(), typed) << "a cancelled preview changes nothing";

    // Accepted, the fix takes away only the typed line, so the text is the file's text again.
    accept = true;
    fixes->trigger();
    EXPECT_EQ(editor->Text(), original);
    sci->undo();
    EXPECT_EQ(editor->Text(), typed) << "one undo takes the whole fix back";
}

// A function nothing in the project calls is a hint: a row "Dica" on the
// page and dots under its name; the preference hides both.
TEST(CodeInsightUi, ProjectHintsShowAndHide)
{
    Example p;
    // Forgotten stands on the third line and nothing calls it; the hint row gives that line as 3.
    test::WriteFile(p.root + "/src/greeting.prg", "FUNCTION Greeting( cName )\n"
                                                  "   RETURN \"Hello from \" + AllTrim( cName )\n"
                                                  "FUNCTION Forgotten()\n"
                                                  "   RETURN 1\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TProblemsTool *problems = desktop.Tool<TProblemsTool>();
    QTreeWidget *page = problems->Page();
    // Only rows marked "Dica", each read as line number, a space and message.
    const auto hintRows = [&] {
        QStringList rows;
        for (int i = 0; i < page->topLevelItemCount(); ++i)
            if (page->topLevelItem(i)->text(0) == QStringLiteral("Dica"))
                rows << page->topLevelItem(i)->text(3) + u' ' + page->topLevelItem(i)->text(4);
        return rows;
    };
    // On failure the rows found so far are printed.
    ASSERT_TRUE(test::WaitFor([&] { return hintRows() == QStringList{QStringLiteral("3 Nada no projeto chama 'Forgotten'")}; }))
        << hintRows().join(u'\n').toStdString();
    EXPECT_EQ(problems->CountText(), QStringLiteral("0 erros, 0 avisos")) << "hints are not counted";
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.root + "/src/greeting.prg");
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    const long name = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 2) + 9;
    ASSERT_TRUE(test::WaitFor([&] { return sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFormEditor::kHintIndicator, name) != 0; }));

    QAction *hints = desktop.Actions().Action(QString(cmd::ViewProblemsHints));
    ASSERT_NE(hints, nullptr);
    // The command flips the preference: this first trigger turns hints off, taking away both the
    // row and the dots, and the second brings the row back.
    hints->trigger();
    EXPECT_FALSE(desktop.Bench().Preferences().ProblemHints);
    EXPECT_TRUE(hintRows().isEmpty());
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFormEditor::kHintIndicator, name), 0);
    hints->trigger();
    EXPECT_EQ(hintRows().size(), 1);
}

// Who calls Greeting and whom Main calls, opened lazily; a click opens the
// call (a caller) or the declaration (a callee).
TEST(CodeInsightUi, CallHierarchyPage)
{
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TCallHierarchyTool *tool = desktop.Tool<TCallHierarchyTool>();
    ASSERT_NE(tool, nullptr);
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    QsciScintilla *sci = hello->Editor()->Texto();
    ASSERT_TRUE(sci->text(10).contains(QStringLiteral("Greeting( cName )")));
    QAction *command = desktop.Actions().Action(QString(cmd::ViewCallHierarchy));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));

    // On the call of Greeting: its callers, Main; it calls nothing of the project.
    sci->setCursorPosition(10, 6);
    // The command is triggered again on each poll, because the page shows the callers only once
    // the project's analysis has landed.
    ASSERT_TRUE(test::WaitFor([&] {
        command->trigger();
        return tool->Page()->topLevelItemCount() == 2 && tool->Page()->topLevelItem(0)->childCount() == 1;
    })) << "the project's analysis lands";
    QTreeWidgetItem *callers = tool->Page()->topLevelItem(0);
    QTreeWidgetItem *callees = tool->Page()->topLevelItem(1);
    EXPECT_EQ(callers->text(0), QStringLiteral("Quem chama Greeting"));
    EXPECT_EQ(Children(callers), QStringList{QStringLiteral("Main(cName) hello.prg:6")});
    EXPECT_EQ(callees->childCount(), 0);
    // Main's own callers come when it is opened: none.
    QTreeWidgetItem *main = callers->child(0);
    EXPECT_EQ(main->childCount(), 0);
    // Callers come only when an item is opened; opening Main still gives none, as nothing calls
    // it.
    main->setExpanded(true);
    EXPECT_EQ(main->childCount(), 0);

    // A click on the caller opens its call; a callee's, its declaration.
    sci->setCursorPosition(0, 0);
    tool->OpenItem(main);
    EXPECT_EQ(desktop.Editors()->GetTab(-1), hello);
    EXPECT_EQ(hello->Editor()->CaretLine(), 11);
    // A line in Main's body, so the command now asks about Main.
    sci->setCursorPosition(6, 2);
    command->trigger();
    ASSERT_EQ(tool->Page()->topLevelItemCount(), 2);
    EXPECT_EQ(tool->Page()->topLevelItem(0)->childCount(), 0) << "nothing calls Main";
    QTreeWidgetItem *mainCallees = tool->Page()->topLevelItem(1);
    ASSERT_EQ(Children(mainCallees), QStringList{QStringLiteral("Greeting(cName) greeting.prg:5")});
    tool->OpenItem(mainCallees->child(0));
    TVornTabSheet *greeting = desktop.Editors()->GetTab(-1);
    ASSERT_NE(greeting, nullptr);
    EXPECT_TRUE(greeting->FileName().endsWith(QStringLiteral("greeting.prg")));
    EXPECT_EQ(greeting->Editor()->CaretLine(), 5);
}

// A parameter's name in its colour once the analysis lands; the preference
// takes the colours away.
TEST(CodeInsightUi, NamesColouredByWhatTheyAre)
{
    Example p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    QsciScintilla *sci = hello->Editor()->Texto();
    ASSERT_TRUE(sci->text(7).contains(QStringLiteral("IF Empty( cName )")));
    // In "   IF Empty( cName )" the name starts at column 13; the INDICATORSTART check below
    // confirms it.
    const long cName = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 7) + 13;
    const int parameter = TCodeInsightTool::kFirstSemanticIndicator + 4;
    ASSERT_TRUE(test::WaitFor([&] { return sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, parameter, cName) != 0; }));
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICATORSTART, parameter, cName), cName);
    // The run ends five characters on, the length of cName, so the colour covers the name and
    // nothing after it.
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICATOREND, parameter, cName), cName + 5);
    // Three characters back is inside Empty, which gets no parameter colour.
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, parameter, cName - 3), 0) << "Empty is no parameter";
    // INDIC_TEXTFORE colours the characters themselves rather than drawing under them.
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICGETSTYLE, parameter), QsciScintilla::INDIC_TEXTFORE);

    QAction *colours = desktop.Actions().Action(QString(cmd::ViewSemanticColours));
    ASSERT_NE(colours, nullptr);
    // The first trigger turns the preference off and clears the colour; the second turns it on and
    // brings it back.
    colours->trigger();
    EXPECT_FALSE(desktop.Bench().Preferences().SemanticColours);
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, parameter, cName), 0);
    colours->trigger();
    EXPECT_NE(sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, parameter, cName), 0);
}
