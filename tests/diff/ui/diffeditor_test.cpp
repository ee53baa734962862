// The file comparison window as the user drives it (offscreen).
#include "diff/ui/diffeditor.h"
#include "diff/ui/findreplace.h"
#include "diff/ui/foldersframe.h"
#include "support/files.h"
#include "support/scriptedprompt.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Writes the two given contents to one.prg and two.prg in a fresh temporary directory and puts the
// ini in that same directory, so each test's files and settings are removed together.
struct Pair
{
    QTemporaryDir dir;
    QString one, two, settings;
    Pair(const QByteArray &a, const QByteArray &b)
    {
        one = test::WriteFile(dir.filePath(QStringLiteral("one.prg")), a);
        two = test::WriteFile(dir.filePath(QStringLiteral("two.prg")), b);
        settings = dir.filePath(QStringLiteral("vornstudio.ini"));
    }
};

// Only the caret's line is returned; the walking tests check rows, not columns.
int caretLine(QsciScintilla *view)
{
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    return line;
}

} // namespace

// Compare: rows aligned (placeholders on the other side), numbered in their
// own files; Next/Prev walk the runs; "Show Diffs Only" keeps only them.
TEST(DiffEditor, CompareWalkAndShowDiffsOnly)
{
    test::ScriptedPrompt prompt;
    // The second file turns b into B and inserts new1 and new2 before f: eight aligned rows, one
    // modified at row 1 and an added run at rows 5 and 6.
    Pair files("a\nb\nc\nd\ne\nf\n", "a\nB\nc\nd\ne\nnew1\nnew2\nf\n");
    TDiffEditor editor(files.settings, prompt);
    // Compare stays disabled until both sides have a file.
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuCompare"))->isEnabled());
    ASSERT_TRUE(editor.LoadFile(1, files.one));
    ASSERT_TRUE(editor.LoadFile(2, files.two));
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuCompare"))->isEnabled());
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuNext"))->isEnabled());
    ASSERT_TRUE(editor.Compare());
    EXPECT_EQ(editor.StatusText(), QStringLiteral("  2 linhas adicionadas, 1 linhas modificadas, 0 linhas deletadas.  "));
    // RowKinds holds one entry per aligned row, -1 for an unchanged one.
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{-1, dcModified, -1, -1, -1, dcAdded, dcAdded, -1}));
    // Both views have the same line count because view 1 gets a placeholder row opposite each
    // added line.
    EXPECT_EQ(editor.View(1)->lines(), editor.View(2)->lines());
    EXPECT_EQ(editor.View(1)->text(5), QStringLiteral("\n")) << "a placeholder faces an added line";
    EXPECT_EQ(editor.View(2)->text(5), QStringLiteral("new1\n"));
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuNext"))->isEnabled());
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuSaveReport"))->isEnabled());

    editor.View(1)->setFocus();
    editor.View(1)->setCursorPosition(0, 0);
    // From row 0 the first Next stops at the modified row 1 and the second at row 5, the start of
    // the added run; row 6 is not a separate stop.
    editor.NextDifference();
    EXPECT_EQ(caretLine(editor.View(1)), 1);
    editor.NextDifference();
    EXPECT_EQ(caretLine(editor.View(1)), 5);
    editor.NextDifference(); // no further run: stays
    EXPECT_EQ(caretLine(editor.View(1)), 5);
    // With the caret at row 6, inside the added run, Previous passes over that run's own start and
    // lands on row 1.
    editor.View(1)->setCursorPosition(6, 0);
    editor.PreviousDifference();
    EXPECT_EQ(caretLine(editor.View(1)), 1);

    // Filtered, only the three changed rows remain, so new1 moves up to row 1 in view 2, and
    // saving side 1 is disabled.
    editor.SetShowDiffsOnly(true);
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{dcModified, dcAdded, dcAdded}));
    EXPECT_EQ(editor.View(2)->text(1), QStringLiteral("new1\n"));
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuSave1"))->isEnabled());
    editor.SetShowDiffsOnly(false);
    EXPECT_EQ(editor.RowKinds().size(), 8u);

    // Loading again ends the comparison on display.
    ASSERT_TRUE(editor.LoadFile(1, files.one));
    // Reloading a side drops the comparison: walking is disabled again and the status is cleared.
    EXPECT_FALSE(editor.Compared());
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuNext"))->isEnabled());
    EXPECT_TRUE(editor.StatusText().isEmpty());
}

