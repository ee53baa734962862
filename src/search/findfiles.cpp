#include "search/findfiles.h"

#include "core/text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <optional>
#include <cstring>
#include <mutex>
#include <thread>

namespace vorn {

QStringList SplitFileMasks(const QString &masks)
{
    QStringList out;
    for (const QString &m : masks.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!m.trimmed().isEmpty())
            out << m.trimmed();
    return out;
}

bool MatchesFileMask(const QString &name, const QStringList &masks)
{
    if (masks.isEmpty())
        return true;
    for (const QString &mask : masks) {
        if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion),
                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == name.size())
            return true;
    }
    return false;
}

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

// Finds `needle` in [from, end) of `hay`; with a folded table compares ASCII letters without case.
const char *findIn(const char *hay, const char *end, const QByteArray &needle, bool fold)
{
    const size_t n = size_t(needle.size());
    if (n == 0 || size_t(end - hay) < n)
        return nullptr;
    if (!fold)
        return static_cast<const char *>(memmem(hay, size_t(end - hay), needle.constData(), n));
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    const unsigned char lower = static_cast<unsigned char>(std::tolower(first)), upper = static_cast<unsigned char>(std::toupper(first));
    for (const char *p = hay; p + n <= end; ++p) {
        const char *a = static_cast<const char *>(memchr(p, lower, size_t(end - p) - n + 1));
        const char *b = lower == upper ? nullptr : static_cast<const char *>(memchr(p, upper, size_t(end - p) - n + 1));
        const char *c = a && b ? std::min(a, b) : a ? a : b;
        if (!c)
            return nullptr;
        size_t k = 1;
        while (k < n && std::tolower(static_cast<unsigned char>(c[k])) == std::tolower(static_cast<unsigned char>(needle[qsizetype(k)])))
            ++k;
        if (k == n)
            return c;
        p = c;
    }
    return nullptr;
}

