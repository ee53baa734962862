// The installed Harbour's reference in the window (offscreen, with the real
// doc/en of the snapshot): F1 on a name opens its page in the help window,
// the symbol link shows its one-liner and syntax, completion lists it with
// its one-liner and the parameter hint takes the syntax's parameters.
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/privateprofile.h"
#include "help/ui/helpmanager.h"
#include "help/ui/helptool.h"
#include "help/ui/webview.h"
#include "support/files.h"
#include "support/harbourdoc.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "support/webscript.h"
#include "textutils/formattedtext.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/completionpopup.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

TEST(HarbourReferenceUi, F1HoverCompletionAndHint)
{
    const test::RealHarbourDoc &doc = test::RealHarbourDoc::Get();
    if (doc.folder.isEmpty())
        GTEST_SKIP() << doc.why.toStdString();
    test::ProgramHome home;
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    // The settings name the reference (it wins over the project's compiler).
    {
        PrivateProfile settings(ProgramSettingsFileName(home.folders));
        settings.WriteString(QStringLiteral("Help"), QStringLiteral("HarbourReference"), doc.folder);
        ASSERT_TRUE(settings.Save());
    }
    TDesktop desktop(home.folders);
    THelpTool *help = desktop.Tool<THelpTool>();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->ReferenceFolder(), doc.folder);
    help->WaitForReference(); // read off the window's thread
    ASSERT_TRUE(desktop.OpenProjectFile(dir.path() + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(dir.path() + "/src/greeting.prg");
    ASSERT_NE(tab, nullptr);
    TFormEditor *editor = tab->Editor();
    QsciScintilla *sci = editor->Texto();

    // The symbol link: the syntax's call and the one-liner.
    const QString hover = editor->HoverText(QStringLiteral("AllTrim"));
    EXPECT_TRUE(hover.contains(QStringLiteral("AllTrim(&lt;cString&gt;) -&gt; cExpression"))) << hover.toStdString();
    EXPECT_TRUE(hover.contains(QStringLiteral("Removes leading and trailing blank spaces from a string"))) << hover.toStdString();

    // Completion lists the reference's names with their one-liners; the hint
    // has the syntax's parameters.
    sci->insertAt(QStringLiteral("   x := hb_ATo\n"), 6, 0);
    sci->setCursorPosition(6, 14);
    QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
    QCoreApplication::sendEvent(sci, &ctrlSpace);
    TCompletionPopup *popup = editor->Completion();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpen());
    ASSERT_EQ(popup->View()->model()->rowCount(), 1);
    EXPECT_EQ(popup->SelectedName(), QStringLiteral("hb_ATokens"));
    const QString formatted = popup->View()->model()->index(0, 0).data(Qt::UserRole + 1).toString();
    EXPECT_TRUE(FormattedPlainText(formatted).contains(QStringLiteral("<cString>"))) << formatted.toStdString();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(sci, &enter);
    ASSERT_NE(editor->ParameterHint(), nullptr);
    EXPECT_TRUE(FormattedPlainText(editor->ParameterHint()->Formatted()).startsWith(QStringLiteral("<cString>")))
        << editor->ParameterHint()->Formatted().toStdString();
    // With what the reference's $ARGUMENTS$ says of the parameter at the caret.
    EXPECT_TRUE(FormattedPlainText(editor->ParameterHint()->Formatted()).endsWith(QStringLiteral("<cString> Complex string to be parsed.")))
        << editor->ParameterHint()->Formatted().toStdString();

    // F1 on AllTrim: its page in the help window, with its "see also" links.
    const int line = 5, column = int(sci->text(5).indexOf(QStringLiteral("AllTrim"))) + 2;
    sci->setCursorPosition(line, column);
    desktop.UpdateActions();
    desktop.Actions().Action(QStringLiteral("actHelpSensitive"))->trigger();
    THelpManager *window = help->Window();
    ASSERT_TRUE(window->ShowingReference());
    ASSERT_TRUE(test::WaitFor([&] { return window->Browser()->Title() == QStringLiteral("AllTrim()"); }, 20000))
        << window->PageAddress().toStdString() << " " << window->Browser()->Title().toStdString();
    EXPECT_TRUE(window->PageAddress().startsWith(QStringLiteral("vornhelp://harbour/AllTrim"))) << window->PageAddress().toStdString();
    EXPECT_TRUE(test::RunPageScript(window->Browser(), QStringLiteral("document.body.innerText")).toString().contains(
        QStringLiteral("Removes leading and trailing blank spaces from a string")));
    // A "see also" link leads to its entry.
    test::RunPageScript(window->Browser(),
                        QStringLiteral("Array.from(document.links).find(a => a.textContent == 'LTrim()').click()"));
    EXPECT_TRUE(test::WaitFor([&] { return window->Browser()->Title() == QStringLiteral("LTrim()"); }, 20000))
        << window->Browser()->Title().toStdString();
    ASSERT_NE(window->Contents()->currentItem(), nullptr);
    EXPECT_EQ(window->Contents()->currentItem()->text(0), QStringLiteral("AllTrim()"));
    EXPECT_GT(window->Index()->count(), 400);
    // The Ajuda menu offers the references that are there, each by its
    // name: the Harbour reference; no entry of a catalog not installed (the
    // Clipper, FiveWin, MiniGUI and C++ ones opened the Harbour reference,
    // BCC said "Em desenvolvimento!").
    for (const char *absent : {"actHelpClipperBR", "actHelpClipper", "actHelpClipperTechRef", "actHelpFiveWinClasses",
                               "actHelpFiveWinFunctions", "actHelpFiveWinCmds", "actHelpMiniGUI", "actHelpCPP",
                               "actHelpBorlandBCC"})
        EXPECT_FALSE(desktop.Actions().Action(QString::fromLatin1(absent))->isVisible()) << absent;
    QAction *reference = desktop.Actions().Action(QStringLiteral("actHelpHarbourReference"));
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isVisible());
    EXPECT_EQ(reference->text(), QStringLiteral("Referência do &Harbour"));
    prompt.shown.clear();
    reference->trigger();
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(test::WaitFor([&] { return window->Browser()->Title() == QStringLiteral("Referência do Harbour"); }, 20000))
        << window->Browser()->Title().toStdString();
    window->close();
}