// Equal files, an empty file, the option note.
TEST(DiffEditor, EqualAndEmptyFilesAndTheOptionNote)
{
    test::ScriptedPrompt prompt;
    {
        // "Abc"/"abc" differ only in case and "x  y"/"xy" only in blanks, so with both options on
        // nothing differs and the note names both options.
        Pair files("Abc\nx  y\n", "abc\nxy\n");
        TDiffEditor editor(files.settings, prompt);
        editor.LoadFile(1, files.one);
        editor.LoadFile(2, files.two);
        editor.SetIgnoreCase(true);
        editor.SetIgnoreBlanks(true);
        ASSERT_TRUE(editor.Compare());
        EXPECT_EQ(editor.StatusText(),
                  QStringLiteral("  Nenhuma diferença encontrada.    (Ignorando maiúsculas e minúsculas, Ignorando espaços)"));
    }
    // An empty first file against two lines gives just two added rows.
    Pair files("", "one\ntwo\n");
    TDiffEditor editor(files.settings, prompt);
    editor.LoadFile(1, files.one);
    editor.LoadFile(2, files.two);
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuCompare"))->isEnabled()) << "an empty file compares too";
    ASSERT_TRUE(editor.Compare());
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{dcAdded, dcAdded}));
}

// The report comes from the records: with "Show Diffs Only" the lines added
// after line 5 are still "Linhas adicionadas na linha 6".
TEST(DiffEditor, ReportFromTheRecords)
{
    test::ScriptedPrompt prompt;
    Pair files("1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\nx\ny\n6\n");
    qputenv("SOURCE_DATE_EPOCH", "0");
    TDiffEditor editor(files.settings, prompt);
    editor.LoadFile(1, files.one);
    editor.LoadFile(2, files.two);
    ASSERT_TRUE(editor.Compare());
    // The filter is switched on before saving so the report's numbering can be checked against the
    // filtered display.
    editor.SetShowDiffsOnly(true);
    const QString report = files.dir.filePath(QStringLiteral("report.txt"));
    ASSERT_TRUE(editor.SaveReport(report));
    const QByteArray text = test::ReadFile(report);
    // Report lines end in CR LF even though both inputs use LF.
    EXPECT_TRUE(text.contains("Linhas adicionadas na linha 6\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("+ x\r\n+ y\r\n")) << text.constData();
    EXPECT_TRUE(text.startsWith("Relatório de diferenças - ")) << text.constData();
    qunsetenv("SOURCE_DATE_EPOCH");
}

// Copy Block Right: the block replaces its counterpart in file 2 (one undo
// step), which can then be saved; the file keeps its line ends.
TEST(DiffEditor, MergeABlockAndSave)
{
    test::ScriptedPrompt prompt;
    // Both files use CR LF; rows 1 and 2 form one modified run, b and c against X and Y.
    Pair files("a\r\nb\r\nc\r\nd\r\n", "a\r\nX\r\nY\r\nd\r\n");
    TDiffEditor editor(files.settings, prompt);
    editor.LoadFile(1, files.one);
    editor.LoadFile(2, files.two);
    ASSERT_TRUE(editor.Compare());
    EXPECT_FALSE(editor.SideChanged(2));
    editor.View(1)->setFocus();
    // The caret is on row 2, inside the run, yet the whole run is copied: X and Y are both
    // replaced by b and c.
    editor.View(1)->setCursorPosition(2, 0);
    ASSERT_TRUE(editor.CopyBlock(true));
    EXPECT_TRUE(editor.SideChanged(2));
    EXPECT_EQ(editor.Lines(2), (QStringList{"a", "b", "c", "d"}));
    // Once the merge is done the status shows no differences, so the comparison is up to date with
    // the merged text.
    EXPECT_EQ(editor.StatusText(), QStringLiteral("  Nenhuma diferença encontrada.  "));
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuSave2"))->isEnabled());
    // The merge changes only the editor's copy; the file on disk is untouched until SaveSide.
    EXPECT_EQ(test::ReadFile(files.two), "a\r\nX\r\nY\r\nd\r\n") << "nothing written before Save";

    // One UndoMerge restores both lines of the block and clears the changed flag.
    ASSERT_TRUE(editor.UndoMerge(2));
    EXPECT_EQ(editor.Lines(2), (QStringList{"a", "X", "Y", "d"}));
    EXPECT_FALSE(editor.SideChanged(2));
    editor.View(1)->setCursorPosition(1, 0);
    ASSERT_TRUE(editor.CopyBlock(true));
    // The saved bytes keep CR LF endings, as the expected content shows.
    ASSERT_TRUE(editor.SaveSide(2));
    EXPECT_EQ(test::ReadFile(files.two), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_FALSE(editor.SideChanged(2));

    // A deleted run copied right is inserted where it stands.
    Pair more("a\nb\nc\n", "a\nc\n");
    // b is missing on the right, so row 1 there is a placeholder.
    TDiffEditor second(more.settings, prompt);
    second.LoadFile(1, more.one);
    second.LoadFile(2, more.two);
    ASSERT_TRUE(second.Compare());
    // Copying the deleted row inserts b between a and c instead of replacing anything.
    second.View(1)->setCursorPosition(1, 0);
    ASSERT_TRUE(second.CopyBlock(true));
    EXPECT_EQ(second.Lines(2), (QStringList{"a", "b", "c"}));
    // Nothing to copy from an unchanged row.
    second.View(1)->setCursorPosition(0, 0);
    // Row 0 is unchanged, so CopyBlock returns false.
    EXPECT_FALSE(second.CopyBlock(true));
}

// In long files both sides show the same rows: a walk to a difference
// scrolls both, and a block copied leaves the view where it was.
TEST(DiffEditor, BothSidesFollowTheWalkAndACopyKeepsTheView)
{
    test::ScriptedPrompt prompt;
    QByteArray one, two;
    // 400 lines that differ only at 150 and 300, far apart so that reaching each difference means
    // scrolling.
    for (int i = 0; i < 400; ++i) {
        one += "line " + QByteArray::number(i) + "\n";
        two += (i == 150 || i == 300 ? "changed " : "line ") + QByteArray::number(i) + "\n";
    }
    Pair files(one, two);
    TDiffEditor editor(files.settings, prompt);
    editor.resize(800, 400);
    // The window is shown and sized so the views have real geometry and firstVisibleLine reflects
    // scrolling.
    editor.show();
    ASSERT_TRUE(editor.LoadFile(1, files.one));
    ASSERT_TRUE(editor.LoadFile(2, files.two));
    ASSERT_TRUE(editor.Compare());
    editor.View(1)->setFocus();
    editor.View(1)->setCursorPosition(0, 0);
    editor.NextDifference();
    ASSERT_EQ(caretLine(editor.View(1)), 150);
    // A first visible line above 100 proves view 1 scrolled toward row 150; view 2 must have the
    // same top line.
    EXPECT_GT(editor.View(1)->firstVisibleLine(), 100);
    EXPECT_EQ(editor.View(2)->firstVisibleLine(), editor.View(1)->firstVisibleLine());
    editor.NextDifference();
    ASSERT_EQ(caretLine(editor.View(1)), 300);
    editor.PreviousDifference();
    ASSERT_EQ(caretLine(editor.View(1)), 150);
    EXPECT_EQ(editor.View(2)->firstVisibleLine(), editor.View(1)->firstVisibleLine());

    // The top line is recorded before the copy; both views must still start there afterwards.
    const int top = editor.View(1)->firstVisibleLine();
    ASSERT_TRUE(editor.CopyBlock(true));
    EXPECT_EQ(editor.View(1)->firstVisibleLine(), top);
    EXPECT_EQ(editor.View(2)->firstVisibleLine(), top);
}

// The settings: colours as "$00BBGGRR", a bad number falls back.
TEST(DiffEditor, SettingsRoundTrip)
{
    test::ScriptedPrompt prompt;
    // The text form is "$00" followed by blue, green and red in hex: red A8, green CC, blue F0
    // gives $00F0CCA8.
    EXPECT_EQ(TDiffSettings::ColorText(QColor(0xA8, 0xCC, 0xF0)), QStringLiteral("$00F0CCA8"));
    EXPECT_EQ(TDiffSettings::ColorFromText(QStringLiteral("$006FFB8A"), Qt::black), QColor(0x8A, 0xFB, 0x6F));
    // A plain decimal is read in the same byte order, so 255 sets only the red component.
    EXPECT_EQ(TDiffSettings::ColorFromText(QStringLiteral("255"), Qt::black), QColor(255, 0, 0));
    // Text that is not a number yields the fallback colour passed in.
    EXPECT_EQ(TDiffSettings::ColorFromText(QStringLiteral("verde"), Qt::black), QColor(Qt::black));
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("vornstudio.ini"));
    {
        // The editor lives in its own scope so that it is destroyed before the ini is read back;
        // the horizontal setting must be on disk by then.
        TDiffEditor editor(ini, prompt);
        editor.SetHorizontal(true);
    }
    const TDiffSettings read = TDiffSettings::Read(ini);
    EXPECT_TRUE(read.horizontal);
    // The added colour, never set in this test, reads back as A8, CC, F0.
    EXPECT_EQ(read.added, QColor(0xA8, 0xCC, 0xF0));
}

// The folder view hands a modified pair to the file view, which compares
// it; a file on one side only is compared against an empty side.
TEST(DiffEditor, FolderViewOpensPairsInTheFileView)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir;
    const QString left = dir.filePath(QStringLiteral("left")), right = dir.filePath(QStringLiteral("right"));
    // same.prg is on both sides with different content; novo.prg exists only on the right.
    test::WriteFile(left + QStringLiteral("/same.prg"), "x\n");
    test::WriteFile(right + QStringLiteral("/same.prg"), "y\nz\n");
    test::WriteFile(right + QStringLiteral("/novo.prg"), "1\n2\n");
    TDiffEditor editor(dir.filePath(QStringLiteral("vornstudio.ini")), prompt);
    // In the folder view the file-compare action is visible and block copying is hidden.
    editor.ShowFolderView(true);
    EXPECT_TRUE(editor.FolderViewShown());
    EXPECT_TRUE(editor.Action(QStringLiteral("mnuCompareFiles"))->isVisible());
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuCopyBlockRight"))->isVisible());
    ASSERT_TRUE(editor.FolderView()->SetFolder(1, left));
    ASSERT_TRUE(editor.FolderView()->SetFolder(2, right));
    // The same mnuCompare action compares the folders while the folder view is shown.
    editor.Action(QStringLiteral("mnuCompare"))->trigger();
    ASSERT_TRUE(editor.FolderView()->Compared());

    // openPair switches back to the file view and compares the pair: x against y and z gives a
    // modified row, then an added row.
    editor.FolderView()->openPair(left + QStringLiteral("/same.prg"), right + QStringLiteral("/same.prg"));
    EXPECT_FALSE(editor.FolderViewShown());
    ASSERT_TRUE(editor.Compared());
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{dcModified, dcAdded}));

    // An empty left path leaves side 1 without a path and compares it as an empty file, so both
    // lines of novo.prg are added.
    editor.FolderView()->openPair(QString(), right + QStringLiteral("/novo.prg"));
    ASSERT_TRUE(editor.Compared());
    EXPECT_TRUE(editor.Path(1).isEmpty());
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{dcAdded, dcAdded}));
}

