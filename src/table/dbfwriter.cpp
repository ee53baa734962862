/*
 * Writes single records to a dBase-family table in place, and rewrites it whole for pack, zap and
 * a change of structure, while other programs may have the same table open. Open takes a
 * whole-file flock (shared or exclusive) on the table and any memo file, then reads them through
 * those same handles. Each record change runs in a fixed order: lock and re-read the record, build
 * the new bytes, let the index keepers prepare and stage their keys, write memo blocks, write the
 * record, commit the keepers, then stamp the header. Byte-range locks are taken at both the
 * Clipper-style and the FoxPro-style lock places, so programs of either kind wait for each other.
 */
#include "table/dbfwriter.h"
#include "table/bytelock.h"
#include "table/tablebytes.h"
#include "table/writestep.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <limits>

namespace vorn {

namespace {

using namespace tablebytes;



// Reads through a handle the writer owns: the reader must not open the file
// again, as closing a second handle would drop the process's locks on it.
class TLockedFileSource : public IDbfSource
{
public:
    // The QFile stays owned by the writer; the source only borrows it and must not outlive it.
    explicit TLockedFileSource(QFile *file) : m_file(file) {}
    qint64 Size() const override { return m_file->size(); }
    // Returns true with an empty buffer when pos is at or past the end, so reading off the end of
    // the table is not an error; false only for negative arguments or a failed seek or read.
    bool ReadAt(qint64 pos, qint64 length, QByteArray &out) override
    {
        out.clear();
        if (pos < 0 || length < 0)
            return false;
        // The size is taken from the open handle on every call, so records appended by another
        // program since the last read are seen.
        const qint64 size = m_file->size();
        if (pos >= size)
            return true;
        // Clamped to what the file holds: with size 100, pos 90 and length 50, only 10 bytes are
        // read.
        length = qMin(length, size - pos);
        if (!m_file->seek(pos))
            return false;
        out = m_file->read(length);
        return m_file->error() == QFileDevice::NoError;
    }

private:
    QFile *m_file;
};

// Harbour's lock places (hbrdddbf.h, hbrddfpt.h). Its openings on Linux
// take a BSD lock of the whole file besides: shared for a shared opening,
// exclusive for an exclusive one (hbapifs.h, HB_USE_BSDLOCKS).
constexpr qint64 kClipperLockPos = 1000000000LL;  // DBFNTX: header at it, record n at it + n
constexpr qint64 kVfpLockPos = 0x40000000LL;      // DBFCDX without tags: record at it + its offset
constexpr qint64 kVfpTagsLockPos = 0x7ffffffeLL;  // DBFCDX with a production index: record n at it - n
constexpr qint64 kMemoLockPos = 0;


// Tries until the deadline; false when another process kept the bytes.
bool LockWaiting(int fd, qint64 start, qint64 length, int waitMs)
{
    // With waitMs 0 the first attempt is still made and the deadline is already past, so the lock
    // is tried exactly once.
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (FcntlLock(fd, start, length, F_WRLCK))
            return true;
        if (deadline.hasExpired())
            return false;
        // Polls every 20 ms; a held byte range never fails outright before the deadline.
        QThread::msleep(20);
    }
}

void Unlock(int fd, qint64 start, qint64 length) { FcntlLock(fd, start, length, F_UNLCK); }

// An exclusive opening as Harbour's; false while any program has the file open.
bool ExclusiveLock(int fd)
{
    int result;
    do {
        // LOCK_NB makes flock fail at once instead of blocking; only an interruption by a signal
        // (EINTR) is retried.
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result == -1 && errno == EINTR);
    return result == 0;
}

// A shared opening as Harbour's; false when a program holds the file exclusively.
bool ShareLock(int fd)
{
    int result;
    do {
        result = flock(fd, LOCK_SH | LOCK_NB);
    } while (result == -1 && errno == EINTR);
    return result == 0;
}


// Sets or clears one bit of the null-flags area; bit n lives in byte offset + n / 8 at position n
// % 8, so bit 9 is mask 0x02 of the second byte.
void SetBit(QByteArray &record, int offset, int bit, bool on)
{
    // A table with no null-flags area (offset -1) or a field with no bit (-1) is left untouched,
    // so callers can pass them unconditionally.
    if (offset < 0 || bit < 0)
        return;
    char &c = record[offset + bit / 8];
    c = on ? char(uchar(c) | (1u << (bit % 8))) : char(uchar(c) & ~(1u << (bit % 8)));
}

// A decimal number as written: sign, digits, optionally a point and more.
struct TDecimal
{
    // True only for a leading minus; a plus sign or no sign both give false.
    bool Negative = false;
    // Digits before the point with leading zeros stripped, never empty: "007" becomes "7" and ".5"
    // gives "0".
    QString Whole;
    // Digits after the point as written, trailing zeros kept; empty when there is no point or
    // nothing after it.
    QString Fraction;
};

// Accepts "5", "-5.", ".25" and "+0.10"; refuses text with no digits at all ("", "-", "."),
// exponents, spaces and a comma as decimal separator.
bool ParseDecimal(const QString &text, TDecimal &d)
{
    // Group 1 is the sign, group 2 the whole digits, group 3 the fraction; either digit group may
    // be empty but the check below refuses both being empty.
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    d.Negative = m.captured(1) == QLatin1String("-");
    d.Whole = m.captured(2);
    d.Fraction = m.captured(3);
    while (d.Whole.size() > 1 && d.Whole.startsWith(u'0'))
        d.Whole.remove(0, 1);
    if (d.Whole.isEmpty())
        d.Whole = QStringLiteral("0");
    return true;
}

// Day/month/year with slashes is tried first, then the eight-digit form the table itself stores; a
// date QDate rejects fails both.
bool ParseDate(const QString &text, QDate &date)
{
    date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return date.isValid();
}

// The time part is optional and seconds are optional within it; hours need minutes, so "dd/MM/yyyy
// 7" does not match.
bool ParseDateTime(const QString &text, QDate &date, int &ms)
{
    static const QRegularExpression re(QStringLiteral("^(\\S+)(?:\\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || !ParseDate(m.captured(1), date))
        return false;
    // Missing groups are empty and convert to 0, so a date alone gives midnight.
    const int h = m.captured(2).toInt(), mi = m.captured(3).toInt(), s = m.captured(4).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return false;
    // Milliseconds since midnight: 13:05 gives (13 * 60 + 5) * 60 * 1000 = 47100000.
    ms = ((h * 60 + mi) * 60 + s) * 1000;
    return true;
}

} // namespace

// Returns the name of the table's production CDX as found on disk, or the expected name when the
// header's flag bit 0x01 claims one that is not there, or an empty string when there is neither.
QString ProductionIndexOf(const QString &fileName, const TDbfTable &table)
{
    const QFileInfo info(fileName);
    const QDir dir = info.absoluteDir();
    const QString wanted = info.completeBaseName() + QStringLiteral(".cdx");
    // Compared case-insensitively and hidden files included, so "ORDERS.CDX" beside "orders.dbf"
    // is found; the real spelling on disk is returned.
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden))
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    // A flagged table counts as having a production index even when the file is missing, so Open
    // still refuses it.
    if (table.TableFlags() & 0x01)
        return wanted;
    return QString();
}

