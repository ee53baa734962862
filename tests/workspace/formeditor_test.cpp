#include "support/scriptedprompt.h"
#include "textutils/ui/columnruler.h"
#include "textutils/ui/vornlexer.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/noticebar.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

void press(QWidget *w, int key, Qt::KeyboardModifiers mods, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &event);
}

// Shown and painted: the editor reports caret moves as it updates its view.
void settle(TFormEditor &editor)
{
    editor.show();
    QApplication::processEvents();
}

} // namespace

TEST(FormEditor, StatusPanels)
{
    TFormEditor editor;
    editor.SetText(QStringLiteral("a\nbc\nd"));
    settle(editor);
    editor.GotoPosition(2, 2);
    settle(editor);
    EXPECT_EQ(editor.StatusText(0), QStringLiteral("Lin: 2 de 3"));
    EXPECT_EQ(editor.StatusText(1), QStringLiteral(" Col: 2"));
    EXPECT_EQ(editor.StatusText(2), QStringLiteral("Insere"));
    EXPECT_EQ(editor.StatusText(3), QStringLiteral("Alterado"));
    editor.SetModified(false);
    editor.SetReadOnly(true);
    EXPECT_EQ(editor.StatusText(3), QStringLiteral("Apenas Leitura"));
    editor.Texto()->setOverwriteMode(true);
    editor.GotoPosition(1, 1);
    settle(editor);
    EXPECT_EQ(editor.StatusText(2), QStringLiteral("Sobrescreve"));
}

TEST(FormEditor, BlockChordNeedsCtrlHeld)
{
    TFormEditor editor;
    editor.SetText(QStringLiteral("line one\nline two\n"));
    QWidget *sci = editor.Texto();
    editor.GotoPosition(3, 2);
    press(sci, Qt::Key_K, Qt::ControlModifier);
    press(sci, Qt::Key_Control, Qt::ControlModifier, true); // a held Ctrl repeats: the chord stays
    press(sci, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor.BlockBeginLine(), 1);
    EXPECT_EQ(editor.BlockBeginColumn(), 2);

    editor.GotoPosition(1, 1);
    press(sci, Qt::Key_K, Qt::ControlModifier);
    press(sci, Qt::Key_Control, Qt::ControlModifier); // Ctrl pressed anew: the chord ends
    press(sci, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(editor.BlockBeginLine(), 1); // unchanged

    press(sci, Qt::Key_K, Qt::ControlModifier);
    press(sci, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(editor.BlockEndLine(), 0);
    editor.GotoPosition(1, 2);
    press(sci, Qt::Key_K, Qt::ControlModifier);
    press(sci, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor.CaretLine(), 1);
    EXPECT_FALSE(editor.BlockCommandPending());
}

TEST(FormEditor, ReadOnlyEditorsOnlyBeep)
{
    TFormEditor editor;
    editor.SetText(QStringLiteral("keep"));
    editor.SetReadOnly(true);
    editor.GotoPosition(2, 1);
    press(editor.Texto(), Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor.Texto(), &typed);
    EXPECT_EQ(editor.Text(), QStringLiteral("keep"));
}

TEST(FormEditor, BracketPairsAndSelectionButton)
{
    TFormEditor editor;
    editor.SetText(QStringLiteral("x := f(a, \"(\")"));
    settle(editor);
    editor.GotoPosition(15, 1); // right after the last ")"
    settle(editor);
    EXPECT_EQ(editor.HighlightedBraces(), qMakePair(13L, 6L));
    editor.Texto()->setSelection(0, 0, 0, 3);
    settle(editor);
    EXPECT_EQ(editor.HighlightedBraces(), qMakePair(-1L, -1L));

    QAction action(QStringLiteral("Comentar"));
    editor.SetQuickActions({&action});
    editor.show();
    editor.Texto()->setSelection(0, 0, 0, 3);
    EXPECT_TRUE(editor.SelectionButtonVisible());
    editor.GotoPosition(1, 1);
    settle(editor);
    EXPECT_FALSE(editor.SelectionButtonVisible());
}

TEST(FormEditor, EncodingsAndLineEndsSurviveASave)
{
    QTemporaryDir dir;
    struct Case { const char *name; QByteArray bytes; QString append; QByteArray expected; };
    const Case cases[] = {
        // Windows-1252 "ã" stays one byte; an LF file stays LF.
        {"ansi.prg", QByteArray("a\xE3o\nx\n"), QStringLiteral("y\n"), QByteArray("a\xE3o\nx\ny\n")},
        {"utf8.prg", QByteArray("a\xC3\xA3o\r\n"), QStringLiteral("b\r\n"), QByteArray("a\xC3\xA3o\r\nb\r\n")},
        // Text that no longer fits Windows-1252 makes the file UTF-8.
        {"grows.prg", QByteArray("\xE3\n"), QStringLiteral("\u65E5\n"), QByteArray("\xC3\xA3\n\xE6\x97\xA5\n")},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TFormEditor editor;
        ASSERT_TRUE(editor.LoadFile(file));
        editor.Texto()->append(c.append);
        ASSERT_TRUE(editor.SaveText());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.expected) << c.name;
        f.close();
        EXPECT_FALSE(editor.Modified());
    }
}

TEST(FormEditor, OemModeWritesTheDosCodePageAndRefusesWhatItCannotHold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dos.prg"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x87\n"); // c-cedilla in IBM850
    f.close();
    TFormEditor editor;
    editor.SetOemMode(true);
    ASSERT_TRUE(editor.LoadFile(file));
    EXPECT_EQ(editor.Text(), QStringLiteral("ç\n"));
    editor.Texto()->append(QStringLiteral("ç"));
    ASSERT_TRUE(editor.SaveText());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x87\n\x87"));
    f.close();

    editor.Texto()->append(QStringLiteral("\u65E5"));
    QString error;
    EXPECT_FALSE(editor.SaveText(QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("IBM850"))) << error.toStdString();
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x87\n\x87")); // nothing written
}

