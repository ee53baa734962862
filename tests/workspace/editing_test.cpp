// The editing commands in the window: one undo step each, bookmarks kept
// for the next start, preferences on every open editor, command states.
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "core/preferences.h"
#include "workspace/textcommands.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexer.h>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(Editing, EachCommandIsOneUndoStep)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prg"));
    const QByteArray original = "FUNCTION Main()\nIF x\ny := 1\nENDIF\nRETURN nil\n";
    test::WriteFile(file, original);
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    const QString before = tab->Editor()->Text();
    struct Step
    {
        const char *command;
        int l1, c1, l2, c2;
    };
    for (const Step &step : {Step{"reindent", 0, 0, 0, 0}, Step{"surround-if", 2, 0, 3, 0}, Step{"sort", 0, 0, 5, 0}}) {
        sci->setSelection(step.l1, step.c1, step.l2, step.c2);
        TTextCommand command;
        command.name = QString::fromLatin1(step.command);
        // RunTextCommand returns true when the command ran. The step name is streamed so that a
        // failure shows which command it was.
        ASSERT_TRUE(desktop.Tool<TEditingTool>()->RunTextCommand(command)) << step.command;
        EXPECT_NE(tab->Editor()->Text(), before) << step.command;
        // A single undo must bring back the text from before, so the command must group all of its
        // edits into one undo action.
        sci->undo();
        EXPECT_EQ(tab->Editor()->Text(), before) << step.command << ": one undo step";
    }
    // Read-only: nothing changes.
    tab->SetReadOnly(true);
    TTextCommand reindent;
    reindent.name = QStringLiteral("reindent");
    // On a read-only tab the command is refused and returns false.
    EXPECT_FALSE(desktop.Tool<TEditingTool>()->RunTextCommand(reindent));
    EXPECT_EQ(tab->Editor()->Text(), before);
}

TEST(Editing, CommandStatesAndARefusal)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(file, "a := {|x| x}\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    TActionRegistry &a = desktop.Actions();
    // With no editor open, the duplicate-line action is disabled.
    desktop.UpdateActions();
    EXPECT_FALSE(a.Action(QStringLiteral("actEditDuplicateLine"))->isEnabled());
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    desktop.UpdateActions();
    EXPECT_TRUE(a.Action(QStringLiteral("actEditDuplicateLine"))->isEnabled());
    // Commenting needs a selection, and a tab that was just opened has none.
    EXPECT_FALSE(a.Action(QStringLiteral("actCommentSelectionAsC"))->isEnabled()) << "needs a selection";
    // Paste special is hidden rather than shown disabled.
    EXPECT_FALSE(a.Action(QStringLiteral("actEditPasteSpecial"))->isVisible()) << "not shown dead";
    tab->Editor()->Texto()->setSelection(0, 0, 0, 12);
    desktop.UpdateActions();
    ASSERT_TRUE(a.Action(QStringLiteral("actCommentSelectionAsDelphi"))->isEnabled());
    // A Delphi-style comment wraps the selection in braces. The selected text already holds a "}",
    // so the command refuses and leaves the text as it was.
    a.Action(QStringLiteral("actCommentSelectionAsDelphi"))->trigger();
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("a := {|x| x}\n")) << "a code block is not commented with {}";
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The refusal shows exactly one prompt, and its text quotes the "}" that blocked the command.
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("\"}\"")));
    // Comments change the text, so on a read-only tab the comment actions are disabled.
    tab->SetReadOnly(true);
    desktop.UpdateActions();
    EXPECT_FALSE(a.Action(QStringLiteral("actCommentSelectionAsPRG"))->isEnabled()) << "comments change text";
}

TEST(Editing, BookmarksComeBackAfterARestart)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(file, "1\n2\n3\n4\n5\n6\n7\n");
    {
        TDesktop desktop(home.folders);
        TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
        // The numbers used here show the convention. GotoPosition(1, 5) followed by bookmark 3
        // later reads back as BookmarkLine 4, and the caret lines expected below are 2 and 5, so
        // GotoPosition and CaretLine count lines from 1 while BookmarkLine counts from 0.
        tab->Editor()->GotoPosition(1, 5);
        tab->Editor()->ToggleBookmark(3);
        tab->Editor()->GotoPosition(1, 2);
        tab->Editor()->ToggleBookmark(7);
        tab->Editor()->GotoPosition(1, 1);
        desktop.Actions().Action(QStringLiteral("actBookMarkGotoNext"))->trigger();
        EXPECT_EQ(tab->Editor()->CaretLine(), 2);
        desktop.Actions().Action(QStringLiteral("actBookMarkGotoNext"))->trigger();
        EXPECT_EQ(tab->Editor()->CaretLine(), 5);
        // The first desktop is destroyed at the end of this block. The second one shares only
        // home.folders with it, so the bookmarks can only come back through what was left there.
        ASSERT_TRUE(desktop.Editors()->CloseActive());
    }
    TDesktop again(home.folders);
    TVornTabSheet *tab = again.Editors()->OpenFile(file);
    EXPECT_EQ(tab->Editor()->BookmarkLine(3), 4);
    EXPECT_EQ(tab->Editor()->BookmarkLine(7), 1);
    // Bookmark 0 was never set, so it reads back as -1.
    EXPECT_EQ(tab->Editor()->BookmarkLine(0), -1);
    // Clearing removes every bookmark, so bookmark 3 reads back as -1.
    again.Actions().Action(QStringLiteral("actBookMarkClear"))->trigger();
    EXPECT_EQ(tab->Editor()->BookmarkLine(3), -1);
}

