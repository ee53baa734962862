// Any bytes as a table and an NTX index of it: the input is split at the
// first "#NTX#" into the table and the index. The index is opened against
// the table (its header, key and FOR expressions, the whole tree walked),
// its keys read and sought, and then written anew from the table's records:
// the new tree must open again and hold one key per record the FOR
// condition takes. A refusal always says why; no fault, no endless walk.
#include "table/dbf.h"
#include "table/ntxindex.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype mark = input.indexOf("#NTX#");
    if (mark < 0)
        return 0;
    const QString tableName = dir.filePath(QStringLiteral("t.dbf"));
    const QString indexName = dir.filePath(QStringLiteral("t.ntx"));
    for (const auto &[name, bytes] : {std::pair{tableName, input.left(mark)}, std::pair{indexName, input.mid(mark + 5)}}) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    vorn::TDbfTable table;
    QString error;
    if (!table.Open(tableName, &error))
        return 0;
    vorn::TNtxIndex index;
    if (!index.Open(indexName, table, true, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    std::vector<vorn::TNtxKey> keys;
    if (!index.ReadKeys(keys, &error))
        std::abort(); // Open walked the same tree
    for (const vorn::TNtxKey &k : keys)
        if (k.Key.size() != index.KeySize())
            std::abort();
    quint32 recno = 0;
    // The first key in order is the first that starts with itself.
    if (!keys.empty() && (!index.Seek(keys.front().Key, recno, &error) || recno != keys.front().Recno))
        std::abort();
    qint64 taken = 0;
    QByteArray record, key;
    for (qint64 r = 0; r < table.RecordCount(); ++r) {
        bool included = true;
        if (!table.ReadRecord(r, record, &error) || !index.RecordKey(table, record, r + 1, key, included, &error))
            return 0; // a key this table's values do not give (a refusal, not a fault)
        taken += included ? 1 : 0;
    }
    if (!index.Rebuild(table, &error))
        std::abort();
    vorn::TNtxIndex again;
    if (!again.Open(indexName, table, false, &error) || !again.ReadKeys(keys, &error))
        std::abort();
    if (!index.Unique() && qint64(keys.size()) != taken)
        std::abort();
    return 0;
}
