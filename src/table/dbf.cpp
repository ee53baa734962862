/*
 * Reads a DBF table and its memo file from a byte source, which is either a file or an in-memory
 * array, and turns each field of a record into display text. Open, OpenSources and OpenBytes each
 * reset the table with Close, install the table source and run ParseHeader. Only then, and only
 * when some field keeps its data in a memo, do they attach a memo source through OpenMemo; a memo
 * that is missing or unreadable is kept in m_memoError instead of failing the open. ReadRecord
 * serves records from a cached block of the table. FieldText dispatches on the field type, and
 * memo-backed fields go through MemoText and ReadMemo to the DBT or FPT reader. Character bytes
 * are decoded with the table's code page, or with 1252 when m_ansi is set.
 */
#include "table/dbf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace vorn {

namespace {

// A read-only file source whose size is taken once, at open. ReadAt clamps every read to that
// size, so the source never sees data the file gains after it is opened.
class TFileSource : public IDbfSource
{
public:
    // Rejects folders and sequential devices because ReadAt needs to seek. The error text is
    // written only when `error` is non-null.
    bool Open(const QString &name, QString *error)
    {
        m_file.setFileName(name);
        if (QFileInfo(name).isDir()) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "é uma pasta");
            return false;
        }
        // QIODevice::ReadOnly: shared with every other reader and writer.
        if (!m_file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = m_file.errorString();
            return false;
        }
        if (m_file.isSequential()) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "não é um arquivo comum");
            return false;
        }
        m_size = m_file.size();
        return true;
    }
    qint64 Size() const override { return m_size; }
    bool ReadAt(qint64 pos, qint64 length, QByteArray &out) override
    {
        out.clear();
        // A read that starts at or past the end succeeds with an empty `out`, and only negative
        // arguments fail, so callers must check out.size(). For example, with m_size 100, pos 90
        // and length 32, the length is clamped to 10.
        if (pos < 0 || length < 0 || pos >= m_size)
            return pos >= 0 && length >= 0;
        length = qMin(length, m_size - pos);
        if (!m_file.seek(pos))
            return false;
        out = m_file.read(length);
        return m_file.error() == QFileDevice::NoError;
    }

private:
    QFile m_file;
    qint64 m_size = 0;
};

// An in-memory source with the same contract as TFileSource: negative arguments fail, and a read
// past the end succeeds with empty output.
class TBytesSource : public IDbfSource
{
public:
    explicit TBytesSource(const QByteArray &bytes) : m_bytes(bytes) {}
    qint64 Size() const override { return m_bytes.size(); }
    bool ReadAt(qint64 pos, qint64 length, QByteArray &out) override
    {
        out.clear();
        if (pos < 0 || length < 0)
            return false;
        if (pos < m_bytes.size())
            out = m_bytes.mid(pos, qMin(length, m_bytes.size() - pos));
        return true;
    }

private:
    QByteArray m_bytes;
};

// Little-endian readers for the DBF header and the binary fields. Be32 is big-endian and is used
// for the FPT memo block headers.
quint16 Le16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
quint32 Le32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
quint32 Be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]); }
// Joins two little-endian 32-bit halves, low half first, and then reinterprets the result as
// signed.
qint64 Le64(const uchar *p) { return qint64(quint64(Le32(p)) | (quint64(Le32(p + 4)) << 32)); }

const uchar *Bytes(const QByteArray &a) { return reinterpret_cast<const uchar *>(a.constData()); }

// Version-byte predicates. IsFoxVersion makes FindMemoFile and OpenBytes prefer the FPT memo
// format. IsVfpVersion turns on field flags, null flags and the Visual FoxPro field meanings.
// ParseHeader accepts only the bytes listed in IsKnownVersion.
bool IsVfpVersion(quint8 v) { return v == 0x30 || v == 0x31 || v == 0x32; }
bool IsFoxVersion(quint8 v) { return v == 0xF5 || v == 0xFB || IsVfpVersion(v); }
bool IsKnownVersion(quint8 v)
{
    switch (v) {
    case 0x03: case 0x83: case 0x8B: case 0xCB: case 0xF5: case 0xFB: case 0x30: case 0x31: case 0x32:
        return true;
    default:
        return false;
    }
}

// Formats a byte for error messages. For example, 11 becomes "b", is padded to "0b", is uppercased
// to "0B" and is then prefixed to give "0x0B".
QString Hex2(quint8 v) { return QStringLiteral("0x") + QString::number(v, 16).rightJustified(2, u'0').toUpper(); }

