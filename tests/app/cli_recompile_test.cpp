// vorn project recompile: one build per preset with the tasks around it; a
// failing preset stops the run and the project keeps what it had.
#include "support/files.h"
#include "support/harbour.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Exit code, standard output and standard error of one run of the real binary.
struct VornRun
{
    int code;
    QString out, err;
};

// Runs the binary in `folder` with a temporary home for its settings. When firstOnPath is given it
// is put before PATH, so a compiler there is found before the system's. The wait is capped at 120
// seconds, since builds run inside.
VornRun runVorn(const QString &folder, const QString &home, const QStringList &args, const QString &firstOnPath = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!firstOnPath.isEmpty())
        env.insert(QStringLiteral("PATH"), firstOnPath + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VORN_BIN), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliRecompile, TheSecondPresetFailsTheThirdIsNotBuilt)
{
    // Presets A and C build hello-c with the gcc found on PATH, so without one the test is
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    QTemporaryDir dir, home;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    // Three presets of the GCC definition; the second one's compiler fails.
    const QString broken = home.filePath(QStringLiteral("broken"));
    // This script named gcc writes to standard error and exits 1. Preset B's PATH points at its
    // folder, so only B's build fails.
    test::WriteExecutable(broken + QStringLiteral("/gcc"), "#!/bin/sh\necho 'stand-in: broken' >&2\nexit 1\n");
    // Presets.xIni under the temporary home defines three presets of the GCC definition. Each is
    // one Version= line of '|'-separated fields, with IDs 11, 12 and 13.
    test::WriteFile(home.filePath(QStringLiteral("vornstudio/Presets.xIni")),
                    "[GCC.xCompiler]\n"
                    "Version=GCC A|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=11|COMPILER=GCC build 12\n"
                    "Version=GCC B|PATH=" + broken.toUtf8() + "|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=12|COMPILER=GCC build 12\n"
                    "Version=GCC C|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=13|COMPILER=GCC build 12\n");
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    QByteArray text = test::ReadFile(project);
    // The project is put on preset 11, with a known defines value and presets 11,12,13 ticked, so
    // the test can tell afterwards that the run restored the former values.
    text.replace("<option compiler=\"1\">", "<option compiler=\"11\">");
    text.replace("<option defines=\"\">", "<option defines=\"ORIGINAL\">");
    text.replace("<option presetsname=\"1\">", "<option presetsname=\"11,12,13\">");
    test::WriteFile(project, text);

    // --defines and --prepare apply to this run only. Since echo a>x succeeds, a shell would skip
    // echo b>y after ||, yet the checks below expect both files, so the task's commands run one
    // after another.
    const VornRun failed = runVorn(dir.path(), home.path(),
                            {QStringLiteral("project"), QStringLiteral("recompile"), project, QStringLiteral("--preset"),
                             QStringLiteral("11"), QStringLiteral("--preset"), QStringLiteral("12"), QStringLiteral("--preset"),
                             QStringLiteral("13"), QStringLiteral("--defines"), QStringLiteral("TEMPORARY"),
                             QStringLiteral("--prepare"), QStringLiteral("echo a>x || echo b>y")});
    // B's failure stops the run with exit 1 after A is reported ok and B failed; C is never
    // started.
    EXPECT_EQ(failed.code, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.out.contains(QStringLiteral("preset GCC A: ok\n"))) << failed.out.toStdString();
    EXPECT_TRUE(failed.out.contains(QStringLiteral("preset GCC B: failed\n")));
    EXPECT_FALSE(failed.out.contains(QStringLiteral("GCC C"))) << "the third preset is not built";
    // Both commands of the task ran, in the root.
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("x"))).trimmed(), "a");
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("y"))).trimmed(), "b");
    // The file: its former preset and #DEFINEs, the old (empty) tasks, never the temporary defines.
    const QByteArray after = test::ReadFile(project);
    EXPECT_TRUE(after.contains("<option compiler=\"11\">")) << after.toStdString();
    EXPECT_TRUE(after.contains("<option defines=\"ORIGINAL\">"));
    EXPECT_FALSE(after.contains("TEMPORARY"));
    EXPECT_TRUE(after.contains("<option taskprepare=\"\">"));

    // Only the good presets: the tasks are kept, the preset comes back.
    const VornRun good = runVorn(dir.path(), home.path(),
                          {QStringLiteral("project"), QStringLiteral("recompile"), project, QStringLiteral("--preset"),
                           QStringLiteral("13"), QStringLiteral("--preset"), QStringLiteral("11"), QStringLiteral("--prepare"),
                           QStringLiteral("echo ok>z"), QStringLiteral("--finalize"), QStringLiteral("test -x hello")});
    EXPECT_EQ(good.code, 0) << good.err.toStdString() << good.out.toStdString();
    const QByteArray kept = test::ReadFile(project);
    // The saved task may hold '>' escaped as &gt; or as is, and either form passes.
    EXPECT_TRUE(kept.contains("<option taskprepare=\"echo ok&gt;z\">") || kept.contains("<option taskprepare=\"echo ok>z\">"))
        << kept.toStdString();
    EXPECT_TRUE(kept.contains("<option taskfinalize=\"test -x hello\">"));
    EXPECT_TRUE(kept.contains("<option compiler=\"11\">"));
}

