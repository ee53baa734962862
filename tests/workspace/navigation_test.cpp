// Going to declarations and back, the symbol chooser, go to line.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "search/ui/replacefileswindow.h"
#include "textutils/projecttags.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/symbolstool.h"
#include "workspace/ui/navigationtool.h"
#include "workspace/ui/findcommands.h"
#include "workspace/ui/vorntabsheet.h"
#include "codemodel/codemodel.h"

#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Project
{
    test::ProgramHome home;
    QTemporaryDir dir;
    QString root;
    Project()
    {
        root = dir.path();
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), root);
        test::WriteFile(root + "/src/twice1.prg", "FUNCTION Twice()\n   RETURN 1\n");
        test::WriteFile(root + "/src/twice2.prg", "FUNCTION Twice()\n   RETURN 2\n");
        QByteArray project = test::ReadFile(root + "/hello.Vorn");
        project.replace("</project>", "   <unit filename=\"src/twice1.prg\" compile=\"Sim\">\r\n"
                                      "   <unit filename=\"src/twice2.prg\" compile=\"Sim\">\r\n</project>");
        test::WriteFile(root + "/hello.Vorn", project);
        LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    }
};

// The window answers a question once the project's model has analysed
// what it needs (without holding the window meanwhile).
bool Answered(TDesktop &desktop)
{
    return test::WaitFor([&] { return !desktop.Tool<TSymbolsTool>()->AnswerPending(); }, 20000);
}

} // namespace

TEST(Navigation, DeclarationAndBack)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    desktop.Actions().Action(QStringLiteral("actProjectRebuildTagFile"))->trigger();
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    // The caret on "Greeting( cName )" of hello.prg's line 11.
    hello->Editor()->GotoPosition(8, 11);
    desktop.UpdateActions();
    EXPECT_FALSE(desktop.Actions().Action(QStringLiteral("actSearchBack"))->isEnabled());
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    ASSERT_TRUE(Answered(desktop));
    TVornTabSheet *greeting = desktop.Editors()->GetTab(-1);
    ASSERT_NE(greeting, hello);
    EXPECT_TRUE(greeting->FileName().endsWith(QLatin1String("/src/greeting.prg")));
    EXPECT_EQ(greeting->Editor()->CaretLine(), 5) << "the header's own line";

    // Back returns to the exact caret and enables forward.
    desktop.UpdateActions();
    ASSERT_TRUE(desktop.Actions().Action(QStringLiteral("actSearchBack"))->isEnabled());
    desktop.Actions().Action(QStringLiteral("actSearchBack"))->trigger();
    EXPECT_EQ(desktop.Editors()->GetTab(-1), hello);
    EXPECT_EQ(hello->Editor()->CaretLine(), 11);
    EXPECT_EQ(hello->Editor()->CaretColumn(), 8);
    EXPECT_TRUE(desktop.Actions().Action(QStringLiteral("actSearchFoward"))->isEnabled());

    // Forward to a closed tab opens its file again.
    ASSERT_TRUE(desktop.Editors()->CloseTab(desktop.Editors()->FindTabByFileName(greeting->FileName())));
    desktop.Actions().Action(QStringLiteral("actSearchFoward"))->trigger();
    ASSERT_NE(desktop.Editors()->GetTab(-1), nullptr);
    EXPECT_TRUE(desktop.Editors()->GetTab(-1)->FileName().endsWith(QLatin1String("/src/greeting.prg")));

    // A string is no name to look for.
    desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    hello->Editor()->GotoPosition(19, 9);
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    ASSERT_TRUE(Answered(desktop));
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Atributo inválido para pesquisa encontrado sob o cursor!"));
}

