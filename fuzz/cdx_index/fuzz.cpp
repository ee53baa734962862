// Any bytes as a table and its compound CDX index: the input is split at
// the first "#CDX#" into the table and the index. The index is opened
// against the table (its header, the tags' tree, each tag's header) and
// every tag's keys are read (interior pages and packed leaves) and the first
// one sought. A refusal always says why; no fault, no endless walk.
#include "table/cdxindex.h"
#include "table/dbf.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype mark = input.indexOf("#CDX#");
    if (mark < 0)
        return 0;
    const QString tableName = dir.filePath(QStringLiteral("t.dbf"));
    const QString indexName = dir.filePath(QStringLiteral("t.cdx"));
    for (const auto &[name, bytes] : {std::pair{tableName, input.left(mark)}, std::pair{indexName, input.mid(mark + 5)}}) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    vorn::TDbfTable table;
    QString error;
    if (!table.Open(tableName, &error))
        return 0;
    vorn::TCdxIndex index;
    if (!index.Open(indexName, table, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    for (auto &tag : index.Tags()) {
        std::vector<vorn::TNtxKey> keys;
        error.clear();
        if (!tag->ReadKeys(keys, &error)) {
            if (error.isEmpty())
                std::abort();
            continue;
        }
        for (const vorn::TNtxKey &k : keys)
            if (k.Key.size() != tag->KeySize())
                std::abort();
        quint32 recno = 0;
        if (!keys.empty() && (!tag->Seek(keys.front().Key, recno, &error) || recno != keys.front().Recno))
            std::abort();
    }
    return 0;
}