// Chosen with the mouse from the menu bar, Actions > Compare compares, as F9
// does: the two files, and in the folder view the two folders.
TEST(DiffEditor, TheActionsMenusCompareCompares)
{
    test::ScriptedPrompt prompt;
    // Opens the menu titled `title` on the bar and clicks its item `name`.
    const auto choose = [](TDiffEditor &editor, const QString &title, const QString &name) {
        QMenuBar *bar = editor.Menus();
        QAction *item = editor.Action(name);
        // The top-level menu is matched on its exact text, & marker included.
        for (QAction *top : bar->actions()) {
            if (top->text() != title)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
            QMenu *menu = top->menu();
            // The popup opens after the click is processed, so it is awaited for up to 2000 ms
            // before giving up.
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                return false;
            const QRect at = menu->actionGeometry(item);
            // The pointer is moved onto the item first, as a real mouse would, before clicking it.
            QTest::mouseMove(menu, at.center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
            return true;
        }
        // No top-level menu carries that title.
        return false;
    };
    Pair files("a\nb\nc\n", "a\nB\nc\nd\n");
    TDiffEditor editor(files.settings, prompt);
    editor.resize(800, 500);
    editor.show();
    ASSERT_TRUE(editor.LoadFile(1, files.one));
    ASSERT_TRUE(editor.LoadFile(2, files.two));
    ASSERT_TRUE(choose(editor, QStringLiteral("A&ções"), QStringLiteral("mnuCompare")));
    // The comparison may happen after the click returns, so Compared is polled for up to 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Compared(); }, 5000)) << "the menu's Compare did nothing";
    // a, b, c against a, B, c, d: row 1 modified, row 3 added.
    EXPECT_EQ(editor.RowKinds(), (std::vector<int>{-1, dcModified, -1, dcAdded}));

    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("left/x.prg")), "x\n");
    test::WriteFile(dir.filePath(QStringLiteral("right/x.prg")), "y\n");
    editor.ShowFolderView(true);
    ASSERT_TRUE(editor.FolderView()->SetFolder(1, dir.filePath(QStringLiteral("left"))));
    ASSERT_TRUE(editor.FolderView()->SetFolder(2, dir.filePath(QStringLiteral("right"))));
    // With the folder view shown, the very same item compares the two folders.
    ASSERT_TRUE(choose(editor, QStringLiteral("A&ções"), QStringLiteral("mnuCompare")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.FolderView()->Compared(); }, 5000));
}