// F12 on a name the model has not read yet (a LOCAL typed just now): the
// window is not held; the editor says the project is being analysed, and
// the caret goes to the declaration once the analysis lands.
TEST(Navigation, DeclarationAskedBeforeTheAnalysisComesWhenItLands)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TVornTabSheet *hello = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    ASSERT_NE(hello, nullptr);
    TSymbolsTool *symbols = desktop.Tool<TSymbolsTool>();
    ASSERT_NE(symbols->CodeModel(), nullptr);
    ASSERT_TRUE(symbols->CodeModel()->WaitIdle(20000));
    // The model's thread busy with a long text (a file is analysed in
    // milliseconds: this one takes long enough to ask before it is done).
    QString longText = QStringLiteral("FUNCTION Long()\n   LOCAL n := 0\n");
    for (int i = 0; i < 40000; ++i)
        longText += QStringLiteral("   n := n + %1 * Len( \"abc\" )\n").arg(i);
    longText += QStringLiteral("   RETURN n\n");
    symbols->CodeModel()->SetText(p.root + "/src/greeting.prg", longText);
    QTest::qWait(50);
    // Line 7 declares it, line 8 uses it (1-based); nothing told the model yet.
    hello->Editor()->Texto()->insertAt(QStringLiteral("   LOCAL nTyped := 1\n   ? nTyped\n"), 6, 0);
    hello->Editor()->GotoPosition(7, 8);
    desktop.UpdateActions();
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    // The text is analysed on the model's thread while the window goes on.
    EXPECT_TRUE(symbols->AnswerPending());
    EXPECT_EQ(hello->Editor()->WorkStatus(), QStringLiteral("Analisando o projeto…"));
    EXPECT_EQ(hello->Editor()->CaretLine(), 8);
    ASSERT_TRUE(test::WaitFor([&] { return !symbols->AnswerPending(); }, 20000));
    EXPECT_EQ(desktop.Editors()->GetTab(-1), hello);
    EXPECT_EQ(hello->Editor()->CaretLine(), 7) << "the LOCAL's line";
    EXPECT_TRUE(hello->Editor()->WorkStatus().isEmpty());
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(u'|').toStdString();

    // Asked again and the caret moved away before the answer: it stays where the user went.
    symbols->CodeModel()->SetText(p.root + "/src/greeting.prg", longText + QStringLiteral("\n"));
    QTest::qWait(50);
    hello->Editor()->Texto()->insertAt(QStringLiteral("   ? nTyped\n"), 8, 0);
    hello->Editor()->GotoPosition(7, 9);
    desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"))->trigger();
    ASSERT_TRUE(symbols->AnswerPending());
    hello->Editor()->GotoPosition(1, 1);
    ASSERT_TRUE(test::WaitFor([&] { return !symbols->AnswerPending(); }, 20000));
    EXPECT_EQ(hello->Editor()->CaretLine(), 1);
}

TEST(Navigation, AnAmbiguousNameOpensTheChooser)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    desktop.Actions().Action(QStringLiteral("actProjectRebuildTagFile"))->trigger();
    desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    QString filter;
    int rows = -1;
    desktop.Tool<TNavigationTool>()->onChooserShown = [&](QDialog &dialog) {
        filter = dialog.findChild<QLineEdit *>(QStringLiteral("edFilter"))->text();
        rows = dialog.findChild<QTreeWidget *>(QStringLiteral("lvSymbols"))->topLevelItemCount();
        dialog.reject();
    };
    EXPECT_FALSE(desktop.Tool<TNavigationTool>()->FindDeclaration(QStringLiteral("twice"), true));
    EXPECT_EQ(filter, QStringLiteral("twice"));
    EXPECT_EQ(rows, 2);
}

TEST(Navigation, GoToLineRefusesAColumnThatIsNoNumber)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.root + "/src/hello.prg");
    QLineEdit *column = nullptr;
    desktop.Tool<TNavigationTool>()->onGotoShown = [&](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("edLine"))->setText(QStringLiteral("8"));
        column = dialog.findChild<QLineEdit *>(QStringLiteral("edColumn"));
        column->setText(QStringLiteral("x"));
        dialog.findChild<QPushButton *>(QStringLiteral("btGo"))->click();
        EXPECT_EQ(desktop.Tool<TNavigationTool>()->GotoRefusedField(), column);
        column->setText(QStringLiteral("4"));
        dialog.findChild<QPushButton *>(QStringLiteral("btGo"))->click();
    };
    desktop.Actions().Action(QStringLiteral("actSearchGotoLine"))->trigger();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.front().text, QStringLiteral("Valor inválido especificado!"));
    EXPECT_EQ(prompt.shown.front().caption, QStringLiteral("Ir para"));
    EXPECT_EQ(tab->Editor()->CaretLine(), 8);
    EXPECT_EQ(tab->Editor()->CaretColumn(), 4);
}

