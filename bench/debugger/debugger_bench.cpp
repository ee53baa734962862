// bench_debugger [passes]: what the debugger costs a running program. A
// loop-heavy program (a loop calling a function, `passes` times, 3,000,000
// by default) is built once in the debug mode and run twice in the same
// run: alone (no VORN_DEBUG_SOCKET: the front end stays out) and under a
// debug session with no breakpoint set; prints both times and the ratio
// (goal: 3 at the most). Then 50 steps over a line, and prints the median
// and the slowest answer (goal: under 100 ms).
#include "debugger/debugsession.h"
#include "support/debugprogram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace vorn;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const long passes = argc > 1 ? std::atol(argv[1]) : 3000000;
    if (test::RealHarbourBin().isEmpty()) {
        std::fprintf(stderr, "no Harbour compiler (set VORN_HARBOUR_PREFIX)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("busy.prg"));
    QFile f(source);
    f.open(QIODevice::WriteOnly);
    f.write("REQUEST HB_GT_CGI_DEFAULT\n"
            "PROCEDURE Main( cPasses )\n"
            "   LOCAL i, n := 0, nPasses := Val( cPasses )\n"
            "   FOR i := 1 TO nPasses\n"
            "      n := Step( n, i )\n"
            "   NEXT\n"
            "   ? n\n"
            "   RETURN\n"
            "STATIC FUNCTION Step( n, i )\n"
            "   IF i % 2 == 0\n"
            "      n += i\n"
            "   ELSE\n"
            "      n -= 1\n"
            "   ENDIF\n"
            "   RETURN n\n");
    f.close();
    QString log;
    const QString program = test::BuildDebugProgram(source, dir.path(), &log);
    if (program.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(log));
        return 1;
    }
    const QStringList args{QString::number(passes)};

    QElapsedTimer timer;
    QProcess alone;
    timer.start();
    alone.start(program, args);
    alone.waitForFinished(-1);
    const double aloneMs = timer.nsecsElapsed() / 1e6;

    TDebugSession session;
    QString error;
    if (!session.Start({program, args, dir.path(), {}, 15000}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    timer.restart();
    session.Resume(QStringLiteral("continue"));
    while (session.IsRunning())
        session.Poll(100);
    const double debuggedMs = timer.nsecsElapsed() / 1e6;
    std::printf("loop of %ld passes: alone %.0f ms, under the debugger %.0f ms, ratio %.2f\n", passes, aloneMs,
                debuggedMs, debuggedMs / aloneMs);

    // Steps: a breakpoint in the loop, then steps over its lines.
    TDebugSession stepping;
    if (!stepping.Start({program, args, dir.path(), {}, 15000}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    stepping.SetBreakpoints(QStringLiteral("busy.prg"), {{5, {}, {}}});
    stepping.Resume(QStringLiteral("continue"));
    stepping.WaitForStop(10000);
    std::vector<double> steps;
    for (int i = 0; i < 50; ++i) {
        timer.restart();
        stepping.Resume(QStringLiteral("next"));
        if (!stepping.WaitForStop(10000))
            break;
        steps.push_back(timer.nsecsElapsed() / 1e6);
    }
    stepping.Terminate();
    std::sort(steps.begin(), steps.end());
    if (!steps.empty())
        std::printf("%zu steps: median %.2f ms, slowest %.2f ms\n", steps.size(), steps[steps.size() / 2],
                    steps.back());
    return 0;
}
