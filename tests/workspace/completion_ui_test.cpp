// Completion and the parameter hint in an editor of the example project.
#include "builder/buildsetup.h"
#include "codemodel/codemodel.h"
#include "builder/compilerlist.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "textutils/formattedtext.h"
#include "textutils/projecttags.h"
#include "textutils/taglist.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "workspace/ui/completionpopup.h"
#include "workbench/ui/actionregistry.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"
#include "workspace/ui/symbolstool.h"
#include "support/waitfor.h"

#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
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

// The window answers a question once the project's model has analysed
// what it needs (without holding the window meanwhile).
bool Answered(TDesktop &desktop)
{
    return test::WaitFor([&] { return !desktop.Tool<TSymbolsTool>()->AnswerPending(); }, 20000);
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

namespace {

// A project with a class and its parent in two files, a C function and a
// function whose names a message could be mistaken for.
struct ClassProject
{
    test::ProgramHome home;
    QTemporaryDir dir;
    ClassProject()
    {
        test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
        test::WriteFile(dir.path() + "/src/base.prg", "#include \"hbclass.ch\"\n"
                                                     "CLASS TBase\n"
                                                     "   DATA nBase\n"
                                                     "   METHOD Reset()\n"
                                                     "ENDCLASS\n");
        test::WriteFile(dir.path() + "/src/child.prg", "#include \"hbclass.ch\"\n"  // 0
                                                      "CLASS TChild INHERIT TBase\n" // 1
                                                      "   VAR cName\n"              // 2
                                                      "   METHOD Show()\n"          // 3
                                                      "ENDCLASS\n"                  // 4
                                                      "\n"                          // 5
                                                      "METHOD Show() CLASS TChild\n" // 6
                                                      "   LOCAL nCount := 0\n"      // 7
                                                      "\n"                          // 8
                                                      "   RETURN Show( nCount )\n"  // 9
                                                      "\n"                          // 10
                                                      "FUNCTION Show( nTimes )\n"   // 11
                                                      "   LOCAL o := TChild():New()\n" // 12
                                                      "\n"                          // 13
                                                      "   o:Show()\n"               // 14
                                                      "   RETURN nTimes\n");        // 15
        test::WriteFile(dir.path() + "/src/showc.c", "#include \"hbapi.h\"\nHB_FUNC( SHOWIT )\n{\n}\n");
        QByteArray project = test::ReadFile(dir.path() + "/hello.Vorn");
        project.replace("</project>", "   <unit filename=\"src/base.prg\" compile=\"Sim\">\r\n"
                                      "   <unit filename=\"src/child.prg\" compile=\"Sim\">\r\n"
                                      "   <unit filename=\"src/showc.c\" compile=\"Sim\">\r\n</project>");
        test::WriteFile(dir.path() + "/hello.Vorn", project);
    }
    QString child() const { return dir.path() + "/src/child.prg"; }
};

QStringList shownNames(TCompletionPopup *popup)
{
    QStringList names;
    if (popup && popup->IsOpen())
        for (int r = 0; r < popup->View()->model()->rowCount(); ++r)
            names << popup->View()->model()->index(r, 0).data().toString();
    return names;
}

// Types `text` at the start of `line` (its old text goes) and tells what
// the list shows afterwards (nothing when it did not open).
QStringList typed(TFormEditor *editor, int line, const QString &text)
{
    QsciScintilla *sci = editor->Texto();
    if (editor->Completion())
        editor->Completion()->Close();
    sci->setSelection(line, 0, line, sci->text(line).size() - 1);
    sci->removeSelectedText();
    for (const QChar c : text)
        press(sci, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : 0, Qt::NoModifier, QString(c));
    return shownNames(editor->Completion());
}

} // namespace

// The list opens by itself after enough characters of a name (a preference
// and its threshold) and after ":" and "::"; a message offers members, not
// functions: the method's class and its parents after "::", every class's
// after "o:".
TEST(CompletionPopup, OpensByItselfAndMessagesOfferMembers)
{
    ClassProject p;
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), p.home.folders);
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.dir.path() + "/hello.Vorn"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.child());
    ASSERT_NE(tab, nullptr);
    // The members of every class: the project's files read first (until
    // then a message offers the classes read so far).
    ASSERT_NE(desktop.Tool<TSymbolsTool>()->CodeModel(), nullptr);
    ASSERT_TRUE(desktop.Tool<TSymbolsTool>()->CodeModel()->WaitIdle(20000));
    TFormEditor *editor = tab->Editor();
    TVornPreferences prefs;
    ASSERT_TRUE(prefs.AutoCompletion);
    ASSERT_EQ(prefs.AutoCompletionChars, 3);
    editor->ApplyPreferences(prefs);

    const QStringList members{QStringLiteral("cName"), QStringLiteral("nBase"), QStringLiteral("Reset"), QStringLiteral("Show")};
    struct Case
    {
        int line;
        const char *text;
        QStringList expected; // empty: the list stays shut
    };
    const Case cases[] = {
        {8, "   ::", members},
        {8, "   ::Re", {QStringLiteral("Reset")}},
        {8, "   Self:", members},
        {13, "   o:", members},
        {13, "   o:Sh", {QStringLiteral("Show")}},
        {13, "   x :", {}},
        {13, "   ? St", {}},
        {13, "   ? \"Str", {}},
        {13, "   // Str", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typed(editor, c.line, QString::fromLatin1(c.text)), c.expected) << c.text;
    // Three characters of a name open it, with the functions and the API's.
    QStringList names = typed(editor, 13, QStringLiteral("   ? Sho"));
    EXPECT_FALSE(typed(editor, 13, QStringLiteral("   ? Sh")).contains(QStringLiteral("Show"))) << "two characters are not enough";
    names = typed(editor, 13, QStringLiteral("   ? Sho"));
    EXPECT_TRUE(names.contains(QStringLiteral("Show"))) << names.join(u' ').toStdString();
    names = typed(editor, 13, QStringLiteral("   ? Str"));
    EXPECT_TRUE(names.contains(QStringLiteral("StrTran"))) << names.join(u' ').toStdString();

    prefs.AutoCompletionChars = 5;
    editor->ApplyPreferences(prefs);
    EXPECT_TRUE(typed(editor, 13, QStringLiteral("   ? Str")).isEmpty());
    EXPECT_TRUE(typed(editor, 13, QStringLiteral("   ? StrTr")).contains(QStringLiteral("StrTran")));
    prefs.AutoCompletion = false;
    editor->ApplyPreferences(prefs);
    EXPECT_TRUE(typed(editor, 13, QStringLiteral("   ? StrTr")).isEmpty());
    EXPECT_TRUE(typed(editor, 13, QStringLiteral("   o:")).isEmpty());
    // Ctrl+Space still opens it, with the members after a message.
    press(editor->Texto(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(shownNames(editor->Completion()), members);
    // With no word begun: the names in scope (the routine's, the project's
    // routines, C ones too), no member and none of the library's.
    EXPECT_TRUE(typed(editor, 13, QStringLiteral("   ? ")).isEmpty());
    press(editor->Texto(), Qt::Key_Space, Qt::ControlModifier);
    const QStringList blank = shownNames(editor->Completion());
    for (const char *name : {"nTimes", "o", "Show", "SHOWIT", "TChild"})
        EXPECT_TRUE(blank.contains(QLatin1String(name))) << name << " in " << blank.join(u' ').toStdString();
    for (const char *name : {"nCount", "cName", "StrTran"})
        EXPECT_FALSE(blank.contains(QLatin1String(name))) << name << " in " << blank.join(u' ').toStdString();

    // The stored preference round-trips.
    TVornPreferences stored;
    ASSERT_TRUE(stored.SetStoredValue(QStringLiteral("AutoCompletion"), QStringLiteral("False")));
    ASSERT_TRUE(stored.SetStoredValue(QStringLiteral("AutoCompletionChars"), QStringLiteral("4")));
    EXPECT_FALSE(stored.SetStoredValue(QStringLiteral("AutoCompletionChars"), QStringLiteral("0")));
    EXPECT_EQ(stored.StoredValue(QStringLiteral("AutoCompletionChars")), QStringLiteral("4"));
    EXPECT_EQ(stored.StoredValue(QStringLiteral("AutoCompletion")), QStringLiteral("False"));
}

// The selected entry's one-line description is shown whole below the list,
// however long; an entry without one shows none.
TEST(CompletionPopup, TheDescriptionIsShownWhole)
{
    QsciScintilla sci;
    sci.setText(QStringLiteral("x := \n"));
    sci.setCursorPosition(0, 5);
    TCompletionPopup popup(&sci);
    TTagItem described;
    described.SymbolName = QStringLiteral("hb_LongFunctionName");
    described.Kind = ptFunction;
    described.Params = QStringLiteral("<cFirst>, <nSecond>, [<lThird>]");
    described.Description = QStringLiteral("Converts a string into another string, word by word, keeping the blanks "
                                           "between them and the case of each letter as it was written, then returns it");
    TTagItem plain;
    plain.SymbolName = QStringLiteral("hb_Plain");
    plain.Kind = ptFunction;
    ASSERT_TRUE(popup.Open(std::vector<TTagItem>{described, plain}, QString()));
    QLabel *note = popup.Note();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), described.Description);
    EXPECT_FALSE(note->isHidden());
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every line of it fits";
    EXPECT_LE(note->width(), popup.width());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    popup.HandleKey(&down);
    EXPECT_EQ(popup.SelectedName(), QStringLiteral("hb_Plain"));
    EXPECT_TRUE(note->isHidden());
}