TDbfWriter::TDbfWriter() = default;
TDbfWriter::~TDbfWriter() { Close(); }

// Closing the handles releases both the flock and every fcntl range this process holds on them, so
// no separate unlock is needed here.
void TDbfWriter::Close()
{
    m_table.Close();
    m_memo.close(); // closing drops this process's locks on the files
    m_file.close();
    m_fileName.clear();
    m_memoFileName.clear();
    m_memoFormat = TDbfMemoFormat::None;
    m_memoError.clear();
}

bool TDbfWriter::Open(const QString &fileName, QString *error, bool exclusive)
{
    // Set before Close because Close does not reset it; Rewrite and Replace read it later to
    // require an exclusive opening.
    m_exclusive = exclusive;
    Close();
    // A directory can be opened by QFile on some systems, so it is refused by name before opening.
    if (QFileInfo(fileName).isDir())
        return Fail(error, QCoreApplication::translate("DbfWriter", "é uma pasta"));
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadWrite)) {
        const QString why = m_file.errorString();
        m_file.setFileName(QString());
        return Fail(error, QCoreApplication::translate("DbfWriter", "não pôde ser aberta para gravação: %1").arg(why));
    }
    // Pipes and devices are refused: the writer seeks and resizes, which a sequential device
    // cannot do.
    if (m_file.isSequential()) {
        Close();
        return Fail(error, QCoreApplication::translate("DbfWriter", "não é um arquivo comum"));
    }
    // Non-blocking: a conflicting opening by another program fails here at once instead of
    // waiting.
    if (exclusive ? !ExclusiveLock(m_file.handle()) : !ShareLock(m_file.handle())) {
        Close();
        return Fail(error, exclusive ? QCoreApplication::translate("DbfWriter", "a tabela está aberta por outro programa; esta operação precisa dela só para si")
                                     : QCoreApplication::translate("DbfWriter", "a tabela está aberta em modo exclusivo por outro programa"));
    }
    m_fileName = fileName;
    // The header first, to know which memo file belongs to it.
    if (!m_table.OpenSources(fileName, std::make_unique<TLockedFileSource>(&m_file), nullptr, TDbfMemoFormat::None,
                             QString(), QString(), error)) {
        Close();
        return false;
    }
    // A production index opens with the table in every program: changing a
    // record without it would leave it wrong, so until it is kept here the
    // table is not written.
    const QString production = ProductionIndexOf(fileName, m_table);
    // m_productionKept is not set anywhere in this file, so with it false any table that has or
    // claims a production CDX is refused before a byte is written.
    if (!production.isEmpty() && !m_productionKept) {
        Close();
        return Fail(error, QCoreApplication::translate("DbfWriter", "a tabela tem o índice de produção %1, que ainda não é mantido aqui; nada é gravado")
                               .arg(production));
    }
    // A missing or unopenable memo file does not fail Open; the reason is kept in m_memoError and
    // reported only when a memo value is written.
    if (m_table.HasMemoFields()) {
        QString expected;
        // m_memoFormat is filled in by FindMemoFile and decides DBT or FPT layout in WriteMemos.
        m_memoFileName = TDbfTable::FindMemoFile(fileName, m_table.Version(), m_memoFormat, &expected);
        if (m_memoFileName.isEmpty()) {
            m_memoError = QCoreApplication::translate("DbfWriter", "arquivo de memos (%1) não encontrado").arg(expected);
        } else {
            m_memo.setFileName(m_memoFileName);
            if (!m_memo.open(QIODevice::ReadWrite)) {
                m_memoError = QCoreApplication::translate("DbfWriter", "arquivo de memos %1 não pôde ser aberto para gravação: %2")
                                  .arg(QFileInfo(m_memoFileName).fileName(), m_memo.errorString());
                m_memoFileName.clear();
            } else if (exclusive ? !ExclusiveLock(m_memo.handle()) : !ShareLock(m_memo.handle())) {
                Close();
                return Fail(error, QCoreApplication::translate("DbfWriter", "o arquivo de memos está aberto em modo exclusivo por outro programa"));
            }
        }
    }
    // The table is opened again, now with the memo source, and checked for consistency.
    if (!Reread(error)) {
        Close();
        return false;
    }
    return true;
}

bool TDbfWriter::Reread(QString *error)
{
    // The memo source is only created when the memo file is open; otherwise the table is given
    // none and the stored memo error instead.
    std::unique_ptr<IDbfSource> memo;
    if (m_memo.isOpen())
        memo = std::make_unique<TLockedFileSource>(&m_memo);
    if (!m_table.OpenSources(m_fileName, std::make_unique<TLockedFileSource>(&m_file), std::move(memo), m_memoFormat,
                             m_memoFileName, m_memoError, error))
        return false;
    // OpenSources builds the table anew, so the Ansi setting has to be applied again after every
    // reread.
    m_table.SetAnsi(m_ansi);
    return CheckConsistent(error);
}

