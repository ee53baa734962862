// Keys typed as a user types them (through Qt's shortcut map): a command's
// key reaches the command with a code editor focused, a tool tab's own keys
// work in the tab, and the keyboard goes where the user works.
#include "diff/ui/difftool.h"
#include "diff/ui/diffeditor.h"
#include "process/messagelistmodel.h"
#include "support/programhome.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "workbench/ui/keyschemes.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Gives each test a shown, active TDesktop over a temporary program home, plus a scratch folder
// for source files. Members are destroyed in reverse order, so the desktop goes before the folder
// and the home it was built from; home has to be declared before desktop because the constructor
// passes home.folders to it.
struct Desk
{
    test::ProgramHome home;
    // Files made by write() live here and go away with the Desk, so each test starts from an empty
    // folder.
    QTemporaryDir dir;
    std::unique_ptr<TDesktop> desktop;
    Desk()
    {
        desktop = std::make_unique<TDesktop>(home.folders);
        desktop->show();
        desktop->activateWindow();
        // Shortcuts are matched against the active window, so waiting here keeps the first key
        // clicks from arriving before the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(desktop.get()));
    }
    // Writes the bytes under the scratch folder and returns the full path; a failed open is
    // recorded as a non-fatal failure and the path is still returned. The QFile closes when it
    // leaves scope, so the bytes are on disk before the caller opens the file.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Opens the written file as an editor tab, gives its Scintilla widget the keyboard focus and
    // returns that widget, ready for QTest key clicks.
    QsciScintilla *openSource(const QString &name, const QByteArray &bytes)
    {
        TVornTabSheet *tab = desktop->Editors()->OpenFile(write(name, bytes), QString(), true);
        EXPECT_TRUE(tab && tab->Editor());
        QsciScintilla *sci = tab->Editor()->Texto();
        sci->setFocus();
        // Lets the queued focus change take effect, so QApplication::focusWidget() already reports
        // the editor when the caller checks it.
        QApplication::processEvents();
        return sci;
    }
};

// Whether the focused widget keeps this key for itself (Qt asks it first).
bool claimed(QWidget *focus, QKeyCombination keys)
{
    // Qt sends a ShortcutOverride to the focused widget before looking up shortcuts; if the widget
    // accepts it, the key goes to the widget as a plain key press and no command runs.
    QKeyEvent ask(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
    // A QEvent starts out accepted, so the flag is cleared first; otherwise every key would read
    // as claimed whether or not the widget took it.
    ask.ignore();
    QApplication::sendEvent(focus, &ask);
    return ask.isAccepted();
}

} // namespace

TEST(Keys, CommandKeysReachTheirCommandsWithTheEditorFocused)
{
    Desk d;
    // Two lines; the duplicate below must copy the first one and give three.
    QsciScintilla *sci = d.openSource(QStringLiteral("a.prg"), "first\nsecond\n");
    ASSERT_EQ(QApplication::focusWidget(), sci);

    // Ctrl+D duplicates the line (the editor used to swallow it).
    QTest::keyClick(sci, Qt::Key_D, Qt::ControlModifier);
    // "first\nsecond\n" becomes "first\nfirst\nsecond\n", the text that every later step returns
    // to.
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));

    // Ctrl+/ comments the line through the window's command, and only there:
    // a command whose key is taken away no longer answers it in the editor.
    sci->setSelection(0, 0, 0, 5);
    // Refreshes the enabled states now that a selection exists, so the comment command can take
    // the key.
    d.desktop->UpdateActions();
    QTest::keyClick(sci, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_TRUE(sci->text().startsWith(QStringLiteral("//"))) << sci->text().toStdString();
    // Undoes only the comment; the duplicate stays on the undo stack for the Ctrl+Z step below.
    sci->undo();
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));
    QAction *comment = d.desktop->Actions().Action(QString(cmd::CommentSelectionAsPRG));
    ASSERT_NE(comment, nullptr);
    const QList<QKeySequence> commentKeys = comment->shortcuts();
    // With the shortcuts removed, the same Ctrl+/ must leave the text as it is, which shows that
    // the comment above came from the window's action and not from a binding inside the editor.
    // The keys are saved first and put back afterwards so that the later loop sees the full set.
    comment->setShortcuts({});
    sci->setSelection(0, 0, 0, 5);
    d.desktop->UpdateActions();
    QTest::keyClick(sci, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(sci->text(), QStringLiteral("first\nfirst\nsecond\n"));
    comment->setShortcuts(commentKeys);
    // The undo stack now ends with the duplicate, since the comment was undone and the second
    // Ctrl+/ did nothing, so Ctrl+Z goes back to two lines and Ctrl+Shift+Z brings the third back.
    sci->setCursorPosition(0, 0);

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
        // Disabled actions and those whose shortcut context is not application-wide are skipped;
        // only enabled application shortcuts must get past the editor.
        if (!action->isEnabled() || action->shortcutContext() != Qt::ApplicationShortcut)
            continue;
        for (const QKeySequence &keys : action->shortcuts()) {
            // Only the first key of each sequence is asked, since the override is sent for each
            // key press.
            EXPECT_FALSE(claimed(sci, keys[0])) << name.toStdString() << " " << keys.toString().toStdString();
            ++checked;
        }
    }
    // A floor on the count, so the loop cannot pass by finding no commands at all.
    EXPECT_GT(checked, 10);
    EXPECT_FALSE(claimed(sci, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T)));
    // The editor's own keys stay its own.
    EXPECT_TRUE(claimed(sci, QKeyCombination(Qt::ControlModifier, Qt::Key_C)));
    EXPECT_TRUE(claimed(sci, QKeyCombination(Qt::NoModifier, Qt::Key_A)));
}

