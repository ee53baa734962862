/*
 * Changes the structure of a dBase-family table held in memory. ParseDbfFieldChange turns a user's
 * text into one TDbfFieldChange, checking the name, type and sizes through CheckSize.
 * RestructureDbf replays a list of such changes, in order, over a working list of fields in which
 * each entry remembers the old field it came from. It then lays out new offsets and builds a
 * header from the old one's first 32 bytes, one descriptor per field and the old header's tail.
 * Last, it rewrites every record into the new layout and checks converted values against an empty
 * table opened on that header.
 */
#include "table/dbfstructure.h"
#include "table/dbfwriter.h"
#include "table/tablebytes.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

#include <cstring>

namespace vorn {

namespace {

using namespace tablebytes;

// Size of the header's fixed part and of each field descriptor; descriptor i (counting from zero)
// starts at 32 * (i + 1).
constexpr int kDescriptor = 32;

// Accepts 1 to 10 characters that start with a letter or underscore and go on with letters, digits
// or underscores; case is not checked, and callers upper-case names first.
bool ValidName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,9}$"));
    return re.match(name).hasMatch();
}

// Compares names ignoring case, so "nome" finds NOME; the first match wins, and -1 means the name
// is absent.
int FindField(const QVector<TDbfField> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The sizes a field of `type` may have; false with the reason.
bool CheckSize(const QString &name, char type, int &length, int &decimals, QString *error)
{
    // Puts the field's name before each reason and returns Fail's result, so each refusal below is
    // a single return.
    auto bad = [&](const QString &why) {
        return Fail(error, QCoreApplication::translate("DbfStructure", "campo %1: %2").arg(name, why));
    };
    switch (type) {
    case 'C':
        // Character fields take 1 to 255 bytes and no decimals.
        if (length < 1 || length > 255 || decimals != 0)
            return bad(QCoreApplication::translate("DbfStructure", "o tamanho de um campo caractere vai de 1 a 255"));
        return true;
    case 'N':
    case 'F':
        // Numeric fields take a width of 1 to 20 and 0 to 15 decimals, with decimals at most width
        // minus 2; N 5 with 3 decimals passes ("9.999" fills five bytes), while N 5 with 4
        // decimals is refused.
        if (length < 1 || length > 20)
            return bad(QCoreApplication::translate("DbfStructure", "o tamanho de um campo numérico vai de 1 a 20"));
        if (decimals < 0 || decimals > 15 || (decimals > 0 && decimals > length - 2))
            return bad(QCoreApplication::translate("DbfStructure", "decimais inválidas (%1 num campo de %2)").arg(decimals).arg(length));
        return true;
    case 'D':
    case 'L':
    case 'M': {
        // D, L and M have fixed sizes of 8, 1 and 10. A length of 0 means it was left out, and it
        // is filled in through the reference so the caller sees the real size: "NASC:D" gets 8,
        // while "NASC:D:10" is refused.
        const int fixed = type == 'D' ? 8 : type == 'L' ? 1 : 10;
        if (length == 0)
            length = fixed;
        if (length != fixed || decimals != 0)
            return bad(QCoreApplication::translate("DbfStructure", "um campo do tipo %1 tem tamanho %2").arg(QChar::fromLatin1(type)).arg(fixed));
        return true;
    }
    // Any other type letter is refused here.
    default:
        return bad(QCoreApplication::translate("DbfStructure", "tipo %1 desconhecido (use C, N, F, D, L ou M)").arg(QChar::fromLatin1(type)));
    }
}

// One field of the structure being built; From is -1 for an added field, whose bytes stay blank in
// every record.
struct TNewField
{
    TDbfField Field;
    int From = -1; // the old field it comes from
};

} // namespace