bool TDbfWriter::CheckConsistent(QString *error)
{
    // Harbour counts a shared table's records by the file's size, and
    // writes the header's count after a record is appended: a count the
    // file does not hold is a table cut short or a header that lies, and
    // nothing is written to it. (Records past the count are an append
    // whose header is still to come.)
    if (m_table.HeaderRecordCount() > HeldRecords())
        return Fail(error, QCoreApplication::translate("DbfWriter", "o cabeçalho indica %1 registros e o arquivo tem %2; a tabela não é alterada")
                               .arg(m_table.HeaderRecordCount())
                               .arg(HeldRecords()));
    // Starts at 1 to cover the deletion-flag byte at offset 0.
    int used = 1;
    for (const TDbfField &f : m_table.Fields())
        used = qMax(used, f.Offset + f.Length);
    if (m_table.NullFlagsOffset() >= 0)
        used = qMax(used, m_table.NullFlagsOffset() + m_table.NullFlagsLength());
    // A field or null-flags area running past the record length would make ApplyValue and SetBit
    // write out of bounds, so the table is refused.
    if (used > m_table.RecordLength())
        return Fail(error, QCoreApplication::translate("DbfWriter", "os campos ultrapassam o tamanho do registro"));
    return true;
}

bool TDbfWriter::ApplyValue(const TDbfTable &table, const TDbfField &f, const QString &text, QByteArray &record,
                            QString *error)
{
    const bool vfp = table.IsVisualFoxPro();
    // Offset 0 is the deletion flag, so a field must start at 1 or later and end within the
    // record.
    if (f.Length < 1 || f.Offset < 1 || f.Offset + f.Length > record.size())
        return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 tem tamanho inválido (%2)").arg(f.Name).arg(f.Length));
    char *p = record.data() + f.Offset;
    const int nulls = table.NullFlagsOffset();
    // The literal .NULL. sets the field's null bit and leaves its bytes as they were.
    if (text == QLatin1String(".NULL.")) {
        if (f.NullBit < 0)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 não aceita .NULL.").arg(f.Name));
        SetBit(record, nulls, f.NullBit, true);
        return true;
    }
    // Any other value clears the null bit first, so a previously null field becomes non-null.
    SetBit(record, nulls, f.NullBit, false);
    // Character, varchar and memo values keep their spaces; every other type is trimmed before
    // parsing.
    const QString value = f.Type == 'C' || f.Type == 'V' || f.Type == 'M' ? text : text.trimmed();
    switch (f.Type) {
    case 'C': {
        // Encoded in the table's code page (1252 when Ansi is on); the byte count, not the
        // character count, must fit the field.
        QByteArray bytes;
        if (!table.Encode(value, bytes))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor do campo %1 tem caracteres que a página de código %2 não tem")
                                   .arg(f.Name)
                                   .arg(table.Ansi() ? 1252 : table.CodePage()));
        if (bytes.size() > f.Length)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor do campo %1 tem %2 caracteres; o campo tem %3").arg(f.Name).arg(bytes.size()).arg(f.Length));
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        // Padded with spaces to the field's full length, as character fields are stored.
        std::memset(p + bytes.size(), ' ', size_t(f.Length - bytes.size()));
        return true;
    }
    case 'V': {
        QByteArray bytes;
        if (!table.Encode(value, bytes))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor do campo %1 tem caracteres que a página de código %2 não tem")
                                   .arg(f.Name)
                                   .arg(table.Ansi() ? 1252 : table.CodePage()));
        if (bytes.size() > f.Length)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor do campo %1 tem %2 caracteres; o campo tem %3").arg(f.Name).arg(bytes.size()).arg(f.Length));
        // Zero-filled first so bytes after a short value are zeros.
        std::memset(p, 0, size_t(f.Length));
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        // A shorter value keeps its length in the last byte, marked by its bit.
        if (bytes.size() < f.Length) {
            // For a field of length 10 and the value "abc", bytes 0 to 2 hold the text and byte 9
            // holds 3; this needs both a length bit and a null-flags area.
            if (f.LengthBit < 0 || nulls < 0)
                return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 não tem onde guardar o tamanho do valor").arg(f.Name));
            p[f.Length - 1] = char(bytes.size());
        }
        // The length bit is cleared when the value fills the field exactly, since then the last
        // byte is text, not a length.
        SetBit(record, nulls, f.LengthBit, bytes.size() < f.Length);
        return true;
    }
    case 'N': case 'F': {
        // An empty numeric is stored as all blanks, not as zero.
        if (value.isEmpty()) {
            std::memset(p, ' ', size_t(f.Length));
            return true;
        }
        TDecimal d;
        // More fraction digits than the field has decimals are refused rather than rounded.
        if (!ParseDecimal(value, d))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é numérico: \"%2\" não é um número (use o ponto nas decimais)").arg(f.Name, value));
        if (d.Fraction.size() > f.Decimals)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 aceita %2 casas decimais").arg(f.Name).arg(f.Decimals));
        // The fraction is padded to the field's decimals: for "-3.5" in a field of length 6 with 2
        // decimals, digits becomes "3.50", then "-3.50", then " -3.50" after right-justification.
        QString digits = d.Whole;
        if (f.Decimals > 0)
            digits += u'.' + d.Fraction.leftJustified(f.Decimals, u'0');
        // A value with no non-zero digit gets no minus sign, so "-0.00" is stored as "0.00".
        const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (d.Negative && !zero)
            digits.prepend(u'-');
        if (digits.size() > f.Length)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor %1 não cabe no campo %2 (%3 posições, %4 decimais)")
                                   .arg(value, f.Name)
                                   .arg(f.Length)
                                   .arg(f.Decimals));
        // Right-justified with spaces, so the number ends at the field's last byte.
        const QByteArray bytes = digits.toLatin1().rightJustified(f.Length, ' ');
        std::memcpy(p, bytes.constData(), size_t(f.Length));
        return true;
    }
    case 'L': {
        // Case-insensitive: "t", "y", ".t." give T; "f", "n", ".f." give F; empty gives a blank.
        const QString v = value.toUpper();
        char c;
        if (v.isEmpty())
            c = ' ';
        else if (v == QLatin1String(".T.") || v == QLatin1String("T") || v == QLatin1String("Y"))
            c = 'T';
        else if (v == QLatin1String(".F.") || v == QLatin1String("F") || v == QLatin1String("N"))
            c = 'F';
        else
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é lógico: use .T. ou .F.").arg(f.Name));
        p[0] = c;
        return true;
    }
    case 'D': {
        // Only the eight-character text date is written; other lengths are binary dates and
        // refused.
        if (f.Length != 8)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é uma data binária, não editada aqui").arg(f.Name));
        if (value.isEmpty()) {
            std::memset(p, ' ', 8);
            return true;
        }
        QDate d;
        // Years outside 1 to 9999 are refused since the stored form has exactly four year digits.
        if (!ParseDate(value, d) || d.year() < 1 || d.year() > 9999)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é uma data: \"%2\" não é uma data DD/MM/AAAA").arg(f.Name, value));
        std::memcpy(p, d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), 8);
        return true;
    }
    case 'I': {
        // Any length other than 4 leaves the switch and fails as a field not edited here.
        if (f.Length != 4)
            break;
        bool ok = false;
        // An empty value stores 0; toLongLong is wide enough to notice values past the 32-bit
        // range before the cast.
        const qint64 v = value.isEmpty() ? 0 : value.toLongLong(&ok);
        if (!value.isEmpty() && (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é inteiro de 32 bits: \"%2\" não cabe").arg(f.Name, value));
        Put32(record, f.Offset, quint32(qint32(v)));
        return true;
    }
    case 'B': {
        // Only tables IsVisualFoxPro reports as such, with an eight-byte field, are written as
        // doubles; others fall to the refusal below.
        if (!vfp || f.Length != 8)
            break;
        bool ok = false;
        const double v = value.isEmpty() ? 0.0 : value.toDouble(&ok);
        if (!value.isEmpty() && (!ok || !std::isfinite(v)))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é numérico: \"%2\" não é um número (use o ponto nas decimais)").arg(f.Name, value));
        // The double's bit pattern copied as an integer for Put64.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put64(record, f.Offset, bits);
        return true;
    }
    case 'Y': {
        if (f.Length != 8)
            break;
        TDecimal d;
        // An empty currency value is stored as zero.
        if (value.isEmpty())
            d.Whole = QStringLiteral("0");
        else if (!ParseDecimal(value, d))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é numérico: \"%2\" não é um número (use o ponto nas decimais)").arg(f.Name, value));
        if (d.Fraction.size() > 4)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 aceita %2 casas decimais").arg(f.Name).arg(4));
        bool ok = false;
        // Scaled by 10000 through the text: "12.5" becomes "12" + "5000", giving 125000.
        const QString scaled = d.Whole + d.Fraction.leftJustified(4, u'0');
        const qint64 magnitude = scaled.toLongLong(&ok);
        // More than 18 digits is refused so the value stays within qint64.
        if (!ok || scaled.size() > 18)
            return Fail(error, QCoreApplication::translate("DbfWriter", "o valor %1 não cabe no campo %2").arg(value, f.Name));
        // The sign is applied after conversion; the parsed magnitude is never negative.
        Put64(record, f.Offset, quint64(d.Negative ? -magnitude : magnitude));
        return true;
    }
    case 'T': {
        if (f.Length != 8)
            break;
        // An empty datetime is eight zero bytes.
        if (value.isEmpty()) {
            std::memset(p, 0, 8);
            return true;
        }
        QDate d;
        int ms = 0;
        if (!ParseDateTime(value, d, ms))
            return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é data e hora: \"%2\" não é DD/MM/AAAA HH:MM:SS").arg(f.Name, value));
        // The Julian day number and milliseconds since midnight, each as 32 bits.
        Put32(record, f.Offset, quint32(d.toJulianDay()));
        Put32(record, f.Offset + 4, quint32(ms));
        return true;
    }
    default:
        break;
    }
    // Reached for unknown types and for the numbered types whose length or table kind did not
    // match above.
    return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 (%2) não é editado aqui").arg(f.Name, QString(QLatin1Char(f.Type))));
}

