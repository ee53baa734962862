// Windows programs built on Linux: the Harbour + MinGW-w64 toolchain and a
// program run under Wine, through `vorn build`, with the real tools. Each
// test says it is skipped without the Harbour compiler, MinGW-w64, Wine or
// the Windows build of Harbour (tools/setup-harbour --windows).
#include "support/files.h"
#include "support/harbour.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Why the Windows tests cannot run here; empty when they can.
QString MissingForWindows()
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        return QStringLiteral("no Harbour compiler");
    if (QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-gcc")).isEmpty())
        return QStringLiteral("no MinGW-w64 (gcc-mingw-w64-x86-64)");
    if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty()
        && QStandardPaths::findExecutable(QStringLiteral("wine64")).isEmpty())
        return QStringLiteral("no Wine");
    if (!QFileInfo::exists(QFileInfo(bin).absolutePath() + QStringLiteral("-win64/.complete")))
        return QStringLiteral("no Windows build of Harbour beside %1 (tools/setup-harbour --windows)").arg(QFileInfo(bin).absolutePath());
    return {};
}

// One Wine prefix for the whole run: made once (a few seconds), then reused.
QString SharedCacheHome()
{
    static QTemporaryDir cache;
    return cache.path();
}

struct TRun
{
    int Code = -1;
    QString Out, Err;
};

TRun Vorn(const QString &folder, const QStringList &arguments, const QString &configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), vorn::test::RealHarbourBin() + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), SharedCacheHome());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    // A console program's output is a pipe here, no console: plain output.
    env.insert(QStringLiteral("HB_GT"), QStringLiteral("cgi"));
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    vorn.setWorkingDirectory(folder);
    vorn.start(QStringLiteral(VORN_BIN), arguments);
    TRun r;
    if (!vorn.waitForFinished(300000))
        return r;
    r.Code = vorn.exitCode();
    r.Out = QString::fromUtf8(vorn.readAllStandardOutput());
    r.Err = QString::fromUtf8(vorn.readAllStandardError());
    return r;
}

// A project of one source for the Windows toolchain (preset 5), with the
// toolchain's parameters given.
void WriteWindowsProject(const QString &folder, const QByteArray &source, const QByteArray &parameters)
{
    vorn::test::WriteFile(folder + QStringLiteral("/main.prg"), source);
    vorn::test::WriteFile(folder + QStringLiteral("/win.Vorn"),
                          "<project>\n"
                          "   <option compiler=\"5\">\n"
                          "   <option outputname=\"win\">\n"
                          "   <option targettype=\"\">\n"
                          "   <option outputpath=\"($)\">\n"
                          "   <option root=\"($)\">\n"
                          "   <option pathtooutput=\"obj\">\n"
                          "   <compilerparam name=\"HarbourMinGW.xCompiler\">\n"
                          "      <option presetsname=\"5\">\n" + parameters +
                          "   </compilerparam>\n"
                          "   <unit filename=\"main.prg\" main=\"true\" compile=\"Sim\">\n"
                          "</project>\n");
}

} // namespace

// The example project built for Linux and for Windows in one folder: each
// program runs (the Windows one under Wine) and says hello; the objects of
// the two stay apart, so a change builds each program again from its own.
TEST(CliWindows, TheExampleBuildsForLinuxAndWindowsSideBySide)
{
    if (const QString why = MissingForWindows(); !why.isEmpty())
        GTEST_SKIP() << "skipped: " << why.toStdString();
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QByteArray project = vorn::test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn")));
    project.replace("<option runparams=\"\">", "<option runparams=\"Wine\">");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("hello.Vorn")), project);

    const TRun windows = Vorn(dir.path(), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--preset"),
                                          QStringLiteral("5"), QStringLiteral("--run")}, home.path());
    EXPECT_EQ(windows.Code, 0) << windows.Err.toStdString() << windows.Out.toStdString();
    EXPECT_TRUE(windows.Out.contains(QStringLiteral("Hello from Wine"))) << windows.Out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("hello.exe"))));
    EXPECT_TRUE(windows.Out.contains(QStringLiteral("x86_64-w64-mingw32-gcc"))) << windows.Out.toStdString();

    const TRun linux = Vorn(dir.path(), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--run")}, home.path());
    EXPECT_EQ(linux.Code, 0) << linux.Err.toStdString();
    EXPECT_TRUE(linux.Out.contains(QStringLiteral("Hello from Wine"))) << linux.Out.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());

    // One source changed: each program links its own objects again.
    QThread::msleep(1100);
    QByteArray greeting = vorn::test::ReadFile(dir.filePath(QStringLiteral("src/greeting.prg")));
    greeting.replace("Hello from", "Hi from");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("src/greeting.prg")), greeting);
    for (const QStringList &preset : {QStringList{QStringLiteral("--preset"), QStringLiteral("5")}, QStringList{}}) {
        const TRun again = Vorn(dir.path(), QStringList{QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--run")} + preset,
                               home.path());
        EXPECT_EQ(again.Code, 0) << again.Err.toStdString() << again.Out.toStdString();
        EXPECT_TRUE(again.Out.contains(QStringLiteral("Hi from Wine"))) << again.Out.toStdString();
        // greeting.prg to C to its object; hello's two steps up to date.
        EXPECT_TRUE(again.Err.contains(QStringLiteral("2 compiled, 2 up to date"))) << again.Err.toStdString();
    }
}