TEST(Editing, PreferencesReachEveryOpenEditor)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    TDesktop desktop(home.folders);
    TVornTabSheet *a = desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "x\n"), QString(), true);
    TVornTabSheet *b = desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QStringLiteral("b.prg")), "y\n"), QString(), true);
    // Preferences() is one shared object, so a copy is kept here and put back at the end so that
    // other tests are not affected.
    const TVornPreferences saved = Preferences();
    Preferences().RightMarginSize = 100;
    Preferences().TabSize = 5;
    Preferences().Colors[ciComment].ForeColor = TVornColor::Rgb(0x112233);
    // A single call applies the changed preferences to both open tabs. Each tab is checked for the
    // right margin as edgeColumn, the tab width, and the comment colour as the lexer's style 0.
    desktop.Tool<TEditingTool>()->ApplyPreferencesToEditors();
    for (TVornTabSheet *tab : {a, b}) {
        EXPECT_EQ(tab->Editor()->Texto()->edgeColumn(), 100);
        EXPECT_EQ(tab->Editor()->Texto()->tabWidth(), 5);
        EXPECT_EQ(tab->Editor()->Texto()->lexer()->color(0), QColor(0x11, 0x22, 0x33));
    }
    Preferences() = saved;
}

// Smart End, smart Tab and trimmed line ends, as the preferences ask.
TEST(Editing, SmartKeysAndTrimmedLines)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(
        test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "a := b    \nLOCAL nName   := 1\n\n"));
    TFormEditor *editor = tab->Editor();
    QsciScintilla *sci = editor->Texto();
    // The window must be shown and painted, because the caret moves that the smart keys and
    // trimming depend on are reported during painting.
    desktop.show(); // the editor reports caret moves when it paints
    QCoreApplication::processEvents();
    TVornPreferences p = Preferences();
    p.SmartEnd = p.SmartTab = p.TrimLines = true;
    editor->ApplyPreferences(p);
    auto press = [&](int key) {
        // The Tab event carries "\t" as its text, so the editor receives a typed tab rather than a
        // bare key code.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
        QCoreApplication::sendEvent(sci, &down);
    };
    int line = 0, index = 0;
    sci->setCursorPosition(0, 0);
    press(Qt::Key_End);
    sci->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 6) << "first to the end of the text";
    press(Qt::Key_End);
    sci->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 10) << "then to the end of the line";
    // Tab on the empty third line goes under the next word of the line above.
    sci->setCursorPosition(2, 0);
    sci->insert(QStringLiteral("LOCAL"));
    // The line above is "LOCAL nName   := 1". From column 5, a smart Tab moves to where the next
    // word, nName, starts: column 6.
    sci->setCursorPosition(2, 5);
    press(Qt::Key_Tab);
    sci->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 6);
    // Line 3 was edited: leaving it with trailing blanks trims them.
    // (the editor tells about caret moves when it updates, from the event loop)
    sci->insert(QStringLiteral("x   "));
    sci->setCursorPosition(2, 10);
    QCoreApplication::processEvents();
    sci->setCursorPosition(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sci->text(2), QStringLiteral("LOCAL x\n")) << "edited line trimmed";
    EXPECT_EQ(sci->text(0), QStringLiteral("a := b    \n")) << "lines not edited keep their blanks";
}

// "Selecionar bloco" selects the rectangle between the block marks;
// "Selecionar faixa..." the one given by two corners, into the virtual
// space after a short line; columns are counted as shown (a tab to its stop).
namespace {

// The selection's text as Scintilla copies it (a rectangle's rows end with line breaks).
QString selectionText(QsciScintilla *sci)
{
    // Called with a null buffer, SCI_GETSELTEXT returns the length of the selection. The buffer is
    // made one byte longer and filled with zeros, so the copy is always terminated.
    const long length = sci->SendScintilla(QsciScintilla::SCI_GETSELTEXT, 0UL, static_cast<void *>(nullptr));
    QByteArray bytes(length + 1, '\0');
    sci->SendScintilla(QsciScintilla::SCI_GETSELTEXT, 0UL, static_cast<void *>(bytes.data()));
    return QString::fromUtf8(bytes.constData());
}

} // namespace