// The reference follows the Harbour of the project's preset: a compiler whose
// doc/en knows a function the others do not gives its hover; the setting
// "HarbourReference" would win; a compiler without a reference leaves the
// one found on PATH.
TEST(HarbourReferenceUi, FollowsThePresetsHarbour)
{
    test::ProgramHome home;
    QTemporaryDir prefix;
    QDir().mkpath(prefix.filePath(QStringLiteral("bin")));
    QDir().mkpath(prefix.filePath(QStringLiteral("doc/en")));
    test::WriteFile(prefix.filePath(QStringLiteral("doc/en/own.txt")),
                    "/*  $DOC$\n    $TEMPLATE$\n      Function\n    $NAME$\n      VornOnlyHere()\n"
                    "    $CATEGORY$\n      API\n    $ONELINER$\n      Only this compiler's reference has it\n"
                    "    $SYNTAX$\n      VornOnlyHere( <nX> ) --> nY\n    $END$\n */\n");
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    TDesktop desktop(home.folders);
    THelpTool *help = desktop.Tool<THelpTool>();
    ASSERT_NE(help, nullptr);
    help->FollowHarbour(prefix.filePath(QStringLiteral("bin/harbour")));
    EXPECT_EQ(help->ReferenceFolder(), prefix.filePath(QStringLiteral("doc/en")));
    test::WriteFile(prefix.filePath(QStringLiteral("use.prg")), "PROCEDURE Main()\n   ? VornOnlyHere( 1 )\n");
    TVornTabSheet *tab = desktop.Editors()->OpenFile(prefix.filePath(QStringLiteral("use.prg")));
    ASSERT_NE(tab, nullptr);
    // The reference is read off the window's thread: its names arrive
    // through the event loop, nobody waiting for them.
    QString hover;
    EXPECT_TRUE(test::WaitFor([&] {
        hover = tab->Editor()->HoverText(QStringLiteral("VornOnlyHere"));
        return hover.contains(QStringLiteral("Only this compiler&#x27;s reference has it")) ||
               hover.contains(QStringLiteral("Only this compiler's reference has it"));
    }, 10000))
        << hover.toStdString();
    // A compiler with no reference beside it: the one on PATH (or none).
    QTemporaryDir bare;
    help->FollowHarbour(bare.filePath(QStringLiteral("bin/harbour")));
    EXPECT_NE(help->ReferenceFolder(), prefix.filePath(QStringLiteral("doc/en")));
}