bool TDbfWriter::Build(const QVector<TDbfAssignment> &values, QByteArray &record, QVector<TPendingMemo> &memos,
                       QString *error)
{
    const QVector<TDbfField> &fields = m_table.Fields();
    // Field names are matched case-insensitively; each assignment is applied to the record in
    // turn, so a later assignment of the same field wins.
    for (const TDbfAssignment &a : values) {
        int index = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).Name.compare(a.Field, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            return Fail(error, QCoreApplication::translate("DbfWriter", "a tabela não tem o campo %1").arg(a.Field));
        const TDbfField &f = fields.at(index);
        // Memo values are not written here: they are queued with their field index and written by
        // WriteMemos, which also fills the block number into the record.
        if (f.Type == 'M') {
            if (m_table.MemoFileName().isEmpty())
                return Fail(error, QCoreApplication::translate("DbfWriter", "o campo %1 é memo e a tabela não tem arquivo de memos: %2")
                                       .arg(f.Name, m_table.MemoError()));
            // A null memo only sets its null bit and queues nothing, so no block is written.
            if (a.Value == QLatin1String(".NULL.")) {
                if (!ApplyValue(m_table, f, a.Value, record, error))
                    return false;
                continue;
            }
            // Cleared before queueing so a memo that was null becomes non-null when written.
            SetBit(record, m_table.NullFlagsOffset(), f.NullBit, false);
            TPendingMemo memo{index, {}};
            if (!m_table.Encode(a.Value, memo.Bytes))
                return Fail(error, QCoreApplication::translate("DbfWriter", "o valor do campo %1 tem caracteres que a página de código %2 não tem")
                                       .arg(f.Name)
                                       .arg(m_table.Ansi() ? 1252 : m_table.CodePage()));
            // A DBT memo ends at 0x1A, so a value containing it would read back cut short.
            if (m_memoFormat == TDbfMemoFormat::Dbt && memo.Bytes.contains('\x1A'))
                return Fail(error, QCoreApplication::translate("DbfWriter", "o memo do campo %1 não pode conter o caractere 0x1A (fim de memo)").arg(f.Name));
            memos.append(memo);
            continue;
        }
        if (!ApplyValue(m_table, f, a.Value, record, error))
            return false;
    }
    return true;
}