// Lines too long to lay out at every key: past the styling limit a line is
// plain text; past the line limit the file opens cut, read-only, and is never
// written back.
TEST(FormEditor, VeryLongLinesAreShownWithoutCostOrLoss)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    };
    const auto styleAt = [](QsciScintilla *sci, long pos) {
        return static_cast<int>(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    };
    const qsizetype styled = TVornLexer::kStyledLineLimit;
    QByteArray code;
    while (code.size() < styled + 200)
        code += "x := \"text\" // ";
    code += "\nRETURN \"s\"\n";

    TFormEditor editor;
    ASSERT_TRUE(editor.LoadFile(write("long.prg", code)));
    QsciScintilla *sci = editor.Texto();
    sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    EXPECT_FALSE(editor.Document()->LinesBroken());
    EXPECT_FALSE(editor.ReadOnly());
    EXPECT_TRUE(editor.Notice()->Text().contains(QStringLiteral("realce"))) << editor.Notice()->Text().toStdString();
    EXPECT_EQ(styleAt(sci, 5), tkString);                    // styled at the start
    EXPECT_EQ(styleAt(sci, styled + 100), tkSpace);          // plain past the limit
    const long next = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1);
    EXPECT_EQ(styleAt(sci, next + 7), tkString);             // the next line is styled again

    // One line past the line limit: cut, read-only, and kept from the file.
    QByteArray huge(TFormEditor::kLineLengthLimit * 2 + 5, 'a');
    huge.prepend("first\r\n");
    const QString hugeFile = write("huge.txt", huge);
    test::ScriptedPrompt prompt;
    TFormEditor cut;
    ASSERT_TRUE(cut.LoadFile(hugeFile));
    EXPECT_TRUE(cut.Document()->LinesBroken());
    EXPECT_TRUE(cut.ReadOnly());
    EXPECT_EQ(cut.Texto()->lines(), 4);
    EXPECT_EQ(cut.Texto()->text(1), QString(TFormEditor::kLineLengthLimit, u'a') + QStringLiteral("\r\n"));
    EXPECT_TRUE(cut.Notice()->Text().contains(QStringLiteral("somente para leitura"))) << cut.Notice()->Text().toStdString();
    cut.SetReadOnly(false);
    EXPECT_TRUE(cut.ReadOnly());
    for (const QString &target : {QString(), dir.filePath(QStringLiteral("copy.txt"))}) {
        QString error;
        EXPECT_FALSE(cut.SaveText(target, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("quebradas"))) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("copy.txt"))));
    QFile back(hugeFile);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), huge);
}

// The editor hears of changes before they happen; what it shows follows once
// the edit is done, and the debugger's marks go when lines come or go.
TEST(FormEditor, StatusAndMarginFollowEdits)
{
    TFormEditor editor;
    editor.SetText(QStringLiteral("a\n"));
    settle(editor);
    const int narrow = editor.Texto()->marginWidth(0);
    QString many;
    for (int i = 0; i < 150000; ++i)
        many += QStringLiteral("x\n");
    editor.Texto()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    editor.Texto()->insert(many);
    settle(editor);
    EXPECT_GT(editor.Texto()->marginWidth(0), narrow);
    EXPECT_EQ(editor.StatusText(3), QStringLiteral("Alterado"));
    EXPECT_TRUE(editor.StatusText(0).endsWith(QStringLiteral(" de 150002"))) << editor.StatusText(0).toStdString();
}