// Find runs in the active view from its caret; Replace stays off on the
// read-only views.
TEST(DiffEditor, FindInTheActiveView)
{
    test::ScriptedPrompt prompt;
    Pair files("ação a\nxx cat\n", "gato\n");
    TDiffEditor editor(files.settings, prompt);
    editor.LoadFile(1, files.one);
    editor.LoadFile(2, files.two);
    // Replace is off because the comparison views are read-only.
    EXPECT_FALSE(editor.Action(QStringLiteral("mnuReplace"))->isEnabled());
    editor.View(1)->setFocus();
    editor.View(1)->setCursorPosition(0, 0);
    // Whole words from (0,0): the letters of "ação" count as word characters, so the lone "a" at
    // column 5 is the first whole-word match.
    ASSERT_TRUE(editor.FindNext(TLineSearch{QStringLiteral("a"), false, true, true}));
    int line = 0, from = 0, lineTo = 0, to = 0;
    editor.View(1)->getSelection(&line, &from, &lineTo, &to);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(editor.View(1)->selectedText(), QStringLiteral("a"));
    EXPECT_EQ(from, 5) << "the whole word after \"ação\"";
    // Backwards from the end of "xx cat" finds the word ending there.
    editor.View(1)->setCursorPosition(1, 6);
    ASSERT_TRUE(editor.FindNext(TLineSearch{QStringLiteral("cat"), false, false, false}));
    EXPECT_EQ(editor.View(1)->selectedText(), QStringLiteral("cat"));
    // No match makes FindNext return false.
    EXPECT_FALSE(editor.FindNext(TLineSearch{QStringLiteral("zzz")}));
}