bool TDbfWriter::WriteAt(QFile &file, qint64 pos, const QByteArray &bytes, QString *error)
{
    // Every write goes through seek, write and flush; a short write is an error.
    tablewrite::BeforeWrite();
    if (!file.seek(pos) || file.write(bytes) != bytes.size() || !file.flush())
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de gravação em %1: %2").arg(QFileInfo(file.fileName()).fileName(), file.errorString()));
    return true;
}

bool TDbfWriter::SyncTable(QString *error)
{
    if (!tablewrite::Sync(m_file))
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de gravação em %1: %2").arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
    return true;
}

bool TDbfWriter::WriteMemos(QVector<TPendingMemo> &memos, QByteArray &record, QString *error)
{
    if (memos.isEmpty())
        return true;
    // Memo blocks are allocated under a lock on byte 0 of the memo file, held until the function
    // returns by the Unlocker below.
    const int fd = m_memo.handle();
    if (!LockWaiting(fd, kMemoLockPos, 1, m_lockWaitMs))
        return Fail(error, QCoreApplication::translate("DbfWriter", "o arquivo de memos está bloqueado por outro programa; tente de novo"));
    struct Unlocker
    {
        int fd;
        ~Unlocker() { Unlock(fd, kMemoLockPos, 1); }
    } unlocker{fd};
    // FPT headers are big-endian with the block size in bytes 6 and 7; DBT headers are
    // little-endian and the block size comes from the table.
    const bool fpt = m_memoFormat == TDbfMemoFormat::Fpt;
    QByteArray head;
    if (!m_memo.seek(0) || (head = m_memo.read(8)).size() < 8)
        return Fail(error, QCoreApplication::translate("DbfWriter", "arquivo de memos curto demais ou ilegível"));
    const qint64 blockSize = fpt ? qint64((uchar(head.at(6)) << 8) | uchar(head.at(7))) : qint64(m_table.MemoBlockSize());
    if (blockSize < 1)
        return Fail(error, QCoreApplication::translate("DbfWriter", "arquivo de memos com tamanho de bloco inválido"));
    // The first four header bytes hold the next free block number.
    quint64 next = fpt ? Be32(head, 0) : Le32(head, 0);
    const qint64 size = m_memo.size();
    // The next free block must lie at the file's end (a DBT memo's closing
    // mark may run a byte into it): one before would overwrite memos in use.
    if (next == 0 || qint64(next) * blockSize + blockSize <= size)
        return Fail(error, QCoreApplication::translate("DbfWriter", "o arquivo de memos indica o próximo bloco livre (%1) dentro dos dados; não é alterado").arg(next));
    // Each memo is appended at the current next block and next advances past it; an empty value
    // writes no block and stores block 0.
    for (TPendingMemo &m : memos) {
        const TDbfField &f = m_table.Fields().at(m.Field);
        quint64 block = 0;
        if (!m.Bytes.isEmpty()) {
            QByteArray data;
            qint64 blocks;
            if (fpt) {
                // FPT block header: a type of 1 (text) and the data length, both big-endian, then
                // the text; 100 bytes with blocks of 64 take (108 + 63) / 64 = 2 blocks.
                data = QByteArray(8, '\0');
                PutBe32(data, 0, 1); // text
                PutBe32(data, 4, quint32(m.Bytes.size()));
                data += m.Bytes;
                blocks = (data.size() + blockSize - 1) / blockSize;
            } else {
                // DBT memos end with two 0x1A bytes.
                data = m.Bytes + QByteArray("\x1A\x1A");
                // Counted so the first 0x1A fits: with blocks of 512, 511 bytes take 1 block (the
                // second mark spills a byte into the next one) and 512 bytes take 2.
                blocks = (m.Bytes.size() + blockSize) / blockSize;
            }
            // Block numbers are stored in 32 bits, so allocation past that is refused before
            // anything is written.
            if (next + quint64(blocks) > 0xFFFFFFFFull)
                return Fail(error, QCoreApplication::translate("DbfWriter", "o arquivo de memos está cheio"));
            if (!WriteAt(m_memo, qint64(next) * blockSize, data, error))
                return false;
            block = next;
            next += quint64(blocks);
        }
        char *p = record.data() + f.Offset;
        // A four-byte memo field holds the block number in binary; a wider one holds it as
        // right-aligned decimal text, all blanks for block 0.
        if (f.Length == 4) {
            Put32(record, f.Offset, quint32(block));
        } else {
            const QByteArray digits = block ? QByteArray::number(block) : QByteArray();
            if (digits.size() > f.Length)
                return Fail(error, QCoreApplication::translate("DbfWriter", "o número do bloco de memo não cabe no campo %1").arg(f.Name));
            const QByteArray text = digits.rightJustified(f.Length, ' ');
            std::memcpy(p, text.constData(), size_t(f.Length));
        }
    }
    // The new next-free block is written only after all memo data, then synced, so the header
    // never points past data that is not yet on disk.
    QByteArray newHead(4, '\0');
    if (fpt)
        PutBe32(newHead, 0, quint32(next));
    else
        Put32(newHead, 0, quint32(next));
    // The blocks on the disk before the record points at them.
    if (!WriteAt(m_memo, 0, newHead, error))
        return false;
    if (!tablewrite::Sync(m_memo))
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de gravação em %1: %2").arg(QFileInfo(m_memo.fileName()).fileName(), m_memo.errorString()));
    return true;
}

