// Formatting a range of a large source, as an editor asks it: a routine
// (40 lines) at places spread over the file, the text unchanged between
// requests and, in a second round, a character typed in the routine just
// before each request (what follows every Enter and every "format the
// selection"). The reference, in the same run, is the whole file
// formatted once by a new formatter.
//   build/bench/bench_format_range FILE [HARBOUR-PREFIX]
// FILE: utils/hbmk2/hbmk2.prg of the Harbour snapshot (17,000 lines);
// HARBOUR-PREFIX: the Harbour whose include/std.ch the formatter reads.
// Prints the median and 95th percentile of each kind (goal: p95 < 50 ms)
// and their ratios to the reference, as the processor time of the thread
// that formats (a machine shared with other work moves wall times).
#include "format/formatter.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace vorn;

namespace {

struct Figures
{
    double Median = 0, P95 = 0;
};

double ThreadMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Figures Of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))]};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_format_range FILE [HARBOUR-PREFIX]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray text = file.readAll();
    TPPOptions pp;
    if (argc > 2)
        pp.CompilerInclude = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/include");
    const TFormatOptions options;
    // The routines' first lines, 20 of them spread over the file.
    const QList<QByteArray> lines = text.split('\n');
    std::vector<int> starts;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray l = lines[i].trimmed().toUpper();
        if (l.startsWith("FUNCTION ") || l.startsWith("STATIC FUNCTION ") || l.startsWith("PROCEDURE ")
            || l.startsWith("STATIC PROCEDURE "))
            starts.push_back(i);
    }
    std::vector<int> places;
    for (int k = 0; k < 20 && !starts.empty(); ++k)
        places.push_back(starts[size_t(k) * starts.size() / 20]);
    const int rounds = qEnvironmentVariableIntValue("VORN_ROUNDS") > 0 ? qEnvironmentVariableIntValue("VORN_ROUNDS") : 3;

    double t = ThreadMs();
    {
        TFormatter once(options, pp);
        once.Format(path, text);
    }
    const double reference = ThreadMs() - t;

    TFormatter formatter(options, pp);
    formatter.Format(path, text); // the standard rules read, the lines kept
    std::vector<double> same, typed;
    for (int r = 0; r < rounds; ++r) {
        for (int at : places) {
            t = ThreadMs();
            formatter.Format(path, text, {at, at + 40});
            same.push_back(ThreadMs() - t);
        }
        for (int at : places) {
            // A blank typed at the end of the routine's second line.
            QByteArray edited = text;
            qsizetype pos = 0;
            for (int i = 0; i <= at + 1 && pos >= 0; ++i)
                pos = edited.indexOf('\n', pos) + 1;
            if (pos > 0)
                edited.insert(pos - 1, ' ');
            t = ThreadMs();
            formatter.Format(path, edited, {at, at + 40});
            typed.push_back(ThreadMs() - t);
        }
    }
    const Figures a = Of(same), b = Of(typed);
    std::printf("%s: %lld lines, %zu places, %d rounds\n", argv[1], qlonglong(lines.size()), places.size(), rounds);
    std::printf("reference: the whole file, a new formatter  %8.2f ms (processor time)\n", reference);
    std::printf("a routine, the text unchanged     median %7.2f ms  p95 %7.2f ms  ratio %5.2f\n", a.Median, a.P95, a.Median / reference);
    std::printf("a routine, after a character typed median %7.2f ms  p95 %7.2f ms  ratio %5.2f\n", b.Median, b.P95, b.Median / reference);
    return 0;
}
