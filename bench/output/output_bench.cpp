// A tool printing a flood of output (long lines, short warnings, random
// bytes; the stand-in gcc of the test fixtures), through `vorn build` of the
// C example and through `vorn messages`, against references in the same run:
// memory against the same command on a build or log without the flood, time
// against `cat` of the same bytes. The ratios are the figures.
//   build/bench/bench_output [megabytes]      (300 by default)
#include "support/measuredrun.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace vorn::test;

namespace {

void report(const char *what, const MeasuredRun &m)
{
    std::printf("%-34s exit %d  %8.2f s  peak %7.1f MB\n", what, m.exitCode, m.elapsedMs / 1000.0, m.maxRssKb / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    if (megabytes < 3) {
        std::fprintf(stderr, "usage: bench_output [megabytes >= 3]\n");
        return 2;
    }
    QTemporaryDir dir;
    FloodBuild flood, quiet;
    // A build of the example runs gcc three times: each prints a third.
    for (auto [folder, mb, build] : {std::tuple{QStringLiteral("/flood"), megabytes / 3, &flood},
                                     std::tuple{QStringLiteral("/quiet"), 0, &quiet}}) {
        const QString problem = PrepareFloodBuild(dir.path() + folder, QStringLiteral(VORN_SOURCE_DIR), mb, *build);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
    }
    const QString devNull = QStringLiteral("/dev/null");
    const QString log = dir.filePath(QStringLiteral("flood.log")), tiny = dir.filePath(QStringLiteral("tiny.log"));
    QProcessEnvironment logEnv = flood.environment;
    logEnv.insert(QStringLiteral("VORN_REAL_GCC"), QStringLiteral("/bin/true"));
    logEnv.insert(QStringLiteral("VORN_FLOOD_MB"), QString::number(megabytes));
    RunMeasured(flood.standIn, {}, logEnv.toStringList(), log, devNull);
    logEnv.insert(QStringLiteral("VORN_FLOOD_MB"), QStringLiteral("0"));
    RunMeasured(flood.standIn, {}, logEnv.toStringList(), tiny, devNull);
    std::printf("flood: %d MB (%lld bytes in the log)\n", megabytes, QFileInfo(log).size());

    const QStringList env = flood.environment.toStringList();
    const QString vorn = QStringLiteral(VORN_EXE);
    const MeasuredRun cat = RunMeasured(QStringLiteral("/bin/cat"), {log}, env, devNull, devNull);
    const MeasuredRun messages = RunMeasured(vorn, {QStringLiteral("messages"), log}, env, devNull, devNull);
    const MeasuredRun messagesTiny = RunMeasured(vorn, {QStringLiteral("messages"), tiny}, env, devNull, devNull);
    const MeasuredRun build = RunMeasured(vorn, {QStringLiteral("build"), flood.project, QStringLiteral("--all")}, env,
                                          devNull, devNull);
    const MeasuredRun buildQuiet = RunMeasured(
        vorn, {QStringLiteral("build"), quiet.project, QStringLiteral("--all")}, quiet.environment.toStringList(),
        devNull, devNull);
    report("cat of the log", cat);
    report("vorn messages of the log", messages);
    report("vorn messages of a tiny log", messagesTiny);
    report("vorn build, flooding gcc", build);
    report("vorn build, quiet gcc", buildQuiet);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("memory: messages / tiny log %.2f   build flooded / quiet %.2f\n",
                ratio(messages.maxRssKb, messagesTiny.maxRssKb), ratio(build.maxRssKb, buildQuiet.maxRssKb));
    std::printf("time:   messages / cat %.1f   build flooded - quiet, over cat %.1f\n",
                ratio(messages.elapsedMs, qMax<qint64>(1, cat.elapsedMs)),
                ratio(build.elapsedMs - buildQuiet.elapsedMs, qMax<qint64>(1, cat.elapsedMs)));
    return 0;
}