// A file opened at a hit (find in files, a message) shows the hit's line
// from its start when the hit fits in the view; one far to the right
// scrolls the view to it. The editor is positioned before it is shown, as
// a new tab is.
TEST(FormEditor, AJumpShowsTheLineFromItsStartWhenTheHitFits)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("jump.prg"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FUNCTION Main()\n      nTop := hb_retc( x )\n" + QByteArray(300, 'y') + " hb_retc\n");
    f.close();
    struct Case { int line; int column; bool scrolled; };
    const Case cases[] = {{2, 15, false}, {2, 1, false}, {3, 302, true}};
    for (const Case &c : cases) {
        for (const bool shownFirst : {false, true}) {
            TFormEditor editor;
            editor.resize(700, 400);
            if (shownFirst) {
                ASSERT_TRUE(editor.LoadFile(file));
                settle(editor);
                editor.GotoPosition(c.column, c.line);
            } else {
                ASSERT_TRUE(editor.LoadFile(file, c.column, c.line));
            }
            settle(editor);
            const auto at = std::to_string(c.line) + ":" + std::to_string(c.column) + (shownFirst ? " shown" : " new");
            const long offset = editor.Texto()->SendScintilla(QsciScintilla::SCI_GETXOFFSET);
            EXPECT_EQ(offset > 0, c.scrolled) << at << " offset " << offset;
            EXPECT_EQ(editor.CaretLine(), c.line) << at;
            EXPECT_EQ(editor.CaretColumn(), c.column) << at;
            // The caret is in view either way.
            const long pos = editor.Texto()->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
            const long x = editor.Texto()->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos);
            EXPECT_GT(x, 0) << at;
            EXPECT_LT(x, editor.Texto()->viewport()->width()) << at;
        }
    }
}

// No margin shows Scintilla's fold markers (25 to 31): a C file's #if blocks
// carry fold levels, and a margin with those markers in its mask drew the
// bookmark pictures down every block. The bookmarks still show in theirs.
TEST(FormEditor, NoMarginDrawsFoldMarkersOverTheBookmarks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.c"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#if defined( A )\n   int a;\n#else\n   int b;\n#endif\n");
    f.close();
    TFormEditor editor;
    ASSERT_TRUE(editor.LoadFile(file));
    settle(editor);
    QsciScintilla *sci = editor.Texto();
    const int margins = int(sci->SendScintilla(QsciScintilla::SCI_GETMARGINS));
    for (int m = 0; m < margins; ++m)
        EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, m) & QsciScintilla::SC_MASK_FOLDERS, 0)
            << "margin " << m;
    for (int n = 0; n < 10; ++n) {
        editor.SetBookmark(n, n % 5, 0);
        EXPECT_EQ(editor.BookmarkLine(n), n % 5) << n;
        EXPECT_NE(sci->SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, 1) & (1L << (TFormEditor::kFirstBookmarkMarker + n)), 0)
            << n;
    }
}

// A file past the large-file size opens plain (no jump tokenizes all of it);
// the notice turns the colours on.
TEST(FormEditor, ALargeFileOpensPlainUntilAskedForColours)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.prg"));
    QByteArray text;
    const QByteArray line = "   x := \"text\"  // comment\n";
    text.reserve(TFormEditor::kLargeFileLimit + 2 * line.size());
    while (text.size() <= TFormEditor::kLargeFileLimit)
        text += line;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();

    TFormEditor editor;
    ASSERT_TRUE(editor.LoadFile(file));
    QsciScintilla *sci = editor.Texto();
    EXPECT_EQ(sci->lexer(), nullptr);
    EXPECT_FALSE(editor.ReadOnly());
    sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, 4096);
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 9UL), 0);
    QPushButton *colours = editor.Notice()->Button(QStringLiteral("Mostrar as cores"));
    ASSERT_NE(colours, nullptr);
    colours->click();
    EXPECT_NE(sci->lexer(), nullptr);
    sci->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, 4096);
    EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 9UL), tkString);
}

