// Completion and the parameter hint in an editor of the example project.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "textutils/formattedtext.h"
#include "workspace/ui/completionpopup.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &down);
}

} // namespace

TEST(CompletionPopup, ListsCompletesAndHints)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    test::WriteFile(dir.path() + "/src/a.prg", "FUNCTION StrFoo( cA, nB )\n   RETURN cA\n\nFUNCTION Main()\n   x := str\n");
    test::WriteFile(dir.path() + "/src/b.prg", "STATIC FUNCTION StrBar()\n   RETURN nil\n");
    QByteArray project = test::ReadFile(dir.path() + "/hello.Vorn");
    project.replace("</project>", "   <unit filename=\"src/a.prg\" compile=\"Sim\">\r\n"
                                  "   <unit filename=\"src/b.prg\" compile=\"Sim\">\r\n</project>");
    test::WriteFile(dir.path() + "/hello.Vorn", project);
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders); // the project's compiler names its API list
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(dir.path() + "/hello.Vorn"));
    desktop.Editors()->OpenFile(dir.path() + "/src/b.prg");
    TVornTabSheet *tab = desktop.Editors()->OpenFile(dir.path() + "/src/a.prg");
    ASSERT_NE(tab, nullptr);
    TFormEditor *editor = tab->Editor();
    QsciScintilla *sci = editor->Texto();
    sci->setCursorPosition(4, 11);

    press(sci, Qt::Key_Space, Qt::ControlModifier);
    TCompletionPopup *popup = editor->Completion();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    QStringList names;
    for (int r = 0; r < popup->View()->model()->rowCount(); ++r)
        names << popup->View()->model()->index(r, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("StrFoo")));
    EXPECT_TRUE(names.contains(QStringLiteral("StrTran")));
    EXPECT_TRUE(names.contains(QStringLiteral("StrZero")));
    EXPECT_FALSE(names.contains(QStringLiteral("StrBar"))) << "another file's static";

    // Typing narrows the list; Enter completes with "()" and the caret inside.
    press(sci, Qt::Key_F, Qt::NoModifier, QStringLiteral("f")); // typed into the editor too
    EXPECT_EQ(popup->ShownCount(), 1);
    EXPECT_EQ(popup->SelectedName(), QStringLiteral("StrFoo"));
    press(sci, Qt::Key_Return);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(sci->text(4), QStringLiteral("   x := StrFoo()\n"));
    int line = 0, index = 0;
    sci->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 15) << "between the parentheses";
    ASSERT_NE(editor->ParameterHint(), nullptr);
    EXPECT_TRUE(editor->ParameterHint()->isVisible());
    EXPECT_EQ(FormattedPlainText(editor->ParameterHint()->Formatted()), QStringLiteral("<cA>,<nB>"));
    EXPECT_TRUE(editor->ParameterHint()->Formatted().contains(QStringLiteral("\\color{clRed}\\style{~B}<cA>")));
}
