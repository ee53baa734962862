// vorn presets detect: a definition's compiler along a preset's SET PATH,
// the version text and the toolchain's subfolders; not found is an error.
#include "support/files.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Exit code, standard output and standard error of one run of the real binary.
struct DetectRun
{
    int code;
    QString out, err;
};

// Runs `vorn presets detect` followed by args. XDG_CONFIG_HOME points at a temporary home, so no
// saved presets of the user are read. VORN_DATA_DIR points at the source tree's data folder, where
// the definitions named in the test are looked up.
DetectRun runDetect(const QString &home, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("presets"), QStringLiteral("detect")} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliPresetsDetect, FoundNotFoundAndUnknown)
{
    QTemporaryDir dir, home;
    const QString hb = dir.filePath(QStringLiteral("hb"));
    // The script prints nothing and only has to exist and be executable at bin/harbour. The
    // "3.2.0" expected below matches the three numbers written into hbver.h.
    test::WriteExecutable(hb + "/bin/harbour", "#!/bin/sh\nexit 0\n");
    test::WriteFile(hb + "/include/hbver.h", "#define HB_VER_MAJOR 3\n#define HB_VER_MINOR 2\n#define HB_VER_RELEASE 0\n");
    QDir().mkpath(hb + "/lib");
    // guilib.ch sits in the folder later passed as --include, and its HWG_VERSION gives the "&
    // HwGui 2.17" part of the version line.
    test::WriteFile(dir.filePath(QStringLiteral("gui/guilib.ch")), "#define HWG_VERSION \"2.17\"\n");

    // By file name and by the definition's name.
    for (const QString &definition : {QStringLiteral("Harbour.xCompiler"), QStringLiteral("harbour + gcc")}) {
        SCOPED_TRACE(definition.toStdString());
        // With --subfolders two more lines appear. The include line holds the --include folder
        // first, then hb/include, joined by ';'. The lib line holds hb/lib, the lib folder next to
        // the compiler's bin folder.
        const DetectRun found = runDetect(home.path(), {definition, QStringLiteral("--path"), hb + "/bin",
                                                        QStringLiteral("--include"), dir.filePath(QStringLiteral("gui")),
                                                        QStringLiteral("--subfolders")});
        EXPECT_EQ(found.code, 0) << found.err.toStdString();
        EXPECT_EQ(found.out, QStringLiteral("version HB build 3.2.0 (Simplex) & HwGui 2.17\n") +
                                 "compiler " + hb + "/bin/harbour\n" + "include " + dir.filePath(QStringLiteral("gui")) +
                                 u';' + hb + "/include\n" + "lib " + hb + "/lib\n");
    }
    // Without --subfolders only the version and the compiler.
    const DetectRun plain = runDetect(home.path(), {QStringLiteral("Harbour.xCompiler"), QStringLiteral("--path"), hb + "/bin"});
    EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QStringLiteral("version HB build 3.2.0 (Simplex)\ncompiler ") + hb + "/bin/harbour\n");

    // The gui folder holds no harbour executable, so the search along --path fails. The result is
    // exit 1, an empty standard output and the message on standard error.
    const DetectRun notFound =
        runDetect(home.path(), {QStringLiteral("Harbour.xCompiler"), QStringLiteral("--path"), dir.filePath(QStringLiteral("gui"))});
    EXPECT_EQ(notFound.code, 1);
    EXPECT_TRUE(notFound.out.isEmpty()) << notFound.out.toStdString();
    EXPECT_TRUE(notFound.err.contains(QStringLiteral("O aplicativo necessário \"harbour\" não foi encontrado")))
        << notFound.err.toStdString();

    // An unknown definition name is a failure with code 1, not a usage error.
    const DetectRun unknown = runDetect(home.path(), {QStringLiteral("Nenhuma.xCompiler"), QStringLiteral("--path"), hb + "/bin"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Definição não encontrada: Nenhuma.xCompiler")));

    // Usage: --path is required, options need their value, one definition.
    for (const QStringList &args : {QStringList{QStringLiteral("Harbour.xCompiler")},
                                    QStringList{QStringLiteral("Harbour.xCompiler"), QStringLiteral("--path")},
                                    QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("--path"), hb}})
        EXPECT_EQ(runDetect(home.path(), args).code, 2) << args.join(u' ').toStdString();
}