// Date from a Julian day number, as Visual FoxPro stores it.
QDate DateOfJulianDay(qint64 jd) { return QDate::fromJulianDay(jd); }

// An invalid date gives an empty string, so FieldText shows nothing rather than a malformed date.
QString DateText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A double as a reader shows it: every digit it holds (the shortest text
// that reads back the same value), at least the header's decimals, in
// exponent form only when it is very large or very small.
QString DoubleText(double v, int decimals)
{
    // Non-finite values and magnitudes of 1e15 or more, or below 1e-6 but not zero, take the
    // exponent form, such as "1e+20". Otherwise the shortest fixed text is padded with zeros up to
    // `decimals`. For example, 2.5 with 3 decimals gives "2.5", which has 1 decimal, so two zeros
    // are added to give "2.500". The value 3 with 2 decimals has no dot, so ".00" is added.
    const double magnitude = std::fabs(v);
    if (!std::isfinite(v) || magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-6))
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype have = dot < 0 ? 0 : text.size() - dot - 1;
    if (have < decimals)
        text += (dot < 0 ? QStringLiteral(".") : QString()) + QString(decimals - have, u'0');
    return text;
}

// Pairs a language-driver byte with its code page. DbfCodePageOfDriver searches a table of these.
struct TDriverPage
{
    quint8 driver;
    int codePage;
};

// The language-driver bytes of dBase and FoxPro tables and their code pages.
constexpr TDriverPage kDriverPages[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
    {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
    {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
    {0x4F, 950},  {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x6C, 863},  {0x78, 950},  {0x79, 949},
    {0x7A, 936},  {0x7B, 932},  {0x7C, 874},  {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},
    {0x88, 857},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},
    {0xCB, 1253}, {0xCC, 1257},
};

// Maps a code page to a codec name for QStringDecoder and QStringEncoder. Pages 1250 to 1258
// become "windows-N", and any page not listed falls to "IBM" plus its number, so 850 gives
// "IBM850". A name the codecs do not know makes Decode and Encode fall back to IBM850.
QByteArray CodecName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 874: return "windows-874";
    case 10000: return "macintosh";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-centraleurpean";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "IBM" + QByteArray::number(codePage);
}

// Strips only trailing spaces and NULs, keeping leading ones. For example, "AB \0\0" becomes "AB",
// while "  AB" is unchanged.
QString Trimmed(QString s)
{
    qsizetype end = s.size();
    while (end > 0 && (s.at(end - 1) == u' ' || s.at(end - 1) == QChar(0)))
        --end;
    s.truncate(end);
    return s;
}

} // namespace

std::unique_ptr<IDbfSource> MakeBytesSource(const QByteArray &bytes) { return std::make_unique<TBytesSource>(bytes); }

// Escapes tab, newline, carriage return and backslash so that each value stays in one TSV cell. A
// literal backslash is doubled, so "a\tb" (with a real tab) and "a\\tb" (a backslash followed by
// t) still come out different.
QString DbfTsvValue(const QString &value)
{
    QString s;
    s.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\t': s += QLatin1String("\\t"); break;
        case u'\n': s += QLatin1String("\\n"); break;
        case u'\r': s += QLatin1String("\\r"); break;
        case u'\\': s += QLatin1String("\\\\"); break;
        default: s += c;
        }
    }
    return s;
}

// Any driver byte that is not in the table, including zero, gives code page 850.
int DbfCodePageOfDriver(quint8 driver)
{
    for (const TDriverPage &p : kDriverPages)
        if (p.driver == driver)
            return p.codePage;
    return 850;
}

// 'B' counts as numeric only in Visual FoxPro, where FieldText reads it as a double. In other
// tables it is a memo-backed blob. Unknown types give an empty name.
QString DbfTypeName(const TDbfField &field, bool visualFoxPro)
{
    switch (field.Type) {
    case 'C': case 'V': return QCoreApplication::translate("Dbf", "Caractere");
    case 'N': case 'F': case 'I': case 'Y': return QCoreApplication::translate("Dbf", "Numérico");
    case 'B': return visualFoxPro ? QCoreApplication::translate("Dbf", "Numérico") : QStringLiteral("Blob");
    case 'L': return QCoreApplication::translate("Dbf", "Lógico");
    case 'D': return QCoreApplication::translate("Dbf", "Data");
    case 'T': return QCoreApplication::translate("Dbf", "Data e Hora");
    case 'M': return QCoreApplication::translate("Dbf", "Memorando");
    case 'G': case 'P': case 'Q': case 'W': return QStringLiteral("Blob");
    default: return QString();
    }
}