TEST(Editing, RectanglesFromTheBlockMarksAndFromARange)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(file, "abcdef\n\tx\nab\nABCDEF\n");
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr);
    TFormEditor *editor = tab->Editor();
    QsciScintilla *sci = editor->Texto();
    QAction *block = desktop.Actions().Action(QStringLiteral("actEditSelectBlock"));
    desktop.UpdateActions();
    EXPECT_FALSE(block->isEnabled()) << "no marks yet";
    sci->setCursorPosition(0, 1);
    editor->RunBlockCommand(QStringLiteral("KB"));
    sci->setCursorPosition(3, 4);
    editor->RunBlockCommand(QStringLiteral("KK"));
    desktop.UpdateActions();
    ASSERT_TRUE(block->isEnabled());
    block->trigger();
    EXPECT_TRUE(sci->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE));
    const QStringList marked = selectionText(sci).split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_GE(marked.size(), 4) << selectionText(sci).toStdString();
    EXPECT_EQ(marked.at(0), QStringLiteral("bcd"));
    EXPECT_EQ(marked.at(2), QStringLiteral("b"));
    EXPECT_EQ(marked.at(3), QStringLiteral("BCD"));

    // Lines 3 to 4, columns 2 to 5: line 3 ("ab") is shorter than the rectangle.
    desktop.onListShown = [](QDialog &dialog) {
        dialog.findChild<QSpinBox *>(QStringLiteral("FromLine"))->setValue(3);
        dialog.findChild<QSpinBox *>(QStringLiteral("FromColumn"))->setValue(2);
        dialog.findChild<QSpinBox *>(QStringLiteral("ToLine"))->setValue(4);
        dialog.findChild<QSpinBox *>(QStringLiteral("ToColumn"))->setValue(5);
        dialog.accept();
    };
    desktop.Actions().Action(QStringLiteral("actEditSelectRange"))->trigger();
    EXPECT_TRUE(sci->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE));
    const QStringList rows = selectionText(sci).split(QRegularExpression(QStringLiteral("\r?\n")));
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows.at(0), QStringLiteral("b"));
    EXPECT_EQ(rows.at(1), QStringLiteral("BCDE"));
    // The anchor is at column 2 of "ab", which is inside the text, so it has no virtual space.
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE), 0);
    EXPECT_EQ(editor->StatusText(0), QStringLiteral("Lin: 4 de 5")) << "the status follows the caret's corner";
}

// "Formatar documento", "Formatar seleção" and "Formatar ao salvar": each
// one undo step; a selection inside a block keeps the block's indentation
// and leaves the rest alone; formatting on save writes the formatted text,
// CR LF line ends and the Windows-1252 bytes of the file kept.
TEST(Editing, FormattingADocumentASelectionAndOnSave)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(file, "function main()\r\nlocal x:=1 // ol\xe1\r\nif x==1\r\n? x+1\r\n? x+2\r\nendif\r\nreturn nil\r\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr);
    QsciScintilla *sci = tab->Editor()->Texto();
    const QString before = tab->Editor()->Text();
    TEditingTool *tool = desktop.Tool<TEditingTool>();

    // The selection: the first line of the IF's body only.
    sci->setSelection(3, 0, 4, 0);
    desktop.UpdateActions();
    ASSERT_TRUE(desktop.Actions().Action(QStringLiteral("actEditFormatSelection"))->isEnabled());
    ASSERT_TRUE(tool->FormatActive(true));
    const QStringList lines = tab->Editor()->Text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(3), QStringLiteral("      ? x + 1")) << tab->Editor()->Text().toStdString();
    EXPECT_EQ(lines.value(4), QStringLiteral("? x+2"));
    EXPECT_EQ(lines.value(2), QStringLiteral("if x==1"));
    sci->undo();
    EXPECT_EQ(tab->Editor()->Text(), before) << "one undo step";

    // The document.
    ASSERT_TRUE(tool->FormatActive(false));
    const QString formatted = tab->Editor()->Text();
    // The whole document gets upper-case keywords, three spaces per level and spaces around
    // operators. The 0xE1 byte has been read as á.
    EXPECT_TRUE(formatted.startsWith(QString::fromUtf8("FUNCTION main()\r\n   LOCAL x := 1 // ol\xc3\xa1\r\n"))) << formatted.toStdString();
    EXPECT_TRUE(formatted.contains(QStringLiteral("\r\n   IF x == 1\r\n      ? x + 1\r\n"))) << formatted.toStdString();
    // FormatActive returns false when formatting produces the same text it started with.
    EXPECT_FALSE(tool->FormatActive(false)) << "formatting again changes nothing";
    sci->undo();
    EXPECT_EQ(tab->Editor()->Text(), before);

    // On save.
    Preferences().FormatOnSave = true;
    desktop.UpdateActions();
    EXPECT_TRUE(desktop.Actions().Action(QStringLiteral("actEditFormatOnSave"))->isChecked());
    // The tab is marked modified so that Save actually writes the file.
    tab->Editor()->SetModified(true);
    ASSERT_TRUE(tab->Save());
    const QByteArray saved = test::ReadFile(file);
    // On disk, the formatted text keeps CR LF and the single Windows-1252 byte 0xE1.
    EXPECT_TRUE(saved.contains("   LOCAL x := 1 // ol\xe1\r\n")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("x:=1"));
    Preferences().FormatOnSave = false;
    // No prompt may appear during the test. If one does, the failure message lists its text.
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
}
