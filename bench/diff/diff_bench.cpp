// `vorn diff A B` against GNU `diff A B` on generated files, both as whole
// processes with their output thrown away: two 100,000-line sources with
// about 1% of the lines changed, and two 40,000-line files with no line in
// common. Prints the medians, the ratios (vorn / diff), the changed lines
// each reports and the peak memory of each (from /usr/bin/time).
//   build/bench/bench_diff [runs] [vorn binary]
//   build/bench/bench_diff --generate FOLDER   only writes the four files
#include <QByteArray>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray SourceLine(QRandomGenerator &random, int n)
{
    // Some lines repeat all over a source, most do not.
    static const char *const common[] = {"", "   ENDIF", "   NEXT", "RETURN NIL", "   ELSE", "   LOCAL i"};
    if (random.bounded(8) == 0)
        return common[random.bounded(6)];
    return "   nValue" + QByteArray::number(n) + " := Calculate( nTotal, \"text " +
           QByteArray::number(random.bounded(1000000)) + "\" ) // comment";
}

// Two sources of `lines` lines; about 1% of the lines of the second are
// changed (half of those replaced, a quarter inserted, a quarter deleted).
void MakeSimilar(int lines, QByteArray &a, QByteArray &b)
{
    QRandomGenerator random(5);
    for (int i = 0; i < lines; ++i) {
        const QByteArray line = SourceLine(random, i) + '\n';
        a += line;
        const quint32 roll = random.bounded(400);
        if (roll < 2) {
            b += "   nChanged" + QByteArray::number(i) + " := 0\n";
        } else if (roll == 2) {
            b += line + "   // inserted " + QByteArray::number(i) + '\n';
        } else if (roll != 3) {
            b += line;
        }
    }
}

double Seconds(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

double Median(const QString &program, const QStringList &args, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Seconds(program, args));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Peak resident memory in KiB, -1 without /usr/bin/time.
long PeakKiB(const QString &program, const QStringList &args)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/time")))
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program} + args);
    p.waitForFinished(-1);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    return lines.isEmpty() ? -1 : lines.last().trimmed().toLong();
}

QByteArray Output(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

// Added plus deleted lines, a modified line counting as both.
long VornChangedLines(const QByteArray &out)
{
    long n = 0;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 4)
            n += f.at(3).toLong() * (f.at(0) == "M" ? 2 : 1);
    }
    return n;
}

long DiffChangedLines(const QByteArray &out)
{
    long n = 0;
    for (const QByteArray &line : out.split('\n'))
        if (line.startsWith('<') || line.startsWith('>'))
            ++n;
    return n;
}

void Case(const char *name, const QString &vorn, const QString &a, const QString &b, int runs)
{
    const QStringList vornArgs{QStringLiteral("diff"), a, b};
    const QStringList diffArgs{a, b};
    const QString diff = QStringLiteral("diff");
    Seconds(vorn, vornArgs); // warm the cache
    Seconds(diff, diffArgs);
    const double tv = Median(vorn, vornArgs, runs);
    const double td = Median(diff, diffArgs, runs);
    std::printf("%s\n", name);
    std::printf("  time    vorn %.3f s   diff %.3f s   ratio %.2f\n", tv, td, tv / td);
    std::printf("  changed vorn %ld lines   diff %ld lines\n", VornChangedLines(Output(vorn, vornArgs)),
                DiffChangedLines(Output(diff, diffArgs)));
    const long mv = PeakKiB(vorn, vornArgs), md = PeakKiB(diff, diffArgs);
    if (mv < 0 || md < 0)
        std::printf("  memory  not measured (/usr/bin/time is missing)\n");
    else
        std::printf("  memory  vorn %ld KiB   diff %ld KiB   ratio %.2f\n", mv, md, double(mv) / double(md));
}

} // namespace

int main(int argc, char **argv)
{
    const bool generateOnly = argc > 2 && QByteArray(argv[1]) == "--generate";
    const int runs = argc > 1 && !generateOnly ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
#ifdef VORN_BIN
    QString vorn = QStringLiteral(VORN_BIN);
#else
    QString vorn;
#endif
    if (argc > 2 && !generateOnly)
        vorn = QString::fromLocal8Bit(argv[2]);
    if (vorn.isEmpty()) {
        std::fprintf(stderr, "usage: bench_diff [runs] [vorn binary]\n");
        return 2;
    }
    QTemporaryDir dir;
    QByteArray a, b;
    MakeSimilar(100000, a, b);
    QByteArray c, d;
    for (int i = 0; i < 40000; ++i) {
        c += "left line " + QByteArray::number(i) + '\n';
        d += "right line " + QByteArray::number(i) + '\n';
    }
    const QString folder = generateOnly ? QString::fromLocal8Bit(argv[2]) : dir.path();
    const QString fa = QDir(folder).filePath(QStringLiteral("a.prg")), fb = QDir(folder).filePath(QStringLiteral("b.prg"));
    const QString fc = QDir(folder).filePath(QStringLiteral("c.txt")), fd = QDir(folder).filePath(QStringLiteral("d.txt"));
    if (!Write(fa, a) || !Write(fb, b) || !Write(fc, c) || !Write(fd, d))
        return 1;
    if (generateOnly)
        return 0;
    Case("100,000 lines, about 1% changed", vorn, fa, fb, runs);
    Case("40,000 lines, nothing in common", vorn, fc, fd, runs);
    return 0;
}
