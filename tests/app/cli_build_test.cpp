// `vorn build --run` as a user runs it: the program `vorn` itself, on a copy
// of the Harbour example, with the real Harbour compiler.
#include "support/files.h"
#include "support/harbour.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Skipped when RealHarbourBin finds no Harbour compiler (an empty path).
TEST(CliBuild, BuildsAndRunsTheHarbourExample)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    // One folder for the project copy, one as the config home, so no saved settings of the user
    // take part.
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Harbour's folder comes first on PATH, so the build finds that compiler before any other; the
    // ':' separator is the POSIX one.
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    // The data of the source tree, since the program under test is not installed and would not
    // find its scripts and presets otherwise.
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    // The copy as working folder: the relative hello.Vorn is found there and the program is built
    // there.
    vorn.setWorkingDirectory(dir.path());
    vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--run")});
    // Up to 120 s for the build and the run together; a timeout stops the test here.
    ASSERT_TRUE(vorn.waitForFinished(120000));
    const QString out = QString::fromUtf8(vorn.readAllStandardOutput());
    const QString err = QString::fromUtf8(vorn.readAllStandardError());
    // On failure both outputs are printed, standard error first.
    EXPECT_EQ(vorn.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Hello from Vorn Studio"))) << out.toStdString();
    // A successful build leaves the executable `hello` in the project folder.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());
}

// A project with no object folder and a hand-written C file beside a
// Harbour source of the same name: `vorn build` stops and names both, and
// the user's file keeps its bytes. Once the file is gone the build makes
// its own C file there, and replaces it in the next full build.
TEST(CliBuild, NeverWritesOverAFileItDidNotMake)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QByteArray project = vorn::test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn")));
    // Checked before replacing, so a change to the example fails here instead of leaving the
    // option as it was and the test proving nothing.
    ASSERT_TRUE(project.contains("<option pathtooutput=\"obj\">"));
    // An empty output path: no object folder, so the C file made from src/greeting.prg would go to
    // src/greeting.c, where the user's file is.
    project.replace("<option pathtooutput=\"obj\">", "<option pathtooutput=\"\">");
    vorn::test::WriteFile(dir.filePath(QStringLiteral("hello.Vorn")), project);
    // Known bytes, compared after the refused build to show the file was left as it was.
    const QByteArray mine = "/* mine */\nint hand_written(void) { return 1; }\n";
    const QString handWritten = dir.filePath(QStringLiteral("src/greeting.c"));
    vorn::test::WriteFile(handWritten, mine);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    // Runs `vorn build hello.Vorn` with `extra` and gives its exit code and standard error;
    // EXPECT_TRUE, not ASSERT_TRUE, as ASSERT returns void and this lambda returns a value.
    auto build = [&](const QStringList &extra) {
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.setWorkingDirectory(dir.path());
        vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("build"), QStringLiteral("hello.Vorn")} + extra);
        EXPECT_TRUE(vorn.waitForFinished(120000));
        return std::pair{vorn.exitCode(), QString::fromUtf8(vorn.readAllStandardError())};
    };
    const auto [code, err] = build({});
    // Exit code 1: the build stopped.
    EXPECT_EQ(code, 1) << err.toStdString();
    EXPECT_TRUE(err.contains(dir.filePath(QStringLiteral("src/greeting.prg"))) && err.contains(handWritten))
        << err.toStdString();
    EXPECT_EQ(vorn::test::ReadFile(handWritten), mine);
    // Nothing was linked either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("hello"))));

    QFile::remove(handWritten);
    // First an ordinary build, then --all: both succeed, and after each the C file holds the
    // build's own marker.
    for (const QStringList &extra : {QStringList{}, QStringList{QStringLiteral("--all")}}) {
        const auto [again, why] = build(extra);
        EXPECT_EQ(again, 0) << why.toStdString();
        EXPECT_TRUE(vorn::test::ReadFile(handWritten).contains("Generated C source")) << why.toStdString();
    }
}

// Under an English locale the build's log is English, the presets the
// program ships too ("GCC (sistema)" is "GCC (system)"); the project file
// keeps what it stores.
TEST(CliBuild, TheLogSpeaksTheUsersLanguage)
{
    // The C example needs only gcc; without it the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    // Each case: a locale, lines the log must hold, and words it must not.
    struct
    {
        const char *lang;
        QStringList wanted, unwanted;
    } cases[] = {
        {"en_US.UTF-8",
         {QStringLiteral("Preparing script \"GCC.xCompiler\"..."), QStringLiteral("Current preset .. GCC (system)")},
         {QStringLiteral("Preparando"), QStringLiteral("sistema")}},
        {"pt_BR.UTF-8",
         {QStringLiteral("Preparando Script \"GCC.xCompiler\"..."), QStringLiteral("Preset atual .... GCC (sistema)")},
         {QStringLiteral("Preparing")}},
    };
    for (const auto &c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
        // LC_ALL and LC_MESSAGES would take precedence over LANG, so they go and LANG alone picks
        // the language.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.setWorkingDirectory(dir.path());
        // --all makes each run a whole build, not one that finds everything up to date from the
        // run before.
        vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--all")});
        ASSERT_TRUE(vorn.waitForFinished(120000));
        // Both streams together, since the wanted lines may come on either.
        const QString out = QString::fromUtf8(vorn.readAllStandardOutput() + vorn.readAllStandardError());
        EXPECT_EQ(vorn.exitCode(), 0) << c.lang << out.toStdString();
        for (const QString &text : c.wanted)
            EXPECT_TRUE(out.contains(text)) << c.lang << ": " << text.toStdString() << "\n" << out.toStdString();
        for (const QString &text : c.unwanted)
            EXPECT_FALSE(out.contains(text)) << c.lang << ": " << text.toStdString() << "\n" << out.toStdString();
    }
    // After both runs the project file still holds the compiler entry it had: the log's language
    // does not change what the project stores.
    EXPECT_TRUE(vorn::test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn"))).contains("compiler=\"1\""));
}

