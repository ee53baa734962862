#include "search/findfiles.h"

#include "search/bytefinder.h"

#include "core/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vorn {

QStringList SplitFileMasks(const QString &masks)
{
    QStringList out;
    for (const QString &m : masks.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!m.trimmed().isEmpty())
            out << m.trimmed();
    return out;
}

namespace {

// File masks made once for many names.
class FileMasks
{
public:
    explicit FileMasks(const QStringList &masks)
        : m_all(masks.isEmpty())
    {
        for (const QString &mask : masks) {
            if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
                m_all = true;
            else
                m_masks.emplace_back(QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion),
                                     QRegularExpression::CaseInsensitiveOption);
        }
    }

    bool Matches(const QString &name) const
    {
        if (m_all)
            return true;
        for (const QRegularExpression &re : m_masks) {
            const QRegularExpressionMatch m = re.match(name);
            if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size())
                return true;
        }
        return false;
    }

private:
    bool m_all;
    std::vector<QRegularExpression> m_masks;
};

} // namespace

bool MatchesFileMask(const QString &name, const QStringList &masks) { return FileMasks(masks).Matches(name); }

bool IsWordCharacter(char32_t c) { return c == U'_' || QChar::isLetterOrNumber(c); }

namespace {

bool asciiWord(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Which of the 256 bytes of an 8-bit code page are word characters.
struct ByteWords
{
    bool word[256] = {};
    explicit ByteWords(TextEncoding encoding)
    {
        for (int b = 0; b < 256; ++b) {
            if (b < 128) {
                word[b] = asciiWord(static_cast<unsigned char>(b));
                continue;
            }
            const QString c = DecodeBytes(QByteArray(1, char(b)), encoding);
            word[b] = c.size() == 1 && IsWordCharacter(c.at(0).unicode());
        }
    }
};

const ByteWords &byteWords(TextEncoding encoding)
{
    static const ByteWords windows1252(TextEncoding::Windows1252);
    static const ByteWords ibm850(TextEncoding::Ibm850);
    return encoding == TextEncoding::Ibm850 ? ibm850 : windows1252;
}

// The code point of [p, p + n) when it is exactly one well-formed UTF-8 sequence, else -1.
qint64 utf8CodePoint(const char *p, qsizetype n)
{
    if (n < 2 || n > 4 || !IsValidUtf8(QByteArray::fromRawData(p, n)))
        return -1;
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    const int lead = n == 2 ? 0xC0 : n == 3 ? 0xE0 : 0xF0;
    if ((u[0] & ~((0xFF >> (n + 1)))) != lead)
        return -1;
    qint64 c = u[0] & (0xFF >> (n + 1));
    for (qsizetype k = 1; k < n; ++k)
        c = (c << 6) | (u[k] & 0x3F);
    return c;
}

// The whole-word rule on the bytes of one code page: is the character that
// ends at `at` (or starts there) a word character? A UTF-8 line that is no
// valid UTF-8 reads its bytes as Windows-1252, as the text rule does.
class WordRule
{
public:
    explicit WordRule(TextEncoding encoding)
        : m_utf8(encoding == TextEncoding::Utf8), m_bytes(byteWords(encoding))
    {
    }

    bool Before(const char *lineStart, const char *at) const
    {
        if (at <= lineStart)
            return false;
        const auto last = static_cast<unsigned char>(at[-1]);
        if (last < 128 || !m_utf8)
            return m_bytes.word[last];
        const char *p = at - 1;
        while (p > lineStart && at - p < 4 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            --p;
        const qint64 c = utf8CodePoint(p, at - p);
        return c >= 0 ? IsWordCharacter(char32_t(c)) : m_bytes.word[last];
    }

    bool After(const char *at, const char *end) const
    {
        if (at >= end)
            return false;
        const auto first = static_cast<unsigned char>(*at);
        if (first < 128 || !m_utf8)
            return m_bytes.word[first];
        const qsizetype n = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        const qint64 c = end - at >= n ? utf8CodePoint(at, n) : -1;
        return c >= 0 ? IsWordCharacter(char32_t(c)) : m_bytes.word[first];
    }

private:
    bool m_utf8;
    const ByteWords &m_bytes;
};

// The character of `text` that ends before `at` or starts at `at`, surrogate pairs joined.
char32_t characterBefore(const QString &text, qsizetype at)
{
    const QChar c = text.at(at - 1);
    if (c.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), c);
    return c.unicode();
}
char32_t characterAt(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

constexpr qsizetype kGuard = 256; // bytes kept either side of what a long line's piece decided
constexpr qsizetype kPiece = 200; // context of a clipped line's text, each side of its first match
constexpr qsizetype kCodePageProbe = 1 << 20; // the code page is decided on the whole lines of the first MiB
constexpr qsizetype kFirstRead = 64 * 1024;     // the first read of a file, at most

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// No byte beyond ASCII in [p, p + n), eight at a time.
bool isAscii(const char *p, qsizetype n)
{
    quint64 high = 0;
    qsizetype i = 0;
    for (; n - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(p[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

// Characters (not bytes) from `from` to `to` of UTF-8 text; bytes of an 8-bit code page.
qsizetype characters(const char *from, const char *to, bool utf8)
{
    if (!utf8)
        return to - from;
    // Bytes less the continuation bytes (10xxxxxx), eight at a time.
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    qsizetype continuations = 0;
    const char *p = from;
    for (; to - p >= 8; p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        const quint64 marks = w & ~(w << 1) & highs; // bit 7 set, bit 6 clear
        continuations += qsizetype(((marks >> 7) * ones) >> 56);
    }
    for (; p < to; ++p)
        continuations += continuation(*p) ? 1 : 0;
    return (to - from) - continuations;
}

const char *lastLineFeed(const char *from, const char *to)
{
    return to > from ? static_cast<const char *>(memrchr(from, '\n', size_t(to - from))) : nullptr;
}

// The characters of the 256 bytes of an 8-bit code page, one each.
struct ByteChars
{
    char16_t unit[256] = {};
    explicit ByteChars(TextEncoding encoding)
    {
        for (int b = 0; b < 256; ++b) {
            const QString c = DecodeBytes(QByteArray(1, char(b)), encoding);
            unit[b] = c.size() == 1 ? c.at(0).unicode() : char16_t(0xFFFD);
        }
    }
};

const ByteChars &byteChars(TextEncoding encoding)
{
    static const ByteChars windows1252(TextEncoding::Windows1252);
    static const ByteChars ibm850(TextEncoding::Ibm850);
    return encoding == TextEncoding::Ibm850 ? ibm850 : windows1252;
}

// Bytes read as text, with the byte where each UTF-16 unit starts (and the
// byte count after the last), so matches in the text are places in the bytes.
struct DecodedPiece
{
    QString text;
    std::vector<quint32> at;
};

// `utf8`: the bytes are valid UTF-8; otherwise they are in `eightBit`.
void decodePiece(const char *bytes, qsizetype n, bool utf8, TextEncoding eightBit, DecodedPiece &out)
{
    out.text.resize(n);
    out.at.resize(size_t(n) + 1);
    char16_t *d = reinterpret_cast<char16_t *>(out.text.data());
    qsizetype units = 0;
    if (utf8) {
        const auto *u = reinterpret_cast<const unsigned char *>(bytes);
        for (qsizetype i = 0; i < n;) {
            const unsigned char c = u[i];
            const qsizetype length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
            for (qsizetype k = 1; k < length; ++k)
                code = (code << 6) | (u[i + k] & 0x3F);
            if (code > 0xFFFF) {
                out.at[size_t(units)] = quint32(i);
                d[units++] = QChar::highSurrogate(code);
                out.at[size_t(units)] = quint32(i);
                d[units++] = QChar::lowSurrogate(code);
            } else {
                out.at[size_t(units)] = quint32(i);
                d[units++] = char16_t(code);
            }
            i += length;
        }
    } else {
        const ByteChars &table = byteChars(eightBit);
        for (; units < n; ++units) {
            out.at[size_t(units)] = quint32(units);
            d[units] = table.unit[static_cast<unsigned char>(bytes[units])];
        }
    }
    out.text.resize(units);
    out.at.resize(size_t(units) + 1);
    out.at[size_t(units)] = quint32(n);
}

// The matches of the text in bytes of one code page: a byte search (ASCII
// letters without case when case does not count and the text is ASCII), or
// the search of decoded text when the text has letters beyond ASCII and case
// does not count.
class Matcher
{
public:
    Matcher(const QString &text, const TFindOptions &options, TextEncoding encoding)
        : m_wholeWord(options.wholeWord), m_encoding(encoding), m_utf8(encoding == TextEncoding::Utf8), m_text(text),
          m_words(encoding), m_finder(needleOf(text, options, encoding, m_asText, m_impossible), !options.caseSensitive)
    {
    }

    // The most bytes one match may take.
    qsizetype MaxMatch() const { return m_asText ? 3 * m_text.size() : std::max<qsizetype>(1, m_finder.Size()); }

    // Calls found(start, length) for each match in data that starts at
    // `from` or after and ends at `to` or before, left to right, not
    // overlapping. [0, dataEnd) is the data; `lineStart` is where the line
    // of `from` starts, -1 when before the data (then `from` is at least
    // kGuard bytes in, and `to` at least kGuard bytes before dataEnd unless
    // the line ends there: the word rule sees the characters around).
    // Returns where the next match may start.
    template <typename Found>
    qsizetype Each(const char *data, qsizetype from, qsizetype to, qsizetype dataEnd, qsizetype lineStart, Found found)
    {
        if (m_impossible || from >= to)
            return std::max(from, to);
        return m_asText ? eachAsText(data, from, to, dataEnd, lineStart, found) : eachBytes(data, from, to, dataEnd, found);
    }

private:
    // The text's bytes in the code page (none when it cannot hold them);
    // without case and with letters beyond ASCII the lines are compared as text.
    static QByteArray needleOf(const QString &text, const TFindOptions &options, TextEncoding encoding, bool &asText,
                               bool &impossible)
    {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        asText = !options.caseSensitive && !ascii;
        bool ok = true;
        QByteArray needle = EncodeText(text, encoding, &ok);
        impossible = !ok || needle.isEmpty(); // characters this file's code page cannot hold
        return asText || impossible ? QByteArray() : needle;
    }

    template <typename Found>
    qsizetype eachBytes(const char *data, qsizetype from, qsizetype to, qsizetype dataEnd, Found found)
    {
        const qsizetype n = m_finder.Size();
        qsizetype p = from;
        while (to - p >= n) {
            const char *hit = m_finder.Find(data + p, data + to);
            if (!hit)
                break;
            const qsizetype h = hit - data;
            if (m_wholeWord) {
                // The word rule looks at most four bytes back, not past the line's start.
                const char *lineStart = data + std::max<qsizetype>(0, h - 4);
                if (const char *lf = lastLineFeed(lineStart, hit))
                    lineStart = lf + 1;
                if (m_words.Before(lineStart, hit) || m_words.After(hit + n, data + dataEnd)) {
                    p = h + 1;
                    continue;
                }
            }
            found(h, n);
            p = h + n;
        }
        return p;
    }

    // Each line (or the piece of a long line) is decoded as the editor reads
    // it: a line of a UTF-8 file that is no valid UTF-8 reads as Windows-1252.
    template <typename Found>
    qsizetype eachAsText(const char *data, qsizetype from, qsizetype to, qsizetype dataEnd, qsizetype lineStart, Found found)
    {
        qsizetype p = from;
        qsizetype start = lineStart;
        while (p < to) {
            const char *lf = static_cast<const char *>(memchr(data + p, '\n', size_t(dataEnd - p)));
            qsizetype end = lf ? lf - data : dataEnd;
            if (start < 0) { // a long line: a piece from a little before `p`, from a character's start
                start = p - kGuard;
                for (int k = 0; k < 3 && m_utf8 && continuation(data[start]); ++k)
                    ++start;
            }
            if (!lf && to < dataEnd && m_utf8) { // the piece ends where the data does: before a cut character
                qsizetype last = end - 1;
                for (int k = 0; k < 3 && last > start && continuation(data[last]); ++k)
                    --last;
                const auto lead = static_cast<unsigned char>(data[last]);
                if (lead >= 0xC0 && end - last < (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2))
                    end = last;
            }
            const bool utf8 = m_utf8 && IsValidUtf8(QByteArray::fromRawData(data + start, end - start));
            decodePiece(data + start, end - start, utf8, m_utf8 ? TextEncoding::Windows1252 : m_encoding, m_piece);
            const QString &text = m_piece.text;
            const auto &at = m_piece.at;
            qsizetype unit = std::lower_bound(at.begin(), at.end(), quint32(p - start)) - at.begin();
            while (unit < text.size() && (unit = text.indexOf(m_text, unit, Qt::CaseInsensitive)) >= 0) {
                const qsizetype after = unit + m_text.size();
                const qsizetype hitStart = start + at[size_t(unit)], hitEnd = start + at[size_t(after)];
                if (hitEnd > to)
                    return hitStart;
                if (m_wholeWord && ((unit > 0 && IsWordCharacter(characterBefore(text, unit))) ||
                                    (after < text.size() && IsWordCharacter(characterAt(text, after))))) {
                    ++unit;
                    continue;
                }
                found(hitStart, hitEnd - hitStart);
                p = hitEnd;
                unit = after;
            }
            if (!lf || end >= to)
                return std::max(p, std::min(end, to));
            p = end + 1;
            start = end + 1;
        }
        return p;
    }

    bool m_wholeWord;
    TextEncoding m_encoding;
    bool m_utf8;
    QString m_text;
    WordRule m_words;
    bool m_asText = false;
    bool m_impossible = false;
    ByteFinder m_finder;
    DecodedPiece m_piece;
};

// The matcher of a text in a code page, made once per thread and search
// rather than for each file.
Matcher &matcherFor(const QString &text, const TFindOptions &options, TextEncoding encoding)
{
    struct Made
    {
        QString text;
        bool caseSensitive, wholeWord;
        TextEncoding encoding;
        std::unique_ptr<Matcher> matcher;
    };
    thread_local std::vector<Made> made;
    for (const Made &m : made)
        if (m.encoding == encoding && m.caseSensitive == options.caseSensitive && m.wholeWord == options.wholeWord &&
            m.text == text)
            return *m.matcher;
    if (made.size() >= 6) // another search: its matchers go
        made.clear();
    made.push_back({text, options.caseSensitive, options.wholeWord, encoding, std::make_unique<Matcher>(text, options, encoding)});
    return *made.back().matcher;
}

// Reads a file in blocks and searches it; each byte is searched once.
// Lines up to the limit are held whole (a cut line moves to the buffer's
// front and waits for its end); the part of a longer line that is decided
// (where no match can still begin) is dropped, a little context kept, so the
// buffer never holds more than the limit and a block.
class BlockSearch
{
public:
    // Bytes read into `into` (at most n, fewer only at the end), or -1 on an error.
    using Reader = std::function<qsizetype(char *into, qsizetype n)>;

    // `blockSize`: the bytes read at a time (the options' size, or less for a small file).
    BlockSearch(const QString &text, const TFindOptions &options, bool oem, TFileResult &out, qsizetype blockSize)
        : m_text(text), m_options(options), m_oem(oem), m_out(out), m_block(std::max<qsizetype>(1, blockSize))
    {
        m_maxMatch = std::max<qsizetype>(1, 3 * text.size());
        m_limit = std::max(options.lineLimit, 2 * kGuard + m_maxMatch + 8);
    }

    // False when a read failed (what was found before stays).
    bool Run(const Reader &read, const std::atomic<bool> *stop)
    {
        const bool done = run(read, stop);
        // The lines' texts are in one block, now that it grows no more.
        for (size_t i = 0; i < m_out.lines.size(); ++i)
            m_out.lines[i].text = QByteArrayView(m_out.lineBytes).sliced(m_texts[i].first, m_texts[i].second);
        return done;
    }

private:
    bool run(const Reader &read, const std::atomic<bool> *stop)
    {
        const qsizetype block = m_block;
        // One buffer per thread, kept from file to file and not cleared:
        // every byte used is read first. Sized for the largest block (not
        // this file's), so that it is not made again for each larger file.
        // Page-aligned: the system copies into it faster.
        struct Aligned
        {
            void operator()(char *p) const { ::operator delete[](p, std::align_val_t(4096)); }
        };
        thread_local std::unique_ptr<char[], Aligned> storage;
        thread_local qsizetype capacity = 0;
        const qsizetype needed =
            std::max(m_limit, kCodePageProbe) + std::max(block, m_options.blockSize) + 2 * kGuard + m_maxMatch + 16;
        if (capacity < needed) {
            storage.reset(static_cast<char *>(::operator new[](size_t(needed), std::align_val_t(4096))));
            capacity = needed;
        }
        m_data = storage.get();
        qsizetype scan = 0;   // where the next match may start
        qsizetype noLf = 0;   // [m_pos, noLf) holds no line feed
        for (;;) {
            if (stop && stop->load())
                return true;
            // A binary file is known by its first bytes: no more is read to skip it.
            const qsizetype wanted = m_size == 0 && !m_matcher ? std::min(block, kFirstRead) : block;
            const qsizetype got = read(m_data + m_size, wanted);
            if (got < 0) {
                if (m_pending.has)
                    finishLine(m_size);
                return false;
            }
            m_eof = got < wanted;
            m_size += got;
            if (!m_binaryChecked && (m_eof || m_size >= kBinaryProbeSize)) {
                m_binaryChecked = true;
                if (!m_options.binaryFiles && HasNulBytes(QByteArray::fromRawData(m_data, m_size))) {
                    m_out.binary = true;
                    return true;
                }
            }
            if (!m_matcher) {
                // The editor's reading rule, decided on the whole lines of the
                // file's first MiB (all of it when shorter), whatever the block.
                if (!m_eof && m_size < kCodePageProbe)
                    continue;
                const qsizetype span = std::min(m_size, kCodePageProbe);
                qsizetype probe = span;
                if (span < m_size || !m_eof) {
                    if (const char *lf = lastLineFeed(m_data, m_data + span))
                        probe = lf - m_data + 1;
                    else // a long first line: up to a character's start
                        for (int k = 0; k < 3 && probe > 0 && continuation(m_data[probe]); ++k)
                            --probe;
                }
                m_probe = probe;
                // An ASCII text is the same bytes in every code page, and so
                // are the lines that hold nothing else: then the code page
                // is only decided for a found line beyond ASCII (or before
                // the bytes it is decided on leave the buffer).
                const bool ascii = std::all_of(m_text.begin(), m_text.end(), [](QChar c) { return c.unicode() < 128; });
                if (!ascii || m_options.wholeWord || m_oem)
                    decideCodePage();
                m_matcher = &matcherFor(m_text, m_options, m_decided ? m_out.encoding : TextEncoding::Utf8);
            }
            // Matches are decided up to `to`: whole lines while the cut line
            // at the end is short, else up to a guard before the data's end.
            qsizetype to = m_size;
            bool longTail = false;
            if (!m_eof) {
                const qsizetype from = std::max(m_pos, noLf);
                const char *lf = lastLineFeed(m_data + from, m_data + m_size);
                const qsizetype cutLine = lf ? lf - m_data + 1 : m_lineStart; // -1: began before the buffer
                longTail = cutLine < 0 || m_size - cutLine > m_limit;
                to = longTail ? m_size - kGuard : lf ? cutLine : m_pos;
            }
            to = std::max(to, scan);
            const qsizetype next = m_matcher->Each(m_data, scan, to, m_size, m_lineStart,
                                                   [this](qsizetype at, qsizetype n) { found(at, n); });
            if (m_eof) {
                // The lines after the last match are not counted.
                if (m_pending.has) {
                    const char *lf = static_cast<const char *>(memchr(m_data + m_pos, '\n', size_t(m_size - m_pos)));
                    finishLine(lf ? lf - m_data : m_size);
                }
                return true;
            }
            const qsizetype decided = longTail ? std::max(next, to - m_matcher->MaxMatch() + 1) : std::max(next, to);
            advanceLines(decided);
            scan = decided;
            noLf = longTail ? decided : m_size;
            qsizetype keep = m_lineStart; // the cut line, short: kept whole
            if (keep > 0 || longTail)
                decideCodePage();
            if (longTail) {
                keep = decided - kGuard;
                for (int k = 0; k < 3 && m_utf8 && continuation(m_data[keep]); ++k)
                    --keep;
                drop(keep);
            }
            if (keep > 0) {
                std::memmove(m_data, m_data + keep, size_t(m_size - keep));
                m_shifted += keep;
                m_size -= keep;
                m_pos -= keep;
                scan -= keep;
                noLf -= keep;
                if (m_lineStart >= 0)
                    m_lineStart -= keep;
                if (m_pending.has && m_pending.at >= 0)
                    m_pending.at -= keep;
            }
        }
    }

    // The editor's reading rule on the probe's bytes, while they are in the buffer.
    void decideCodePage()
    {
        if (m_decided)
            return;
        Q_ASSERT(m_shifted == 0);
        m_out.encoding = TextEncodingOf(QByteArray::fromRawData(m_data, m_probe), m_oem);
        m_utf8 = m_out.encoding == TextEncoding::Utf8;
        m_validTo = m_utf8 ? m_probe : 0;
        m_decided = true;
    }

    qsizetype chars(qsizetype from, qsizetype to) const { return characters(m_data + from, m_data + to, m_utf8); }
    bool validUtf8(qsizetype from, qsizetype to) const
    {
        return !m_utf8 || IsValidUtf8(QByteArray::fromRawData(m_data + from, to - from));
    }

    // Counts the lines up to `to`; a line with a match that ends on the way is listed.
    void advanceLines(qsizetype to)
    {
        if (m_pos >= to)
            return;
        const char *lf = static_cast<const char *>(memchr(m_data + m_pos, '\n', size_t(to - m_pos)));
        if (!lf) {
            m_pos = to;
            return;
        }
        if (m_pending.has)
            finishLine(lf - m_data);
        // The lines after it have no match before `to`: counted at once.
        m_line += 1 + CountLineFeeds(lf + 1, m_data + to);
        m_lineStart = lastLineFeed(lf, m_data + to) - m_data + 1;
        m_dropped = {};
        m_pos = to;
    }

    void found(qsizetype at, qsizetype length)
    {
        advanceLines(at);
        ++m_out.occurrences;
        if (m_pending.has)
            return;
        m_pending = {};
        m_pending.has = true;
        m_pending.line = m_line;
        m_pending.at = at;
        m_pending.length = length;
        if (m_lineStart < 0)
            locate(0, m_dropped.bytes, m_dropped.chars, -1);
    }

    // The pending match's place in its line (counted from `from`, which is
    // `bytes` bytes and `characters` characters into it) and the text around it.
    void locate(qsizetype from, qsizetype bytes, qsizetype characters, qsizetype lineEnd)
    {
        Pending &p = m_pending;
        p.bytes = bytes + p.at - from;
        p.chars = characters + chars(from, p.at);
        const qsizetype after = p.at + p.length;
        qsizetype first = std::max(from, p.at - kPiece);
        p.cutBefore = m_lineStart < 0 || first > m_lineStart;
        qsizetype last;
        if (lineEnd >= 0) {
            last = std::min(lineEnd, after + kPiece);
            p.cutAfter = last < lineEnd;
        } else {
            const qsizetype reach = std::min(m_size, after + kPiece + 1);
            const char *lf = static_cast<const char *>(memchr(m_data + after, '\n', size_t(reach - after)));
            last = lf ? lf - m_data : std::min(m_size, after + kPiece);
            p.cutAfter = !lf && !(m_eof && last == m_size);
        }
        // Between characters.
        for (int k = 0; k < 3 && m_utf8 && p.cutBefore && first < p.at && continuation(m_data[first]); ++k)
            ++first;
        for (int k = 0; k < 3 && m_utf8 && p.cutAfter && last > after && continuation(m_data[last]); ++k)
            --last;
        p.piece = QByteArray(m_data + first, last - first);
        p.pieceAt = p.at - first;
        p.located = true;
    }

    // Bytes [0, cut) of the current line leave the buffer: it is a long line now.
    void drop(qsizetype cut)
    {
        if (m_lineStart >= 0) {
            if (m_pending.has && !m_pending.located)
                locate(m_lineStart, 0, 0, -1);
            m_dropped = {cut - m_lineStart, chars(m_lineStart, cut), validUtf8(m_lineStart, cut)};
            m_lineStart = -1;
        } else {
            m_dropped.bytes += cut;
            m_dropped.chars += chars(0, cut);
            m_dropped.valid = m_dropped.valid && validUtf8(0, cut);
        }
        if (m_pending.has && m_pending.at < cut)
            m_pending.at = -1;
    }

    // The current line, which has a match, ends at `end`.
    void finishLine(qsizetype end)
    {
        TFoundLine line;
        line.line = m_pending.line;
        if (m_lineStart >= 0 && end - m_lineStart <= m_limit) {
            const QByteArrayView text(m_data + m_lineStart, end - m_lineStart);
            keepText(text.data(), text.size());
            if (!isAscii(text.data(), text.size())) {
                decideCodePage();
                // A line among those the code page was decided on is known to be UTF-8.
                const bool utf8Line =
                    m_utf8 && (m_shifted + end <= m_validTo || IsValidUtf8(QByteArray::fromRawData(text.data(), text.size())));
                line.column = characters(m_data + m_lineStart, m_data + m_pending.at, utf8Line) + 1;
            } else { // an ASCII line: a byte is a character in every code page
                line.column = m_pending.at - m_lineStart + 1;
            }
            line.textColumn = line.column;
        } else {
            decideCodePage();
            bool valid;
            if (m_lineStart >= 0) { // longer than the limit, but in the buffer
                locate(m_lineStart, 0, 0, end);
                valid = validUtf8(m_lineStart, end);
            } else {
                valid = m_dropped.valid && validUtf8(0, end);
            }
            // Columns count characters when the whole line is UTF-8, as for a short line.
            line.column = (m_utf8 && valid ? m_pending.chars : m_pending.bytes) + 1;
            const QByteArray &piece = m_pending.piece;
            keepText(piece.constData(), piece.size());
            line.cutBefore = m_pending.cutBefore;
            line.cutAfter = m_pending.cutAfter;
            const bool utf8Piece = m_utf8 && IsValidUtf8(piece);
            line.textColumn = characters(piece.constData(), piece.constData() + m_pending.pieceAt, utf8Piece) + 1;
        }
        m_out.lines.push_back(std::move(line));
        m_pending = {};
    }

    // A found line's text, kept after the others' (no block for each line).
    void keepText(const char *bytes, qsizetype n)
    {
        if (m_texts.empty()) {
            m_texts.reserve(16);
            m_out.lines.reserve(16);
        }
        m_texts.emplace_back(m_out.lineBytes.size(), n);
        m_out.lineBytes.append(bytes, n);
    }

    const QString m_text;
    const TFindOptions &m_options;
    const bool m_oem;
    TFileResult &m_out;
    const qsizetype m_block;
    Matcher *m_matcher = nullptr;
    bool m_utf8 = true;
    qsizetype m_maxMatch = 1;
    qsizetype m_limit = 0;
    bool m_binaryChecked = false;
    bool m_decided = false; // the code page (m_out.encoding, m_utf8)
    qsizetype m_probe = 0;  // the bytes it is decided on
    std::vector<std::pair<qsizetype, qsizetype>> m_texts; // of each found line: where in lineBytes, how long
    qint64 m_shifted = 0; // bytes moved out of the buffer's front so far
    qint64 m_validTo = 0; // the file's bytes up to here are valid UTF-8 (those the code page was decided on)

    char *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_eof = false;
    qsizetype m_line = 1;      // the line of m_pos
    qsizetype m_lineStart = 0; // where it starts; -1: before the buffer (a long line)
    qsizetype m_pos = 0;       // lines are counted up to here
    struct Dropped
    {
        qsizetype bytes = 0, chars = 0;
        bool valid = true; // UTF-8
    } m_dropped; // of the current line, what left the buffer
    struct Pending
    {
        bool has = false;
        qsizetype line = 0;
        qsizetype at = -1; // in the buffer; -1 once dropped
        qsizetype length = 0;
        bool located = false; // the fields below are known
        qsizetype bytes = 0, chars = 0; // from the line's start to the match
        QByteArray piece;
        qsizetype pieceAt = 0;
        bool cutBefore = false, cutAfter = false;
    } m_pending; // the current line's first match
};

} // namespace

QString FoundLineText(const TFileResult &result, const TFoundLine &line)
{
    const QByteArray bytes = QByteArray::fromRawData(line.text.data(), line.text.size());
    // A line of a UTF-8 file that is no UTF-8 itself reads as Windows-1252, as in the search.
    if (result.encoding == TextEncoding::Utf8 && !IsValidUtf8(bytes))
        return DecodeBytes(bytes, TextEncoding::Windows1252);
    return DecodeBytes(bytes, result.encoding);
}

QString NotSearchedReason(const TFileResult &result)
{
    switch (result.special) {
    case TSpecialFile::Fifo:
        return QCoreApplication::translate("FindFiles", "ignorado: não é um arquivo comum (FIFO)");
    case TSpecialFile::Device:
        return QCoreApplication::translate("FindFiles", "ignorado: não é um arquivo comum (dispositivo)");
    case TSpecialFile::Socket:
        return QCoreApplication::translate("FindFiles", "ignorado: não é um arquivo comum (socket)");
    case TSpecialFile::Other:
        return QCoreApplication::translate("FindFiles", "ignorado: não é um arquivo comum");
    case TSpecialFile::None:
        break;
    }
    return result.readable ? QString() : QCoreApplication::translate("FindFiles", "não foi possível ler: ") + result.error;
}

TFileResult SearchBytes(const QByteArray &bytes, const QString &text, const TFindOptions &options,
                        const std::atomic<bool> *stop)
{
    TFileResult out;
    qsizetype at = 0;
    BlockSearch(text, options, options.oem, out, options.blockSize)
        .Run(
            [&](char *into, qsizetype n) {
                const qsizetype count = std::max<qsizetype>(0, std::min(n, bytes.size() - at));
                std::memcpy(into, bytes.constData() + at, size_t(count));
                at += count;
                return count;
            },
            stop);
    return out;
}

namespace {

TSpecialFile specialKind(mode_t mode)
{
    if (S_ISREG(mode))
        return TSpecialFile::None;
    if (S_ISFIFO(mode))
        return TSpecialFile::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return TSpecialFile::Device;
    if (S_ISSOCK(mode))
        return TSpecialFile::Socket;
    return TSpecialFile::Other;
}

// A file descriptor closed on every way out.
struct FileDescriptor
{
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads up to n bytes of a regular file of `size` bytes (as fstat gave it),
// fewer only at the end; -1 on an error (errno). `done` counts what was read
// before: a read that reaches `size` is taken as the end, without one more
// read to learn it (a file that grows meanwhile is read as it was).
qsizetype readUpTo(int fd, char *into, qsizetype n, qint64 size, qint64 &done)
{
    qsizetype got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, into + got, size_t(n - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
        done += r;
        if (done == size)
            break;
    }
    return got;
}

// `regular`: a walk saw a regular file there, so it is opened without being
// asked first (what is open is checked all the same).
TFileResult searchFile(const QString &file, bool regular, const QString &text, const TFindOptions &options,
                       const std::atomic<bool> *stop)
{
    TFileResult out;
    out.file = file;
    auto unreadable = [&out](int error) {
        out.readable = false;
        out.error = qt_error_string(error);
        return out;
    };
    // Only regular files are opened: opening a FIFO waits for a writer, and
    // a device may never end (or act on being opened).
    const QByteArray path = QFile::encodeName(file);
    struct stat info;
    if (!regular) {
        if (::stat(path.constData(), &info) != 0)
            return unreadable(errno);
        if ((out.special = specialKind(info.st_mode)) != TSpecialFile::None)
            return out;
    }
    FileDescriptor f;
    // Without waiting, and checked again once open, should the name now be something else.
    f.fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (f.fd < 0)
        return unreadable(errno);
    if (::fstat(f.fd, &info) != 0)
        return unreadable(errno);
    if ((out.special = specialKind(info.st_mode)) != TSpecialFile::None)
        return out;
    const bool oem = options.oem || (options.oemFile && options.oemFile(file));
    int readError = 0;
    qint64 done = 0;
    // A small file needs no block of full size: read whole at once.
    const qsizetype block = std::min<qsizetype>(options.blockSize, std::max<qint64>(info.st_size, 1) + 1);
    const bool read = BlockSearch(text, options, oem, out, block)
                          .Run(
                              [&](char *into, qsizetype n) {
                                  const qsizetype got = readUpTo(f.fd, into, n, info.st_size, done);
                                  if (got < 0)
                                      readError = errno;
                                  return got;
                              },
                              stop);
    if (!read)
        unreadable(readError);
    return out;
}

} // namespace

TFileResult SearchFile(const QString &file, const QString &text, const TFindOptions &options,
                       const std::atomic<bool> *stop)
{
    return searchFile(file, false, text, options, stop);
}

namespace {

// The files of one folder, then each subfolder's, in the order of their names.
void walkFolder(const QString &path, const FileMasks &masks, bool subfolders, const std::atomic<bool> *stop,
                const TFileAdder &add, const TLinkReporter &link)
{
    if (stop && stop->load())
        return;
    const QByteArray native = QFile::encodeName(path);
    DIR *dir = ::opendir(native.constData());
    if (!dir) // a folder that cannot be read has nothing to search
        return;
    std::vector<std::pair<QString, bool>> names; // and whether it is a regular file
    std::vector<QString> folders, links;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) { // a file system that does not say: asked
            struct stat info;
            if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = IFTODT(info.st_mode);
        }
        if (type == DT_DIR && !subfolders)
            continue;
        // Links met in the walk are not followed, files or folders; who
        // asks hears of those the walk would have taken.
        if (type == DT_LNK && !link)
            continue;
        QString decoded = QFile::decodeName(name);
        // A name that does not come back to the same bytes could not be opened by it.
        const QByteArrayView bytes(name);
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
            QFile::encodeName(decoded) != bytes)
            continue;
        if (type == DT_LNK) {
            struct stat target;
            const bool toFolder = ::fstatat(::dirfd(dir), name, &target, 0) == 0 && S_ISDIR(target.st_mode);
            if (toFolder ? subfolders : masks.Matches(decoded))
                links.push_back(std::move(decoded));
            continue;
        }
        if (type == DT_DIR)
            folders.push_back(std::move(decoded));
        else if (masks.Matches(decoded)) // any other kind is listed, to be skipped by the search
            names.emplace_back(std::move(decoded), type == DT_REG);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    std::sort(folders.begin(), folders.end());
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    std::sort(links.begin(), links.end());
    for (const auto &[name, regular] : names)
        add(prefix + name, regular);
    for (const QString &name : links)
        link(prefix + name);
    for (const QString &folder : folders)
        walkFolder(prefix + folder, masks, subfolders, stop, add, link);
}

} // namespace

void TFileList::Append(const QString &file, bool regular)
{
    m_files << file;
    m_regular.push_back(regular);
}

void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const TFileAdder &add,
                const std::atomic<bool> *stop)
{
    // Named as QDir names them: "" is ".", one "/" at the end goes.
    QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    walkFolder(path, FileMasks(masks), subfolders, stop, add, {});
}

void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const TFileAdder &add,
                const TLinkReporter &link, const std::atomic<bool> *stop)
{
    QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    walkFolder(path, FileMasks(masks), subfolders, stop, add, link);
}

void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, TFileList &into,
                const std::atomic<bool> *stop)
{
    WalkFolder(
        folder, masks, subfolders, [&into](const QString &file, bool regular) { into.Append(file, regular); }, stop);
}

QStringList WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const std::atomic<bool> *stop)
{
    TFileList files;
    WalkFolder(folder, masks, subfolders, files, stop);
    return files.Files();
}

int TFindTotals::Errors() const
{
    return int(std::count_if(notSearched.begin(), notSearched.end(), [](const TNotSearched &n) { return n.error; }));
}

namespace {

// The files a search goes through: a list known at once, or one a lister
// fills (on a thread of its own) while the search runs.
class FileFeed
{
public:
    explicit FileFeed(const TFileList &files)
        : m_known(&files), m_listed(int(files.Size())), m_complete(true)
    {
    }
    FileFeed() = default;

