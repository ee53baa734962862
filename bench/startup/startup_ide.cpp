// Start-up as a whole process: the main window shown with a project and its
// file restored, then quit. Compare with bench_startup_bare (a QMainWindow
// shown and quit), e.g. with /usr/bin/time or a repeated-run timer:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup_ide examples/hello/hello.Vorn examples/hello/src/hello.c
#include "textutils/ui/masterkeywords.h"
#include "workspace/ui/mainwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QTemporaryDir home; // a fresh session every run
    const vorn::TProgramFolders folders =
        vorn::TProgramFolders::Under(home.path(), home.path() + QStringLiteral("/cache"));
    QApplication app(argc, argv);
    QStringList parameters;
    for (const QString &arg : QApplication::arguments().mid(1))
        parameters << QFileInfo(arg).absoluteFilePath();
    vorn::LoadMasterKeywords(folders);
    vorn::TDesktop desktop(folders);
    desktop.RestoreDesktop(parameters);
    desktop.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
