// Keys typed as a user types them (through Qt's shortcut map): a command's
// key reaches the command with a code editor focused, a tool tab's own keys
// work in the tab, and the keyboard goes where the user works.
#include "diff/ui/difftool.h"
#include "diff/ui/diffeditor.h"
#include "process/messagelistmodel.h"
#include "support/programhome.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct Desk
{
    test::ProgramHome home;
    QTemporaryDir dir;
    std::unique_ptr<TDesktop> desktop;
    Desk()
    {
        desktop = std::make_unique<TDesktop>(home.folders);
        desktop->show();
        desktop->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(desktop.get()));
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QsciScintilla *openSource(const QString &name, const QByteArray &bytes)
    {
        TVornTabSheet *tab = desktop->Editors()->OpenFile(write(name, bytes), QString(), true);
        EXPECT_TRUE(tab && tab->Editor());
        QsciScintilla *sci = tab->Editor()->Texto();
        sci->setFocus();
        QApplication::processEvents();
        return sci;
    }
};

// Whether the focused widget keeps this key for itself (Qt asks it first).
bool claimed(QWidget *focus, QKeyCombination keys)
{
    QKeyEvent ask(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
    ask.ignore();
    QApplication::sendEvent(focus, &ask);
    return ask.isAccepted();
}

} // namespace

TEST(Keys, CommandKeysReachTheirCommandsWithTheEditorFocused)
{
    Desk d;
    QsciScintilla *sci = d.openSource(QStringLiteral("a.prg"), "first\nsecond\n");
    ASSERT_EQ(QApplication::focusWidget(), sci);

    // Ctrl+D duplicates the line (the editor used to swallow it).
    QTest::keyClick(sci, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));

    // Ctrl+Shift+Z redoes, as the Editar menu shows.
    QTest::keyClick(sci, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sci->text(), QStringLiteral("first\nsecond\n"));
    QTest::keyClick(sci, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));

    // No enabled command's key is kept by the editor (Ctrl+Shift+T copied
    // the line instead of opening the templates).
    d.desktop->UpdateActions();
    int checked = 0;
    for (const QString &name : d.desktop->Actions().Names()) {
        const QAction *action = d.desktop->Actions().Action(name);
        if (!action->isEnabled() || action->shortcutContext() != Qt::ApplicationShortcut)
            continue;
        for (const QKeySequence &keys : action->shortcuts()) {
            EXPECT_FALSE(claimed(sci, keys[0])) << name.toStdString() << " " << keys.toString().toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_FALSE(claimed(sci, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T)));
    // The editor's own keys stay its own.
    EXPECT_TRUE(claimed(sci, QKeyCombination(Qt::ControlModifier, Qt::Key_C)));
    EXPECT_TRUE(claimed(sci, QKeyCombination(Qt::NoModifier, Qt::Key_A)));
}

TEST(Keys, AComparisonTabRunsItsOwnCommandsOnTheWindowsKeys)
{
    Desk d;
    TVornTabSheet *tab = d.desktop->Editors()->OpenFile(QString(), kFileDiffTabKind, true);
    ASSERT_TRUE(tab && tab->ContentWidget<TDiffEditor>());
    TDiffEditor *diff = tab->ContentWidget<TDiffEditor>();
    ASSERT_TRUE(diff->LoadFile(1, d.write(QStringLiteral("1.txt"), "a\nb\nc\n")));
    ASSERT_TRUE(diff->LoadFile(2, d.write(QStringLiteral("2.txt"), "a\nB\nc\n")));
    QWidget *view = diff->findChild<QsciScintilla *>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(diff->Compared());
    // F9 builds in the window and compares in the tab.
    QTest::keyClick(view, Qt::Key_F9);
    EXPECT_TRUE(diff->Compared()) << diff->StatusText().toStdString();
    // Ctrl+N is a new source in the window and the next difference in the
    // tab (both on one key used to leave both silent).
    auto *sci = static_cast<QsciScintilla *>(view);
    sci->setCursorPosition(0, 0);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    int line = -1, index = -1;
    sci->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(d.desktop->Editors()->Count(), 1);
}

TEST(Keys, AJumpToAMessageTakesTheKeyboardToItsLine)
{
    Desk d;
    const QString source = d.write(QStringLiteral("bad.prg"), "a\nb\nc\n");
    QWidget *elsewhere = d.desktop->findChild<QTreeView *>();
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->setFocus();
    d.desktop->Messages()->AddMessageRow(MessageRow{mkError, source, 2, QStringLiteral("error: oops")});
    d.desktop->Messages()->ActivateRow(0);
    TVornTabSheet *tab = d.desktop->Editors()->GetTab(-1);
    ASSERT_TRUE(tab && tab->Editor());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), tab->Editor()->Texto());
    QTest::keyClicks(tab->Editor()->Texto(), "x");
    EXPECT_EQ(tab->Editor()->Texto()->text(1), QStringLiteral("xb\n"));
}