// The types whose record bytes hold a memo block number rather than data. This must agree with the
// memo branches of FieldText: 'W' uses the memo only in Visual FoxPro, and 'B' uses it only
// outside Visual FoxPro.
bool DbfFieldUsesMemo(const TDbfField &field, bool visualFoxPro)
{
    switch (field.Type) {
    case 'M': case 'G': case 'P': return true;
    case 'W': return visualFoxPro; // Visual FoxPro's blob
    case 'B': return !visualFoxPro;
    default: return false;
    }
}

TDbfTable::TDbfTable() = default;
TDbfTable::~TDbfTable() = default;

bool TDbfTable::IsVisualFoxPro() const { return IsVfpVersion(m_version); }

// Resets the sources, the names, the fields, the header values, the null-flag location and the
// record cache. Setting m_cacheFirst to -1 makes every record index miss the cache.
void TDbfTable::Close()
{
    m_source.reset();
    m_memo.reset();
    m_fileName.clear();
    m_memoFileName.clear();
    m_memoError.clear();
    m_memoFormat = TDbfMemoFormat::None;
    m_fields.clear();
    m_version = 0;
    m_driver = 0;
    m_flags = 0;
    m_recordCount = m_headerRecordCount = 0;
    m_headerLength = m_recordLength = 0;
    m_nullFlagsOffset = -1;
    m_nullFlagsLength = 0;
    m_autoIncrement = false;
    m_cacheFirst = -1;
    m_cacheCount = 0;
    m_cache.clear();
}

// Decides whether the open calls go looking for a memo source at all.
bool TDbfTable::HasMemoFields() const
{
    for (const TDbfField &f : m_fields)
        if (DbfFieldUsesMemo(f, IsVisualFoxPro()))
            return true;
    return false;
}

// Fails only when the table itself cannot be opened or parsed. Memo trouble leaves the table open
// with the reason in m_memoError, so records still read and their memo fields show that reason.
bool TDbfTable::Open(const QString &fileName, QString *error)
{
    Close();
    auto file = std::make_unique<TFileSource>();
    if (!file->Open(fileName, error))
        return false;
    m_source = std::move(file);
    m_fileName = fileName;
    if (!ParseHeader(error)) {
        Close();
        return false;
    }
    if (!HasMemoFields())
        return true;
    TDbfMemoFormat format = TDbfMemoFormat::None;
    QString expected;
    const QString memoName = FindMemoFile(fileName, m_version, format, &expected);
    if (memoName.isEmpty()) {
        m_memoError = QCoreApplication::translate("Dbf", "arquivo de memos (%1) não encontrado").arg(expected);
        return true;
    }
    auto memo = std::make_unique<TFileSource>();
    QString memoError;
    if (!memo->Open(memoName, &memoError)) {
        m_memoError = QCoreApplication::translate("Dbf", "arquivo de memos %1 não pôde ser aberto: %2")
                          .arg(QFileInfo(memoName).fileName(), memoError);
        return true;
    }
    OpenMemo(std::move(memo), format, memoName);
    return true;
}

// Looks in the table's folder for the table's complete base name (so "a.b.dbf" gives "a.b") with
// the preferred memo extension. An exact name is tried first, then a case-insensitive match, and
// then the other extension. For a Fox version and "CLI.DBF", the order is "CLI.fpt", then a name
// such as "CLI.FPT", then "CLI.dbt". `format` follows the extension that was found. `expected`
// always names the preferred file.
QString TDbfTable::FindMemoFile(const QString &fileName, quint8 version, TDbfMemoFormat &format, QString *expected)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QDir dir = info.absoluteDir();
    // Hidden and system entries are listed too, so that a memo file carrying those attributes is
    // still found.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    auto find = [&](const QString &ext) -> QString {
        const QString wanted = base + QLatin1Char('.') + ext;
        if (names.contains(wanted))
            return dir.filePath(wanted);
        for (const QString &n : names)
            if (n.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(n);
        return QString();
    };
    const bool fox = IsFoxVersion(version);
    if (expected)
        *expected = base + (fox ? QStringLiteral(".fpt") : QStringLiteral(".dbt"));
    QString memoName = find(fox ? QStringLiteral("fpt") : QStringLiteral("dbt"));
    format = fox ? TDbfMemoFormat::Fpt : TDbfMemoFormat::Dbt;
    if (memoName.isEmpty()) {
        memoName = find(fox ? QStringLiteral("dbt") : QStringLiteral("fpt"));
        format = fox ? TDbfMemoFormat::Dbt : TDbfMemoFormat::Fpt;
    }
    if (memoName.isEmpty())
        format = TDbfMemoFormat::None;
    return memoName;
}

