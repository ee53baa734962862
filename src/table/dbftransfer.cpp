/*
 * Moves records in and out of a table as CSV or JSON, and packs, zaps or restructures a table file
 * together with its indexes. Exports read every record and format each field's display text.
 * Imports decode the bytes, split them into RFC 4180 rows, match the first row's names to fields,
 * and try each value with ApplyValue on a scratch record before returning the assignments. PackDbf
 * and ModifyDbf share one order of steps: open the writer, refuse backups that already exist, open
 * and check every index, copy the memo file (and, for ModifyDbf, the indexes) beside themselves,
 * then change the table and rebuild the indexes. ModifyDbfBackups lists the same backup names that
 * ModifyDbf makes.
 */
#include "table/dbftransfer.h"
#include "table/cdxindex.h"
#include "table/ntxindex.h"
#include "table/tablebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <memory>
#include <vector>

namespace vorn {

using namespace tablebytes;

// One value as CSV writes it (RFC 4180): quoted when it holds a comma, a
// quote or a line break, its quotes doubled.
QString DbfCsvValue(const QString &value)
{
    // A value with none of these characters comes back as it is. "a,b" becomes "a,b" in quotes,
    // and each quote inside is doubled; leading or trailing blanks alone do not cause quoting.
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// One value as JSON: numbers and logicals as such, dates ISO, .NULL. null.
QString DbfJsonValue(const TDbfTable &table, const TDbfField &f, const QString &text)
{
    // The text .NULL. becomes null before any type rule applies.
    if (text == QLatin1String(".NULL."))
        return QStringLiteral("null");
    auto quote = [](const QString &s) -> QString {
        QString out = QStringLiteral("\"");
        for (QChar ch : s) {
            switch (ch.unicode()) {
            case u'"': out += QLatin1String("\\\""); break;
            case u'\\': out += QLatin1String("\\\\"); break;
            case u'\n': out += QLatin1String("\\n"); break;
            case u'\r': out += QLatin1String("\\r"); break;
            case u'\t': out += QLatin1String("\\t"); break;
            default:
                if (ch.unicode() < 0x20)
                    out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += ch;
            }
        }
        out += u'"';
        return out;
    };
    switch (f.Type) {
    // Numeric types are written unquoted, with empty text as null.
    case 'N': case 'F': case 'I': case 'Y':
        return text.isEmpty() ? QStringLiteral("null") : text;
    // B is treated as a number only in Visual FoxPro tables; otherwise it falls through to a
    // quoted string.
    case 'B':
        if (table.IsVisualFoxPro())
            return text.isEmpty() ? QStringLiteral("null") : text;
        break;
    case 'L':
        // Empty text gives null, .T. gives true, and any other text gives false.
        return text.isEmpty() ? QStringLiteral("null") : text == QLatin1String(".T.") ? QStringLiteral("true") : QStringLiteral("false");
    case 'D':
        // DD/MM/YYYY is reordered to YYYY-MM-DD; any text not 10 characters long, such as a blank
        // date, gives null.
        return text.size() == 10 ? quote(text.mid(6, 4) + u'-' + text.mid(3, 2) + u'-' + text.left(2)) : QStringLiteral("null");
    case 'T':
        // DD/MM/YYYY HH:MM:SS becomes YYYY-MM-DDTHH:MM:SS; any other length gives null.
        return text.size() == 19 ? quote(text.mid(6, 4) + u'-' + text.mid(3, 2) + u'-' + text.left(2) + u'T' + text.mid(11))
                                 : QStringLiteral("null");
    default:
        break;
    }
    return quote(text);
}

// RFC 4180 rows: commas, quoted fields with doubled quotes and line
// breaks inside, CRLF or LF between rows. False (with the line) when a
// quote is left open.
bool ParseDbfCsv(const QString &text, QList<QStringList> &rows, QString *error)
{
    // wasQuoted marks a field that has already had a quoted part, so a later quote in it is not
    // taken as an opening quote.
    QStringList row;
    QString field;
    bool quoted = false, wasQuoted = false;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Inside quotes, "" adds one quote and a lone quote closes the quoted part. Line breaks
        // stay in the value and are counted.
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == u'\n')
                    ++line;
                field += ch;
            }
            continue;
        }
        // A quote opens a quoted part only at a field's start. Elsewhere it is literal, and text
        // after the closing quote is appended: the input "ab"c (opening quote, a, b, closing
        // quote, c) gives abc.
        if (ch == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (ch == u'\r' || ch == u'\n') {
            // CR LF counts as one row break; a CR or LF on its own also ends a row.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
            ++line;
        } else {
            field += ch;
        }
    }
    if (quoted) {
        if (error)
            *error = QCoreApplication::translate("DbfWriter", "aspas abertas até o fim do arquivo (desde a linha %1)").arg(line);
        return false;
    }
    // A last row with no line break after it is still kept. A text that ends with a break adds no
    // empty row, and an empty text gives no rows.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return true;
}

