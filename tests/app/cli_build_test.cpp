// `vorn build --run` as a user runs it: the program `vorn` itself, on a copy
// of the Harbour example, with the real Harbour compiler.
#include "support/files.h"
#include "support/harbour.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CliBuild, BuildsAndRunsTheHarbourExample)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QTemporaryDir dir, home;
    vorn::test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    vorn.setWorkingDirectory(dir.path());
    vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--run")});
    ASSERT_TRUE(vorn.waitForFinished(120000));
    const QString out = QString::fromUtf8(vorn.readAllStandardOutput());
    const QString err = QString::fromUtf8(vorn.readAllStandardError());
    EXPECT_EQ(vorn.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Hello from Vorn Studio"))) << out.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());
}
