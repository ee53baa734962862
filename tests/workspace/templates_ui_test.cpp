// Code templates in the IDE: the menu, a form, the insertion, the library dialog.
#include "templates/ui/templatestool.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "templates/ui/templatedialogs.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Program home that also gives the path of the user's template folder, so tests can check whether
// it was written.
struct ConfigHome : test::ProgramHome
{
    QString Templates() const { return dir.filePath(QStringLiteral("vornstudio/Templates")); }
};

// Looks up a template by name in the tool's library and returns its UniqueID, or 0 when no
// template has that name.
int idOf(TDesktop &d, const QString &name)
{
    const int index = d.Tool<TTemplatesTool>()->Library().IndexOfName(name);
    return index < 0 ? 0 : d.Tool<TTemplatesTool>()->Library().Item(index)->UniqueID;
}

} // namespace

TEST(TemplatesInTheIde, MenuFormInsertionAndUndo)
{
    ConfigHome home;
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "PROCEDURE Main()\n   x := 1\nRETURN\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    QStringList entries;
    // Menu entry texts in the order the menu holds them.
    for (QAction *a : desktop.Tool<TTemplatesTool>()->Menu()->actions())
        entries << a->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("For Next")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Cabeçalho do arquivo")));
    QStringList sorted = entries;
    // Comparison ignores case; the menu must already be in that order.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(entries, sorted);

    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    sci->setCursorPosition(1, 9); // after "   x := 1"
    // Opens a new line indented by three spaces; the next call puts the caret after that
    // indentation.
    sci->insert(QStringLiteral("\n   "));
    sci->setCursorPosition(2, 3);
    // Snapshot taken after the setup edits, so the undo check covers only the insertion.
    const QString before = sci->text();
    // The form: the first field has the focus; a value typed goes in as it is.
    TemplateDialogHook() = [](QDialog &dialog) {
        auto *form = qobject_cast<TTemplateParamsForm *>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("For Next"));
        auto *fim = qobject_cast<QLineEdit *>(form->Control(QStringLiteral("FIM")));
        ASSERT_NE(fim, nullptr);
        EXPECT_EQ(fim->text(), QStringLiteral("10"));
        // The value holds a "\%" sequence, and the expected text shows it inserted literally.
        fim->setText(QStringLiteral("nMax \\%D"));
        dialog.accept();
    };
    ASSERT_TRUE(desktop.Tool<TTemplatesTool>()->InsertTemplateByID(idOf(desktop, QStringLiteral("For Next"))));
    // Reset so later dialogs in the test are not scripted.
    TemplateDialogHook() = nullptr;
    // The template follows the caret's indentation: FOR and NEXT at 3 spaces, the body line at 6.
    EXPECT_EQ(sci->text(), QStringLiteral("PROCEDURE Main()\n   x := 1\n   FOR n := 1 TO nMax \\%D\n      \n   NEXT\nRETURN\n"));
    int line = 0, index = 0;
    sci->getCursorPosition(&line, &index);
    // The caret ends on the body line, after its 6 spaces.
    EXPECT_EQ(line, 3);
    EXPECT_EQ(index, 6) << "on the marker";
    // The whole insertion is one undo step, which restores the snapshot exactly.
    sci->undo();
    EXPECT_EQ(sci->text(), before) << "one undo step";

    // Cancelling the form inserts nothing.
    TemplateDialogHook() = [](QDialog &dialog) { dialog.reject(); };
    // A rejected form inserts nothing and returns false, with no message shown.
    EXPECT_FALSE(desktop.Tool<TTemplatesTool>()->InsertTemplateByID(idOf(desktop, QStringLiteral("For Next"))));
    TemplateDialogHook() = nullptr;
    EXPECT_EQ(sci->text(), before);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(TemplatesInTheIde, TheLibraryDialogKeepsOrDiscards)
{
    ConfigHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    // Count of templates loaded at start, compared after the discarded changes.
    const int shipped = desktop.Tool<TTemplatesTool>()->Library().Count();
    ASSERT_GT(shipped, 0);
    // Add, duplicate twice, remove one shipped template; then "Não": all as before.
    desktop.Tool<TTemplatesTool>()->onLibraryShown = [&](TTemplateLibraryDialog &dialog) {
        TemplateDialogHook() = [](QDialog &editor) {
            auto *e = qobject_cast<TTemplateEditor *>(&editor);
            ASSERT_NE(e, nullptr);
            e->NameField()->setText(QStringLiteral("Novo"));
            e->CodeEditor()->setText(QStringLiteral("? \"novo\""));
            editor.accept();
        };
        dialog.AddTemplate();
        TemplateDialogHook() = nullptr;
        dialog.Select(QStringLiteral("Do While"));
        dialog.DuplicateTemplate();
        dialog.Select(QStringLiteral("Do While"));
        dialog.DuplicateTemplate();
        dialog.Select(QStringLiteral("If Else"));
        dialog.RemoveTemplate();
        // Closing the dialog leads to the removal question and then the save question.
        dialog.reject();
    };
    // Yes confirms the removal; No declines saving the library.
    prompt.answers = {PromptResult::Yes, PromptResult::No};
    desktop.Tool<TTemplatesTool>()->ShowLibrary();
    // After "Não" the library is back to its shipped templates.
    EXPECT_EQ(desktop.Tool<TTemplatesTool>()->Library().Count(), shipped);
    EXPECT_GE(desktop.Tool<TTemplatesTool>()->Library().IndexOfName(QStringLiteral("If Else")), 0);
    EXPECT_LT(desktop.Tool<TTemplatesTool>()->Library().IndexOfName(QStringLiteral("Do While (cópia 1)")), 0);
    EXPECT_LT(desktop.Tool<TTemplatesTool>()->Library().IndexOfName(QStringLiteral("Novo")), 0);
    // Discarding never creates the user's template folder.
    EXPECT_FALSE(QFileInfo::exists(home.Templates()));

    // The same with "Sim": the user's folder gets the files, the menu follows.
    desktop.Tool<TTemplatesTool>()->onLibraryShown = [&](TTemplateLibraryDialog &dialog) {
        TemplateDialogHook() = [](QDialog &editor) {
            auto *e = qobject_cast<TTemplateEditor *>(&editor);
            e->NameField()->setText(QStringLiteral("Novo"));
            e->CodeEditor()->setText(QStringLiteral("!bang\n? \"novo\""));
            editor.accept(); // refused: the line beginning with "!"
            // The refused editor stays open for the code to be corrected.
            EXPECT_TRUE(editor.isVisible());
            e->CodeEditor()->setText(QStringLiteral("? \"novo\""));
            editor.accept();
        };
        dialog.AddTemplate();
        TemplateDialogHook() = nullptr;
        dialog.Select(QStringLiteral("Do While"));
        dialog.DuplicateTemplate();
        dialog.Select(QStringLiteral("Do While"));
        dialog.DuplicateTemplate();
        dialog.Select(QStringLiteral("If Else"));
        dialog.RemoveTemplate();
        dialog.reject();
    };
    prompt.shown.clear();
    prompt.answers = {PromptResult::Ok, PromptResult::Yes, PromptResult::Yes}; // the refusal, the removal, the save
    desktop.Tool<TTemplatesTool>()->ShowLibrary();
    // At least the refusal, the removal and the save question were shown.
    ASSERT_GE(prompt.shown.size(), 3u);
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("começa com \"!\""))) << prompt.shown[0].text.toStdString();
    const QByteArray mine = test::ReadFile(home.Templates() + QStringLiteral("/Template Library.txt"));
    // The new template goes to its own file, written with CRLF line ends: a lone "!" line, then
    // "!text=" with the name, then the code.
    EXPECT_EQ(mine, "!\r\n!text=Novo\r\n? \"novo\"\r\n");
    const QByteArray xbase = test::ReadFile(home.Templates() + QStringLiteral("/xBase.txt"));
    // Duplicates get "(cópia N)" names, numbered in the order they were made.
    EXPECT_TRUE(xbase.contains("!text=Do While (cópia 1)\r\n"));
    EXPECT_TRUE(xbase.contains("!text=Do While (cópia 2)\r\n"));
    EXPECT_FALSE(xbase.contains("!text=If Else\r\n"));
    // The menu is rebuilt from the saved library.
    QStringList entries;
    for (QAction *a : desktop.Tool<TTemplatesTool>()->Menu()->actions())
        entries << a->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("Do While (cópia 2)")));
    EXPECT_FALSE(entries.contains(QStringLiteral("If Else")));
    // What the next start reads.
    desktop.Tool<TTemplatesTool>()->Reload();
    // After the reload the user's files supply "Novo" and leave out the removed template.
    EXPECT_GE(desktop.Tool<TTemplatesTool>()->Library().IndexOfName(QStringLiteral("Novo")), 0);
    EXPECT_LT(desktop.Tool<TTemplatesTool>()->Library().IndexOfName(QStringLiteral("If Else")), 0);
}