namespace {

// Only check boxes that are currently visible are collected, so options hidden in this look are
// left out.
QStringList VisibleOptions(const TFindReplaceDialog &dialog)
{
    QStringList texts;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->isVisible())
            texts << box->text();
    return texts;
}

} // namespace

// Localizar shows the comparison's own dialog: its words, plain text boxes,
// case and whole words (the prompt and "all" are for replacing); what is
// confirmed is searched in the active view, and F3 repeats it.
TEST(DiffEditor, TheFindDialogInTheComparisonsWords)
{
    test::ScriptedPrompt prompt;
    Pair files("um gatoo gato\noutro gato\n", "x\n");
    TDiffEditor editor(files.settings, prompt);
    editor.LoadFile(1, files.one);
    editor.LoadFile(2, files.two);
    editor.View(1)->setFocus();
    editor.View(1)->setCursorPosition(0, 0);
    bool shown = false;
    // The checks and input are queued on a zero timer so that they run while the dialog is up;
    // shown records that they ran.
    QTimer::singleShot(0, &editor, [&] {
        auto *d = editor.findChild<TFindReplaceDialog *>();
        if (!d || !d->isVisible())
            return;
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Procurar texto"));
        EXPECT_EQ(d->OkButton()->text(), QStringLiteral("&OK"));
        // This look has no history list for the text box.
        EXPECT_EQ(d->TextHistory(), nullptr);
        EXPECT_FALSE(d->Replacement()->isVisible());
        EXPECT_FALSE(d->AllButton()->isVisible());
        EXPECT_EQ(VisibleOptions(*d), (QStringList{QStringLiteral("&Diferenciar maiúsculas"),
                                                   QStringLiteral("Somente palavras &inteiras")}));
        EXPECT_EQ(d->Forwards()->text(), QStringLiteral("Para &frente"));
        EXPECT_TRUE(d->Forwards()->isChecked());
        d->Text()->setText(QStringLiteral("gato"));
        // Whole words are turned on before OK so the search must skip "gatoo".
        d->Option(TFindOption::WholeWords)->setChecked(true);
        d->OkButton()->click();
    });
    editor.Action(QStringLiteral("mnuFind"))->trigger();
    ASSERT_TRUE(shown);
    int line = 0, from = 0, lineTo = 0, to = 0;
    editor.View(1)->getSelection(&line, &from, &lineTo, &to);
    // "gatoo" at column 3 is skipped, so "gato" at column 9 is selected.
    EXPECT_EQ(std::make_pair(line, from), std::make_pair(0, 9)) << "whole words: not inside \"gatoo\"";
    editor.Action(QStringLiteral("mnuFindNext"))->trigger();
    editor.View(1)->getSelection(&line, &from, &lineTo, &to);
    EXPECT_EQ(std::make_pair(line, from), std::make_pair(1, 6));
}