qint64 TDbfWriter::HeldRecords() const
{
    // Integer division drops the end-of-file mark and any partial record: header 98, record 50 and
    // a file of 249 bytes give 151 / 50 = 3.
    return (m_file.size() - m_table.HeaderLength()) / m_table.RecordLength();
}

bool TDbfWriter::HasTags() const
{
    // DBFCDX locks further down the file when the table has a production index.
    return (m_table.TableFlags() & 0x01) != 0;
}

bool TDbfWriter::LockRecord(qint64 recno, QString *error)
{
    // Both drivers' record locks: a program of either kind that holds the
    // record (or the whole file) makes this wait.
    const int fd = m_file.handle();
    // The Clipper-style place is taken first; a record n is the byte at kClipperLockPos + n.
    if (!LockWaiting(fd, kClipperLockPos + recno, 1, m_lockWaitMs))
        return Fail(error, QCoreApplication::translate("DbfWriter", "o registro %1 está bloqueado por outro programa (esperei %2 s); nada foi gravado")
                               .arg(recno)
                               .arg(m_lockWaitMs / 1000.0));
    // With header 98, record length 50 and no production index, record 3 locks kVfpLockPos + 2 *
    // 50 + 98; with one, kVfpTagsLockPos - 3.
    const qint64 fox = HasTags() ? kVfpTagsLockPos - recno
                                   : kVfpLockPos + (recno - 1) * m_table.RecordLength() + m_table.HeaderLength();
    if (!LockWaiting(fd, fox, 1, m_lockWaitMs)) {
        // The first lock is released when the second cannot be had, so a failure leaves nothing
        // held.
        Unlock(fd, kClipperLockPos + recno, 1);
        return Fail(error, QCoreApplication::translate("DbfWriter", "o registro %1 está bloqueado por outro programa (esperei %2 s); nada foi gravado")
                               .arg(recno)
                               .arg(m_lockWaitMs / 1000.0));
    }
    return true;
}

void TDbfWriter::UnlockRecord(qint64 recno)
{
    const int fd = m_file.handle();
    Unlock(fd, kClipperLockPos + recno, 1);
    const qint64 fox = HasTags() ? kVfpTagsLockPos - recno
                                   : kVfpLockPos + (recno - 1) * m_table.RecordLength() + m_table.HeaderLength();
    Unlock(fd, fox, 1);
}

bool TDbfWriter::LockHeader(QString *error)
{
    const int fd = m_file.handle();
    // The header locks are the base lock places themselves, one byte each, taken in the same order
    // as a record's.
    if (!LockWaiting(fd, kClipperLockPos, 1, m_lockWaitMs))
        return Fail(error, QCoreApplication::translate("DbfWriter", "o cabeçalho da tabela está bloqueado por outro programa; nada foi gravado"));
    const qint64 fox = HasTags() ? kVfpTagsLockPos : kVfpLockPos;
    if (!LockWaiting(fd, fox, 1, m_lockWaitMs)) {
        Unlock(fd, kClipperLockPos, 1);
        return Fail(error, QCoreApplication::translate("DbfWriter", "o cabeçalho da tabela está bloqueado por outro programa; nada foi gravado"));
    }
    return true;
}

void TDbfWriter::UnlockHeader()
{
    const int fd = m_file.handle();
    Unlock(fd, kClipperLockPos, 1);
    Unlock(fd, HasTags() ? kVfpTagsLockPos : kVfpLockPos, 1);
}

bool TDbfWriter::WriteHeader(qint64 count, QString *error)
{
    // The last-update date and the count, as Harbour writes them: the year
    // less 1900 in dBase tables, the year's last two digits in FoxPro's.
    const QDate today = QDate::currentDate();
    // Header bytes 1 to 3 take the date and bytes 4 to 7 the count, written as one seven-byte
    // block at offset 1.
    QByteArray bytes(7, '\0');
    bytes[0] = char(m_table.IsVisualFoxPro() ? today.year() % 100 : today.year() - 1900);
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    Put32(bytes, 3, quint32(count));
    return WriteAt(m_file, 1, bytes, error);
}

bool TDbfWriter::RunKeepers(qint64 recno, const QByteArray &before, const QByteArray &after, QString *error)
{
    // Every keeper prepares its keys from the record before and after; the first failure stops the
    // change before anything is written.
    for (IDbfIndexKeeper *k : m_keepers)
        if (!k->Prepare(m_table, recno, before, after, error))
            return false;
    return true;
}

bool TDbfWriter::StageKeepers(qint64 recno, const QByteArray &record, QString *error)
{
    // Keepers staged earlier in the list are abandoned when a later one fails to stage.
    for (qsizetype i = 0; i < m_keepers.size(); ++i)
        if (!m_keepers.at(i)->Stage(m_table, recno, record, error)) {
            for (qsizetype j = 0; j < i; ++j)
                m_keepers.at(j)->Abandon();
            return false;
        }
    return true;
}

void TDbfWriter::AbandonKeepers()
{
    for (IDbfIndexKeeper *k : m_keepers)
        k->Abandon();
}

bool TDbfWriter::CommitKeepers(QString *error)
{
    // Every index switched first, one small write each, so that the record
    // and its indexes are out of step for as short a time as can be; then
    // each tidied, its lock let go (also after a failure).
    qsizetype committed = 0;
    bool ok = true;
    for (; ok && committed < m_keepers.size(); ++committed)
        ok = m_keepers.at(committed)->Commit(m_table, error);
    // Keepers never reached by a commit are abandoned, releasing what they staged.
    for (qsizetype i = committed; i < m_keepers.size(); ++i)
        m_keepers.at(i)->Abandon();
    // Every committed keeper is settled even after a failure; only the first error is kept.
    for (qsizetype i = 0; i < committed; ++i) {
        QString why;
        if (!m_keepers.at(i)->Settle(&why) && ok) {
            ok = false;
            if (error)
                *error = why;
        }
    }
    // The table read again, with the record just written.
    return ok && Reread(error);
}