TEST(Keys, AComparisonTabRunsItsOwnCommandsOnTheWindowsKeys)
{
    Desk d;
    // An empty comparison tab; its two sides are loaded by number below.
    TVornTabSheet *tab = d.desktop->Editors()->OpenFile(QString(), kFileDiffTabKind, true);
    ASSERT_TRUE(tab && tab->ContentWidget<TDiffEditor>());
    TDiffEditor *diff = tab->ContentWidget<TDiffEditor>();
    ASSERT_TRUE(diff->LoadFile(1, d.write(QStringLiteral("1.txt"), "a\nb\nc\n")));
    // The sides differ only on the second line, "b" against "B", which is where the
    // next-difference key must land.
    ASSERT_TRUE(diff->LoadFile(2, d.write(QStringLiteral("2.txt"), "a\nB\nc\n")));
    // The first Scintilla view inside the comparison takes the keys, as if the user had clicked
    // into one side.
    QWidget *view = diff->findChild<QsciScintilla *>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QApplication::processEvents();
    // Not compared yet, so the check after F9 can only pass if the key reached the tab.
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
    // Still one tab: the window's new-source command did not also run on the same key.
    EXPECT_EQ(d.desktop->Editors()->Count(), 1);
}

TEST(Keys, AJumpToAMessageTakesTheKeyboardToItsLine)
{
    Desk d;
    const QString source = d.write(QStringLiteral("bad.prg"), "a\nb\nc\n");
    // The first tree view in the window gets the focus, so the jump has to move the keyboard away
    // from it.
    QWidget *elsewhere = d.desktop->findChild<QTreeView *>();
    ASSERT_NE(elsewhere, nullptr);
    elsewhere->setFocus();
    d.desktop->Messages()->AddMessageRow(MessageRow{mkError, source, 2, QStringLiteral("error: oops")});
    d.desktop->Messages()->ActivateRow(0);
    TVornTabSheet *tab = d.desktop->Editors()->GetTab(-1);
    ASSERT_TRUE(tab && tab->Editor());
    // Lets the focus change be delivered before focusWidget() is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), tab->Editor()->Texto());
    QTest::keyClicks(tab->Editor()->Texto(), "x");
    EXPECT_EQ(tab->Editor()->Texto()->text(1), QStringLiteral("xb\n"));
}

namespace {

// The preferences' key scheme for the test's span.
struct SchemeChoice
{
    // Copies all preferences at construction and writes the copy back on destruction, so a scheme
    // picked in one test does not carry into the next test in the same process.
    TVornPreferences saved = Preferences();
    ~SchemeChoice() { Preferences() = saved; }
    void use(TDesktop &desktop, TKeyScheme scheme)
    {
        // Stores the scheme's name in the preferences and then asks the desktop to apply it; the
        // tests read the actions' keys only after this call.
        Preferences().KeyScheme = KeySchemeName(scheme);
        desktop.ApplyKeyScheme();
    }
};

// Gives a command's first shortcut for comparison; an unknown command id gives a sequence built
// from the text "(no command)" instead of a key from an action.
QKeySequence keyOf(TDesktop &desktop, QLatin1StringView command)
{
    const QAction *action = desktop.Actions().Action(QString(command));
    return action ? action->shortcut() : QKeySequence(QStringLiteral("(no command)"));
}

} // namespace

TEST(Keys, EachKeyRunsOneCommandInEveryScheme)
{
    Desk d;
    SchemeChoice choice;
    // Classic comes again after VSCode, so the keys VSCode moved must leave no second owner when
    // switching back.
    for (const TKeyScheme scheme : {TKeyScheme::Classic, TKeyScheme::VSCode, TKeyScheme::Classic}) {
        choice.use(*d.desktop, scheme);
        QHash<QKeySequence, QString> owner;
        // owner maps each key sequence to the first command found with it; meeting the key again
        // on another command reports both names.
        for (const QString &name : d.desktop->Actions().Names())
            for (const QKeySequence &keys : d.desktop->Actions().Action(name)->shortcuts()) {
                EXPECT_FALSE(owner.contains(keys))
                    << KeySchemeName(scheme).toStdString() << ": " << keys.toString().toStdString() << " on "
                    << owner.value(keys).toStdString() << " and " << name.toStdString();
                owner.insert(keys, name);
            }
        // More than 40 distinct keys per scheme, so a scheme that bound nothing cannot pass.
        EXPECT_GT(owner.size(), 40) << KeySchemeName(scheme).toStdString();
    }
}

