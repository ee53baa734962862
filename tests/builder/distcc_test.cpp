// Builds whose compiles go to another machine: a real distccd listens on
// 127.0.0.1 (a helper with no local slot beside it, so a compile that is not
// sent fails instead of running here), `vorn build --launcher` sends the
// compiles of a C project (and of Harbour's generated C, with a Harbour at
// hand) there, the helper's log says it compiled each of them, the link
// stays here and the program runs. With the helper down, distcc compiles
// here and the build still succeeds. Skipped (saying why) without distcc or
// distccd, or when the daemon cannot start.
#include "support/files.h"
#include "support/harbour.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vorn::test;

namespace {

// A port of 127.0.0.1 that nothing listens on now (0 when none is had).
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

struct BuildOutput
{
    int code = -1;
    QString out, err;
    std::string Describe() const { return QString(QStringLiteral("exit ") + QString::number(code) + u'\n' + out + err).toStdString(); }
};

class DistccBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        distcc = QStandardPaths::findExecutable(QStringLiteral("distcc"));
        distccd = QStandardPaths::findExecutable(QStringLiteral("distccd"));
        if (distcc.isEmpty() || distccd.isEmpty())
            GTEST_SKIP() << "skipped: distcc or distccd is not installed (Debian package distcc)";
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        // distccd leaves root for its own user: it must reach its log.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
        log = WriteFile(root + "/distccd.log", QByteArray());
        QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                       QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        const QString reason = StartDaemon();
        if (!reason.isEmpty())
            GTEST_SKIP() << "skipped: distccd cannot start: " << reason.toStdString();
        // More at once than this machine has processors: the helper's helperSlots.
        helperSlots = std::max(1, QThread::idealThreadCount()) + 2;
    }
    void TearDown() override { StopDaemon(); }

    // Empty when the daemon listens, else why not.
    QString StartDaemon()
    {
        port = FreePort();
        if (port == 0)
            return QStringLiteral("no free port on 127.0.0.1");
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own: its preforked children end with it.
        daemon.setChildProcessModifier([] { ::setpgid(0, 0); });
        daemon.start(distccd, {QStringLiteral("--no-detach"), QStringLiteral("--daemon"), QStringLiteral("--allow"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--port"), QString::number(port), QStringLiteral("--log-file"), log,
                               QStringLiteral("--log-level"), QStringLiteral("info")});
        if (!daemon.waitForStarted(5000))
            return daemon.errorString();
        for (int i = 0; i < 200; ++i) {
            if (Accepts(port))
                return QString();
            if (daemon.waitForFinished(50))
                return QString::fromLocal8Bit(daemon.readAll()) + QString::fromUtf8(ReadFile(log));
        }
        StopDaemon();
        return QStringLiteral("it did not listen within 10 s: ") + QString::fromUtf8(ReadFile(log));
    }
    void StopDaemon()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(daemon.processId());
        ::kill(-group, SIGTERM);
        if (!daemon.waitForFinished(5000)) {
            ::kill(-group, SIGKILL);
            daemon.waitForFinished(5000);
        }
    }

    // A copy of an example (its project file); with `files`, the C example
    // as that many files.
    QString Project(const QString &example, int files = 0)
    {
        const QString folder = root + u'/' + example;
        CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/") + example, folder);
        const QString project = folder + QStringLiteral("/hello.Vorn");
        if (files > 0)
            MakeManyFilesProject(folder, project, files);
        return project;
    }

    // vorn build with the helper as DISTCC_HOSTS (`fallback`: distcc may
    // compile here when the helper fails), the user's folders of its own.
    BuildOutput Build(const QStringList &arguments, bool fallback, const QString &pathFirst = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        QDir().mkpath(root + QStringLiteral("/distcc"));
        env.insert(QStringLiteral("DISTCC_DIR"), root + QStringLiteral("/distcc"));
        env.insert(QStringLiteral("CCACHE_DIR"), root + QStringLiteral("/ccache-") + QString::number(++runs));
        env.insert(QStringLiteral("DISTCC_HOSTS"), QStringLiteral("127.0.0.1:%1/%2").arg(port).arg(helperSlots));
        env.remove(QStringLiteral("DISTCC_FALLBACK"));
        env.remove(QStringLiteral("DISTCC_SKIP_LOCAL_RETRY"));
        if (!fallback) {
            env.insert(QStringLiteral("DISTCC_FALLBACK"), QStringLiteral("0"));
            env.insert(QStringLiteral("DISTCC_SKIP_LOCAL_RETRY"), QStringLiteral("1"));
        }
        if (!pathFirst.isEmpty())
            env.insert(QStringLiteral("PATH"), pathFirst + u':' + env.value(QStringLiteral("PATH")));
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("build")} + arguments);
        BuildOutput run;
        if (!vorn.waitForFinished(240000)) {
            vorn.kill();
            vorn.waitForFinished();
        }
        run.code = vorn.exitStatus() == QProcess::NormalExit ? vorn.exitCode() : -1;
        run.out = QString::fromUtf8(vorn.readAllStandardOutput());
        run.err = QString::fromUtf8(vorn.readAllStandardError());
        return run;
    }

    // The files the helper compiled since the log had `from` bytes.
    QStringList HelperCompiled(qsizetype from) const
    {
        QStringList files;
        static const QRegularExpression done(QStringLiteral("COMPILE_OK .* (\\S+)$"));
        for (const QString &line : QString::fromUtf8(ReadFile(log).mid(from)).split(u'\n'))
            if (const QRegularExpressionMatch m = done.match(line); m.hasMatch())
                files << QFileInfo(m.captured(1)).fileName();
        files.sort();
        return files;
    }
    qsizetype LogSize() const { return ReadFile(log).size(); }

    static QStringList Lines(const QString &text, const QString &start)
    {
        QStringList lines;
        for (const QString &line : text.split(u'\n'))
            if (line.startsWith(start))
                lines << line;
        return lines;
    }

    QTemporaryDir dir;
    QString root, log, distcc, distccd;
    QProcess daemon;
    int port = 0;
    int helperSlots = 0;
    int runs = 0;
};