bool TDbfWriter::LockAndRead(qint64 recno, QByteArray &record, QString *error)
{
    // Rereads before the range check so records appended elsewhere since the last read can be
    // addressed.
    if (!IsOpen())
        return Fail(error, QCoreApplication::translate("DbfWriter", "a tabela não está aberta"));
    if (!Reread(error))
        return false;
    // recno is 1-based; RecordCount comes from the table as just read.
    if (recno < 1 || recno > m_table.RecordCount())
        return Fail(error, QCoreApplication::translate("DbfWriter", "registro %1 inexistente (a tabela tem %2)").arg(recno).arg(m_table.RecordCount()));
    if (!LockRecord(recno, error))
        return false;
    // Read again under the lock: what the other program wrote before it let go.
    if (Reread(error) && m_table.ReadRecord(recno - 1, record, error))
        return true;
    // On failure the record lock is released here; on success it stays held for the caller.
    UnlockRecord(recno);
    return false;
}

bool TDbfWriter::FinishRecord(QString *error)
{
    // The indexes are committed and the table synced before the header is stamped, so the date and
    // count follow the record.
    if (!CommitKeepers(error) || !SyncTable(error))
        return false;
    // The header keeps its existing count; only the date changes after an edit or deletion.
    if (!LockHeader(error))
        return false;
    const bool ok = WriteHeader(m_table.HeaderRecordCount(), error);
    UnlockHeader();
    return ok;
}

bool TDbfWriter::SetValues(qint64 recno, const QVector<TDbfAssignment> &values, QString *error)
{
    // Order of steps: lock and read, build the new record, prepare keys, write memos and stage the
    // keys, write the record, then commit the keys and stamp the header.
    QByteArray before;
    if (!LockAndRead(recno, before, error))
        return false;
    // The record lock is released when this goes out of scope, on every return path.
    const RecordUnlock unlock{this, recno};
    QByteArray after = before;
    QVector<TPendingMemo> memos;
    if (!Build(values, after, memos, error))
        return false;
    // The keys are worked out before anything is written (memo values take
    // no part in index keys here: a key over a memo is refused by the keeper).
    if (!RunKeepers(recno, before, after, error))
        return false;
    if (!WriteMemos(memos, after, error) || !StageKeepers(recno, after, error))
        return false;
    // A failed record write abandons the staged index pages so the indexes stay as they were.
    if (!WriteAt(m_file, m_table.HeaderLength() + (recno - 1) * m_table.RecordLength(), after, error)) {
        AbandonKeepers();
        return false;
    }
    return FinishRecord(error);
}

bool TDbfWriter::SetDeleted(qint64 recno, bool deleted, QString *error)
{
    QByteArray before;
    if (!LockAndRead(recno, before, error))
        return false;
    const RecordUnlock unlock{this, recno};
    QByteArray after = before;
    // Byte 0 of a record is its deletion flag: '*' deleted, ' ' live.
    after[0] = deleted ? '*' : ' ';
    if (!RunKeepers(recno, before, after, error) || !StageKeepers(recno, after, error))
        return false;
    // Only that one byte is written, leaving the rest of the record as it is on disk.
    if (!WriteAt(m_file, m_table.HeaderLength() + (recno - 1) * m_table.RecordLength(), QByteArray(1, after.at(0)), error)) {
        AbandonKeepers();
        return false;
    }
    return FinishRecord(error);
}

bool TDbfWriter::Append(const QVector<TDbfAssignment> &values, qint64 *recno, QString *error)
{
    // Appends one record after those the file holds and returns its 1-based number in recno when
    // given.
    if (!IsOpen())
        return Fail(error, QCoreApplication::translate("DbfWriter", "a tabela não está aberta"));
    if (!Reread(error))
        return false;
    // Tables with automatic numbering are refused since the counters are not advanced here.
    if (m_table.HasAutoIncrement())
        return Fail(error, QCoreApplication::translate("DbfWriter", "a tabela tem campos de numeração automática; registros não são incluídos aqui"));
    // The header lock keeps other appenders out until the count is written.
    if (!LockHeader(error))
        return false;
    struct Unlocker
    {
        TDbfWriter *w;
        ~Unlocker() { w->UnlockHeader(); }
    } unlocker{this};
    // Read again under the header lock so the record count includes appends finished by others
    // while waiting for it.
    if (!Reread(error))
        return false;
    // Counted from the file's size, not the header, so a record appended elsewhere whose count is
    // not yet written is not overwritten.
    const qint64 n = HeldRecords() + 1;
    // A blank record as Harbour makes one: blanks in text, numbers, logicals,
    // dates and memo numbers, zero bytes in the binary fields.
    QByteArray record(m_table.RecordLength(), '\0');
    // Starts as zeros with the deletion flag blank; text-like fields and ten-byte memo pointers
    // are then set to spaces.
    record[0] = ' ';
    for (const TDbfField &f : m_table.Fields()) {
        const bool blank = f.Type == 'C' || f.Type == 'N' || f.Type == 'F' || f.Type == 'L'
            || (f.Type == 'D' && f.Length == 8) || (f.Length == 10 && DbfFieldUsesMemo(f, m_table.IsVisualFoxPro()));
        std::memset(record.data() + f.Offset, blank ? ' ' : '\0', size_t(f.Length));
    }
    QVector<TPendingMemo> memos;
    if (!Build(values, record, memos, error))
        return false;
    // An empty "before" tells the keepers the record is new.
    if (!RunKeepers(n, QByteArray(), record, error))
        return false;
    // The record lock is taken after the keys are prepared and is released before the header lock,
    // as the unlockers are destroyed in reverse order.
    if (!LockRecord(n, error))
        return false;
    struct RecordUnlocker
    {
        TDbfWriter *w;
        qint64 recno;
        ~RecordUnlocker() { w->UnlockRecord(recno); }
    } recordUnlocker{this, n};
    if (!WriteMemos(memos, record, error) || !StageKeepers(n, record, error))
        return false;
    // The record and the end-of-file mark in one write: the file grows by
    // a whole record or not at all.
    const qint64 at = m_table.HeaderLength() + (n - 1) * m_table.RecordLength();
    // The record and the end-of-file mark in one write: the file grows by a whole record or not at
    // all.
    if (!WriteAt(m_file, at, record + QByteArray(1, '\x1A'), error)) {
        AbandonKeepers();
        return false;
    }
    // Anything past the mark (a file that had more) cut off, the count
    // written, then the indexes switched to the pages staged for it.
    if (m_file.size() != at + record.size() + 1) {
        // Only when the file was longer is it cut to end just after the new mark.
        tablewrite::BeforeWrite();
        if (!m_file.resize(at + record.size() + 1)) {
            AbandonKeepers();
            return Fail(error, QCoreApplication::translate("DbfWriter", "erro de gravação em %1: %2").arg(QFileInfo(m_fileName).fileName(), m_file.errorString()));
        }
    }
    // The header count is set to the new record number, not incremented, matching the held-records
    // count above.
    if (!WriteHeader(n, error)) {
        AbandonKeepers();
        return false;
    }
    // The indexes switch to the staged pages only after the count is on disk.
    if (!CommitKeepers(error) || !SyncTable(error))
        return false;
    if (recno)
        *recno = n;
    return true;
}

