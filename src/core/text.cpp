/*
 * Reads, decodes, encodes and writes text files and compares names without case. Bytes are
 * classified by TextEncodingOf: strict UTF-8 when valid, otherwise Windows-1252, or IBM850 when
 * asked. They are then decoded into DecodedText, which records whether a UTF-8 mark led. Writing
 * goes the other way. EncodeText confirms its output by a round trip, and WriteFileAtomically
 * replaces the file through QSaveFile and restores mode and owner. IsValidUtf8 skips ASCII runs
 * with a word-at-a-time or AVX2 scan, chosen once per process. Files are opened only when they are
 * regular files, so a FIFO or a folder name fails instead of blocking.
 */
#include "core/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QtAlgorithms>
#include <algorithm>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vorn {

namespace {

const char *codecName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Windows1252: return "windows-1252";
    case TextEncoding::Ibm850: return "IBM850";
    }
    // A value outside the enum falls back on UTF-8.
    return "UTF-8";
}

} // namespace

QString DecodeBytes(const QByteArray &bytes, TextEncoding encoding)
{
    // UTF-8 is decoded by Qt directly, without a converter lookup.
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(codecName(encoding));
    if (!decoder.isValid()) // Qt without ICU: keep the text readable at least
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray EncodeText(const QString &text, TextEncoding encoding, bool *ok)
{
    if (encoding == TextEncoding::Utf8) {
        if (ok)
            *ok = true;
        return text.toUtf8();
    }
    // Stateless keeps no conversion state between calls, so each text is encoded on its own.
    QStringEncoder encoder(codecName(encoding), QStringEncoder::Flag::Stateless);
    if (!encoder.isValid()) {
        if (ok)
            *ok = false;
        // Without a converter, ok is false, so callers that check it do not write these Latin-1
        // bytes.
        return text.toLatin1();
    }
    QByteArray out = encoder.encode(text);
    bool fine = !encoder.hasError();
    // The ICU converters substitute unmappable characters without always
    // flagging an error: a round trip tells for certain.
    if (fine && DecodeBytes(out, encoding) != text)
        fine = false;
    if (ok)
        *ok = fine;
    return out;
}

bool CanEncode(const QString &text, TextEncoding encoding)
{
    bool ok = false;
    // This costs a full conversion plus the round-trip decode inside EncodeText.
    EncodeText(text, encoding, &ok);
    return ok;
}

namespace {

// The ASCII bytes at the start of [p, p + n): eight at a time, and where the
// first other byte is from its word's high bits.
qsizetype asciiPrefixPlain(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        // An example on a little-endian machine: bytes 41 42 C3 ... leave bit 23 as the lowest set
        // bit of high. 23 / 8 = 2, so the prefix is two bytes.
        if (const quint64 high = word & 0x8080808080808080ULL) // the first byte is the lowest, or the highest
            return i + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? qCountTrailingZeroBits(high) : qCountLeadingZeroBits(high)) / 8;
    }
    // The last fewer than eight bytes are checked one at a time.
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

#if defined(__x86_64__) || defined(__i386__)
// The same, 64 bytes at a time.
__attribute__((target("avx2"))) qsizetype asciiPrefixAvx2(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
    for (; n - i >= 64; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 32));
        // OR-ing the halves tests all 64 bytes with one mask. Bit k of a half's mask is set when
        // byte k has its top bit, so the lowest set bit gives the offset.
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) {
            if (const quint32 m = quint32(_mm256_movemask_epi8(a)))
                return i + qCountTrailingZeroBits(m);
            return i + 32 + qCountTrailingZeroBits(quint32(_mm256_movemask_epi8(b)));
        }
    }
    // The remaining fewer than 64 bytes go to the plain scan.
    return i + asciiPrefixPlain(p + i, n - i);
}
#endif

qsizetype asciiPrefix(const unsigned char *p, qsizetype n)
{
#if defined(__x86_64__) || defined(__i386__)
    // A static local is initialised once, so the CPU is queried on the first call only.
    static const auto prefix = (__builtin_cpu_init(), __builtin_cpu_supports("avx2")) ? &asciiPrefixAvx2 : &asciiPrefixPlain;
    return prefix(p, n);
#else
    return asciiPrefixPlain(p, n);
#endif
}

} // namespace