bool ParseDbfFieldChange(TDbfFieldChange::Kind kind, const QString &text, TDbfFieldChange &change, QString *error)
{
    // Reset first, so fields this kind does not set keep their defaults rather than values from an
    // earlier call.
    change = TDbfFieldChange();
    change.What = kind;
    // The trimmed text is parsed; the messages quote the text as it was given.
    const QString t = text.trimmed();
    auto bad = [&] {
        return Fail(error, QCoreApplication::translate("DbfStructure", "\"%1\" não é uma descrição de campo (NOME:TIPO:TAMANHO:DECIMAIS)").arg(text));
    };
    switch (kind) {
    case TDbfFieldChange::Kind::Drop:
        // Upper-cased before the check, so "codigo" names CODIGO.
        change.Name = t.toUpper();
        if (!ValidName(change.Name))
            return Fail(error, QCoreApplication::translate("DbfStructure", "\"%1\" não é um nome de campo").arg(text));
        return true;
    case TDbfFieldChange::Kind::Rename: {
        // Exactly one '=' is allowed: "A=B=C" splits into three parts and is refused. Both sides
        // are trimmed and stored upper-case.
        const QStringList parts = t.split(u'=');
        if (parts.size() != 2 || !ValidName(parts.at(0).trimmed()))
            return Fail(error, QCoreApplication::translate("DbfStructure", "\"%1\": use NOME=NOVO").arg(text));
        change.Name = parts.at(0).trimmed().toUpper();
        change.NewName = parts.at(1).trimmed().toUpper();
        if (!ValidName(change.NewName))
            return Fail(error, QCoreApplication::translate("DbfStructure", "\"%1\" não é um nome de campo (até 10 letras, algarismos e _, começando por letra)").arg(parts.at(1).trimmed()));
        return true;
    }
    case TDbfFieldChange::Kind::Add:
    case TDbfFieldChange::Kind::Retype: {
        // Two to four colon-separated parts with a one-letter type: "VALOR:N:10:2" gives N, 10 and
        // 2, while "VALOR:NUM" is refused.
        const QStringList parts = t.split(u':');
        if (parts.size() < 2 || parts.size() > 4 || parts.at(1).trimmed().size() != 1)
            return bad();
        change.Name = parts.at(0).trimmed().toUpper();
        if (!ValidName(change.Name))
            return Fail(error, QCoreApplication::translate("DbfStructure", "\"%1\" não é um nome de campo (até 10 letras, algarismos e _, começando por letra)").arg(parts.at(0).trimmed()));
        change.Type = parts.at(1).trimmed().toUpper().at(0).toLatin1();
        bool ok = true;
        // A length or decimals part that is not a whole number sets ok to false, so "VALOR:N::2"
        // is refused, as the empty part does not convert. Parts left out stay 0 from the reset.
        if (parts.size() > 2)
            change.Length = parts.at(2).trimmed().toInt(&ok);
        if (ok && parts.size() > 3)
            change.Decimals = parts.at(3).trimmed().toInt(&ok);
        if (!ok)
            return bad();
        // C, N and F have no default size, so "NOME:C" is refused here with its own message rather
        // than by CheckSize's range check.
        if (parts.size() == 2 && QByteArrayView("CNF").contains(change.Type))
            return Fail(error, QCoreApplication::translate("DbfStructure", "campo %1: falta o tamanho").arg(change.Name));
        // CheckSize may fill in the length of a D, L or M field in change itself.
        return CheckSize(change.Name, change.Type, change.Length, change.Decimals, error);
    }
    }
    // Reached only when kind holds a value outside the enum.
    return bad();
}