// Works like Open, but with sources the caller supplies. A null `memo` records the caller's
// `memoError`, or a generic message when that is empty.
bool TDbfTable::OpenSources(const QString &fileName, std::unique_ptr<IDbfSource> table, std::unique_ptr<IDbfSource> memo,
                            TDbfMemoFormat format, const QString &memoFileName, const QString &memoError, QString *error)
{
    Close();
    m_source = std::move(table);
    m_fileName = fileName;
    if (!ParseHeader(error)) {
        Close();
        return false;
    }
    if (!HasMemoFields())
        return true;
    if (!memo) {
        m_memoError = memoError.isEmpty() ? QCoreApplication::translate("Dbf", "arquivo de memos não encontrado") : memoError;
        return true;
    }
    OpenMemo(std::move(memo), format, memoFileName);
    return true;
}

// With no file names, the memo format is chosen from the version byte alone.
bool TDbfTable::OpenBytes(const QByteArray &table, const QByteArray *memo, QString *error)
{
    Close();
    m_source = MakeBytesSource(table);
    if (!ParseHeader(error)) {
        Close();
        return false;
    }
    if (!HasMemoFields())
        return true;
    if (!memo) {
        m_memoError = QCoreApplication::translate("Dbf", "arquivo de memos não encontrado");
        return true;
    }
    OpenMemo(MakeBytesSource(*memo), IsFoxVersion(m_version) ? TDbfMemoFormat::Fpt : TDbfMemoFormat::Dbt, QString());
    return true;
}