bool IsValidUtf8(const QByteArray &bytes)
{
    // Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (;;) {
        // ASCII runs are skipped in bulk, so the code below runs only at a lead byte of 0x80 or
        // more.
        i += asciiPrefix(p + i, n - i);
        if (i >= n)
            return true;
        const unsigned char c = p[i];
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall to the else branch. C0 and C1 could only
        // start overlong two-byte forms.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // E0 needs A0 or above (otherwise overlong), and ED stops at 9F, which keeps out
            // surrogates. F0 and F4 narrow the range the same way, against overlong forms and
            // against values above U+10FFFF.
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // The sequence must end inside the input. For example, with n = 2, a lead E2 at i = 1
        // needs two more bytes, and 3 >= 2 rejects it.
        if (i + extra >= n)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += extra + 1;
    }
}

TextEncoding TextEncodingOf(const QByteArray &bytes, bool oem)
{
    if (oem)
        return TextEncoding::Ibm850;
    // Empty or pure-ASCII input counts as UTF-8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

namespace {

// Characters a text in a Latin language plausibly holds: accented letters,
// the usual signs and quotes, and (for DOS screens) boxes and shades.
bool plausibleCharacter(char16_t c)
{
    if (c >= 0x2500 && c <= 0x259F)
        return true;
    switch (c) {
    case 0x20AC: case 0x2026: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2013: case 0x2014:
    case 0x2022: case 0xAB: case 0xBB: case 0xB0: case 0xAA: case 0xBA: case 0xA0: case 0xA9:
        return true;
    // These code points inside C0 to FF are kept out of the plausible set; every other code point
    // from C0 to FF counts.
    case 0xC6: case 0xE6: case 0xD0: case 0xF0: case 0xDE: case 0xFE: case 0xD7: case 0xF7: case 0xD8: case 0xF8:
        return false;
    default:
        return c >= 0xC0 && c <= 0xFF;
    }
}

bool isBox(char16_t c) { return c >= 0x2500 && c <= 0x259F; }

struct HighBytes
{
    // These hold the character each high byte 0x80 + b decodes to in each encoding. The value is 0
    // when the decode is not exactly one UTF-16 unit.
    char16_t oem[128];
    char16_t ansi[128];
    HighBytes()
    {
        for (int b = 0; b < 128; ++b) {
            const QByteArray one(1, char(0x80 + b));
            const QString o = DecodeBytes(one, TextEncoding::Ibm850), a = DecodeBytes(one, TextEncoding::Windows1252);
            oem[b] = o.size() == 1 ? o.at(0).unicode() : 0;
            ansi[b] = a.size() == 1 ? a.at(0).unicode() : 0;
        }
    }
};

} // namespace

bool LooksLikeOemText(const QByteArray &bytes)
{
    // Valid UTF-8 is never taken for OEM text.
    if (IsValidUtf8(bytes))
        return false;
    // The table is built once, on the first call, by decoding each of the 128 high bytes.
    static const HighBytes table;
    const auto oemOf = [&](qsizetype i) -> char16_t {
        if (i < 0 || i >= bytes.size())
            return 0;
        const auto b = static_cast<unsigned char>(bytes.at(i));
        return b < 0x80 ? 0 : table.oem[b - 0x80];
    };
    qsizetype dosOnly = 0, ansiOnly = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0x80)
            continue;
        const char16_t oem = table.oem[b - 0x80];
        // A high byte plausible in only one encoding votes for it. A byte plausible in both, or in
        // neither, does not vote.
        bool dos = plausibleCharacter(oem), ansi = plausibleCharacter(table.ansi[b - 0x80]);
        if (isBox(oem)) {
            // A box is drawn with its neighbours; letters seldom come three alike.
            const bool inRun = (i >= 2 && bytes.at(i - 1) == bytes.at(i) && bytes.at(i - 2) == bytes.at(i)) ||
                               (i >= 1 && i + 1 < bytes.size() && bytes.at(i - 1) == bytes.at(i) && bytes.at(i + 1) == bytes.at(i)) ||
                               (i + 2 < bytes.size() && bytes.at(i + 1) == bytes.at(i) && bytes.at(i + 2) == bytes.at(i));
            // A box counts for DOS only in a run of three equal bytes or next to another box. A
            // run also takes away its vote for ANSI.
            dos = inRun || isBox(oemOf(i - 1)) || isBox(oemOf(i + 1));
            if (inRun)
                ansi = false;
        }
        if (dos && !ansi)
            ++dosOnly;
        else if (ansi && !dos)
            ++ansiOnly;
    }
    // For example, 3 DOS-only against 1 ANSI-only gives true (3 >= 2 and 3 > 2), while 4 against 2
    // gives false (4 is not above 4).
    return dosOnly >= 2 && dosOnly > 2 * ansiOnly;
}