// Characters (not bytes) from `from` to `to` of UTF-8 text; bytes of an 8-bit code page.
qsizetype characters(const char *from, const char *to, bool utf8)
{
    if (!utf8)
        return to - from;
    qsizetype n = 0;
    for (const char *p = from; p < to; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Searches the complete lines of one piece of a file.
class LineSearch
{
public:
    LineSearch(const QString &text, const TFindOptions &options, TextEncoding encoding)
        : m_options(options), m_encoding(encoding), m_utf8(encoding == TextEncoding::Utf8), m_text(text),
          m_words(encoding)
    {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        m_fold = !options.caseSensitive && ascii;
        // Without case and with letters beyond ASCII the lines are compared as text.
        m_asText = !options.caseSensitive && !ascii;
        bool ok = true;
        m_needle = EncodeText(text, encoding, &ok);
        m_impossible = !ok; // the text has characters this file's code page cannot hold
    }

    // [begin, end) holds whole lines; the first is line `firstLine`.
    // Returns the number of the line after them.
    qsizetype Search(const char *begin, const char *end, qsizetype firstLine, TFileResult &out)
    {
        if (m_impossible || m_needle.isEmpty())
            return firstLine + countLines(begin, end);
        if (m_asText) {
            searchAsText(begin, end, firstLine, out);
            return firstLine + countLines(begin, end);
        }
        qsizetype line = firstLine;
        const char *lineStart = begin; // of `line`
        const char *p = begin;
        qsizetype lastLine = -1;
        while (p < end) {
            const char *hit = findIn(p, end, m_needle, m_fold);
            if (!hit)
                return line + countLines(lineStart, end);
            // Lines up to the hit.
            for (const char *lf = static_cast<const char *>(memchr(lineStart, '\n', size_t(hit - lineStart))); lf;
                 lf = static_cast<const char *>(memchr(lineStart, '\n', size_t(hit - lineStart)))) {
                ++line;
                lineStart = lf + 1;
            }
            const char *after = hit + m_needle.size();
            if (m_options.wholeWord && (m_words.Before(lineStart, hit) || m_words.After(after, end))) {
                p = hit + 1;
                continue;
            }
            ++out.occurrences;
            if (line != lastLine) {
                lastLine = line;
                const char *lineEnd = static_cast<const char *>(memchr(hit, '\n', size_t(end - hit)));
                if (!lineEnd)
                    lineEnd = end;
                // Characters of this line before the match (bytes when the line is no UTF-8).
                const bool utf8Line = m_utf8 && IsValidUtf8(QByteArray::fromRawData(lineStart, lineEnd - lineStart));
                out.lines.push_back({line, characters(lineStart, hit, utf8Line) + 1, QByteArray(lineStart, lineEnd - lineStart)});
            }
            p = after; // non-overlapping
        }
        return line + countLines(lineStart, end);
    }

private:
    static qsizetype countLines(const char *from, const char *to)
    {
        qsizetype n = 0;
        for (const char *p = from; p < to;) {
            const char *lf = static_cast<const char *>(memchr(p, '\n', size_t(to - p)));
            if (!lf)
                break;
            ++n;
            p = lf + 1;
        }
        return n;
    }

    void searchAsText(const char *begin, const char *end, qsizetype firstLine, TFileResult &out)
    {
        qsizetype line = firstLine;
        for (const char *start = begin; start < end; ++line) {
            const char *lf = static_cast<const char *>(memchr(start, '\n', size_t(end - start)));
            const char *lineEnd = lf ? lf : end;
            const QByteArray bytes(start, lineEnd - start);
            const QString text = m_utf8 && !IsValidUtf8(bytes) ? DecodeBytes(bytes, TextEncoding::Windows1252)
                                                               : DecodeBytes(bytes, m_encoding);
            qsizetype at = 0;
            bool first = true;
            while ((at = text.indexOf(m_text, at, Qt::CaseInsensitive)) >= 0) {
                const qsizetype after = at + m_text.size();
                if (m_options.wholeWord && ((at > 0 && IsWordCharacter(characterBefore(text, at))) ||
                                            (after < text.size() && IsWordCharacter(characterAt(text, after))))) {
                    ++at;
                    continue;
                }
                ++out.occurrences;
                if (first)
                    out.lines.push_back({line, at + 1, bytes});
                first = false;
                at = after;
            }
            start = lf ? lf + 1 : end;
        }
    }

    TFindOptions m_options;
    TextEncoding m_encoding;
    bool m_utf8;
    QString m_text;
    QByteArray m_needle;
    WordRule m_words;
    bool m_fold = false;
    bool m_asText = false;
    bool m_impossible = false;
};

// Reads `read` in blocks and hands complete lines (a last line without its
// line feed at the end) to the search: no byte is seen twice. One buffer
// serves the whole file; the cut line of a block moves to its front.
template <typename Reader>
void searchBlocks(Reader read, const QString &text, const TFindOptions &options, bool oem,
                  const std::atomic<bool> *stop, TFileResult &out)
{
    qsizetype line = 1;
    std::optional<LineSearch> search;
    const qsizetype block = std::max<qsizetype>(1, options.blockSize);
    // One buffer per thread, kept from file to file and not cleared: every
    // byte used is read first.
    thread_local std::unique_ptr<char[]> storage;
    thread_local qsizetype capacity = 0;
    if (capacity < block) {
        storage.reset(new char[size_t(block)]);
        capacity = block;
    }
    qsizetype pending = 0; // bytes of a cut line at the buffer's front
    for (;;) {
        if (stop && stop->load())
            return;
        if (capacity < pending + block) { // a line longer than a block
            std::unique_ptr<char[]> larger(new char[size_t(pending + block)]);
            std::memcpy(larger.get(), storage.get(), size_t(pending));
            storage = std::move(larger);
            capacity = pending + block;
        }
        char *const bufferData = storage.get();
        const qsizetype got = read(bufferData + pending, block);
        const bool last = got <= 0;
        const qsizetype size = pending + std::max<qsizetype>(got, 0);
        const char *data = bufferData;
        qsizetype usable = size;
        if (!last) {
            const char *lf = nullptr;
            for (qsizetype k = size; k > 0 && !lf; --k)
                if (data[k - 1] == '\n')
                    lf = data + k - 1;
            usable = lf ? lf - data + 1 : 0;
        }
        if (!search && (usable > 0 || last)) {
            // The editor's reading rule, decided on the whole lines the file
            // starts with (columns of UTF-8 are still counted per line).
            out.encoding = TextEncodingOf(QByteArray::fromRawData(data, usable), oem);
            search.emplace(text, options, out.encoding);
        }
        if (usable > 0)
            line = search->Search(data, data + usable, line, out);
        pending = size - usable;
        if (pending > 0 && usable > 0)
            std::memmove(bufferData, bufferData + usable, size_t(pending));
        if (last)
            return;
    }
}

} // namespace

QString FoundLineText(const TFileResult &result, const TFoundLine &line)
{
    // A line of a UTF-8 file that is no UTF-8 itself reads as Windows-1252, as in the search.
    if (result.encoding == TextEncoding::Utf8 && !IsValidUtf8(line.text))
        return DecodeBytes(line.text, TextEncoding::Windows1252);
    return DecodeBytes(line.text, result.encoding);
}

TFileResult SearchBytes(const QByteArray &bytes, const QString &text, const TFindOptions &options,
                        const std::atomic<bool> *stop)
{
    TFileResult out;
    if (!options.binaryFiles && HasNulBytes(bytes)) {
        out.binary = true;
        return out;
    }
    qsizetype at = 0;
    searchBlocks(
        [&](char *into, qsizetype n) {
            const qsizetype count = std::min(n, bytes.size() - at);
            if (count > 0)
                std::memcpy(into, bytes.constData() + at, size_t(count));
            at += std::max<qsizetype>(count, 0);
            return std::max<qsizetype>(count, 0);
        },
        text, options, options.oem, stop, out);
    return out;
}

TFileResult SearchFile(const QString &file, const QString &text, const TFindOptions &options,
                       const std::atomic<bool> *stop)
{
    TFileResult out;
    out.file = file;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        out.readable = false;
        return out;
    }
    if (!options.binaryFiles && HasNulBytes(f.peek(kBinaryProbeSize))) {
        out.binary = true;
        return out;
    }
    // A small file needs no block of full size (the buffer is filled, not cleared, but it is allocated).
    TFindOptions sized = options;
    sized.blockSize = std::min<qsizetype>(options.blockSize, std::max<qint64>(f.size(), 1) + 1);
    const bool oem = options.oem || (options.oemFile && options.oemFile(file));
    searchBlocks([&](char *into, qsizetype n) { return qsizetype(f.read(into, n)); }, text, sized, oem, stop, out);
    return out;
}