TEST(Navigation, ReplaceInFilesChangesAnOpenTabInItsEditor)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.root + "/src/twice1.prg");
    ASSERT_NE(tab, nullptr);
    tab->Editor()->Texto()->insertAt(QStringLiteral("// não salvo\n"), 0, 0);
    const QString edited = tab->Editor()->Text();
    desktop.Actions().Action(QStringLiteral("actSearchReplaceInFiles"))->trigger();
    TReplaceFilesWindow *window = desktop.Tool<TFindCommands>()->ReplaceFilesWindow();
    ASSERT_TRUE(window->isVisible());
    window->SearchText()->setCurrentText(QStringLiteral("Twice"));
    window->ReplaceText()->setCurrentText(QStringLiteral("Dobro"));
    window->ProjectRange()->setChecked(true);
    bool done = false;
    QObject::connect(window, &TReplaceFilesWindow::previewFinished, [&] { done = true; });
    window->StartPreview();
    ASSERT_TRUE(test::WaitFor([&] { return done; }));
    ASSERT_EQ(window->Hits()->topLevelItemCount(), 2);
    window->ReplaceChecked();

    // The tab's text (with its unsaved line) changed in the editor, the disk not.
    EXPECT_EQ(tab->Editor()->Text(), QString(edited).replace(QStringLiteral("Twice"), QStringLiteral("Dobro")));
    EXPECT_TRUE(tab->Editor()->Modified());
    EXPECT_EQ(test::ReadFile(p.root + "/src/twice1.prg"), QByteArray("FUNCTION Twice()\n   RETURN 1\n"));
    EXPECT_EQ(test::ReadFile(p.root + "/src/twice2.prg"), QByteArray("FUNCTION Dobro()\n   RETURN 2\n"));
    // One undo in the tab takes the whole replacement back.
    tab->Editor()->Texto()->undo();
    EXPECT_EQ(tab->Editor()->Text(), edited);
}

// A project opened without a symbol file (or with an old one) gets its
// symbols in the background: no "Recompilar TAGs" by hand.
TEST(Navigation, AnOpenedProjectsSymbolsComeWithoutARebuild)
{
    Project p;
    test::ScriptedPrompt prompt;
    TDesktop desktop(p.home.folders);
    bool refreshed = false;
    QObject::connect(desktop.Tool<TSymbolsTool>(), &TSymbolsTool::projectSymbolsRefreshed, [&] { refreshed = true; });
    ASSERT_TRUE(desktop.OpenProjectFile(p.root + "/hello.Vorn"));
    ASSERT_TRUE(test::WaitFor([&] { return refreshed; }));
    const TTagList *list = ProjectTagList(*desktop.Projects().Current());
    ASSERT_NE(list, nullptr);
    std::vector<const TTagItem *> found;
    FindSymbols(*list, QStringLiteral("Greeting"), found, true, nullptr, false, QString());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->FileName.endsWith(QStringLiteral("/src/greeting.prg")));
    FindSymbols(*list, QStringLiteral("Twice"), found, true, nullptr, false, QString());
    EXPECT_EQ(found.size(), 2u);
    EXPECT_FALSE(desktop.Tool<TSymbolsTool>()->RefreshingProjectSymbols());

    // Closing the project while a refresh runs drops it.
    refreshed = false;
    desktop.Tool<TSymbolsTool>()->RefreshProjectSymbolsInBackground();
    desktop.CloseCurrentProject();
    EXPECT_FALSE(desktop.Tool<TSymbolsTool>()->RefreshingProjectSymbols());
    test::WaitFor([] { return false; }, 100);
    EXPECT_FALSE(refreshed);
}