// Keeps the records not marked deleted; kept receives how many.
bool TDbfWriter::Pack(const QString &backup, qint64 *kept, QString *error) { return Rewrite(backup, false, kept, error); }

bool TDbfWriter::Zap(const QString &backup, QString *error) { return Rewrite(backup, true, nullptr, error); }

// Builds the new file in memory from the current one: its header as it was, the kept records, an
// end-of-file mark, then today's date and the new count in the header.
bool TDbfWriter::Rewrite(const QString &backup, bool all, qint64 *kept, QString *error)
{
    if (!IsOpen() || !m_exclusive)
        return Fail(error, QCoreApplication::translate("DbfWriter", "o pack precisa da tabela aberta só para si"));
    if (!Reread(error))
        return false;
    const qint64 count = m_table.RecordCount();
    // The backup first, whole; the table is not touched if it fails.
    QByteArray whole;
    // The whole file is read first, both as the backup's contents and as a check that it reads
    // completely.
    if (!m_file.seek(0) || (whole = m_file.readAll()).size() != m_file.size())
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de leitura em %1").arg(QFileInfo(m_fileName).fileName()));
    // The header is copied unchanged, so fields, flags and header length stay the same.
    QByteArray packed = whole.left(m_table.HeaderLength());
    qint64 left = 0;
    QByteArray record;
    // For a zap the loop runs zero times and only the header and the mark are written.
    for (qint64 r = 0; r < (all ? 0 : count); ++r) {
        if (!m_table.ReadRecord(r, record, error))
            return false;
        if (all || TDbfTable::IsDeleted(record))
            continue;
        packed += record;
        ++left;
    }
    packed += '\x1A';
    const QDate today = QDate::currentDate();
    // Same date encoding as WriteHeader: the year modulo 100 for tables IsVisualFoxPro reports as
    // such, the year less 1900 otherwise.
    packed[1] = char(m_table.IsVisualFoxPro() ? today.year() % 100 : today.year() - 1900);
    packed[2] = char(today.month());
    packed[3] = char(today.day());
    // Bytes 4 to 7 take the number of records kept.
    Put32(packed, 4, quint32(left));
    if (!WriteOver(whole, packed, backup, error))
        return false;
    if (kept)
        *kept = left;
    return true;
}

bool TDbfWriter::Replace(const QByteArray &bytes, const QString &backup, QString *error)
{
    // Writes the given bytes as the whole new table, after the current one is saved to backup.
    if (!IsOpen() || !m_exclusive)
        return Fail(error, QCoreApplication::translate("DbfWriter", "a mudança de estrutura precisa da tabela aberta só para si"));
    QByteArray whole;
    return ReadWhole(whole, error) && WriteOver(whole, bytes, backup, error);
}

// Fails when the read returns fewer bytes than the file's size.
bool TDbfWriter::ReadWhole(QByteArray &bytes, QString *error)
{
    if (!IsOpen() || !m_file.seek(0) || (bytes = m_file.readAll()).size() != m_file.size())
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de leitura em %1").arg(QFileInfo(m_fileName).fileName()));
    return true;
}

bool TDbfWriter::WriteOver(const QByteArray &whole, const QByteArray &bytes, const QString &backup, QString *error)
{
    // The backup first, whole and on the disk; the table is not touched if it fails.
    QSaveFile copy(backup);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed backup
    // leaves no partial copy under the backup's name.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(whole) != whole.size() || !copy.commit())
        return Fail(error, QCoreApplication::translate("DbfWriter", "a cópia de segurança %1 não pôde ser gravada: %2")
                               .arg(backup, copy.errorString()));
    // Written over the table where it lies, so that the exclusive opening
    // holds until the caller has rebuilt the indexes; the backup is whole.
    tablewrite::BeforeWrite();
    // Written through the same handle, then cut to the new length and synced; the flock on that
    // handle is kept throughout.
    if (!m_file.seek(0) || m_file.write(bytes) != bytes.size() || !m_file.resize(bytes.size()) || !tablewrite::Sync(m_file))
        return Fail(error, QCoreApplication::translate("DbfWriter", "erro de gravação em %1 (a cópia de segurança %2 tem a tabela como era): %3")
                               .arg(QFileInfo(m_fileName).fileName(), backup, m_file.errorString()));
    // The table is reread from the new bytes so later calls see the new structure and count.
    return Reread(error);
}

} // namespace vorn