bool DbfCsvRecords(const TDbfTable &table, const QByteArray &bytes, QList<QVector<TDbfAssignment>> &records,
                   QString *error)
{
    records.clear();
    // UTF-8 when the bytes are, Windows-1252 otherwise.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoded as UTF-8 first; if any sequence is invalid, the whole input is decoded again as
    // Windows-1252.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    // A byte-order mark at the start is dropped so it does not join the first name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    if (!ParseDbfCsv(text, rows, error))
        return false;
    if (rows.isEmpty())
        return Fail(error, QCoreApplication::translate("DbfTransfer", "sem a linha de nomes dos campos"));
    // The columns by the names of the first line; each value is checked
    // against its field before the first record is written.
    const QStringList names = rows.takeFirst();
    // Each name, trimmed, must match a field ignoring case. Fields with no column are not
    // assigned, and a name repeated in two columns is not refused.
    for (const QString &name : names) {
        bool known = false;
        for (const TDbfField &f : table.Fields())
            known = known || f.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (!known)
            return Fail(error, QCoreApplication::translate("DbfTransfer", "a tabela não tem o campo %1").arg(name));
    }
    // Used only so ApplyValue has a record to write into; what it writes is thrown away.
    QByteArray scratch(table.RecordLength(), ' ');
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // A blank line parses as one empty value and is skipped; in a one-column file, a row whose
        // only value is empty is skipped as well.
        if (row.size() == 1 && row.first().isEmpty())
            continue; // a blank line
        // r + 2 counts the names row as 1; it counts rows, not text lines, when a quoted value
        // spans lines.
        if (row.size() != names.size())
            return Fail(error, QCoreApplication::translate("DbfTransfer", "a linha %1 tem %2 valores e a primeira tem %3")
                                   .arg(r + 2)
                                   .arg(row.size())
                                   .arg(names.size()));
        QVector<TDbfAssignment> values;
        for (int f = 0; f < names.size(); ++f) {
            // The raw CSV text is kept. Memo fields are not tried, so any text passes for them.
            values.append({names.at(f).trimmed(), row.at(f)});
            QString why;
            for (const TDbfField &field : table.Fields())
                if (field.Name.compare(names.at(f).trimmed(), Qt::CaseInsensitive) == 0 && field.Type != 'M'
                    && !TDbfWriter::ApplyValue(table, field, row.at(f), scratch, &why))
                    return Fail(error, QCoreApplication::translate("DbfTransfer", "linha %1: %2").arg(r + 2).arg(why));
        }
        // Assignments come back only when every row passes; the first bad row returns false.
        records.append(values);
    }
    return true;
}

bool DbfExportText(TDbfTable &table, bool json, bool all, QString &text, QString *error)
{
    text.clear();
    const QVector<TDbfField> &fields = table.Fields();
    // CSV opens with a row of field names ending in CRLF; JSON opens the array.
    if (!json) {
        QStringList names;
        for (const TDbfField &f : fields)
            names << DbfCsvValue(f.Name);
        text += names.join(u',') + QLatin1String("\r\n");
    } else {
        text += u'[';
    }
    QByteArray record;
    qint64 written = 0;
    for (qint64 i = 0; i < table.RecordCount(); ++i) {
        if (!table.ReadRecord(i, record, error))
            return false;
        // Deleted records are left out unless all is set.
        if (!all && TDbfTable::IsDeleted(record))
            continue;
        QStringList cells;
        for (int f = 0; f < fields.size(); ++f) {
            const QString value = table.FieldText(record, f);
            if (!json)
                cells << DbfCsvValue(value);
            else
                cells << DbfJsonValue(table, fields.at(f), value).prepend(QStringLiteral("\"%1\": ").arg(fields.at(f).Name));
        }
        // Example for two JSON objects: "[\n  {...},\n  {...}\n]\n". With none, the text is
        // "[]\n".
        if (!json)
            text += cells.join(u',') + QLatin1String("\r\n");
        else
            text += QLatin1String(written ? ",\n  {" : "\n  {") + cells.join(QLatin1String(", ")) + u'}';
        ++written;
    }
    if (json)
        text += QLatin1String(written ? "\n]\n" : "]\n");
    return true;
}

