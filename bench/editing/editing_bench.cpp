// Re-indent of a generated 200,000-line source against splitting, trimming
// and joining the same lines (the least any re-indent does), in one run;
// prints both medians and the ratio.
//   build/bench/bench_editing [lines]
//   build/bench/bench_editing --numbers FILE [lines]   writes lines to sort
#include "workspace/textcommands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

// Appends one 15-line routine per pass and adds 15 to n, so the count rounds up to a multiple of
// 15: 200,000 requested gives 13,334 routines and 200,010 lines. Each routine is named after its
// first line (F0, F15, F30, …), and no line is indented.
QString source(int lines)
{
    QString t;
    int n = 0;
    while (n < lines) {
        t += QStringLiteral("STATIC FUNCTION F%1( a, b )\nLOCAL x := 0\nIF a > b\nx := a\nELSEIF a < b\n"
                            "DO WHILE x < 10\nx++\nENDDO\nELSE\nFOR i := 1 TO 10\n? i, \"a; b\"\nNEXT\nENDIF\n"
                            "RETURN x\n\n").arg(n);
        n += 15;
    }
    return t;
}

// Takes the vector by value and sorts the copy; the element at size / 2 is the third of the five
// rounds.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // With a fixed seed of 7, the same file comes out on every run. Each value is in [-1,000,000,
    // 999,999]. Kind 1 prints it divided by 100 with two decimals (-123456 gives -1234.56), and
    // kind 3 truncates it divided by 7 (-20 gives -2).
    if (argc >= 3 && QByteArray(argv[1]) == "--numbers") {
        const int count = argc > 3 ? QByteArray(argv[3]).toInt() : 1000000;
        QByteArray out;
        QRandomGenerator random(7);
        for (int i = 0; i < count; ++i) {
            const int kind = int(random.bounded(4));
            const qint64 value = qint64(random.bounded(2000000)) - 1000000;
            if (kind == 0)
                out += QByteArray::number(value) + " item\n";
            else if (kind == 1)
                out += QByteArray::number(double(value) / 100.0, 'f', 2) + "\n";
            else if (kind == 2)
                out += "  " + QByteArray::number(value) + "\n";
            else
                out += QByteArray::number(value / 7) + " x\n";
        }
        QFile f(QString::fromLocal8Bit(argv[2]));
        // Exits with 1 unless the file opens and every byte is written.
        return f.open(QIODevice::WriteOnly) && f.write(out) == out.size() ? 0 : 1;
    }
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const QString text = source(lines);
    std::vector<double> reindent, plain;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        const QString indented = Reindent(text, QStringLiteral("bench.prg"), true, QStringLiteral("\n"));
        reindent.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        // Static, so it is compiled only in the first round. "\r\n" comes first in the pattern, so
        // a CRLF pair counts as one break.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
        QStringList parts = text.split(breaks);
        for (QString &p : parts)
            p = p.trimmed();
        const QString joined = parts.join(u'\n');
        plain.push_back(clock.nsecsElapsed() / 1e9);
        // Exits with 1 if either result is empty, as happens when the line count is 0 or not a
        // number.
        if (indented.isEmpty() || joined.isEmpty())
            return 1;
    }
    const double r = median(reindent), p = median(plain);
    // Prints the newlines actually generated, which can exceed the count asked for.
    std::printf("lines: %d\n  re-indent %.3f s, split/trim/join %.3f s, ratio %.2f\n", int(text.count(u'\n')), r, p, r / p);
    return 0;
}