    // From the lister.
    void Add(const QString &file, bool regular)
    {
        {
            const std::lock_guard guard(m_lock);
            m_files.Append(file, regular);
        }
        m_listed.fetch_add(1);
        Wake();
    }
    void Close()
    {
        m_complete.store(true);
        Wake();
    }

    int Listed() const { return m_listed.load(); }
    bool Complete() const { return m_complete.load(); }
    // File i (< Listed()).
    std::pair<QString, bool> At(int i)
    {
        if (m_known)
            return {m_known->File(i), m_known->Regular(i)};
        const std::lock_guard guard(m_lock);
        return {m_files.File(i), m_files.Regular(i)};
    }

    // What the searchers sleep on: it moves whenever a file is listed, one
    // is handed over, or the search ends.
    int Moves() const { return m_moves.load(); }
    void WaitForMove(int seen) const { m_moves.wait(seen); }
    void Wake()
    {
        m_moves.fetch_add(1);
        m_moves.notify_all();
    }

private:
    const TFileList *m_known = nullptr;
    std::mutex m_lock;
    TFileList m_files; // as the lister names them
    std::atomic<int> m_listed{0};
    std::atomic<bool> m_complete{false};
    std::atomic<int> m_moves{0};
};

TFindTotals searchFeed(FileFeed &feed, const QString &text, const TFindOptions &options,
                       const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop, int threads)
{
    TFindTotals totals;
    // The calling thread searches too (whenever the next result to hand over
    // is not there yet), beside helpers up to the processors.
    int searchers = std::max(1, threads > 0 ? threads : QThread::idealThreadCount());
    if (feed.Complete())
        searchers = std::max(1, std::min(searchers, feed.Listed()));
    // How far the search may run ahead of `found` (file i waits in slot
    // i % ahead): far enough that a large file searched on one thread does
    // not hold the others up, and no further than kHeldBytes of results.
    const int ahead = 256 * searchers;
    constexpr qint64 kHeldBytes = 64 << 20;
    std::atomic<qint64> held{0};
    auto sizeOf = [](const TFileResult &r) { return r.lineBytes.size() + qint64(r.lines.size() * sizeof(TFoundLine)); };
    struct Slot
    {
        std::optional<TFileResult> result;
        std::atomic<bool> ready{false};
    };
    std::unique_ptr<Slot[]> results(new Slot[size_t(ahead)]);
    // Files are taken and handed over without a lock; a thread that has
    // nothing to do sleeps until the feed moves or its file is there.
    std::atomic<int> next{0};      // the next file to take
    std::atomic<int> delivered{0}; // files handed to `found`
    std::atomic<bool> done{false};
    auto stopped = [stop] { return stop && stop->load(); };
    // The next file to search, -1 when there is none yet or it would run too far ahead.
    auto take = [&]() {
        int i = next.load();
        while (i < feed.Listed() && i < delivered.load() + ahead && (held.load() < kHeldBytes || i == delivered.load()) &&
               !done.load() && !stopped())
            if (next.compare_exchange_weak(i, i + 1))
                return i;
        return -1;
    };
    auto search = [&](int i) {
        Slot &slot = results[size_t(i % ahead)];
        const auto [file, regular] = feed.At(i);
        slot.result = searchFile(file, regular, text, options, stop);
        held.fetch_add(sizeOf(*slot.result));
        slot.ready.store(true);
        slot.ready.notify_one();
    };
    std::vector<std::thread> helpers;
    for (int w = 1; w < searchers; ++w)
        helpers.emplace_back([&] {
            for (;;) {
                const int seen = feed.Moves();
                if (const int i = take(); i >= 0)
                    search(i);
                else if (done.load() || stopped() || (feed.Complete() && next.load() >= feed.Listed()))
                    break;
                else // too far ahead, or nothing listed yet
                    feed.WaitForMove(seen);
            }
        });
    // Hand results over in the files' order, as soon as each is there; a
    // stop (the reader's own too) hands nothing more, even what is ready.
    for (int i = 0;; ++i) {
        if (stopped()) {
            totals.stopped = true;
            break;
        }
        Slot &slot = results[size_t(i % ahead)];
        bool end = false;
        while (!slot.ready.load() && !stopped()) {
            const int seen = feed.Moves();
            if (const int j = take(); j >= 0)
                search(j);
            else if (i < next.load()) // a helper has it
                slot.ready.wait(false);
            else if (feed.Complete() && i >= feed.Listed())
                end = true;
            else // not listed yet
                feed.WaitForMove(seen);
            if (end)
                break;
        }
        if (end)
            break;
        if (!slot.ready.load()) {
            totals.stopped = true;
            break;
        }
        TFileResult r = std::move(*slot.result);
        slot.result.reset();
        slot.ready.store(false);
        held.fetch_sub(sizeOf(r));
        delivered.store(i + 1);
        feed.Wake();
        if (r.NotSearched())
            totals.notSearched.push_back({r.file, NotSearchedReason(r), !r.readable});
        if (r.occurrences > 0) {
            totals.occurrences += r.occurrences;
            totals.lines += int(r.lines.size());
            ++totals.files;
        }
        if (found && (r.occurrences > 0 || r.NotSearched()))
            found(r);
    }
    if (stopped())
        totals.stopped = true;
    done.store(true);
    feed.Wake(); // the helpers that wait for room or for files end
    for (std::thread &helper : helpers)
        helper.join();
    return totals;
}

} // namespace

TFindTotals SearchFiles(const QStringList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop,
                        int threads)
{
    TFileList list;
    for (const QString &file : files)
        list.Append(file);
    return SearchFiles(list, text, options, found, stop, threads);
}

TFindTotals SearchFiles(const TFileList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop,
                        int threads)
{
    FileFeed feed(files);
    return searchFeed(feed, text, options, found, stop, threads);
}

TFindTotals SearchFiles(const TFileLister &list, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop,
                        int threads)
{
    FileFeed feed;
    std::thread lister([&] {
        list([&](const QString &file, bool regular) { feed.Add(file, regular); });
        feed.Close();
    });
    const TFindTotals totals = searchFeed(feed, text, options, found, stop, threads);
    lister.join();
    return totals;
}

} // namespace vorn
