// Any bytes as a table with its memo file: the input is split at the first
// "#MEMO#" into the table and the memo file; without the mark the input is
// both (the memo file then has the table's header as its own). The header,
// every record, every field's text and every memo are read, once by the
// language driver and once as Windows-1252. A clamped count, records and
// memos that stay inside what was given, and no fault.
#include "table/dbf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype mark = input.indexOf("#MEMO#");
    const QByteArray table = mark < 0 ? input : input.left(mark);
    const QByteArray memo = mark < 0 ? input : input.mid(mark + 6);

    vorn::TDbfTable dbf;
    QString error;
    if (!dbf.OpenBytes(table, &memo, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (dbf.RecordCount() < 0 || dbf.RecordCount() > dbf.HeaderRecordCount()
        || dbf.HeaderLength() + dbf.RecordCount() * dbf.RecordLength() > table.size())
        std::abort();
    for (const vorn::TDbfField &f : dbf.Fields())
        if (f.Offset < 1 || f.Length < 0 || f.Offset + f.Length > dbf.RecordLength())
            std::abort();
    for (int pass = 0; pass < 2; ++pass) {
        dbf.SetAnsi(pass == 1);
        for (qint64 r = 0; r < dbf.RecordCount(); ++r) {
            QByteArray record;
            if (!dbf.ReadRecord(r, record, &error))
                std::abort(); // the count was clamped to what the bytes hold
            if (record.size() != dbf.RecordLength())
                std::abort();
            for (int f = 0; f < dbf.Fields().size(); ++f)
                (void)dbf.FieldText(record, f);
        }
    }
    // Memo blocks straight from the numbers a record could hold.
    for (quint64 block : {quint64(0), quint64(1), quint64(2), quint64(8), quint64(0xFFFFFFFFu)}) {
        QByteArray bytes;
        bool text = true;
        if (dbf.ReadMemo(block, bytes, text, &error) && bytes.size() > memo.size())
            std::abort();
    }
    QByteArray record;
    if (dbf.ReadRecord(dbf.RecordCount(), record, &error) || dbf.ReadRecord(-1, record, &error))
        std::abort();
    return 0;
}
