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

namespace {

bool wordByte(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128; }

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
    LineSearch(const QString &text, const TFindOptions &options, bool utf8)
        : m_options(options), m_utf8(utf8), m_text(text)
    {
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        m_fold = !options.caseSensitive && ascii;
        // Without case and with letters beyond ASCII the lines are compared as text.
        m_asText = !options.caseSensitive && !ascii;
        bool ok = true;
        m_needle = utf8 ? text.toUtf8() : EncodeText(text, TextEncoding::Windows1252, &ok);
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
            if (m_options.wholeWord && ((hit > lineStart && wordByte(static_cast<unsigned char>(hit[-1]))) ||
                                        (after < end && *after != '\n' && wordByte(static_cast<unsigned char>(*after))))) {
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
            const QString text = m_utf8 ? QString::fromUtf8(bytes) : DecodeBytes(bytes, TextEncoding::Windows1252);
            qsizetype at = 0;
            bool first = true;
            while ((at = text.indexOf(m_text, at, Qt::CaseInsensitive)) >= 0) {
                const qsizetype after = at + m_text.size();
                auto word = [&](qsizetype i) {
                    const QChar c = text.at(i);
                    return c.unicode() >= 128 || (c.unicode() < 128 && wordByte(static_cast<unsigned char>(c.unicode())));
                };
                if (m_options.wholeWord && ((at > 0 && word(at - 1)) || (after < text.size() && word(after)))) {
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
    bool m_utf8;
    QString m_text;
    QByteArray m_needle;
    bool m_fold = false;
    bool m_asText = false;
    bool m_impossible = false;
};

// Reads `read` in blocks and hands complete lines (a last line without its
// line feed at the end) to the search: no byte is seen twice. One buffer
// serves the whole file; the cut line of a block moves to its front.
template <typename Reader>
void searchBlocks(Reader read, const QString &text, const TFindOptions &options, const std::atomic<bool> *stop,
                  TFileResult &out)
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
            // The text rule, decided on the whole lines the file starts with;
            // an ASCII text is the same bytes in both readings (columns are
            // counted per line then), so the look is spared.
            bool ascii = true;
            for (const QChar c : text)
                ascii = ascii && c.unicode() < 128;
            search.emplace(text, options, ascii || IsValidUtf8(QByteArray::fromRawData(data, usable)));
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

TFileResult SearchBytes(const QByteArray &bytes, const QString &text, const TFindOptions &options,
                        const std::atomic<bool> *stop)
{
    TFileResult out;
    qsizetype at = 0;
    searchBlocks(
        [&](char *into, qsizetype n) {
            const qsizetype count = std::min(n, bytes.size() - at);
            if (count > 0)
                std::memcpy(into, bytes.constData() + at, size_t(count));
            at += std::max<qsizetype>(count, 0);
            return std::max<qsizetype>(count, 0);
        },
        text, options, stop, out);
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
    // A small file needs no block of full size (the buffer is filled, not cleared, but it is allocated).
    TFindOptions sized = options;
    sized.blockSize = std::min<qsizetype>(options.blockSize, std::max<qint64>(f.size(), 1) + 1);
    searchBlocks([&](char *into, qsizetype n) { return qsizetype(f.read(into, n)); }, text, sized, stop, out);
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