// A macro value goes into the task's shell line as text, never as commands.
TEST(CliRecompile, MacroValuesAreQuotedForTheShell)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    QTemporaryDir dir, home;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    QByteArray text = test::ReadFile(project);
    // outputname now holds ';' followed by a command. ($*3) in the prepare task is expected to
    // expand to this name.
    text.replace("<option outputname=\"hello\">", "<option outputname=\"x;touch hacked\">");
    test::WriteFile(project, text);
    const VornRun r = runVorn(dir.path(), home.path(),
                              {QStringLiteral("project"), QStringLiteral("recompile"), project, QStringLiteral("--preset"),
                               QStringLiteral("1"), QStringLiteral("--prepare"), QStringLiteral("echo ($*3)>name.txt")});
    // A file named hacked would exist if the shell had run the value as commands. name.txt holding
    // the whole value shows it arrived as a single quoted word.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("hacked"))));
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("name.txt"))).trimmed(), "x;touch hacked") << r.err.toStdString();
}

// The shipped preset of the system's Harbour says 3.0.0; the compiler found
// on PATH says what it is. The tasks before and after the build and the
// build itself all go by the found one: the same ($hV), and its version's
// define reaches the program.
TEST(CliRecompile, TasksAndBuildGoByTheVersionOfTheCompilerFound)
{
    // RealHarbourBin gives the folder holding the harbour executable, or an empty string when none
    // is found, in which case the test is skipped.
    const QString bin = test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    // The version the compiler gives, read here on its own: "Harbour 3.2.1dev" is HB_321.
    QProcess harbour;
    harbour.setProcessChannelMode(QProcess::MergedChannels);
    harbour.start(bin + QStringLiteral("/harbour"), {QStringLiteral("-build")});
    ASSERT_TRUE(harbour.waitForFinished(30000));
    // The first three dotted numbers after "Harbour " are joined with no separator after "HB_",
    // one capture group each.
    const QRegularExpressionMatch banner =
        QRegularExpression(QStringLiteral("Harbour (\\d+)\\.(\\d+)\\.(\\d+)")).match(QString::fromUtf8(harbour.readAll()));
    ASSERT_TRUE(banner.hasMatch());
    const QString name = QStringLiteral("HB_") + banner.captured(1) + banner.captured(2) + banner.captured(3);

    QTemporaryDir dir, home;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString source = dir.filePath(QStringLiteral("src/hello.prg"));
    QByteArray main = test::ReadFile(source);
    // An #ifdef of that name goes into Main, so the program prints "version defined" only if the
    // build passed that define.
    main.replace("PROCEDURE Main( cName )",
                 QByteArray("PROCEDURE Main( cName )\n#ifdef " + name.toUtf8() +
                            "\n   OutStd( \"version defined\" + hb_eol() )\n#endif"));
    // The replace must have hit, or the final check would fail for an unrelated reason.
    ASSERT_TRUE(main.contains("version defined")) << main.toStdString();
    test::WriteFile(source, main);
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    // bin comes first on PATH and preset 2 is the example's Harbour preset, so the compiler found
    // there decides ($hV) and ($v), not the shipped preset's 3.0.0.
    const VornRun r = runVorn(dir.path(), home.path(),
                              {QStringLiteral("project"), QStringLiteral("recompile"), project, QStringLiteral("--preset"),
                               QStringLiteral("2"), QStringLiteral("--prepare"), QStringLiteral("echo ($hV) ($v)>before.txt"),
                               QStringLiteral("--finalize"), QStringLiteral("echo ($hV) ($v)>after.txt || ./hello>run.txt")},
                              bin);
    ASSERT_EQ(r.code, 0) << r.err.toStdString() << r.out.toStdString();
    // ($hV) is expected to give the define name and ($v) its digits, so HB_321 yields "HB_321
    // 321".
    const QByteArray expected = (name + u' ' + name.mid(3)).toUtf8();
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("before.txt"))).trimmed(), expected);
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("after.txt"))).trimmed(), expected);
    // run.txt is written by ./hello in the finalize task, which shows the define reached the
    // compiled program.
    EXPECT_TRUE(test::ReadFile(dir.filePath(QStringLiteral("run.txt"))).contains("version defined")) << r.out.toStdString();
}