constexpr int kFiles = 6;

QStringList ManyFiles()
{
    QStringList names{QStringLiteral("main.c")};
    for (int i = 1; i < kFiles; ++i)
        names << QStringLiteral("f%1.c").arg(i, 2, 10, QLatin1Char('0'));
    names.sort();
    return names;
}

TEST_F(DistccBuild, TheHelperCompilesEveryFileAndTheLinkStaysHere)
{
    const QString project = Project(QStringLiteral("hello-c"), kFiles);
    const int processors = std::max(1, QThread::idealThreadCount());
    struct Case
    {
        const char *launcher;
        int jobs; // -j; 0: the automatic count, distcc's
        int expectedJobs;
    };
    const Case cases[] = {
        {"distcc", 0, helperSlots},
        {"distcc", processors + 1, processors + 1},
        {"ccache distcc", 0, helperSlots},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.launcher) + " -j " + std::to_string(c.jobs));
        const qsizetype from = LogSize();
        QStringList arguments{project, QStringLiteral("--all"), QStringLiteral("--run"), QStringLiteral("--launcher"),
                              QString::fromLatin1(c.launcher)};
        if (c.jobs > 0)
            arguments << QStringLiteral("-j") << QString::number(c.jobs);
        const BuildOutput run = Build(arguments, false);
        ASSERT_EQ(run.code, 0) << run.Describe();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\n%1\n").arg(kFiles * (kFiles - 1) / 2))) << run.Describe();
        EXPECT_EQ(HelperCompiled(from), ManyFiles()) << QString::fromUtf8(ReadFile(log)).toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("(%1 compilações simultâneas)").arg(c.expectedJobs)))
            << run.Describe();
        // Each compile went through the launcher; the link did not.
        const QStringList commands = Lines(run.out, QStringLiteral("Executando: "));
        const QString first = QString::fromLatin1(c.launcher).section(u' ', 0, 0);
        EXPECT_EQ(commands.filter(QStringLiteral(" -c ")).size(), kFiles) << run.Describe();
        for (const QString &command : commands) {
            const bool compile = command.contains(QStringLiteral(" -c "));
            EXPECT_EQ(command.startsWith(QStringLiteral("Executando: ") + first + u' '), compile)
                << command.toStdString();
        }
        if (QString::fromLatin1(c.launcher).startsWith(QLatin1String("ccache"))) {
            EXPECT_TRUE(run.out.contains(QStringLiteral("CCACHE_PREFIX=distcc"))) << run.Describe();
        }
    }
}

TEST_F(DistccBuild, AHelperThatIsDownLeavesTheCompilesHere)
{
    const QString project = Project(QStringLiteral("hello-c"), kFiles);
    StopDaemon();
    const qsizetype from = LogSize();
    const BuildOutput run = Build({project, QStringLiteral("--all"), QStringLiteral("--run"), QStringLiteral("--launcher"),
                           QStringLiteral("distcc")},
                          true);
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n%1\n").arg(kFiles * (kFiles - 1) / 2))) << run.Describe();
    EXPECT_TRUE(run.err.contains(QStringLiteral("%1 compiled, 0 up to date, 0 errors").arg(kFiles))) << run.Describe();
    EXPECT_TRUE(HelperCompiled(from).isEmpty());
}

TEST_F(DistccBuild, HarbourGeneratedCGoesToTheHelper)
{
    const QString bin = RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    const QString project = Project(QStringLiteral("hello-prg"));
    const qsizetype from = LogSize();
    const BuildOutput run = Build({project, QStringLiteral("--all"), QStringLiteral("--run"), QStringLiteral("--launcher"),
                           QStringLiteral("distcc")},
                          false, bin);
    ASSERT_EQ(run.code, 0) << run.Describe();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Hello from Vorn Studio"))) << run.Describe();
    // Every C file Harbour wrote was compiled by the helper; Harbour itself
    // and the link ran here.
    const QStringList commands = Lines(run.out, QStringLiteral("Executando: "));
    QStringList generated;
    for (const QString &command : commands) {
        if (command.startsWith(QLatin1String("Executando: distcc ")) && command.contains(QStringLiteral(" -c ")))
            generated << command;
        else
            EXPECT_FALSE(command.startsWith(QLatin1String("Executando: distcc "))) << command.toStdString();
    }
    ASSERT_FALSE(generated.isEmpty()) << run.Describe();
    EXPECT_EQ(HelperCompiled(from).size(), generated.size()) << QString::fromUtf8(ReadFile(log)).toStdString();
}

} // namespace