DecodedText DecodeTextBytes(const QByteArray &bytes, bool oem)
{
    DecodedText out;
    out.encoding = TextEncodingOf(bytes, oem);
    // The mark is only a mark in UTF-8 text; in any other file these three
    // bytes are text and are written back as they were.
    out.utf8Bom = out.encoding == TextEncoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    // The mark is cut off before decoding, so the text never starts with U+FEFF.
    out.text = out.encoding == TextEncoding::Utf8 ? QString::fromUtf8(out.utf8Bom ? bytes.mid(3) : bytes)
                                                  : DecodeBytes(bytes, out.encoding);
    return out;
}

DecodedText DecodeTextBytes(const QByteArray &bytes) { return DecodeTextBytes(bytes, false); }

bool HasNulBytes(const QByteArray &head)
{
    // Only the first kBinaryProbeSize bytes are checked. Shorter input is checked whole.
    return QByteArrayView(head).first(std::min(head.size(), kBinaryProbeSize)).contains('\0');
}

bool LooksBinary(const QByteArray &bytes)
{
    if (HasNulBytes(bytes))
        return true;
    if (IsValidUtf8(bytes))
        return false; // without decoding a large file only to learn that
    const DecodedText decoded = DecodeTextBytes(bytes);
    bool ok = false;
    // Non-UTF-8 bytes count as binary when the encoding reports a failure. They also count as
    // binary when decoding and re-encoding in the detected encoding does not give the same bytes
    // back.
    return EncodeText(decoded.text, decoded.encoding, &ok) != bytes || !ok;
}

QString OemToText(const QByteArray &bytes) { return DecodeBytes(bytes, TextEncoding::Ibm850); }
QByteArray TextToOem(const QString &text) { return EncodeText(text, TextEncoding::Ibm850); }

TextEncoding EncodingForWriting(const QString &text, TextEncoding readEncoding)
{
    if (readEncoding == TextEncoding::Utf8)
        return TextEncoding::Utf8;
    // A UTF-8 text stays UTF-8. Otherwise the read encoding is kept only when every character
    // fits, so a Windows-1252 file that gained an unmappable character is written as UTF-8.
    return CanEncode(text, readEncoding) ? readEncoding : TextEncoding::Utf8;
}

LineEnd DetectLineEnd(const QString &text, LineEnd fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The first line break decides: CR followed by LF is CrLf, and a lone CR is Cr. A text
        // without breaks gets the fallback.
        if (text.at(i) == u'\r')
            return (i + 1 < text.size() && text.at(i + 1) == u'\n') ? LineEnd::CrLf : LineEnd::Cr;
        if (text.at(i) == u'\n')
            return LineEnd::Lf;
    }
    return fallback;
}

LineEnd DetectLineEnd(QByteArrayView text, LineEnd fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            return (i + 1 < text.size() && text[i + 1] == '\n') ? LineEnd::CrLf : LineEnd::Cr;
        if (text[i] == '\n')
            return LineEnd::Lf;
    }
    return fallback;
}

namespace {

// Calls `line(start, end, characters)` for each line of UTF-8 text (the end
// before its line break).
template <typename F>
void forEachUtf8Line(QByteArrayView text, F line)
{
    qsizetype start = 0, characters = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        // CR LF counts as one break. A trailing break still yields one last empty line, starting
        // at n.
        if (c == '\n' || c == '\r') {
            line(start, i, characters);
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
            characters = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    line(start, n, characters);
}

} // namespace

qsizetype LongestLine(QByteArrayView utf8)
{
    qsizetype longest = 0;
    forEachUtf8Line(utf8, [&](qsizetype, qsizetype, qsizetype characters) { longest = std::max(longest, characters); });
    return longest;
}

QByteArray BreakLongLines(QByteArrayView utf8, qsizetype limit, QByteArrayView lineEnd)
{
    // A limit below 1 returns the input unchanged.
    if (limit < 1)
        return utf8.toByteArray();
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / limit * lineEnd.size() + 16);
    qsizetype copied = 0; // bytes of `utf8` already in `out`
    forEachUtf8Line(utf8, [&](qsizetype start, qsizetype end, qsizetype characters) {
        // A line within the limit is not appended here. It reaches out later, together with the
        // next long line or the final append, through copied.
        if (characters <= limit)
            return;
        out.append(utf8.sliced(copied, start - copied));
        qsizetype piece = start, counted = 0;
        for (qsizetype i = start; i < end; ++i) {
            if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                continue; // inside a character
            // A break goes only before the start of a character, so a multibyte character is never
            // split. For example, with limit 3, "abcdefg" becomes abc, def and g, with lineEnd
            // between them.
            if (counted == limit) {
                out.append(utf8.sliced(piece, i - piece));
                out.append(lineEnd);
                piece = i;
                counted = 0;
            }
            ++counted;
        }
        out.append(utf8.sliced(piece, end - piece));
        copied = end;
    });
    // The bytes after the last broken line, or the whole input when no line was long, are copied
    // here.
    out.append(utf8.sliced(copied));
    return out;
}