// Replacing keeps the comparison's words as well (its views are read-only,
// so only the dialogs show them): the caption, "replace one", the prompt
// box, and "all" with the prompt on comes back as such; the question names
// the occurrence and its replacement, skip and all offered only when asked.
TEST(DiffEditor, TheReplaceDialogsInTheComparisonsWords)
{
    test::ScriptedPrompt prompt;
    // ComparisonFindLook gives the dialog the comparison's captions and option set.
    TFindReplaceDialog dialog(ComparisonFindLook());
    TFindFields fields;
    fields.replacement = QStringLiteral("cão");
    // Queued so the checks and clicks run once Run has the dialog open.
    QMetaObject::invokeMethod(&dialog, [&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Substituir texto"));
        EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("Substituir &um"));
        EXPECT_EQ(dialog.Replacement()->text(), QStringLiteral("cão"));
        EXPECT_EQ(VisibleOptions(dialog), (QStringList{QStringLiteral("&Diferenciar maiúsculas"),
                                                       QStringLiteral("Somente palavras &inteiras"),
                                                       QStringLiteral("Perguntar &antes de substituir")}));
        ASSERT_TRUE(dialog.AllButton()->isVisible());
        EXPECT_EQ(dialog.AllButton()->text(), QStringLiteral("Su&bstituir todos"));
        dialog.Option(TFindOption::Prompt)->setChecked(true);
        dialog.AllButton()->click();
    }, Qt::QueuedConnection);
    // Run(true) opens the replace form; clicking All returns ReplaceAll, and the checked prompt
    // option is written back to fields.prompt.
    EXPECT_EQ(dialog.Run(true, fields), TFindReplaceDialog::Closed::ReplaceAll);
    EXPECT_TRUE(fields.prompt);

    TConfirmReplaceDialog box(ComparisonConfirmLook());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Substituir..."));
    // Prepared with false, the box leaves Skip and All disabled; only Replace and Cancel can be
    // chosen.
    box.Prepare(QStringLiteral("gato"), QStringLiteral("cão"), false);
    QStringList labels;
    for (QLabel *label : box.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Substituir:", "gato", "por:", "cão"}));
    const std::pair<TReplaceAnswer, const char *> buttons[] = {{TReplaceAnswer::Replace, "&OK"},
                                                               {TReplaceAnswer::Skip, "&Pular"},
                                                               {TReplaceAnswer::ReplaceAll, "&Todos"},
                                                               {TReplaceAnswer::Cancel, "&Cancelar"}};
    // Each answer's button is checked for its caption and whether it is enabled.
    for (const auto &[answer, text] : buttons) {
        EXPECT_EQ(box.Button(answer)->text(), QString::fromLatin1(text));
        EXPECT_EQ(box.Button(answer)->isEnabled(), answer == TReplaceAnswer::Replace || answer == TReplaceAnswer::Cancel)
            << text;
    }
}