// Validates the 32-byte fixed header, then walks the 32-byte field descriptors until the 0x0D
// terminator or the end of the header. Along the way it lays out each field's offset in the
// record, finds the Visual FoxPro null-flag field and its bits, and clamps the record count to
// what the file actually holds.
bool TDbfTable::ParseHeader(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const qint64 size = m_source->Size();
    QByteArray head;
    if (!m_source->ReadAt(0, 32, head))
        return fail(QCoreApplication::translate("Dbf", "erro de leitura no cabeçalho"));
    // ReadAt succeeds on a short read, so the length must be checked separately.
    if (head.size() < 32)
        return fail(QCoreApplication::translate("Dbf", "arquivo curto demais para uma tabela DBF (%1 bytes)").arg(size));
    const uchar *h = Bytes(head);
    m_version = h[0];
    if (!IsKnownVersion(m_version))
        return fail(QCoreApplication::translate("Dbf", "não é uma tabela DBF conhecida (versão %1)").arg(Hex2(m_version)));
    m_headerRecordCount = Le32(h + 4);
    m_headerLength = Le16(h + 8);
    m_recordLength = Le16(h + 10);
    m_driver = h[29];
    m_flags = h[28];
    // 33 bytes is the smallest valid header: the 32 fixed bytes plus the terminator.
    if (m_headerLength < 33)
        return fail(QCoreApplication::translate("Dbf", "tamanho do cabeçalho inválido (%1)").arg(m_headerLength));
    if (m_headerLength > size)
        return fail(QCoreApplication::translate("Dbf", "o cabeçalho (%1 bytes) é maior que o arquivo (%2 bytes)").arg(m_headerLength).arg(size));
    if (m_recordLength < 1)
        return fail(QCoreApplication::translate("Dbf", "tamanho do registro inválido (0)"));

    QByteArray descriptors;
    // The whole header is read again, this time to reach the descriptors that follow the fixed
    // part.
    if (!m_source->ReadAt(0, m_headerLength, descriptors) || descriptors.size() < m_headerLength)
        return fail(QCoreApplication::translate("Dbf", "erro de leitura no cabeçalho"));
    const uchar *d = Bytes(descriptors);
    const bool vfp = IsVfpVersion(m_version);
    int offset = 1; // byte 0 of a record is the deleted flag
    int bit = 0;
    int pos = 32;
    bool terminated = false;
    QVector<TDbfField> all;
    while (pos < m_headerLength) {
        if (d[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor that would run past the header is rejected instead of being read beyond the
        // buffer.
        if (pos + 32 > m_headerLength)
            return fail(QCoreApplication::translate("Dbf", "descritor de campo %1 ultrapassa o cabeçalho").arg(all.size() + 1));
        const uchar *fd = d + pos;
        TDbfField f;
        int nameLength = 0;
        // A name is at most 11 bytes long and stops at the first NUL.
        while (nameLength < 11 && fd[nameLength] != 0)
            ++nameLength;
        f.Name = Trimmed(QString::fromLatin1(reinterpret_cast<const char *>(fd), nameLength));
        f.Type = char(fd[11]);
        f.Length = fd[16];
        f.Decimals = fd[17];
        f.Flags = vfp ? fd[18] : 0;
        // For example, a length byte of 44 with a decimals byte of 1 gives a field of 44 + 256 =
        // 300 bytes.
        if (f.Type == 'C' && f.Decimals > 0 && !vfp) {
            // Clipper: character fields longer than 255.
            f.Length += f.Decimals * 256;
            f.Decimals = 0;
        }
        f.Offset = offset;
        // The check is done in 64 bits so the sum cannot overflow. For example, with a record
        // length of 50, a field at offset 41 of length 10 ends at 51 and is rejected.
        if (qint64(offset) + f.Length > m_recordLength)
            return fail(QCoreApplication::translate("Dbf", "o campo %1 (%2) ultrapassa o tamanho do registro (%3)")
                            .arg(all.size() + 1)
                            .arg(f.Name)
                            .arg(m_recordLength));
        offset += f.Length;
        all.append(f);
        pos += 32;
    }
    // A header that ends with no descriptors and no terminator is rejected. One that is terminated
    // but has no fields is accepted.
    if (!terminated && all.isEmpty())
        return fail(QCoreApplication::translate("Dbf", "cabeçalho sem descritores de campos"));
    if (vfp && terminated && pos + 1 + 263 > m_headerLength) {
        // The backlink to the database container follows the descriptors;
        // a table without it is still read.
    }

    // Visual FoxPro: the _NullFlags field (a system field) is hidden; the
    // nullable fields and the variable-length V/Q fields own its bits.
    m_fields.clear();
    for (TDbfField &f : all) {
        if (vfp && (f.Flags & 0x0C) == 0x0C && (f.Type == 'I' || f.Type == 'N'))
            m_autoIncrement = true;
        // Fields of type '0' and fields with flag bit 0x01 are dropped from m_fields. The first
        // '0' field gives the place and length of the null flags.
        if (vfp && (f.Type == '0' || (f.Flags & 0x01))) {
            if (f.Type == '0' && m_nullFlagsOffset < 0) {
                m_nullFlagsOffset = f.Offset;
                m_nullFlagsLength = f.Length;
            }
            continue;
        }
        // Bits are handed out in descriptor order, with a V or Q field's length bit before its
        // null bit. For example, a nullable V followed by a nullable N gives V the length bit 0
        // and the null bit 1, and gives N the null bit 2.
        if (vfp && (f.Type == 'V' || f.Type == 'Q'))
            f.LengthBit = bit++;
        if (vfp && (f.Flags & 0x02))
            f.NullBit = bit++;
        m_fields.append(f);
    }

    // A header count larger than the file can hold is cut down. For example, a file of 1000 bytes
    // with a 130-byte header and 87-byte records has room for 870 / 87 = 10 records, so a header
    // count of 12 becomes 10.
    const qint64 available = (size - m_headerLength) / m_recordLength;
    m_recordCount = qMin<qint64>(m_headerRecordCount, available);
    return true;
}

// Reads up to 512 header bytes and needs at least 8. On any failure m_memo stays unset, so
// ReadMemo reports m_memoError. An FPT file keeps its block size big-endian in bytes 6 and 7: 0x00
// followed by 0x40 gives 64.
void TDbfTable::OpenMemo(std::unique_ptr<IDbfSource> memo, TDbfMemoFormat format, const QString &name)
{
    QByteArray head;
    if (!memo->ReadAt(0, 512, head) || head.size() < 8) {
        m_memoError = QCoreApplication::translate("Dbf", "arquivo de memos curto demais ou ilegível");
        return;
    }
    const uchar *h = Bytes(head);
    if (format == TDbfMemoFormat::Fpt) {
        const int blockSize = (h[6] << 8) | h[7];
        if (blockSize < 1) {
            m_memoError = QCoreApplication::translate("Dbf", "arquivo de memos com tamanho de bloco inválido (0)");
            return;
        }
        m_memoBlockSize = blockSize;
        m_dbase4Memo = false;
    } else {
        // dBase IV keeps its block size at offset 20; dBase III and Clipper use 512.
        m_dbase4Memo = m_version == 0x8B || m_version == 0xCB;
        m_memoBlockSize = 512;
        if (m_dbase4Memo && head.size() >= 22) {
            const int blockSize = Le16(h + 20);
            // A stored size below 8 is ignored and the default of 512 is kept.
            if (blockSize >= 8)
                m_memoBlockSize = blockSize;
        }
    }
    m_memo = std::move(memo);
    m_memoFormat = format;
    m_memoFileName = name;
}

// Record `index` is zero-based, and the error texts show it plus one.
bool TDbfTable::ReadRecord(qint64 index, QByteArray &record, QString *error)
{
    record.clear();
    if (!m_source || index < 0 || index >= m_recordCount) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "registro %1 inexistente").arg(index + 1);
        return false;
    }
    if (index < m_cacheFirst || index >= m_cacheFirst + m_cacheCount) {
        // A block of about 64 KiB of records, aligned so that walking in
        // either direction reads each block once.
        const qint64 perBlock = qMax<qint64>(1, 65536 / m_recordLength);
        const qint64 first = index - index % perBlock;
        const qint64 count = qMin(perBlock, m_recordCount - first);
        // The cache is emptied before the read, so a failed read cannot leave m_cache labelled
        // with a range it does not hold.
        m_cacheFirst = -1;
        m_cacheCount = 0;
        if (!m_source->ReadAt(m_headerLength + first * m_recordLength, count * m_recordLength, m_cache)) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "erro de leitura no registro %1").arg(index + 1);
            return false;
        }
        m_cacheFirst = first;
        // A short read caches only the whole records that came back. An index beyond them is
        // reported as lying past the end of the file.
        m_cacheCount = m_cache.size() / m_recordLength;
        if (index >= m_cacheFirst + m_cacheCount) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "registro %1 além do fim do arquivo").arg(index + 1);
            return false;
        }
    }
    record = m_cache.mid((index - m_cacheFirst) * m_recordLength, m_recordLength);
    return true;
}

