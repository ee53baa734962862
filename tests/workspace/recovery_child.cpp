// recovery_child /DUP FILE: the IDE's real start on FILE, with the user's
// folders under $RECOVERY_CONFIG and $RECOVERY_CACHE; once the window is
// shown it types $RECOVERY_TYPE at the start of FILE's tab and, when the
// unsaved text has been kept, prints "kept <folder>" and goes on running
// until it is killed (the crash the recovery test makes).
#include "app/idestart.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/recoverykeeper.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace vorn;
    TIdeStart start;
    start.folders = TProgramFolders::Under(qEnvironmentVariable("RECOVERY_CONFIG"), qEnvironmentVariable("RECOVERY_CACHE"));
    start.socketName = QStringLiteral("vorn-recovery-child-%1").arg(QCoreApplication::applicationPid());
    start.whenShown = [](TDesktop &desktop) {
        const QString file = QFileInfo(QCoreApplication::arguments().constLast()).absoluteFilePath();
        TVornTabSheet *tab = desktop.Editors()->GetTab(desktop.Editors()->FindTabByFileName(file));
        if (!tab || !tab->Editor()) {
            std::printf("no tab\n");
            std::fflush(stdout);
            return;
        }
        TRecoveryKeeper *keeper = desktop.Recovery();
        keeper->SetPause(50);
        QObject::connect(keeper, &TRecoveryKeeper::written, keeper, [keeper] {
            if (keeper->Folder().isEmpty())
                return;
            std::printf("kept %s\n", qPrintable(keeper->Folder()));
            std::fflush(stdout);
        });
        tab->Editor()->Texto()->setCursorPosition(0, 0);
        QTest::keyClicks(tab->Editor()->Texto(), qEnvironmentVariable("RECOVERY_TYPE"));
    };
    return RunVornStudio(argc, argv, start);
}