TEST(Keys, TheSchemesKeysAreOnTheCommandsAndInTheMenus)
{
    Desk d;
    SchemeChoice choice;
    // One command with its expected key under each scheme.
    struct Case { QLatin1StringView command; QKeySequence classic; QKeySequence vscode; };
    const Case cases[] = {
        {cmd::DebugContinue, QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F5)},
        {cmd::DebugToggleBreakpoint, QKeySequence(Qt::CTRL | Qt::Key_F5), QKeySequence(Qt::Key_F9)},
        {cmd::DebugStepOver, QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_F10)},
        {cmd::DebugStepIn, QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F11)},
        {cmd::DebugStepOut, QKeySequence(Qt::SHIFT | Qt::Key_F11), QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {cmd::DebugStop, QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {cmd::RunCompileAndRun, QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {cmd::SearchFindDeclaration, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::Key_F12)},
        {cmd::SearchFindReferences, QKeySequence(Qt::SHIFT | Qt::Key_F12), QKeySequence(Qt::SHIFT | Qt::Key_F12)},
        {cmd::SearchRenameSymbol, QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_F2)},
        {cmd::SearchFindInFiles, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {cmd::SearchReplace, QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::CTRL | Qt::Key_H)},
        {cmd::SearchFind, QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {cmd::SearchFindBar, QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {cmd::FileClose, QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)},
        {cmd::EditComplete, QKeySequence(Qt::CTRL | Qt::Key_Space), QKeySequence(Qt::CTRL | Qt::Key_Space)},
        {cmd::SearchQuickOpen, QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_P)},
        {cmd::ViewCommandPalette, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {cmd::SearchGotoWorkspaceSymbol, QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::CTRL | Qt::Key_T)},
        // What the other scheme's keys push out has none there, and its own back.
        {cmd::FileNewSarp, QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence()},
        {cmd::ViewForm, QKeySequence(Qt::Key_F12), QKeySequence()},
    };
    // The debug menu is found by object name to check that it holds the registry's own action.
    QMenu *debugMenu = d.desktop->findChild<QMenu *>(QStringLiteral("DebugMenu"));
    ASSERT_NE(debugMenu, nullptr);
    // The order ends on VSCode, which the Ctrl+W check after the loop relies on; going VSCode,
    // Classic, VSCode also checks that switching back gives each scheme its keys again.
    for (const TKeyScheme scheme : {TKeyScheme::VSCode, TKeyScheme::Classic, TKeyScheme::VSCode}) {
        choice.use(*d.desktop, scheme);
        for (const Case &c : cases)
            EXPECT_EQ(keyOf(*d.desktop, c.command), scheme == TKeyScheme::VSCode ? c.vscode : c.classic)
                << KeySchemeName(scheme).toStdString() << " " << c.command.data();
        // The menus show the commands' own actions: the key of the scheme.
        QAction *toggle = d.desktop->Actions().Action(QString(cmd::DebugToggleBreakpoint));
        // Pointer identity: the menu holds the same QAction, so it shows whatever key the scheme
        // gives that action.
        EXPECT_TRUE(debugMenu->actions().contains(toggle));
    }
    // Ctrl+W with the editor focused closes the tab in the VS Code scheme.
    QsciScintilla *sci = d.openSource(QStringLiteral("w.prg"), "x\n");
    // Refreshes the states so the close command is enabled for the new tab; under VSCode Ctrl+W
    // belongs to FileClose and FileNewSarp has no key, so the click closes the only tab and the
    // count goes from 1 to 0.
    d.desktop->UpdateActions();
    EXPECT_EQ(d.desktop->Editors()->Count(), 1);
    QTest::keyClick(sci, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(d.desktop->Editors()->Count(), 0);
}

TEST(Keys, TheSchemeIsChosenInThePreferencesAndKept)
{
    // Stored by name; what is not a scheme's name reads as the classic one.
    struct Case { const char *stored; TKeyScheme scheme; };
    // Reading ignores case ("vscode" gives VSCode), and a name that is no scheme's, such as
    // "Emacs", falls back to Classic.
    const Case cases[] = {{"VSCode", TKeyScheme::VSCode}, {"vscode", TKeyScheme::VSCode}, {"Classic", TKeyScheme::Classic},
                          {"", TKeyScheme::Classic}, {"Emacs", TKeyScheme::Classic}};
    for (const Case &c : cases)
        EXPECT_EQ(KeySchemeFromName(QString::fromLatin1(c.stored)), c.scheme) << c.stored;
    TVornPreferences p;
    // Fresh preferences start on the classic scheme.
    EXPECT_EQ(KeySchemeFromName(p.KeyScheme), TKeyScheme::Classic);
    // The scheme is stored under "KeyScheme" and read back as the same text.
    ASSERT_TRUE(p.SetStoredValue(QStringLiteral("KeyScheme"), QStringLiteral("VSCode")));
    EXPECT_EQ(p.StoredValue(QStringLiteral("KeyScheme")), QStringLiteral("VSCode"));
}