// m_ansi forces code page 1252. A codec name that Qt does not know falls back to IBM850.
QString TDbfTable::Decode(const QByteArray &bytes) const
{
    const int page = m_ansi ? 1252 : CodePage();
    QStringDecoder decoder(CodecName(page).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("IBM850");
    return decoder.decode(bytes);
}

// Returns false when some character has no form in the code page. `bytes` is filled either way.
bool TDbfTable::Encode(const QString &text, QByteArray &bytes) const
{
    const int page = m_ansi ? 1252 : CodePage();
    QStringEncoder encoder(CodecName(page).constData());
    if (!encoder.isValid())
        encoder = QStringEncoder("IBM850");
    bytes = encoder.encode(text);
    return !encoder.hasError();
}

// A field without this bit has -1 and always reads as not null. Bits count from the least
// significant end of each byte: bit 10 is bit 2 of the second null-flag byte.
bool TDbfTable::IsNullBit(const QByteArray &record, int bit) const
{
    if (bit < 0 || m_nullFlagsOffset < 0 || bit / 8 >= m_nullFlagsLength)
        return false;
    const int at = m_nullFlagsOffset + bit / 8;
    return at < record.size() && (uchar(record.at(at)) >> (bit % 8)) & 1;
}

// A 4-byte field holds the block number as little-endian binary. Any other field holds ASCII
// digits, where spaces and NULs are skipped, so "     12" gives 12. Any other byte marks the field
// invalid. The check before each multiply stops once the value passes 32 bits, so a long run of
// digits cannot overflow. A blank field gives block 0 and is valid.
bool TDbfTable::MemoBlockOf(const QByteArray &record, const TDbfField &field, quint64 &block, bool &valid) const
{
    valid = true;
    block = 0;
    const uchar *p = Bytes(record) + field.Offset;
    if (field.Length == 4) {
        block = Le32(p);
        return true;
    }
    for (int i = 0; i < field.Length; ++i) {
        const uchar c = p[i];
        if (c == ' ' || c == 0)
            continue;
        if (c < '0' || c > '9') {
            valid = false;
            return false;
        }
        if (block > 0xFFFFFFFFull) {
            valid = false;
            return false;
        }
        block = block * 10 + (c - '0');
    }
    return true;
}

// Block 0 means the record has no memo: the result is empty and the call succeeds.
bool TDbfTable::ReadMemo(quint64 block, QByteArray &bytes, bool &text, QString *error)
{
    bytes.clear();
    text = true;
    if (!m_memo) {
        if (error)
            *error = m_memoError.isEmpty() ? QCoreApplication::translate("Dbf", "sem arquivo de memos") : m_memoError;
        return false;
    }
    if (block == 0)
        return true;
    if (m_memoFormat == TDbfMemoFormat::Fpt)
        return ReadFptMemo(block, bytes, text, error);
    return ReadDbtMemo(block, bytes, error);
}

// `block` is no larger than the file size and the block size fits in 16 bits, so the multiply
// cannot overflow. For example, block 3 with 512-byte blocks starts at 1536.
bool TDbfTable::ReadDbtMemo(quint64 block, QByteArray &bytes, QString *error)
{
    const qint64 size = m_memo->Size();
    const quint64 start = block * quint64(m_memoBlockSize);
    if (block > quint64(size) || start >= quint64(size)) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "bloco de memo %1 fora do arquivo de memos").arg(block);
        return false;
    }
    QByteArray chunk;
    if (!m_memo->ReadAt(qint64(start), 8, chunk)) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "erro de leitura no arquivo de memos");
        return false;
    }
    const uchar *c = Bytes(chunk);
    if (chunk.size() == 8 && c[0] == 0xFF && c[1] == 0xFF && c[2] == 0x08 && c[3] == 0x00) {
        // dBase IV: a block header with the length (which counts the header).
        const quint32 length = Le32(c + 4);
        if (length < 8 || qint64(length) - 8 > size - qint64(start) - 8 || length - 8 > kMaxMemoLength) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "memo no bloco %1 com tamanho inválido (%2)").arg(block).arg(length);
            return false;
        }
        if (!m_memo->ReadAt(qint64(start) + 8, length - 8, bytes) || bytes.size() != qsizetype(length - 8)) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "erro de leitura no arquivo de memos");
            return false;
        }
        return true;
    }
    // dBase III and Clipper: the text runs to the first 0x1A.
    qint64 pos = qint64(start);
    for (;;) {
        if (!m_memo->ReadAt(pos, 4096, chunk)) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "erro de leitura no arquivo de memos");
            return false;
        }
        const qsizetype end = chunk.indexOf('\x1A');
        const qsizetype take = end < 0 ? chunk.size() : end;
        if (bytes.size() + take > kMaxMemoLength) {
            if (error)
                *error = QCoreApplication::translate("Dbf", "memo no bloco %1 maior que o limite").arg(block);
            bytes.clear();
            return false;
        }
        bytes.append(chunk.constData(), take);
        // A chunk shorter than 4096 bytes means the file ended without a 0x1A, and the text read
        // so far is kept.
        if (end >= 0 || chunk.size() < 4096)
            break; // ended, or the file ended first
        pos += chunk.size();
    }
    return true;
}