QStringList WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const std::atomic<bool> *stop)
{
    QStringList files;
    std::function<void(const QString &)> walk = [&](const QString &path) {
        if (stop && stop->load())
            return;
        const QDir dir(path);
        // Links met in the walk are not followed, files or folders.
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDir::Name))
            if (MatchesFileMask(info.fileName(), masks))
                files << info.filePath();
        if (!subfolders)
            return;
        for (const QFileInfo &info : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name))
            walk(info.filePath());
    };
    walk(folder);
    return files;
}

TFindTotals SearchFiles(const QStringList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop,
                        int threads)
{
    TFindTotals totals;
    const int n = int(files.size());
    std::vector<std::optional<TFileResult>> results;
    results.resize(size_t(n));
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<int> next{0};
    const int helpers = std::max(1, std::min(threads > 0 ? threads : QThread::idealThreadCount(), n));
    std::vector<std::thread> workers;
    for (int w = 0; w < helpers; ++w)
        workers.emplace_back([&] {
            for (int i = next++; i < n; i = next++) {
                if (stop && stop->load())
                    break;
                TFileResult r = SearchFile(files.at(i), text, options, stop);
                {
                    const std::lock_guard guard(lock);
                    results[size_t(i)] = std::move(r);
                }
                ready.notify_all();
            }
            const std::lock_guard guard(lock);
            ready.notify_all();
        });
    // Hand results over in the files' order, as soon as each is there.
    for (int i = 0; i < n; ++i) {
        std::unique_lock guard(lock);
        ready.wait(guard, [&] { return results[size_t(i)].has_value() || (stop && stop->load()); });
        if (!results[size_t(i)]) {
            totals.stopped = true;
            break;
        }
        TFileResult r = std::move(*results[size_t(i)]);
        results[size_t(i)].reset();
        guard.unlock();
        if (r.occurrences > 0) {
            totals.occurrences += r.occurrences;
            totals.lines += int(r.lines.size());
            ++totals.files;
            if (found)
                found(r);
        }
    }
    if (stop && stop->load())
        totals.stopped = true;
    for (std::thread &w : workers)
        w.join();
    return totals;
}

} // namespace vorn