namespace {

using NtxList = std::vector<std::unique_ptr<TNtxIndex>>;

// A whole copy of `file` beside it, named with `ending` (nome.ntx.bak).
bool CopyBeside(const QString &file, const QString &ending, QString *error)
{
    // The whole file is read, and a short read fails. QSaveFile puts the copy in place only on
    // commit, after all bytes are written.
    QFile in(file);
    QSaveFile copy(file + ending);
    QByteArray bytes;
    if (!in.open(QIODevice::ReadOnly) || (bytes = in.readAll()).size() != in.size() || !copy.open(QIODevice::WriteOnly)
        || copy.write(bytes) != bytes.size() || !copy.commit())
        return Fail(error, QCoreApplication::translate("DbfTransfer", "a cópia de %1 não pôde ser gravada").arg(file));
    return true;
}

// The ending of the indexes' copies: the table backup's own (.bak).
QString BackupEnding(const QString &backup)
{
    // "tab.bak" gives ".bak", "tab.old" gives ".old", and a backup name with no suffix gives
    // ".bak".
    const QString suffix = QFileInfo(backup).suffix();
    return u'.' + (suffix.isEmpty() ? QStringLiteral("bak") : suffix);
}

bool OpenNtx(const QStringList &files, const TDbfTable &table, bool writable, bool adopt, NtxList &out, QString *error)
{
    // Files are opened in order; the first failure returns false.
    out.clear();
    for (const QString &name : files) {
        auto index = std::make_unique<TNtxIndex>();
        if (!index->Open(name, table, writable, error, adopt))
            return false;
        out.push_back(std::move(index));
    }
    return true;
}

} // namespace

bool PackDbf(const QString &file, const QStringList &ntxFiles, const QString &backup, bool zap, qint64 *kept,
             QString *error)
{
    const QFileInfo info(file);
    // An existing backup refuses the pack before the table is touched.
    if (QFileInfo::exists(backup))
        return Fail(error, QCoreApplication::translate("DbfTransfer", "a cópia de segurança %1 já existe").arg(backup));
    TDbfWriter writer;
    writer.KeepProductionIndex(true);
    if (!writer.Open(file, error, true))
        return false;
    // The memo file beside the backup too (the pack leaves it as it is, but
    // the table's later memo writes reuse its blocks the backup points at).
    const QString memo = writer.Table().MemoFileName();
    // The memo file's copy takes the backup's ending; an existing one also refuses the pack.
    const QString memoBackup = memo.isEmpty() ? QString() : memo + BackupEnding(backup);
    if (!memoBackup.isEmpty() && QFileInfo::exists(memoBackup))
        return Fail(error, QCoreApplication::translate("DbfTransfer", "a cópia de segurança %1 já existe").arg(memoBackup));
    // Every index is read before anything changes: one that cannot be
    // rebuilt here refuses the pack.
    TCdxIndex cdx;
    // The production index must open and pass Keepable before anything is written; any failing NTX
    // file also stops the pack here.
    const QString production = ProductionIndexOf(file, writer.Table());
    if (!production.isEmpty()
        && !(cdx.Open(info.absoluteDir().filePath(production), writer.Table(), error, true) && cdx.Keepable(error)))
        return false;
    NtxList indexes;
    if (!OpenNtx(ntxFiles, writer.Table(), true, false, indexes, error))
        return false;
    qint64 left = 0;
    // The memo file is copied before the pack changes the table.
    if (!memo.isEmpty() && !CopyBeside(memo, BackupEnding(backup), error))
        return false;
    // left is set only by Pack, so after a zap *kept is 0.
    if (!(zap ? writer.Zap(backup, error) : writer.Pack(backup, &left, error)))
        return false;
    // Indexes are rebuilt only after the table has been written; a failure here returns false with
    // the table already packed.
    if (!production.isEmpty() && !cdx.RebuildAll(writer.Table(), error))
        return false;
    for (auto &index : indexes)
        if (!index->Rebuild(writer.Table(), error))
            return false;
    if (kept)
        *kept = left;
    return true;
}