// One command builds the project's Linux and Windows programs (a project
// that enables a preset of each toolchain).
TEST(CliWindows, OneCommandBuildsBothPrograms)
{
    if (const QString why = MissingForWindows(); !why.isEmpty())
        GTEST_SKIP() << "skipped: " << why.toStdString();
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QByteArray project = vorn::test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn")));
    project.replace("   <unit filename=\"src/hello.prg\"",
                    "   <compilerparam name=\"HarbourMinGW.xCompiler\">\n      <option presetsname=\"5\">\n   </compilerparam>\n"
                    "   <unit filename=\"src/hello.prg\"");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("hello.Vorn")), project);
    const TRun r = Vorn(dir.path(), {QStringLiteral("project"), QStringLiteral("recompile"), QStringLiteral("hello.Vorn"),
                                     QStringLiteral("--preset"), QStringLiteral("2"), QStringLiteral("--preset"), QStringLiteral("5")},
                        home.path());
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString() << r.Out.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());
    EXPECT_TRUE(vorn::test::ReadFile(dir.filePath(QStringLiteral("hello.exe"))).startsWith("MZ"));
}

// A program of the Windows libraries (hbwin) runs under Wine and writes and
// reads the registry; its exit code is the build's, as a Linux program's.
TEST(CliWindows, AProgramOfTheWindowsLibrariesRunsAndGivesItsExitCode)
{
    if (const QString why = MissingForWindows(); !why.isEmpty())
        GTEST_SKIP() << "skipped: " << why.toStdString();
    QTemporaryDir dir, home;
    WriteWindowsProject(dir.path(),
                        "PROCEDURE Main()\n"
                        "   ? \"NT:\", win_osIsNT()\n"
                        "   win_regWrite( \"HKCU\\Software\\VornTest\\Greeting\", \"written in the registry\" )\n"
                        "   ? \"Read:\", win_regRead( \"HKCU\\Software\\VornTest\\Greeting\" )\n"
                        "   win_regDelete( \"HKCU\\Software\\VornTest\\Greeting\" )\n"
                        "   ErrorLevel( 7 )\n"
                        "   RETURN\n",
                        "      <option hbextralibs=\"hbwin\">\n");
    const TRun r = Vorn(dir.path(), {QStringLiteral("build"), QStringLiteral("win.Vorn"), QStringLiteral("--run")}, home.path());
    EXPECT_EQ(r.Code, 7) << r.Err.toStdString() << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("NT: .T."))) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("Read: written in the registry"))) << r.Out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("win.exe"))));
}

