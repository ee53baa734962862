// "Preferências" in the window: previews follow each change, OK applies to
// the open editors and writes the settings, Cancel changes nothing, a
// keyword added is coloured at once.
#include "core/privateprofile.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "textutils/synanysyn.h"
#include "textutils/ui/vornlexer.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/editingtool.h"
#include "workspace/ui/preferencesdialog.h"
#include "workspace/ui/vorntabsheet.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Runs `work` on the dialog once it is shown, from inside its own loop.
void withDialog(TDesktop &desktop, const std::function<void(TChangePreferences &)> &work)
{
    // The timer is queued before ShowPreferences opens the dialog, so it fires once the dialog's
    // loop is running. The captures by reference stay valid because withDialog does not return
    // before ShowPreferences does.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TChangePreferences *>(w)) {
                work(*dialog);
                return;
            }
        // If no top-level TChangePreferences is found, the test fails and `work` is not run.
        ADD_FAILURE() << "no dialog";
    });
    desktop.Tool<TEditingTool>()->ShowPreferences();
}

} // namespace

TEST(PreferencesDialog, PreviewsOkCancelAndKeywords)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const TVornPreferences saved = Preferences();
    Preferences() = TVornPreferences();
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    // a.prg begins with MYWORD, so position 1 is inside that word when its style is checked later.
    TVornTabSheet *a = desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "MYWORD := 1\n"));
    TVornTabSheet *b = desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QStringLiteral("b.prg")), "x := 2\n"));

    // Cancel after changes: nothing changes.
    withDialog(desktop, [](TChangePreferences &d) {
        // Typing a margin size updates both previews at once, before any OK.
        d.findChild<QLineEdit *>(QStringLiteral("edRightMarginSize"))->setText(QStringLiteral("120"));
        EXPECT_EQ(d.Preview(0)->Texto()->edgeColumn(), 120) << "the previews follow";
        EXPECT_EQ(d.Preview(1)->Texto()->edgeColumn(), 120);
        d.findChild<QCheckBox *>(QStringLiteral("ckRightMargin"))->setChecked(false);
        // Unchecking the right margin disables its size field and switches off the edge in the
        // preview.
        EXPECT_FALSE(d.findChild<QLineEdit *>(QStringLiteral("edRightMarginSize"))->isEnabled());
        EXPECT_EQ(d.Preview(0)->Texto()->edgeMode(), QsciScintilla::EdgeNone);
        d.reject();
    });
    // After reject, both the shared preferences and the open editor keep the default margin of 80.
    EXPECT_EQ(Preferences().RightMarginSize, 80);
    EXPECT_EQ(a->Editor()->Texto()->edgeColumn(), 80);

    // OK: both editors, the settings file (the compile launcher too); an unreadable size keeps 9; a keyword is coloured.
    withDialog(desktop, [](TChangePreferences &d) {
        d.findChild<QLineEdit *>(QStringLiteral("edRightMarginSize"))->setText(QStringLiteral("100"));
        d.findChild<QLineEdit *>(QStringLiteral("edTabSize"))->setText(QStringLiteral("6"));
        // "abc" is not a number, so on OK the text size stays at its default of 9.
        d.findChild<QComboBox *>(QStringLiteral("cbTextSize"))->setCurrentText(QStringLiteral("abc"));
        d.KeywordList(0)->addItem(QStringLiteral("MYWORD"));
        // The spaces around the launcher text are trimmed before it is saved.
        d.findChild<QComboBox *>(QStringLiteral("cbLauncher"))->setCurrentText(QStringLiteral(" ccache distcc "));
        d.accept();
    });
    EXPECT_EQ(Preferences().RightMarginSize, 100);
    EXPECT_EQ(Preferences().TabSize, 6);
    EXPECT_EQ(Preferences().TextSize, 9);
    // OK applies the new settings to every open editor, not only the one in front.
    for (TVornTabSheet *tab : {a, b}) {
        EXPECT_EQ(tab->Editor()->Texto()->edgeColumn(), 100);
        EXPECT_EQ(tab->Editor()->Texto()->tabWidth(), 6);
    }
    // Reading the settings file from disk shows that OK wrote it, and not only the in-memory
    // preferences.
    const PrivateProfile settings(ProgramSettingsFileName(home.folders));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Preferences"), QStringLiteral("RightMarginSize")), QStringLiteral("100"));
    // The launcher the builds of the window and of `vorn build` read.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Preferences"), QStringLiteral("Launcher")), QStringLiteral("ccache distcc"));
    EXPECT_TRUE(a->Editor()->Lexer()->Highlighter().KeyWords().contains(QStringLiteral("MYWORD")));
    // Position 1 lies inside MYWORD. A keyword added to the first list must restyle the open text
    // as tkKey without reopening the file.
    EXPECT_EQ(a->Editor()->Texto()->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 1), long(tkKey));
    Preferences() = saved;
}

TEST(PreferencesDialog, TheKeySchemeAppliesAtOnce)
{
    test::ProgramHome home;
    const TVornPreferences saved = Preferences();
    Preferences() = TVornPreferences();
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    QAction *toggle = desktop.Actions().Action(QString(cmd::DebugToggleBreakpoint));
    ASSERT_NE(toggle, nullptr);
    // Under the default scheme, toggling a breakpoint is bound to Ctrl+F5.
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    withDialog(desktop, [](TChangePreferences &d) {
        auto *scheme = d.findChild<QComboBox *>(QStringLiteral("cbKeyScheme"));
        ASSERT_NE(scheme, nullptr);
        // The scheme box lists translated names, so the default is matched through
        // QCoreApplication::translate and not by its literal text.
        EXPECT_EQ(scheme->currentText(), QCoreApplication::translate("TKeyScheme", "Clássico"));
        scheme->setCurrentIndex(scheme->findText(QStringLiteral("VS Code")));
        d.accept();
    });
    // The same QAction is rebound as soon as OK is pressed.
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::Key_F9));
    const PrivateProfile settings(ProgramSettingsFileName(home.folders));
    // The settings file stores the scheme as "VSCode", a key that differs from the "VS Code" shown
    // in the box.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Preferences"), QStringLiteral("KeyScheme")), QStringLiteral("VSCode"));
    // The next start reads it back.
    Preferences() = TVornPreferences();
    // A second desktop starts from reset preferences. Only RestoreDesktop reading the settings
    // file can bring back F9.
    TDesktop again(home.folders);
    again.RestoreDesktop({});
    EXPECT_EQ(again.Actions().Action(QString(cmd::DebugToggleBreakpoint))->shortcut(), QKeySequence(Qt::Key_F9));
    Preferences() = saved;
}