// A local variable or parameter under the caret: the symbol link shows its
// declaration and the declaration search goes to it, inside its routine; a
// message goes to the method, a call to the function of the same name.
TEST(CompletionPopup, LocalsHoverAndDeclarations)
{
    ClassProject p;
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), p.home.folders);
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.dir.path() + "/hello.Vorn"));
    desktop.Actions().Action(QStringLiteral("actProjectRebuildTagFile"))->trigger();
    TVornTabSheet *tab = desktop.Editors()->OpenFile(p.child());
    ASSERT_NE(tab, nullptr);
    TFormEditor *editor = tab->Editor();
    QsciScintilla *sci = editor->Texto();

    const QString hover = editor->HoverTextAt(15, 11);
    EXPECT_TRUE(hover.contains(QStringLiteral("FUNCTION Show( nTimes )")) && hover.contains(QStringLiteral("12")))
        << hover.toStdString();
    EXPECT_TRUE(editor->HoverTextAt(9, 17).contains(QStringLiteral("LOCAL nCount := 0")));
    EXPECT_TRUE(editor->HoverTextAt(14, 6).contains(QStringLiteral("child.prg(4)")) ||
                editor->HoverTextAt(14, 6).contains(QStringLiteral("child.prg(7)")))
        << editor->HoverTextAt(14, 6).toStdString();
    EXPECT_FALSE(editor->HoverTextAt(14, 6).contains(QStringLiteral("function ")));

    QAction *find = desktop.Actions().Action(QStringLiteral("actSearchFindDeclaration"));
    struct Case
    {
        int line, column;
        int toLine; // 0-based
    };
    prompt.shown.clear(); // the rebuild's statistics
    for (const Case &c : {Case{15, 11, 11}, Case{9, 17, 7}, Case{14, 3, 12}, Case{9, 12, 11}}) {
        sci->setCursorPosition(c.line, c.column);
        find->trigger();
        ASSERT_TRUE(Answered(desktop));
        int line = 0, index = 0;
        desktop.ActiveEditor()->Texto()->getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.toLine) << c.line << ':' << c.column;
        EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// A file of the project changed by another program (a checkout, a