// Each FPT block begins with an 8-byte big-endian header: the type, then the length. A start below
// 8 would overlap the file header and is rejected. For example, with 64-byte blocks, block 8
// starts at 512 and its data at 520.
bool TDbfTable::ReadFptMemo(quint64 block, QByteArray &bytes, bool &text, QString *error)
{
    const qint64 size = m_memo->Size();
    const quint64 start = block * quint64(m_memoBlockSize);
    if (block > quint64(size) || start < 8 || start + 8 > quint64(size)) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "bloco de memo %1 fora do arquivo de memos").arg(block);
        return false;
    }
    QByteArray head;
    if (!m_memo->ReadAt(qint64(start), 8, head) || head.size() != 8) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "erro de leitura no arquivo de memos");
        return false;
    }
    const quint32 type = Be32(Bytes(head));
    const quint32 length = Be32(Bytes(head) + 4);
    if (qint64(length) > size - qint64(start) - 8 || length > kMaxMemoLength) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "memo no bloco %1 com tamanho inválido (%2)").arg(block).arg(length);
        return false;
    }
    // Type 1 marks text. Any other type is treated as binary by MemoText.
    text = type == 1;
    if (!m_memo->ReadAt(qint64(start) + 8, length, bytes) || bytes.size() != qsizetype(length)) {
        if (error)
            *error = QCoreApplication::translate("Dbf", "erro de leitura no arquivo de memos");
        bytes.clear();
        return false;
    }
    return true;
}

// Never fails. A bad block number or a failed read becomes a text in parentheses shown in place of
// the value. Only 'M' fields holding text are decoded; everything else shows its size.
QString TDbfTable::MemoText(const QByteArray &record, const TDbfField &f)
{
    quint64 block = 0;
    bool valid = true;
    MemoBlockOf(record, f, block, valid);
    if (!valid)
        return QCoreApplication::translate("Dbf", "(memo ilegível: número de bloco inválido)");
    if (block == 0)
        return QString();
    QByteArray bytes;
    bool text = true;
    QString why;
    if (!ReadMemo(block, bytes, text, &why))
        return QCoreApplication::translate("Dbf", "(memo ilegível: %1)").arg(why);
    if (f.Type == 'M' && text)
        return Decode(bytes);
    return QCoreApplication::translate("Dbf", "(binário, %1 bytes)").arg(bytes.size());
}

