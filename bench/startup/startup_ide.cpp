// Start-up as a whole process: the program's own start (app/idestart.h, as
// `vornstudio` runs it) up to the main window shown with a project and its
// file restored, then quit; the settings and the session in a folder of its
// own at every run. Compare with bench_startup_bare (a QMainWindow shown and
// quit) with bench/startup-processes, or by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_startup_ide examples/hello-prg/hello.Vorn examples/hello-prg/src/hello.prg
#include "app/idestart.h"

#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QTemporaryDir home; // a fresh session every run
    vorn::TIdeStart start;
    start.folders = vorn::TProgramFolders::Under(home.path(), home.path() + QStringLiteral("/cache"));
    start.socketName = home.filePath(QStringLiteral("vornstudio.socket")); // no running IDE takes the files
    start.quitWhenShown = true;
    return vorn::RunVornStudio(argc, argv, start);
}