QStringList ModifyDbfBackups(const QString &file, const QStringList &ntxFiles, const QString &backup)
{
    // The same names ModifyDbf checks: the backup, then each NTX file, production index and memo
    // file with the backup's ending.
    QStringList backups{backup};
    TDbfTable table;
    QStringList indexes = ntxFiles;
    // If the table cannot be opened, only the backup and the NTX files' copies are listed.
    if (table.Open(file, nullptr)) {
        const QString production = ProductionIndexOf(file, table);
        if (!production.isEmpty())
            indexes << QFileInfo(file).absoluteDir().filePath(production);
        if (!table.MemoFileName().isEmpty())
            indexes << table.MemoFileName();
    }
    for (const QString &f : indexes)
        backups << f + BackupEnding(backup);
    return backups;
}

bool ModifyDbf(const QString &file, const QVector<TDbfFieldChange> &changes, const QStringList &ntxFiles,
               const QString &backup, qint64 *count, QString *error)
{
    const QFileInfo info(file);
    TDbfWriter writer;
    writer.KeepProductionIndex(true);
    if (!writer.Open(file, error, true))
        return false;
    // The indexes are copied beside themselves too (INDEX.bak), as the new
    // keys may have another size.
    const QString production = ProductionIndexOf(file, writer.Table());
    // saved holds the indexes; copied adds the memo file, and it is the list whose copies are made
    // and checked.
    QStringList saved = ntxFiles;
    if (!production.isEmpty())
        saved << info.absoluteDir().filePath(production);
    // The memo file too: the new table's memo writes reuse its blocks the
    // backup points at.
    QStringList copied = saved;
    if (!writer.Table().MemoFileName().isEmpty())
        copied << writer.Table().MemoFileName();
    // The indexes' copies take the backup's ending: nome.ntx.bak beside ntx.bak.
    const QString ending = BackupEnding(backup);
    QStringList backups{backup};
    for (const QString &f : copied)
        backups << f + ending;
    // Any copy that already exists refuses the change before anything is read or written.
    for (const QString &b : backups)
        if (QFileInfo::exists(b))
            return Fail(error, QCoreApplication::translate("DbfTransfer", "a cópia de segurança %1 já existe").arg(b));
    // The new table made in memory, every value converted, and every index
    // read against it, before anything is written.
    QByteArray before, after;
    // The whole file is read, and the restructured bytes are built in memory.
    if (!writer.ReadWhole(before, error) || !RestructureDbf(writer.Table(), before, changes, after, error))
        return false;
    TDbfTable shaped;
    if (!shaped.OpenBytes(after, nullptr, error))
        return false;
    if (!production.isEmpty()) {
        TCdxIndex check;
        // The production index is opened without writing, against the new structure, and must pass
        // Keepable.
        if (!check.Open(info.absoluteDir().filePath(production), shaped, error, false, true) || !check.Keepable(error))
            return false;
    }
    NtxList checks;
    // Each NTX file is opened without writing, against the new structure, as a check.
    if (!OpenNtx(ntxFiles, shaped, false, true, checks, error))
        return false;
    // The check copies are released before the copies of the files are made and the indexes are
    // reopened for writing.
    checks.clear();
    // The copies are made only after every check has passed.
    for (const QString &f : copied)
        if (!CopyBeside(f, ending, error))
            return false;
    if (!writer.Replace(after, backup, error))
        return false;
    // The indexes rebuilt against the new structure, keys of a new size taken.
    auto failed = [&] {
        if (error)
            *error = QCoreApplication::translate("DbfTransfer", "%1 (a tabela como era está em %2, os índices em *.bak)")
                         .arg(*error, QDir::toNativeSeparators(backup));
        return false;
    };
    TCdxIndex cdx;
    // The production index is reopened, this time for writing, against the replaced table, and all
    // its tags are rebuilt.
    if (!production.isEmpty()
        && !(cdx.Open(info.absoluteDir().filePath(production), writer.Table(), error, true, true)
             && cdx.RebuildAll(writer.Table(), error)))
        return failed();
    NtxList indexes;
    if (!OpenNtx(ntxFiles, writer.Table(), true, true, indexes, error))
        return failed();
    for (auto &index : indexes)
        if (!index->Rebuild(writer.Table(), error))
            return failed();
    // The count is read from the writer's table after the replacement.
    if (count)
        *count = writer.Table().RecordCount();
    return true;
}

} // namespace vorn