// An index out of range, or a record whose length differs from the header's, gives an empty
// string. The null bit is checked before the type, so a null field of any type shows ".NULL.".
QString TDbfTable::FieldText(const QByteArray &record, int index)
{
    if (index < 0 || index >= m_fields.size() || record.size() != m_recordLength)
        return QString();
    const TDbfField &f = m_fields.at(index);
    const bool vfp = IsVisualFoxPro();
    if (IsNullBit(record, f.NullBit))
        return QStringLiteral(".NULL.");
    const QByteArray raw = record.mid(f.Offset, f.Length);
    const uchar *p = Bytes(raw);
    switch (f.Type) {
    case 'C':
        return Trimmed(Decode(raw));
    case 'V': case 'Q': {
        QByteArray value = raw;
        // When the length bit is set, the field's last byte holds the used length, capped at the
        // field size minus one. For example, a 10-byte field ending in 0x04 keeps 4 bytes.
        if (IsNullBit(record, f.LengthBit) && !raw.isEmpty())
            value.truncate(qMin<int>(uchar(raw.back()), raw.size() - 1));
        if (f.Type == 'Q')
            return QCoreApplication::translate("Dbf", "(binário, %1 bytes)").arg(value.size());
        return Trimmed(Decode(value));
    }
    case 'N': case 'F':
        return QString::fromLatin1(raw).trimmed();
    // The bytes T, t, Y and y read as true, and F, f, N and n read as false. Any other byte, such
    // as a space or '?', shows empty.
    case 'L': {
        const char c = raw.isEmpty() ? ' ' : raw.at(0);
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return QStringLiteral(".T.");
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return QStringLiteral(".F.");
        return QString();
    }
    case 'D': {
        const QString s = QString::fromLatin1(raw).trimmed();
        if (s.isEmpty() || s == QLatin1String("00000000"))
            return QString();
        // A date stored as yyyyMMdd. Text that does not parse as a date is shown raw instead of
        // being dropped.
        const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? DateText(d) : s;
    }
    case 'I':
        if (raw.size() == 4)
            return QString::number(qint32(Le32(p)));
        break;
    case 'Y':
        if (raw.size() == 8) {
            const qint64 v = Le64(p);
            // Currency is scaled by 10000, and the magnitude is taken in unsigned arithmetic so
            // the most negative value still negates. For example, -12345 gives "-1.2345".
            const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
            return QStringLiteral("%1%2.%3")
                .arg(v < 0 ? QStringLiteral("-") : QString())
                .arg(magnitude / 10000)
                .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
        }
        break;
    case 'T':
        if (raw.size() == 8) {
            const quint32 day = Le32(p);
            const quint32 ms = Le32(p + 4);
            if (day == 0)
                return QString();
            QDate d = DateOfJulianDay(day);
            if (!d.isValid() || ms >= 86400000u)
                return QCoreApplication::translate("Dbf", "(data e hora inválida)");
            // Times are kept to the second; the milliseconds stored are often
            // one short of it (12:00:00 as 43199999), so they are rounded.
            quint32 seconds = (ms + 500) / 1000;
            if (seconds == 86400) {
                d = d.addDays(1);
                seconds = 0;
            }
            return DateText(d) + QLatin1Char(' ')
                + QStringLiteral("%1:%2:%3")
                      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        }
        break;
    case 'B':
        if (vfp) {
            if (raw.size() == 8) {
                const quint64 bits = quint64(Le64(p));
                double v;
                std::memcpy(&v, &bits, sizeof v);
                // The decimals taken from the header are kept to the range 0 to 18 before padding.
                return DoubleText(v, qBound(0, f.Decimals, 18));
            }
            break;
        }
        return MemoText(record, f); // dBase IV: binary data in the memo file
    case 'W':
        if (vfp)
            return MemoText(record, f); // Visual FoxPro's blob
        break;
    case 'M': case 'G': case 'P':
        return MemoText(record, f);
    default:
        break;
    }
    // Binary fields of the wrong size, and types not handled above, are decoded as if they were
    // text.
    return Trimmed(Decode(raw));
}

} // namespace vorn