// -j N sets how many files compile at once; a count that is no positive
// number is refused before anything is built.
TEST(CliBuild, JobsOption)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *lastLine;
    };
    // One project copy for all cases, in order: `-j 2 --all` compiles both files, `-j1` finds them
    // up to date, `--jobs 4 --all` compiles both again; a count of 0 or x exits 2, its message the
    // last line.
    const Case cases[] = {
        {{QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--all")}, 0, "2 compiled, 0 up to date, 0 errors, 0 warnings"},
        {{QStringLiteral("-j1")}, 0, "0 compiled, 2 up to date, 0 errors, 0 warnings"},
        {{QStringLiteral("--jobs"), QStringLiteral("4"), QStringLiteral("--all")}, 0, "2 compiled, 0 up to date, 0 errors, 0 warnings"},
        {{QStringLiteral("-j"), QStringLiteral("0")}, 2, "a partir de 1: 0"},
        {{QStringLiteral("-jx")}, 2, "a partir de 1: x"},
    };
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    for (const Case &c : cases) {
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.setWorkingDirectory(dir.path());
        vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("build"), QStringLiteral("hello.Vorn")} + c.args);
        ASSERT_TRUE(vorn.waitForFinished(120000));
        // Trimmed, so the trailing newline does not defeat endsWith.
        const QString err = QString::fromUtf8(vorn.readAllStandardError()).trimmed();
        EXPECT_EQ(vorn.exitCode(), c.exitCode) << c.args.join(u' ').toStdString() << '\n' << err.toStdString();
        EXPECT_TRUE(err.endsWith(QString::fromUtf8(c.lastLine))) << c.args.join(u' ').toStdString() << '\n'
                                                                  << err.toStdString();
    }
}

// Installed into a prefix, `vorn` builds and runs the C example with the
// data installed beside it (no VORN_DATA_DIR), and the desktop entry, the
// icon and the MIME type of projects are there.
TEST(Install, TheInstalledProgramBuildsTheExampleWithItsOwnData)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    // A temporary install prefix, a folder for the example and an empty config home.
    QTemporaryDir prefix, work, home;
    QProcess install;
    // Installs the build folder of this test run into the temporary prefix.
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(VORN_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    // Installed in every build: the command-line program and its scripts.
    for (const char *file : {"bin/vorn", "share/vornstudio/scripts/GCC.xCompiler", "share/vornstudio/scripts/Presets.xIni"})
        EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QString::fromLatin1(file)))) << file;
#ifdef VORN_WITH_GUI
    // Only with the GUI: its program, desktop entry, icon and MIME type.
    for (const char *file : {"bin/vornstudio", "share/applications/vornstudio.desktop",
                             "share/icons/hicolor/48x48/apps/vornstudio.png", "share/mime/packages/vornstudio.xml"})
        EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QString::fromLatin1(file)))) << file;
#endif

    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No VORN_DATA_DIR: the installed program must find the data in its prefix.
    env.remove(QStringLiteral("VORN_DATA_DIR"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    vorn.setWorkingDirectory(work.path());
    // The installed bin/vorn, not the one of the build folder.
    vorn.start(prefix.filePath(QStringLiteral("bin/vorn")), {QStringLiteral("build"), QStringLiteral("hello.Vorn"),
                                                             QStringLiteral("--run")});
    ASSERT_TRUE(vorn.waitForFinished(120000));
    const QString out = QString::fromUtf8(vorn.readAllStandardOutput());
    const QString err = QString::fromUtf8(vorn.readAllStandardError());
    EXPECT_EQ(vorn.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Hello from Vorn Studio"))) << out.toStdString();
    // The last line on standard error says what was done.
    EXPECT_TRUE(err.trimmed().endsWith(QStringLiteral("2 compiled, 0 up to date, 0 errors, 0 warnings"))) << err.toStdString();
}

// `make deb`: the package holds the programs, the data, the desktop entry
// and the icon.
TEST(Install, TheDebianPackageHoldsWhatAnInstallHolds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("cpack")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
        GTEST_SKIP() << "no cpack or dpkg-deb";
    QTemporaryDir out;
    QProcess pack;
    // cpack runs in the build folder; -B puts the package in the temporary folder.
    pack.setWorkingDirectory(QStringLiteral(VORN_BUILD_DIR));
    pack.start(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()});
    ASSERT_TRUE(pack.waitForFinished(300000));
    ASSERT_EQ(pack.exitCode(), 0) << pack.readAllStandardOutput().toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one package, so debs.first() is the one made.
    ASSERT_EQ(debs.size(), 1);
    QProcess list;
    // dpkg-deb -c lists the package's paths, one per line, each starting with ./.
    list.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), out.filePath(debs.first())});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString files = QString::fromUtf8(list.readAllStandardOutput());
    QStringList wanted{"./usr/bin/vorn", "./usr/share/vornstudio/scripts/GCC.xCompiler"};
#ifdef VORN_WITH_GUI
    wanted << "./usr/bin/vornstudio" << "./usr/share/applications/vornstudio.desktop"
           << "./usr/share/icons/hicolor/256x256/apps/vornstudio.png" << "./usr/share/mime/packages/vornstudio.xml";
#endif
    // A substring check on the whole listing, not an exact line match.
    for (const QString &file : wanted)
        EXPECT_TRUE(files.contains(file)) << file.toStdString();
}
