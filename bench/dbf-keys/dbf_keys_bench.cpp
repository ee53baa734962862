// The keys of a 10,000-record table worked out by the script machine
// (TDbfKeyProgram: the expression compiled once, run per record) against the
// small evaluator of its own the table code had before (a copy kept under
// reference/), both in this process over several rounds, for keys of the
// usual shapes. Prints keys per second of each, their ratio (reference /
// now) and the time a whole index's keys take now, which is what a
// structure change spends per index it rebuilds.
//   build/bench/bench_dbf_keys [records] [rounds]
#include "reference/dbfexpression.h"
#include "table/dbf.h"
#include "table/dbfkeyprogram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

QByteArray Table(int records)
{
    // NOME C30, VALOR N12.2, QTD N6, NASCEU D, ATIVO L.
    struct F
    {
        const char *name;
        char type;
        int length, decimals;
    } fields[] = {{"NOME", 'C', 30, 0}, {"VALOR", 'N', 12, 2}, {"QTD", 'N', 6, 0}, {"NASCEU", 'D', 8, 0}, {"ATIVO", 'L', 1, 0}};
    QByteArray b(32, '\0');
    b[0] = char(0x03);
    const int header = 32 + 32 * 5 + 1;
    const int record = 1 + 30 + 12 + 6 + 8 + 1;
    qToLittleEndian<quint32>(quint32(records), b.data() + 4);
    qToLittleEndian<quint16>(quint16(header), b.data() + 8);
    qToLittleEndian<quint16>(quint16(record), b.data() + 10);
    for (const F &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        b += d;
    }
    b += '\x0D';
    for (int i = 0; i < records; ++i) {
        b += ' ';
        b += QByteArray("cliente " + QByteArray::number((i * 7919) % records)).leftJustified(30, ' ');
        b += QByteArray::number((i % 1000) * 1.25, 'f', 2).rightJustified(12, ' ');
        b += QByteArray::number(i % 5000).rightJustified(6, ' ');
        b += QByteArray::number(19500101 + (i % 50) * 10000 + (i % 12) * 100 + i % 28);
        b += (i % 3) ? 'T' : 'F';
    }
    b += '\x1A';
    return b;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class TProgram, class TValue>
double Seconds(TProgram &program, TDbfTable &table, const std::vector<QByteArray> &records, qsizetype &bytes)
{
    QElapsedTimer t;
    t.start();
    QString error;
    for (size_t r = 0; r < records.size(); ++r) {
        TValue v;
        if (!program.Evaluate(table, records[r], qint64(r) + 1, v, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::exit(1);
        }
        bytes += v.Bytes.size();
    }
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CLIENTES.DBF"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(Table(count)) < 0)
            return 1;
    }
    TDbfTable table;
    QString error;
    if (!table.Open(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<QByteArray> records(size_t(table.RecordCount()));
    for (qint64 r = 0; r < table.RecordCount(); ++r)
        table.ReadRecord(r, records[size_t(r)], &error);

    const char *const keys[] = {"Upper(NOME)+DToS(NASCEU)", "Str(VALOR,12,2)+Str(QTD)", "Descend(NOME)",
                                "Upper(SubStr(NOME,1,10))+Str(QTD,6)+DToS(NASCEU)"};
    std::printf("%d records, %d rounds (medians)\n", count, rounds);
    for (const char *key : keys) {
        TDbfKeyProgram now;
        reference::TDbfExpression before;
        if (!now.Parse(QString::fromLatin1(key), table, &error) || !before.Parse(QString::fromLatin1(key), table, &error)) {
            std::fprintf(stderr, "%s: %s\n", key, qPrintable(error));
            return 1;
        }
        std::vector<double> a, b;
        qsizetype bytes = 0;
        for (int i = 0; i < rounds; ++i) {
            b.push_back(Seconds<reference::TDbfExpression, reference::TDbfValue>(before, table, records, bytes));
            a.push_back(Seconds<TDbfKeyProgram, TDbfValue>(now, table, records, bytes));
        }
        QElapsedTimer compile;
        compile.start();
        for (int i = 0; i < 100; ++i)
            now.Parse(QString::fromLatin1(key), table, &error);
        const double compileMs = double(compile.nsecsElapsed()) / 1e6 / 100;
        const double ta = Median(a), tb = Median(b);
        std::printf("%-48s machine %9.0f keys/s (%.1f ms the table)  reference %9.0f keys/s  ratio %.2f  compile %.3f ms\n",
                    key, count / ta, ta * 1000, count / tb, tb / ta, compileMs);
    }
    return 0;
}
