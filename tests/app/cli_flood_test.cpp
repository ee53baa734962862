// A tool that prints without end: `vorn build` and `vorn messages` run as
// processes of their own over a flood of output (lines far too long, a
// great many warnings, random bytes), and their peak memory, with whatever they
// ran, stays flat.
#include "support/measuredrun.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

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

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CliFlood, MemoryStaysFlatWhateverAToolPrints)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::FloodBuild flood;
    const QString problem = test::PrepareFloodBuild(dir.path(), QStringLiteral(VORN_SOURCE_DIR), kFloodMb, flood);
    if (problem == QLatin1String("no gcc"))
        GTEST_SKIP() << "skipped: no gcc";
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QProcessEnvironment &env = flood.environment;
    const QString root = QFileInfo(flood.project).absolutePath();

    // The same flood as a log for `vorn messages`.
    const QString log = dir.filePath(QStringLiteral("flood.log"));
    {
        QProcessEnvironment logEnv = env;
        logEnv.insert(QStringLiteral("VORN_REAL_GCC"), QStringLiteral("/bin/true"));
        const test::MeasuredRun m = test::RunMeasured(flood.standIn, {},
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
        {"vorn build", {QStringLiteral("build"), flood.project, QStringLiteral("--all")}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = dir.filePath(QStringLiteral("out.txt")), err = dir.filePath(QStringLiteral("err.txt"));
        const test::MeasuredRun m = test::RunMeasured(QStringLiteral(VORN_EXE), c.args, env.toStringList(), out, err);
        EXPECT_EQ(m.exitCode, 0) << readFile(err).left(2000).toStdString();
        if (kBoundKb > 0) {
            EXPECT_LT(m.maxRssKb, kBoundKb);
        }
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
