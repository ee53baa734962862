// What the `vorn` program loads: Qt Network (with the Kerberos, proxy and
// GLib libraries it brings) and libzip (with libcrypto) cost every start
// milliseconds, so they come only with their modules, on a script's first
// download or archive. The dynamic loader says what it loads (LD_DEBUG=files,
// on standard error).
#include "support/httpserver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct VornRun
{
    bool finished = false;
    int code = -1;
    QString out;
    QString loaderLog; // the loader's lines and the program's own errors
};

// Runs `vorn` while this process's event loop serves whatever it asks.
VornRun runVorn(const QStringList &args, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    process.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(VORN_EXE), args);
    loop.exec();
    VornRun r;
    r.finished = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    if (!r.finished)
        process.kill();
    r.code = process.exitCode();
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.loaderLog = QString::fromUtf8(process.readAllStandardError());
    return r;
}

} // namespace

TEST(CliLibraries, NetworkAndZipComeWithTheirFirstUseOnly)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    test::HttpServer server("payload");
    ASSERT_TRUE(server.Listening());
    const QString address = QString::fromLatin1(server.Base() + "/file.txt");
    auto script = [&](const char *name, const QString &body) {
        const QString file = home.filePath(QString::fromLatin1(name));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
        return file;
    };
    const QString download =
        script("download.prg", QStringLiteral("FUNCTION Main\n ? memoread('%1')\nRETURN .T.\n").arg(address));
    const QString local = script("local.prg", QStringLiteral("FUNCTION Main\n ? IsInternet() >= 0, "
                                                             "memoread('%1')\nRETURN .T.\n")
                                                  .arg(home.filePath(QStringLiteral("local.prg"))));
    const QString archive = script("archive.prg", QStringLiteral("FUNCTION Main\n zipname('%1')\n zipfiles('%2')\n"
                                                                 " ? zipAdd()\nRETURN .T.\n")
                                                      .arg(home.filePath(QStringLiteral("a.zip")),
                                                           home.filePath(QStringLiteral("local.prg"))));

    struct Case
    {
        const char *what;
        QStringList args;
        bool network, zip; // the modules it loads
        QString printed;   // the start of standard output
    };
    const Case cases[] = {
        {"the usage", {QStringLiteral("--help")}, false, false, QStringLiteral("usage: vorn")},
        {"a script without a download or an archive", {QStringLiteral("script"), QStringLiteral("run"), local}, false,
         false, QStringLiteral(".T. FUNCTION Main")},
        {"a script that downloads", {QStringLiteral("script"), QStringLiteral("run"), download}, true, false,
         QStringLiteral("payload\n")},
        {"a script that writes an archive", {QStringLiteral("script"), QStringLiteral("run"), archive}, false, true,
         QStringLiteral("1\n")},
    };
    for (const Case &c : cases) {
        const VornRun r = runVorn(c.args, home.path());
        ASSERT_TRUE(r.finished) << c.what;
        EXPECT_EQ(r.code, 0) << c.what << "\n" << r.loaderLog.right(2000).toStdString();
        EXPECT_TRUE(r.out.startsWith(c.printed)) << c.what << ": " << r.out.left(200).toStdString();
        // The loader's log must be there at all, or the test proves nothing.
        EXPECT_TRUE(r.loaderLog.contains(QStringLiteral("libQt6Core.so"))) << c.what;
        EXPECT_EQ(r.loaderLog.contains(QStringLiteral("libQt6Network.so")), c.network) << c.what;
        EXPECT_EQ(r.loaderLog.contains(QStringLiteral("vorn-network.so")), c.network) << c.what;
        EXPECT_EQ(r.loaderLog.contains(QStringLiteral("libzip.so")), c.zip) << c.what;
        EXPECT_EQ(r.loaderLog.contains(QStringLiteral("libcrypto.so")), c.zip) << c.what;
        EXPECT_EQ(r.loaderLog.contains(QStringLiteral("vorn-zip.so")), c.zip) << c.what;
    }
}
