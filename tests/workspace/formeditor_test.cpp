#include "support/scriptedprompt.h"
#include "workspace/ui/formeditor.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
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

    test::ScriptedPrompt prompt;
    editor.Texto()->append(QStringLiteral("\u65E5"));
    EXPECT_FALSE(editor.SaveText());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Erro salvando dados!"));
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x87\n\x87")); // nothing written
}
