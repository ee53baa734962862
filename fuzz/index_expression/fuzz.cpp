// Any text as an index key or FOR expression over a table with a field of
// every kind: read, and when it reads, worked out on a blank record and a
// filled one. A refusal always says why; no fault, no endless recursion.
#include "table/dbf.h"
#include "table/dbfkeyprogram.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Table()
{
    // NOME C10, VALOR N8.2, NASCEU D, ATIVO L, OBS M10; one record.
    struct F
    {
        const char *name;
        char type;
        int length, decimals;
    } fields[] = {{"NOME", 'C', 10, 0}, {"VALOR", 'N', 8, 2}, {"NASCEU", 'D', 8, 0}, {"ATIVO", 'L', 1, 0}, {"OBS", 'M', 10, 0}};
    QByteArray b(32, '\0');
    b[0] = char(0x03);
    const int header = 32 + 32 * 5 + 1;
    const int record = 1 + 10 + 8 + 8 + 1 + 10;
    qToLittleEndian<quint32>(1, b.data() + 4);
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
    b += QByteArray(" Ana Maria   -12.5020240229T          ");
    b += '\x1A';
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static vorn::TDbfTable table;
    static bool opened = [] {
        QString error;
        return table.OpenBytes(Table(), nullptr, &error);
    }();
    if (!opened)
        std::abort();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    vorn::TDbfKeyProgram expression;
    QString error;
    if (!expression.Parse(text, table, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    QByteArray record;
    if (!table.ReadRecord(0, record, &error))
        std::abort();
    const QByteArray blank(record.size(), ' ');
    for (const QByteArray &r : {record, blank}) {
        vorn::TDbfValue value;
        if (!expression.Evaluate(table, r, 1, value, &error) && error.isEmpty())
            std::abort();
    }
    return 0;
}
