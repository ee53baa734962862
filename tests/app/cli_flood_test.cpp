// A tool that prints without end: `vorn build` and `vorn messages` run as
// processes of their own over a flood of output (lines far too long, a
// million warnings, random bytes), and their peak memory, with whatever they
// ran, stays flat.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory and slower code say nothing about ours:
// a smaller flood, and no bound.
constexpr int kFloodMb = 2;
constexpr long kBoundKb = 0;
#else
constexpr int kFloodMb = 16; // per step; a build of the example runs three
constexpr long kBoundKb = 200 * 1024;
#endif

struct Measured
{
    int exitCode = -1;
    long maxRssKb = 0; // the child's peak, and that of the tools it ran
};

// Runs `program args` with `environment`, standard output and error into
// the files given, and waits for it alone.
Measured runMeasured(const QString &program, const QStringList &args, const QStringList &environment,
                     const QString &out, const QString &err)
{
    std::vector<QByteArray> storage;
    auto cstrings = [&](const QStringList &list) {
        std::vector<char *> v;
        for (const QString &s : list) {
            storage.push_back(s.toLocal8Bit());
            v.push_back(storage.back().data());
        }
        v.push_back(nullptr);
        return v;
    };
    storage.reserve(size_t(args.size() + environment.size() + 8));
    std::vector<char *> argv = cstrings(QStringList{program} + args);
    std::vector<char *> envp = cstrings(environment);
    const QByteArray outName = out.toLocal8Bit(), errName = err.toLocal8Bit();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Measured m;
    if (started != 0)
        return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        m.exitCode = WEXITSTATUS(status);
    m.maxRssKb = usage.ru_maxrss;
    return m;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CliFlood, MemoryStaysFlatWhateverAToolPrints)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "skipped: no gcc";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("project"));
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c");
    QDirIterator it(example, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(example).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("obj/")) || rel.startsWith(QLatin1String("Build_")) || rel == QLatin1String("hello"))
            continue;
        QDir().mkpath(QFileInfo(root + u'/' + rel).absolutePath());
        ASSERT_TRUE(QFile::copy(path, root + u'/' + rel));
    }
    // The flooding stand-in is the gcc the build finds first.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::link(QStringLiteral(VORN_FIXTURES_DIR "/process/flood-gcc.sh"), bin + QStringLiteral("/gcc")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("VORN_REAL_GCC"), gcc);
    env.insert(QStringLiteral("VORN_FLOOD_MB"), QString::number(kFloodMb));
    if (!env.contains(QStringLiteral("VORN_DATA_DIR")))
        env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));

    // The same flood as a log for `vorn messages`.
    const QString log = dir.filePath(QStringLiteral("flood.log"));
    {
        QProcessEnvironment logEnv = env;
        logEnv.insert(QStringLiteral("VORN_REAL_GCC"), QStringLiteral("/bin/true"));
        const Measured m = runMeasured(QStringLiteral(VORN_FIXTURES_DIR "/process/flood-gcc.sh"), {},
                                       logEnv.toStringList(), log, dir.filePath(QStringLiteral("flood.err")));
        ASSERT_EQ(m.exitCode, 0);
    }
    const int floodWarnings = kFloodMb * 1024 * 1024 / 4 / 32;

    struct Case
    {
        const char *what;
        QStringList args;
        int warningRows; // rows of the flood's warnings printed
    } cases[] = {
        // Every row streams out as it comes; only what is kept is bounded.
        {"vorn messages", {QStringLiteral("messages"), log}, floodWarnings},
        // The build prints the kept rows at its end: the first ones, and the note.
        {"vorn build", {QStringLiteral("build"), root + QStringLiteral("/hello.Vorn"), QStringLiteral("--all")}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = dir.filePath(QStringLiteral("out.txt")), err = dir.filePath(QStringLiteral("err.txt"));
        const Measured m = runMeasured(QStringLiteral(VORN_EXE), c.args, env.toStringList(), out, err);
        EXPECT_EQ(m.exitCode, 0) << readFile(err).left(2000).toStdString();
        if (kBoundKb > 0)
            EXPECT_LT(m.maxRssKb, kBoundKb);
        const QByteArray printed = readFile(out);
        const qsizetype warnings = printed.count("src/flood.c(");
        if (c.warningRows >= 0) {
            EXPECT_EQ(warnings, c.warningRows);
        } else {
            EXPECT_GT(warnings, 0);
            EXPECT_LT(warnings, 3 * floodWarnings);
            EXPECT_TRUE(printed.contains("Mensagens demais"));
            // The log comes out as it is written: over-long lines cut with
            // a note, never dropped whole.
            EXPECT_TRUE(printed.contains(" bytes omitidos]"));
            EXPECT_TRUE(QFileInfo(root + QStringLiteral("/hello")).isExecutable());
        }
        std::printf("%s: peak %ld KB\n", c.what, m.maxRssKb);
    }
}