bool RestructureDbf(TDbfTable &table, const QByteArray &bytes, const QVector<TDbfFieldChange> &changes,
                    QByteArray &out, QString *error)
{
    // Visual FoxPro tables, and any table with a null-flags field, are refused before anything is
    // read.
    if (table.IsVisualFoxPro() || table.NullFlagsOffset() >= 0)
        return Fail(error, QCoreApplication::translate("DbfStructure", "tabelas Visual FoxPro não têm a estrutura mudada aqui"));
    const int oldHeader = table.HeaderLength();
    // The header must cover at least the fixed part and the terminator byte.
    if (bytes.size() < oldHeader || oldHeader < kDescriptor + 1)
        return Fail(error, QCoreApplication::translate("DbfStructure", "cabeçalho da tabela curto demais"));
    // The descriptors end at their 0x0D; what follows it to the header's
    // end is kept as the format has it.
    int end = kDescriptor;
    // Walks the descriptors in 32-byte steps until one begins with 0x0D or the next would pass the
    // header's end. With three fields, descriptors sit at 32, 64 and 96, the terminator at 128, so
    // end is 128.
    while (end + kDescriptor <= oldHeader && bytes.at(end) != '\r')
        end += kDescriptor;
    // With end 128, described is (128 - 32) / 32 = 3. It must equal the table's field count, or
    // the new header would lose descriptors the table does not list.
    const int described = (end - kDescriptor) / kDescriptor;
    if (described != table.Fields().size())
        return Fail(error, QCoreApplication::translate("DbfStructure", "a tabela tem campos escondidos; a estrutura não é mudada aqui"));
    // The bytes from the terminator to the header's end are copied unchanged; when there are none,
    // a single 0x0D is used.
    QByteArray tail = bytes.mid(end, oldHeader - end);
    if (tail.isEmpty() || tail.at(0) != '\r')
        tail = QByteArray(1, '\r');

    QVector<TNewField> fields;
    for (int i = 0; i < table.Fields().size(); ++i)
        fields.append({table.Fields().at(i), i});
    // Rebuilt on each call, so every change finds fields as the changes before it left them: a
    // rename followed by a retype must use the new name.
    auto names = [&] {
        QVector<TDbfField> list;
        for (const TNewField &f : fields)
            list.append(f.Field);
        return list;
    };
    const bool hasMemoFile = !table.MemoFileName().isEmpty();
    for (const TDbfFieldChange &c : changes) {
        // Add needs the name absent; Drop, Rename and Retype need it present.
        const int at = FindField(names(), c.Name);
        if (c.What != TDbfFieldChange::Kind::Add && at < 0)
            return Fail(error, QCoreApplication::translate("DbfStructure", "a tabela não tem o campo %1").arg(c.Name));
        switch (c.What) {
        case TDbfFieldChange::Kind::Drop:
            fields.removeAt(at);
            break;
        case TDbfFieldChange::Kind::Rename:
            // A rename to a name already in use is refused, unless it is the same field in another
            // case. From is left as it was, so the old bytes, and a memo field's block pointers,
            // are copied as they were.
            if (FindField(names(), c.NewName) >= 0 && c.NewName.compare(c.Name, Qt::CaseInsensitive) != 0)
                return Fail(error, QCoreApplication::translate("DbfStructure", "a tabela já tem um campo %1").arg(c.NewName));
            fields[at].Field.Name = c.NewName;
            break;
        case TDbfFieldChange::Kind::Add:
        case TDbfFieldChange::Kind::Retype: {
            if (c.What == TDbfFieldChange::Kind::Add && at >= 0)
                return Fail(error, QCoreApplication::translate("DbfStructure", "a tabela já tem um campo %1").arg(c.Name));
            // Copied because CheckSize may fill in the length. It runs again here, so changes
            // built without the parser are checked too.
            int length = c.Length, decimals = c.Decimals;
            if (!CheckSize(c.Name, c.Type, length, decimals, error))
                return false;
            if (c.Type == 'M' && !hasMemoFile)
                return Fail(error, QCoreApplication::translate("DbfStructure", "campo %1: a tabela não tem arquivo de memos; um campo memo não é incluído aqui").arg(c.Name));
            if (c.What == TDbfFieldChange::Kind::Retype) {
                const char was = fields.at(at).Field.Type;
                // A memo field keeps the memo type, and no other field becomes a memo.
                if ((was == 'M') != (c.Type == 'M'))
                    return Fail(error, QCoreApplication::translate("DbfStructure", "campo %1: um campo memo não muda de tipo, nem outro se torna memo").arg(c.Name));
                // Only fields whose old type is C, N, F, D, L or M can be retyped.
                if (!QByteArrayView("CNFDLM").contains(was))
                    return Fail(error, QCoreApplication::translate("DbfStructure", "campo %1: o tipo %2 não é convertido aqui").arg(c.Name, QChar::fromLatin1(was)));
                fields[at].Field.Type = c.Type;
                fields[at].Field.Length = length;
                fields[at].Field.Decimals = decimals;
            } else {
                TDbfField f;
                f.Name = c.Name;
                f.Type = c.Type;
                f.Length = length;
                f.Decimals = decimals;
                // An added field goes after all the others, with From -1.
                fields.append({f, -1});
            }
            break;
        }
        }
    }
    if (fields.isEmpty())
        return Fail(error, QCoreApplication::translate("DbfStructure", "a tabela ficaria sem campos"));
    if (fields.size() > 255)
        return Fail(error, QCoreApplication::translate("DbfStructure", "campos demais (%1)").arg(fields.size()));
    // Offsets start at 1, after the deletion flag. C 10 then N 5 gives offsets 1 and 11 and a
    // record of 16 bytes, which must fit the 16-bit field at header byte 10.
    int recordLength = 1;
    for (TNewField &f : fields) {
        f.Field.Offset = recordLength;
        recordLength += f.Field.Length;
    }
    if (recordLength > 65535)
        return Fail(error, QCoreApplication::translate("DbfStructure", "o registro ficaria com %1 bytes").arg(recordLength));

    // The header: the old one's first 32 bytes (version, language driver,
    // flags) with the new sizes, a descriptor per field (an old field's
    // own, renamed and resized), then the old header's end.
    const int headerLength = kDescriptor + kDescriptor * int(fields.size()) + int(tail.size());
    // The copied bytes keep the version byte and the rest of the fixed part. Bytes 1 to 3 take
    // today's year minus 1900, month and day. The record count is zeroed here and set once the
    // records are written.
    QByteArray header = bytes.left(kDescriptor);
    const QDate today = QDate::currentDate();
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    Put32(header, 4, 0);
    Put16(header, 8, quint16(headerLength));
    Put16(header, 10, quint16(recordLength));
    for (const TNewField &f : fields) {
        // An old field reuses its own descriptor, so bytes 18 to 31 are kept; an added field
        // starts from 32 zero bytes. The name area (bytes 0 to 10) is zeroed before at most 10
        // Latin-1 bytes are copied into it.
        QByteArray d = f.From >= 0 ? bytes.mid(kDescriptor * (f.From + 1), kDescriptor) : QByteArray(kDescriptor, '\0');
        std::memset(d.data(), 0, 11);
        const QByteArray name = f.Field.Name.toLatin1().left(10);
        std::memcpy(d.data(), name.constData(), size_t(name.size()));
        d[11] = f.Field.Type;
        Put32(d, 12, 0);
        // Text over 255 keeps its high byte where the decimals go (Clipper).
        d[16] = char(f.Field.Length & 0xFF);
        // A kept C field of 300 bytes gets 300 & 0xFF = 44 at byte 16 and 300 >> 8 = 1 at byte 17.
        // For other types, byte 17 holds the decimals.
        d[17] = char(f.Field.Type == 'C' ? f.Field.Length >> 8 : f.Field.Decimals);
        header += d;
    }
    header += tail;

    // A table of the new structure, empty, for the values' checks.
    TDbfTable shaped;
    // Opening the new header plus an end-of-file byte gives a table with no records whose fields
    // carry the new offsets; ApplyValue writes through them. The old table's Ansi setting is
    // carried over.
    if (!shaped.OpenBytes(header + QByteArray(1, '\x1A'), nullptr, error))
        return false;
    shaped.SetAnsi(table.Ansi());
    const qint64 count = table.RecordCount();
    out = header;
    // Space for the header, every record and the final 0x1A.
    out.reserve(headerLength + count * recordLength + 1);
    QByteArray old;
    for (qint64 r = 0; r < count; ++r) {
        if (!table.ReadRecord(r, old, error))
            return false;
        // Each record starts as blanks, so added fields stay blank. Byte 0 is copied to keep the
        // deletion flag.
        QByteArray record(recordLength, ' ');
        record[0] = old.at(0);
        for (int i = 0; i < fields.size(); ++i) {
            const TDbfField &to = shaped.Fields().at(i);
            const int from = fields.at(i).From;
            if (from < 0)
                continue; // blank
            const TDbfField &was = table.Fields().at(from);
            const QByteArray raw = old.mid(was.Offset, was.Length);
            // A field with the same type, length and decimals keeps its raw bytes; this is the
            // path that keeps memo fields.
            if (was.Type == to.Type && was.Length == to.Length && was.Decimals == to.Decimals) {
                std::memcpy(record.data() + to.Offset, raw.constData(), size_t(to.Length));
                continue;
            }
            QString why;
            // Text to text: trailing blanks are dropped, and the rest must fit, since the record
            // is already blank-padded. "ABC  " goes into C 3, but "ABCD" stops the whole call,
            // naming the record (counted from 1).
            if (was.Type == 'C' && to.Type == 'C') {
                QByteArray text = raw;
                while (!text.isEmpty() && text.endsWith(' '))
                    text.chop(1);
                if (text.size() > to.Length)
                    return Fail(error, QCoreApplication::translate("DbfStructure", "registro %1: o texto do campo %2 tem %3 caracteres e o campo novo %4; nada foi mudado")
                                           .arg(r + 1)
                                           .arg(to.Name)
                                           .arg(text.size())
                                           .arg(to.Length));
                std::memcpy(record.data() + to.Offset, text.constData(), size_t(text.size()));
                continue;
            }
            // Any other change goes through the value as the old table shows it, written into the
            // new field as an edit would. A refusal gives the record, the value, the old field's
            // name and the reason.
            const QString value = table.FieldText(old, from);
            if (!TDbfWriter::ApplyValue(shaped, to, value, record, &why))
                return Fail(error, QCoreApplication::translate("DbfStructure", "registro %1: o valor \"%2\" do campo %3 não serve ao campo novo: %4; nada foi mudado")
                                       .arg(r + 1)
                                       .arg(value, was.Name, why));
        }
        out += record;
    }
    // The count is written only now that every record is converted, and is followed by the
    // end-of-file byte.
    Put32(out, 4, quint32(count));
    out += '\x1A';
    return true;
}

} // namespace vorn