QString LineEndText(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::CrLf: return QStringLiteral("\r\n");
    case LineEnd::Lf: return QStringLiteral("\n");
    case LineEnd::Cr: return QStringLiteral("\r");
    }
    // A value outside the enum gets CR LF.
    return QStringLiteral("\r\n");
}

QString NormalizeLineEnds(const QString &text, LineEnd lineEnd)
{
    const QString eol = LineEndText(lineEnd);
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF, a lone CR and a lone LF each become one eol. For example, "a\r\nb\rc\n" with Lf
        // gives "a\nb\nc\n".
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += eol;
        } else if (c == u'\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

int OpenRegularFileForReading(const QString &fileName)
{
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer; with it
    // the open returns at once and fstat tells what the name is.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The cause is taken before close, and errno is set after it, so close cannot change what
        // the caller reads. If fstat fails, st stays zeroed and the cause is EINVAL.
        const int cause = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = cause;
        return -1;
    }
    // Blocking mode comes back on, so later reads wait for data as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularFile(QFile &file, QString *error)
{
    const QString fileName = file.fileName();
    const int fd = OpenRegularFileForReading(fileName);
    if (fd < 0) {
        // The errno values set by OpenRegularFileForReading for a non-regular name get their own
        // message. Every other error uses strerror.
        if (error)
            *error = errno == EINVAL || errno == EISDIR
                         ? QCoreApplication::translate("Text", "%1 não é um arquivo comum").arg(fileName)
                         : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // On success, AutoCloseHandle passes the descriptor to QFile, which closes it. On failure it
    // is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error)
            *error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadTextFile(const QString &fileName, DecodedText &out, QString *error)
{
    QFile file(fileName);
    if (!OpenRegularFile(file, error))
        return false;
    const QByteArray bytes = file.readAll();
    // A read that fails half way is no text: nothing may work on a part of it.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Decoding happens only after a complete read.
    out = DecodeTextBytes(bytes);
    return true;
}

QString WriteErrorText(const QString &fileName, int error, const QString &qtText)
{
    static const struct
    {
        int error;
        const char *cause;
    } causes[] = {
        {ENOSPC, QT_TRANSLATE_NOOP("Text", "não há espaço no disco")},
        {EDQUOT, QT_TRANSLATE_NOOP("Text", "a cota de disco do usuário acabou")},
        {EACCES, QT_TRANSLATE_NOOP("Text", "sem permissão de escrita")},
        {EPERM, QT_TRANSLATE_NOOP("Text", "sem permissão de escrita")},
        {EROFS, QT_TRANSLATE_NOOP("Text", "o sistema de arquivos é somente leitura")},
        {ENOENT, QT_TRANSLATE_NOOP("Text", "a pasta não existe")},
        {EISDIR, QT_TRANSLATE_NOOP("Text", "o nome é de uma pasta")},
    };
    QString cause;
    // EACCES and EPERM share one text. Without an entry, Qt's text is used when it says more than
    // "Unknown error", then strerror for a non-zero code, then a generic text.
    for (const auto &c : causes)
        if (c.error == error)
            cause = QCoreApplication::translate("Text", c.cause);
    if (cause.isEmpty()) {
        if (!qtText.isEmpty() && qtText != QLatin1String("Unknown error"))
            cause = qtText;
        else if (error != 0)
            cause = QString::fromLocal8Bit(std::strerror(error));
        else
            cause = QCoreApplication::translate("Text", "erro desconhecido");
    }
    return QCoreApplication::translate("Text", "Não foi possível gravar %1: %2").arg(fileName, cause);
}

bool ReadFileBytes(const QString &fileName, QByteArray &bytes, qint64 maxBytes, qint64 sizeHint)
{
    bytes.clear();
    const int fd = OpenRegularFileForReading(fileName);
    if (fd < 0)
        return false;
    // One byte more than expected: the end shows in the next read.
    QByteArray buffer(qsizetype(std::clamp<qint64>(sizeHint, 0, maxBytes) + 1), Qt::Uninitialized);
    qint64 have = 0;
    bool ok = true;
    for (;;) {
        if (have == buffer.size()) {
            // A full buffer larger than maxBytes means the buffer reached maxBytes + 1 and was
            // filled, so the file is over the limit.
            if (have > maxBytes) {
                ok = false; // it grew past the limit
                break;
            }
            // The buffer doubles, capped at maxBytes + 1, so a file that is larger than the hint
            // is still read in few steps.
            buffer.resize(qsizetype(std::min<qint64>(2 * have, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, buffer.data() + have, size_t(buffer.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A result of 0 is the end of the file and succeeds. A negative result is a read error
            // and fails.
            ok = n == 0;
            break;
        }
        have += n;
    }
    ::close(fd);
    // On any failure the call returns false with bytes left empty.
    if (!ok || have > maxBytes)
        return false;
    buffer.truncate(qsizetype(have));
    bytes = std::move(buffer);
    return true;
}

bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, QString *error)
{
    // The file is replaced by a new one: it keeps its mode and, where the
    // user may give it, its owner (a save as root must not take a file over).
    struct stat before {};
    const QByteArray native = QFile::encodeName(fileName);
    // Only an existing regular file gets its mode and owner back.
    const bool existed = ::stat(native.constData(), &before) == 0 && S_ISREG(before.st_mode);
    QSaveFile file(fileName);
    auto fail = [&](int cause, const QString &qtText) {
        if (error)
            *error = WriteErrorText(fileName, cause, qtText);
        return false;
    };
    // Unbuffered: a full disk shows at the write that met it, with its cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno, file.errorString());
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int cause = errno;
        const QString text = file.errorString();
        // cancelWriting drops the temporary file, so the original stays untouched.
        file.cancelWriting();
        return fail(cause, text);
    }
    errno = 0;
    if (!file.commit())
        return fail(errno, file.errorString());
    if (existed) {
        struct stat after {};
        if (::stat(native.constData(), &after) == 0) {
            // 07777 covers the permission bits plus setuid, setgid and sticky.
            if ((after.st_mode & 07777) != (before.st_mode & 07777))
                ::chmod(native.constData(), before.st_mode & 07777);
            if (after.st_uid != before.st_uid || after.st_gid != before.st_gid)
                if (::chown(native.constData(), before.st_uid, before.st_gid) != 0) {
                    // Only root may give a file away; anyone else made it as themselves.
                }
        }
    }
    return true;
}

bool WriteTextFile(const QString &fileName, const QString &text, TextEncoding encoding, QString *error,
                   bool utf8Bom)
{
    bool ok = false;
    QByteArray bytes = EncodeText(text, encoding, &ok);
    // A text the encoding cannot hold is not written at all, and the file stays as it was.
    if (!ok) {
        if (error)
            *error = QCoreApplication::translate("Text", "O texto contém caracteres que a codificação do arquivo não comporta");
        return false;
    }
    // The mark is added only for UTF-8, even when utf8Bom is set.
    if (utf8Bom && encoding == TextEncoding::Utf8)
        bytes.prepend("\xEF\xBB\xBF");
    return WriteFileAtomically(fileName, bytes, error);
}

namespace {

// These overloads let sameText read UTF-16 and Latin-1 arguments the same way, as 16-bit units.
char16_t unitAt(QStringView text, qsizetype i) { return text[i].unicode(); }
char16_t unitAt(QLatin1StringView text, qsizetype i) { return static_cast<unsigned char>(text[i].toLatin1()); }

// Names are looked up for every file of a project, and nearly all of them
// are ASCII: those letters are compared here, the rest from the first other
// letter on by Qt (one could still fold to ASCII, as the Kelvin sign to "k").
// Folding keeps every UTF-16 unit one unit, so texts of other lengths differ.
template <typename Other>
bool sameText(QStringView a, Other b)
{
    // Texts of different length never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = unitAt(b, i);
        // At the first non-ASCII unit on either side, the rest goes to Qt's case-insensitive
        // compare. The units before it have already matched.
        if (x >= 0x80 || y >= 0x80)
            return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive) == 0;
        // ASCII folding: 'A' to 'Z' plus 32 gives 'a' to 'z'.
        if (x >= u'A' && x <= u'Z')
            x += 32;
        if (y >= u'A' && y <= u'Z')
            y += 32;
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool SameText(QStringView a, QStringView b) { return sameText(a, b); }
bool SameText(QStringView a, QLatin1StringView b) { return sameText(a, b); }

bool StartsWithText(QStringView text, QStringView prefix)
{
    // For example, "Makefile.am" starts with "make".
    return text.size() >= prefix.size() && SameText(text.left(prefix.size()), prefix);
}

// A linear scan returns the first index that matches without case. It returns -1 when there is no
// match or the list is empty.
int IndexOfText(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (SameText(list.at(i), name))
            return i;
    return -1;
}

} // namespace vorn
