#pragma once
// Runs a program as a process of its own and measures it: its exit code,
// its wall time, and the peak memory of it and of the tools it ran (what
// wait4 reports for that one child), with standard output and error going
// to files.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace vorn::test {

struct MeasuredRun
{
    int exitCode = -1; // -1: did not start, or ended by a signal
    long maxRssKb = 0;
    qint64 elapsedMs = 0;
};

inline MeasuredRun RunMeasured(const QString &program, const QStringList &args, const QStringList &environment,
                               const QString &outFile, const QString &errFile)
{
    std::vector<QByteArray> storage;
    storage.reserve(size_t(args.size() + environment.size() + 1));
    auto cstrings = [&](const QStringList &list) {
        std::vector<char *> v;
        for (const QString &s : list) {
            storage.push_back(s.toLocal8Bit());
            v.push_back(storage.back().data());
        }
        v.push_back(nullptr);
        return v;
    };
    std::vector<char *> argv = cstrings(QStringList{program} + args);
    std::vector<char *> envp = cstrings(environment);
    const QByteArray out = outFile.toLocal8Bit(), err = errFile.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    MeasuredRun m;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        m.exitCode = WEXITSTATUS(status);
    m.elapsedMs = clock.elapsed();
    m.maxRssKb = usage.ru_maxrss;
    return m;
}

// A copy of the C example in `folder`/project whose gcc is the flooding
// stand-in of the fixtures (each step prints `floodMb` megabytes, then runs
// the real gcc), and the environment that runs `vorn` on it with the
// user's own settings kept out.
struct FloodBuild
{
    QString project;   // the project file
    QString standIn;   // the stand-in, also to print the flood on its own
    QProcessEnvironment environment;
};

// Returns what went wrong; empty on success, "no gcc" without a compiler.
inline QString PrepareFloodBuild(const QString &folder, const QString &sourceDir, int floodMb, FloodBuild &out)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        return QStringLiteral("no gcc");
    const QString root = folder + QStringLiteral("/project");
    const QString example = sourceDir + QStringLiteral("/examples/hello-c");
    QDirIterator it(example, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(example).relativeFilePath(path);
        // What building the example in place may have left is no part of it.
        if (rel.startsWith(QLatin1String("obj/")) || rel.startsWith(QLatin1String("Build_")) || rel == QLatin1String("hello"))
            continue;
        QDir().mkpath(QFileInfo(root + u'/' + rel).absolutePath());
        if (!QFile::copy(path, root + u'/' + rel))
            return QStringLiteral("cannot copy ") + path;
    }
    // The stand-in is the gcc the build finds first.
    const QString bin = folder + QStringLiteral("/bin");
    out.standIn = sourceDir + QStringLiteral("/tests/fixtures/process/flood-gcc.sh");
    if (!QDir().mkpath(bin) || !QFile::link(out.standIn, bin + QStringLiteral("/gcc")))
        return QStringLiteral("cannot link the stand-in into ") + bin;
    out.project = root + QStringLiteral("/hello.Vorn");
    QProcessEnvironment &env = out.environment;
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    env.insert(QStringLiteral("VORN_REAL_GCC"), gcc);
    env.insert(QStringLiteral("VORN_FLOOD_MB"), QString::number(floodMb));
    if (!env.contains(QStringLiteral("VORN_DATA_DIR")))
        env.insert(QStringLiteral("VORN_DATA_DIR"), sourceDir + QStringLiteral("/data"));
    return {};
}

} // namespace vorn::test