// A gtwvg program opens its window under a virtual display; the picture of
// the screen goes to the test's log (when ImageMagick's import is there).
TEST(CliWindows, AGtwvgProgramOpensItsWindow)
{
    if (const QString why = MissingForWindows(); !why.isEmpty())
        GTEST_SKIP() << "skipped: " << why.toStdString();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "skipped: no Xvfb";
    QTemporaryDir dir, home;
    WriteWindowsProject(dir.path(),
                        "#include \"hbgtinfo.ch\"\n"
                        "REQUEST HB_GT_WVG_DEFAULT\n"
                        "PROCEDURE Main()\n"
                        "   hb_gtInfo( HB_GTI_WINTITLE, \"Vorn gtwvg\" )\n"
                        "   SetColor( \"W+/B\" )\n"
                        "   CLS\n"
                        "   @ 2, 2 SAY \"gtwvg under Wine: \" + hb_gtVersion()\n"
                        "   hb_MemoWrit( \"opened.txt\", hb_gtVersion() )\n"
                        "   hb_idleSleep( 6 )\n"
                        "   RETURN\n",
                        "      <option hbextralibs=\"gtwvg hbwin\">\n      <option wingui=\"gui\">\n");
    // A display of its own.
    int display = 90 + int(QCoreApplication::applicationPid() % 50);
    QProcess x;
    x.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    ASSERT_TRUE(x.waitForStarted());
    QThread::msleep(800);
    qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
    const TRun built = Vorn(dir.path(), {QStringLiteral("build"), QStringLiteral("win.Vorn")}, home.path());
    ASSERT_EQ(built.Code, 0) << built.Err.toStdString() << built.Out.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A prefix of its own: one whose Wine session began without a display
    // (the console programs' runs) shows no window.
    env.insert(QStringLiteral("WINEPREFIX"), SharedCacheHome() + QStringLiteral("/wine-display"));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    env.remove(QStringLiteral("HB_GT"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() ? QStringLiteral("wine64") : QStringLiteral("wine");
    program.start(wine, {dir.filePath(QStringLiteral("win.exe"))});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(dir.filePath(QStringLiteral("opened.txt"))) && waited.elapsed() < 60000)
        QThread::msleep(200);
    EXPECT_TRUE(vorn::test::ReadFile(dir.filePath(QStringLiteral("opened.txt"))).contains("WVG")) << "the program did not open its window";
    const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (!import.isEmpty()) {
        QThread::msleep(1500);
        const QString picture = QDir::temp().filePath(QStringLiteral("vorn-gtwvg-%1.png").arg(QCoreApplication::applicationPid()));
        QProcess::execute(import, {QStringLiteral("-display"), QStringLiteral(":%1").arg(display), QStringLiteral("-window"),
                                   QStringLiteral("root"), picture});
        std::printf("the screen with the gtwvg program's window: %s\n", qPrintable(picture));
    }
    program.waitForFinished(30000);
    x.terminate();
    x.waitForFinished(5000);
}

// An hbmk2 project imported for Windows keeps what hbmk2 keeps for
// -plat=win: {win} and {allmingw} items, not {unix} ones; the resource
// file; -gtwvg (with hbwin, which it needs) and the Windows libraries before
// Harbour's; -gui. The program then builds and runs under Wine.
TEST(CliWindows, AnHbmk2ProjectImportedForWindows)
{
    if (const QString why = MissingForWindows(); !why.isEmpty())
        GTEST_SKIP() << "skipped: " << why.toStdString();
    QTemporaryDir dir, home;
    vorn::test::WriteFile(dir.filePath(QStringLiteral("app.hbp")),
                          "-gui\n-gtwvg\n-lhbwin\nmain.prg\napp.rc\n{win}winonly.prg\n{unix}unixonly.prg\n"
                          "{allmingw}-dWITH_MINGW\n{linux}-dWITH_LINUX\n");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("main.prg")),
                          "PROCEDURE Main()\n"
                          "#ifdef WITH_MINGW\n"
                          "   ? WinOnly(), win_osIsNT()\n"
                          "#endif\n"
                          "   RETURN\n");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("winonly.prg")), "FUNCTION WinOnly()\n   RETURN \"for Windows\"\n");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("unixonly.prg")), "FUNCTION UnixOnly()\n   RETURN \"for Unix\"\n");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("app.rc")), "STRINGTABLE\nBEGIN\n   1 \"Vorn\"\nEND\n");

    const TRun imported = Vorn(dir.path(), {QStringLiteral("project"), QStringLiteral("import"), QStringLiteral("hbmk2"),
                                            QStringLiteral("app.hbp"), QStringLiteral("--windows")}, home.path());
    ASSERT_EQ(imported.Code, 0) << imported.Err.toStdString() << imported.Out.toStdString();
    const QByteArray project = vorn::test::ReadFile(dir.filePath(QStringLiteral("app.Vorn")));
    EXPECT_TRUE(project.contains("<compilerparam name=\"HarbourMinGW.xCompiler\">")) << project.constData();
    EXPECT_TRUE(project.contains("<option compiler=\"5\">")) << project.constData();
    for (const char *kept : {"winonly.prg", "app.rc", "main.prg", "hbextralibs=\"gtwvg hbwin\"", "wingui=\"gui\"", "WITH_MINGW"})
        EXPECT_TRUE(project.contains(kept)) << kept << "\n" << project.constData();
    for (const char *left : {"unixonly.prg", "WITH_LINUX"})
        EXPECT_FALSE(project.contains(left)) << left << "\n" << project.constData();

    // A console program, to read its output here.
    const TRun console = Vorn(dir.path(), {QStringLiteral("project"), QStringLiteral("options"), QStringLiteral("app.Vorn"),
                                           QStringLiteral("--set"), QStringLiteral("HarbourMinGW.xCompiler.wingui=console")},
                              home.path());
    ASSERT_EQ(console.Code, 0) << console.Err.toStdString();
    const TRun r = Vorn(dir.path(), {QStringLiteral("build"), QStringLiteral("app.Vorn"), QStringLiteral("--run")}, home.path());
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString() << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("for Windows .T."))) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("windres"))) << r.Out.toStdString();
}
