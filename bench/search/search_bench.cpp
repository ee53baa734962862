// Writes a tree of sources for the find-in-files benchmark: nested folders,
// LF and CR LF files, long lines, and the literal "VornNeedle" on a few
// thousand lines.   build/bench/bench_search --generate FOLDER [megabytes]
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3 || QByteArray(argv[1]) != "--generate") {
        std::fprintf(stderr, "usage: bench_search --generate FOLDER [megabytes]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[2]);
    // Megabytes become a byte target (e.g. "50" gives 52,428,800); a non-numeric argument parses
    // to 0, so the loop below never runs and no files are written.
    const qint64 target = (argc > 3 ? QByteArray(argv[3]).toLongLong() : 200) * 1024 * 1024;
    // The fixed seed makes every run write the same tree, so timings compare across runs.
    QRandomGenerator random(11);
    qint64 written = 0;
    int file = 0, needles = 0;
    while (written < target) {
        // Two moduli spread the files over nested folders, e.g. file 23 goes to d6/e3.
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(file % 17).arg(file % 5);
        QDir().mkpath(folder);
        // Files 0, 3, 6 and so on get CR LF; the rest get LF.
        const bool crlf = file % 3 == 0;
        QByteArray text;
        const int lines = 2000 + int(random.bounded(2000));
        for (int l = 0; l < lines; ++l) {
            QByteArray line = "   LOCAL nValue" + QByteArray::number(l) + " := Calculate( nTotal, \"text " +
                              QByteArray::number(random.bounded(100000)) + "\" ) // comment";
            if (l % 97 == 0)
                line += QByteArray(300 + int(random.bounded(900)), 'z'); // long lines
            if (random.bounded(1000) == 0) {
                line += " VornNeedle";
                ++needles;
            }
            text += line + (crlf ? "\r\n" : "\n");
        }
        QFile f(folder + QStringLiteral("/f%1.prg").arg(file));
        // A failed open or a short write ends with exit code 1 and leaves the files already
        // written.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        // The loop stops once the byte count reaches the target, so the last file may overshoot
        // it.
        written += text.size();
        ++file;
    }
    std::printf("%d files, %lld MB, %d needles\n", file, written / (1024 * 1024), needles);
    return 0;
}
