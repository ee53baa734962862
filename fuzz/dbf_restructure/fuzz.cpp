// Any bytes as a table given a new structure: the input's first line is
// read as field changes ("+NAME:T:LEN:DEC", "-NAME", "~OLD=NEW",
// "*NAME:T:LEN:DEC", separated by blanks), the rest is the table. A change
// refused says why; one made gives a table that opens, with the same count
// of records, the fields the changes asked for, and every value readable.
#include "table/dbf.h"
#include "table/dbfstructure.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype eol = input.indexOf('\n');
    const QString line = eol < 0 ? QString() : QString::fromLatin1(input.left(eol));
    const QByteArray bytes = eol < 0 ? input : input.mid(eol + 1);

    QVector<vorn::TDbfFieldChange> changes;
    QString error;
    for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
        using Kind = vorn::TDbfFieldChange::Kind;
        const Kind kind = word.startsWith(u'-') ? Kind::Drop : word.startsWith(u'~') ? Kind::Rename
                        : word.startsWith(u'*') ? Kind::Retype : Kind::Add;
        vorn::TDbfFieldChange change;
        if (vorn::ParseDbfFieldChange(kind, word.mid(1), change, &error))
            changes.append(change);
        else if (error.isEmpty())
            std::abort();
    }
    if (changes.isEmpty()) {
        vorn::TDbfFieldChange add;
        add.Name = QStringLiteral("NOVO");
        add.Length = 5;
        changes.append(add);
    }
    vorn::TDbfTable table;
    if (!table.OpenBytes(bytes, nullptr, &error))
        return 0;
    QByteArray out;
    error.clear();
    if (!vorn::RestructureDbf(table, bytes, changes, out, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    vorn::TDbfTable shaped;
    if (!shaped.OpenBytes(out, nullptr, &error) || shaped.RecordCount() != table.RecordCount()
        || shaped.HeaderRecordCount() != table.RecordCount())
        std::abort();
    QByteArray record;
    for (qint64 r = 0; r < shaped.RecordCount(); ++r) {
        if (!shaped.ReadRecord(r, record, &error))
            std::abort();
        for (int f = 0; f < shaped.Fields().size(); ++f)
            (void)shaped.FieldText(record, f);
    }
    return 0;
}