TEST(TemplatesInTheIde, TheEditorKeepsFieldsApartAndRefusesWhatWouldNotReadBack)
{
    TVornTemplateItem item;
    item.Name = QStringLiteral("T");
    // In C++ source "\\%A" is the text "\%A", the variable that the parameter line below defines.
    item.Code = QStringLiteral("? \\%A\r\n");
    item.Parameters = QStringLiteral("\\%A=EditText,Valor,,,,,1  \r\n");
    test::ScriptedPrompt prompt;
    TTemplateEditor editor(item, TTemplateContext(), {}, prompt);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editar Template - T"));
    // Sends one key press per character, so the fields filter input as they would for typing.
    auto type = [](QWidget *w, const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    };
    // The existing \%A line plus the new row make 2 rows; the new row starts with "0" and
    // "Rotulo".
    editor.AddButton()->click();
    ASSERT_EQ(editor.ParameterTable()->rowCount(), 2);
    EXPECT_EQ(editor.VariableField()->text(), QStringLiteral("0"));
    EXPECT_EQ(editor.LabelField()->text(), QStringLiteral("Rotulo"));
    editor.VariableField()->clear();
    editor.LabelField()->clear();
    // '-' and '_' are dropped as typed, leaving "NOME1".
    type(editor.VariableField(), QStringLiteral("NO-ME_1"));
    // ',' and '=' are dropped from the label, leaving "Nome completox".
    type(editor.LabelField(), QStringLiteral("Nome, completo=x"));
    // The default loses ',' and '=' the same way, leaving "abc".
    type(editor.DefaultField(), QStringLiteral("a,b=c"));
    // Index 1 is ListBox in the written line.
    editor.TypeField()->setCurrentIndex(1);
    const TVornTemplateItem result = editor.Result();
    const QStringList lines = result.ParameterLines();
    ASSERT_EQ(lines.size(), 2);
    // The line holds the variable, then type, label, four empty fields and the default.
    EXPECT_EQ(lines[1], QStringLiteral("\\%NOME1=ListBox,Nome completox,,,,,abc"));
    const TTemplateParameter p = TTemplateParameter::Parse(lines[1]);
    EXPECT_EQ(p.label, QStringLiteral("Nome completox"));
    EXPECT_EQ(p.defaultValue, QStringLiteral("abc")) << "the default stays field 7";
    EXPECT_TRUE(editor.CheckForOk().isEmpty());

    // A repeated and an emptied variable are refused; so is a code line beginning with "!".
    editor.VariableField()->setText(QStringLiteral("a"));
    // setText emits no textEdited, so the signal is sent by hand for the editor to take the
    // change.
    Q_EMIT editor.VariableField()->textEdited(QStringLiteral("a"));
    EXPECT_TRUE(editor.CheckForOk().contains(QStringLiteral("mais de uma vez")));
    editor.VariableField()->clear();
    Q_EMIT editor.VariableField()->textEdited(QString());
    EXPECT_TRUE(editor.CheckForOk().contains(QStringLiteral("não tem variável")));
    // A unique variable clears the earlier refusals, leaving only the code check.
    editor.VariableField()->setText(QStringLiteral("B"));
    Q_EMIT editor.VariableField()->textEdited(QStringLiteral("B"));
    editor.CodeEditor()->setText(QStringLiteral("x\n!y"));
    // The message names the offending line, counted from 1.
    EXPECT_TRUE(editor.CheckForOk().startsWith(QStringLiteral("A linha 2 do código começa com \"!\"")));
}

TEST(TemplatesInTheIde, AnInsertionStartsAtTheSelectionsFirstPosition)
{
    QsciScintilla sci;
    sci.setEolMode(QsciScintilla::EolUnix);
    sci.setText(QStringLiteral("0123456789ABC\nline two\nxyz tail\n"));
    sci.setSelection(0, 10, 2, 3); // from line 1 column 10 to line 3 column 3
    TVornTemplateItem item;
    item.Code = QStringLiteral("Say()\\<\r\n");
    TExpansion e = ExpandTemplate(item, {}, TTemplateContext());
    ASSERT_TRUE(e.ok);
    InsertTemplate(&sci, e);
    // Only the text outside the selection remains around "Say()".
    EXPECT_EQ(sci.text(), QStringLiteral("0123456789Say() tail\n"));
    int line = 0, index = 0;
    sci.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    // "0123456789Say()" is 15 characters long, so the caret sits just after the insertion.
    EXPECT_EQ(index, 15) << "right after the inserted text";
}