// The column ruler: shown as the preference says, one column per character
// of the editor's font from the text's left edge, moving with a horizontal
// scroll, and marking the caret's column as shown (a tab counts to its stop).
TEST(FormEditor, TheColumnRulerFollowsTheTextAndTheCaret)
{
    TVornPreferences preferences = Preferences();
    TFormEditor editor;
    editor.resize(500, 300);
    editor.SetText(QStringLiteral("\tx\n") + QString(300, u'a'));
    settle(editor);
    EXPECT_FALSE(editor.Ruler()->isVisible());
    preferences.ShowRuler = true;
    editor.ApplyPreferences(preferences);
    settle(editor);
    TColumnRuler *ruler = editor.Ruler();
    ASSERT_TRUE(ruler->isVisible());
    QsciScintilla *text = editor.Texto();
    const long width = text->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, static_cast<unsigned long>(QsciScintilla::STYLE_DEFAULT), "a");
    EXPECT_NEAR(ruler->ColumnWidth(), width, 1.0);
    // Each column starts where the editor draws that column's character of
    // the long line (to the pixel: the font's advance has a fraction, which
    // adds up over the columns).
    const QPoint viewport = text->viewport()->mapTo(&editor, QPoint(0, 0));
    const long lineStart = text->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1UL);
    const auto editorX = [&](int column) {
        return viewport.x() + int(text->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, lineStart + column - 1));
    };
    for (const int column : {1, 2, 6, 11, 25, 40, 55}) {
        ASSERT_LT(editorX(column), viewport.x() + text->viewport()->width()) << column;
        EXPECT_NEAR(ruler->mapTo(&editor, QPoint(ruler->ColumnX(column), 0)).x(), editorX(column), 1) << "column " << column;
    }
    EXPECT_EQ(ruler->mapTo(&editor, QPoint(ruler->ColumnX(1), 0)).x(), editorX(1));

    editor.GotoPosition(2, 1); // after the tab
    settle(editor);
    EXPECT_EQ(ruler->MarkedColumn(), preferences.TabSize + 1);

    const int before = ruler->ColumnX(1);
    text->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 5 * width);
    settle(editor);
    EXPECT_EQ(ruler->ColumnX(1), before - 5 * width);

    preferences.ShowRuler = false;
    editor.ApplyPreferences(preferences);
    EXPECT_FALSE(ruler->isVisible());
}

// Column (rectangular) selection as every Scintilla-based editor makes it:
// Alt+Shift+arrows extend one, Alt+drag draws one, and in column mode
// Shift+arrows extend it instead of falling back to a stream selection.
TEST(FormEditor, RectangularSelectionByKeysAndMouse)
{
    struct Case
    {
        const char *what;
        bool columnMode;
        Qt::KeyboardModifiers mods; // of the arrows; none: Alt+drag
    };
    const Case cases[] = {
        {"Alt+Shift+arrows", false, Qt::AltModifier | Qt::ShiftModifier},
        {"Alt+Shift+arrows in column mode", true, Qt::AltModifier | Qt::ShiftModifier},
        {"Shift+arrows in column mode", true, Qt::ShiftModifier},
        {"Alt+drag", false, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        TFormEditor editor;
        editor.resize(500, 300);
        editor.SetText(QStringLiteral("abcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\n"));
        settle(editor);
        QsciScintilla *sci = editor.Texto();
        sci->setFocus();
        sci->setCursorPosition(0, 1);
        sci->SendScintilla(QsciScintilla::SCI_CHOOSECARETX); // as a click there would
        if (c.columnMode) // as Editar > "Seleção de texto por colunas" turns it on
            sci->SendScintilla(QsciScintilla::SCI_SETSELECTIONMODE, QsciScintilla::SC_SEL_RECTANGLE);
        if (c.mods != Qt::NoModifier) {
            for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
                QTest::keyClick(sci, Qt::Key(key), c.mods);
        } else {
            const auto at = [&](int line, int column) {
                const long pos = sci->positionFromLineIndex(line, column);
                return QPoint(int(sci->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos)),
                              int(sci->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3);
            };
            QWidget *view = sci->viewport();
            QTest::mousePress(view, Qt::LeftButton, Qt::AltModifier, at(0, 1));
            QTest::mouseMove(view, at(1, 2));
            QMouseEvent move(QEvent::MouseMove, at(2, 4), view->mapToGlobal(at(2, 4)), Qt::NoButton, Qt::LeftButton,
                             Qt::AltModifier);
            QApplication::sendEvent(view, &move);
            QTest::mouseRelease(view, Qt::LeftButton, Qt::AltModifier, at(2, 4));
        }
        QApplication::processEvents();
        EXPECT_TRUE(sci->SendScintilla(QsciScintilla::SCI_SELECTIONISRECTANGLE)) << c.what;
        EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONANCHOR), sci->positionFromLineIndex(0, 1))
            << c.what;
        EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETRECTANGULARSELECTIONCARET), sci->positionFromLineIndex(2, 4))
            << c.what;
        EXPECT_EQ(sci->SendScintilla(QsciScintilla::SCI_GETSELECTIONS), 3) << c.what;
    }
}
