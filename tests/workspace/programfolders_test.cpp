// Windows of one process given folders of their own: each keeps its settings
// and its session in its folders, whatever the environment names.
#include "core/privateprofile.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "workspace/desktopsettings.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/vorntabsheet.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The files under `folder` whose bytes hold `text`. Links are not followed:
// the user's folders may hold anything, and a link to a pipe (a system
// tree's dev/stdin) would block the read.
QStringList filesHolding(const QString &folder, const QString &text)
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (test::ReadFile(file).contains(text.toUtf8()))
            found << file;
    }
    return found;
}

} // namespace

TEST(ProgramFolders, TwoWindowsKeepTheirSettingsAndSessionsApart)
{
    test::ScriptedPrompt prompt;
    const test::ProgramHome homes[2];
    // Each window's own file: its name marks what the window wrote.
    QTemporaryDir work[2];
    const QString files[2] = {test::WriteFile(work[0].filePath(QStringLiteral("primeiro.prg")), "1\n"),
                              test::WriteFile(work[1].filePath(QStringLiteral("segundo.prg")), "2\n")};
    const QSize sizes[2] = {QSize(700, 500), QSize(900, 640)};
    {
        // Both windows live at once, each with a file of its own.
        TDesktop first(homes[0].folders), second(homes[1].folders);
        TDesktop *windows[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(windows[i]->Bench().SettingsFileName(), ProgramSettingsFileName(homes[i].folders));
            windows[i]->RestoreDesktop({});
            windows[i]->setGeometry(QRect(QPoint(30, 40), sizes[i]));
            ASSERT_NE(windows[i]->Editors()->OpenFile(files[i]), nullptr);
        }
        second.close();
        first.close();
    }

    for (int i = 0; i < 2; ++i) {
        const int other = 1 - i;
        // The settings file and the profile are in the window's own folder.
        const PrivateProfile settings(ProgramSettingsFileName(homes[i].folders));
        EXPECT_EQ(ReadWindowBounds(settings, QStringLiteral("Desktop")).rect.size(), sizes[i]) << i;
        const TSessionState session = ReadSession(PrivateProfile(ProfileFileName(homes[i].folders)));
        EXPECT_EQ(session.openFiles, QStringList{files[i]}) << i;
        EXPECT_EQ(session.recentFiles, QStringList{files[i]}) << i;
        // Nothing of the window is in the other's folders.
        EXPECT_EQ(filesHolding(homes[other].path(), work[i].path()), QStringList()) << i;

        // A window given the same folders again takes its own session back.
        TDesktop again(homes[i].folders);
        again.RestoreDesktop({});
        ASSERT_EQ(again.Editors()->Count(), 1) << i;
        EXPECT_EQ(again.Editors()->GetTab(0)->FileName(), files[i]);
        EXPECT_EQ(again.RecentFiles().Items(), QStringList{files[i]});
        EXPECT_EQ(again.geometry().size(), sizes[i]);
    }

    // Nor in the folders the environment names (where the program, started
    // from it, would keep the user's settings).
    const TProgramFolders environment = TProgramFolders::FromEnvironment();
    for (const QTemporaryDir &dir : work) {
        EXPECT_EQ(filesHolding(environment.config, dir.path()), QStringList());
        EXPECT_EQ(filesHolding(environment.cache, dir.path()), QStringList());
    }
}