// generator): the project's model and its symbol list read it again without
// its being opened or saved here.
TEST(CompletionPopup, TheProjectFollowsChangesOnTheDisk)
{
    ClassProject p;
    test::ScriptedPrompt prompt;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), p.home.folders);
    TDesktop desktop(p.home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(p.dir.path() + "/hello.Vorn"));
    TSymbolsTool *symbols = desktop.Tool<TSymbolsTool>();
    ASSERT_NE(symbols->CodeModel(), nullptr);
    ASSERT_TRUE(symbols->CodeModel()->WaitIdle(20000));
    const QString base = QDir::cleanPath(p.dir.path() + "/src/base.prg");
    const auto modelHas = [&](const char *name) {
        TCodeModel *model = symbols->CodeModel();
        if (!model)
            return false;
        for (const TSymbolInfo &i : model->Snapshot()->Symbols(base))
            if (i.Decl.Spelling == name)
                return true;
        return false;
    };
    const auto listHas = [&](const char *name) {
        const TTagList *list = ProjectTagList(*desktop.Projects().Current());
        for (int i = 0; list && i < list->Count(); ++i)
            if (list->Items(i)->SymbolName == QLatin1String(name))
                return true;
        return false;
    };
    ASSERT_TRUE(test::WaitFor([&] { return modelHas("TBase"); }, 20000));
    ASSERT_FALSE(modelHas("FromDisk"));
    // The watch of the project's folders is set up on a thread of its own:
    // a change is written until it is seen (a first one may come early).
    QByteArray text = test::ReadFile(base) + "\nFUNCTION FromDisk()\n   RETURN 1\n";
    EXPECT_TRUE(test::WaitFor([&] {
        static int round = 0;
        if (round++ % 50 == 0)
            test::WriteFile(base, text);
        return modelHas("FromDisk") && listHas("FromDisk");
    }, 20000));
    // Deleted: its symbols leave the list.
    ASSERT_TRUE(QFile::remove(base));
    EXPECT_TRUE(test::WaitFor([&] { return !listHas("FromDisk") && !listHas("TBase"); }, 20000));
}
