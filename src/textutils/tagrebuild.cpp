/*
 * Rebuilds a symbol list from many source files, using a cache file so unchanged files need no
 * parse. Run keeps only names that are regular files, and stamps each one. A file whose cached
 * size and time still match gets its items from the cache; the others go to helper threads, which
 * take the next index from a shared counter and each fill its own result slot. The calling thread
 * waits and reports progress. If anything was parsed, the whole cache is rewritten, and the list
 * is then refilled in file order; a cancel returns before either step.
 */
#include "textutils/tagrebuild.h"

#include "core/filestamp.h"
#include "core/text.h"
#include "textutils/sourceparser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vorn {

namespace {

// Whether `bytes` are valid UTF-8 (else the file is read as Windows-1252).
bool validUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // `more` is the count of continuation bytes the lead byte asks for; the lead bytes 0xC0 and
    // 0xC1 and any above 0xF4 are refused.
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            more = 1;
        else if ((c & 0xF0) == 0xE0)
            more = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // The last continuation byte sits at i + more. Example: n = 2, i = 0, more = 1 passes,
        // while a lone lead byte at the end fails.
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

// What one file declared, in the order the parser found it.
struct FileResult
{
    // Taken from FileStampOf before any parse, and compared with the cache's size and time.
    TFileStamp stamp;
    qint64 lines = 0;
    // False when the file could not be opened or read; Run then reports it as unreadable and
    // leaves it out of the cache.
    bool read = false;
    bool fromCache = false;
    std::vector<std::unique_ptr<TTagItem>> items;
};

// --- The cache file ------------------------------------------------------------
// "vorn-tagcache 5", then per file "F<TAB>path<TAB>size<TAB>time<TAB>lines<TAB>count"
// and `count` lines "kind<TAB>line<TAB>static<TAB>class<TAB>name<TAB>params<TAB>result";
// texts with "\" escapes for backslash, tab, LF and CR.
// The number counts the parser's versions too: what an older parser found
// is no answer of this one.
// 4: what only the compiler's reading finds (a command's FUNCTION) joined the items.
// 5: Harbour and C files are read by the code model alone.
const QByteArray kCacheForm = "vorn-tagcache 5";
// Larger cache files are not read at all, and the rebuild parses every file as if no cache
// existed.
constexpr qint64 kLargestCache = 512 * 1024 * 1024;

QByteArray escaped(const QString &text)
{
    QByteArray out;
    // The escapes work on UTF-8 bytes. Bytes of multi-byte sequences are all 0x80 or above, so
    // only the four ASCII characters can match.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is. Any other escaped character stands for
        // itself, so "\\\\" gives one backslash.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return QString::fromUtf8(out);
}

// Items are kept by value and without a file name or unit ID; Run fills both from the current file
// entry on a hit.
struct CachedFile
{
    TFileStamp stamp;
    qint64 lines = 0;
    std::vector<TTagItem> items;
};

QHash<QString, CachedFile> readCacheBytes(const QByteArray &bytes)
{
    QHash<QString, CachedFile> cache;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines[0] != kCacheForm)
        return cache;
    qsizetype i = 1;
    // A bad cache is no cache: what went wrong drops everything.
    auto bad = [&] {
        cache.clear();
        return cache;
    };
    while (i < lines.size()) {
        // The trailing LF leaves an empty last piece after the split, so blank lines are skipped
        // rather than treated as bad.
        if (lines[i].isEmpty()) {
            ++i;
            continue;
        }
        const QList<QByteArray> head = lines[i++].split('\t');
        bool ok[5] = {};
        if (head.size() != 6 || head[0] != "F")
            return bad();
        CachedFile file;
        const QString path = unescaped(head[1]);
        // Only files that were read are ever written, so a cached entry stands for an existing
        // regular file.
        file.stamp.exists = file.stamp.isFile = true;
        file.stamp.size = head[2].toLongLong(&ok[0]);
        file.stamp.modifiedNs = head[3].toLongLong(&ok[1]);
        file.lines = head[4].toLongLong(&ok[2]);
        const int count = head[5].toInt(&ok[3]);
        // `count` may not exceed the lines that remain, so the item loop below never reads past
        // the end.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || count < 0 || count > lines.size() - i)
            return bad();
        file.items.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            const QList<QByteArray> f = lines[i++].split('\t');
            if (f.size() != 7)
                return bad();
            TTagItem item;
            const int kind = f[0].toInt(&ok[0]);
            item.Line = f[1].toInt(&ok[1]);
            if (!ok[0] || !ok[1] || kind < 1 || kind > ptClass || kind == ptExamined)
                return bad();
            item.Kind = TTagKind(kind);
            item.IsCallable = IsCallableKind(item.Kind);
            item.IsStatic = f[2] == "1";
            // The cache keeps only the static flag, so the scope text is rebuilt from it.
            item.Scope = item.IsStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC");
            item.ClassName = unescaped(f[3]);
            item.SymbolName = unescaped(f[4]);
            item.Params = unescaped(f[5]);
            item.ReturnType = unescaped(f[6]);
            file.items.push_back(std::move(item));
        }
        cache.insert(path, std::move(file));
    }
    return cache;
}

QHash<QString, CachedFile> readCache(const QString &fileName)
{
    QFile f(fileName);
    if (fileName.isEmpty() || !OpenRegularFile(f) || f.size() > kLargestCache)
        return {};
    return readCacheBytes(f.readAll());
}

QByteArray cacheText(const std::vector<TRebuildFile> &files, const std::vector<FileResult> &results)
{
    QByteArray out = kCacheForm + '\n';
    for (size_t i = 0; i < files.size(); ++i) {
        const FileResult &r = results[i];
        // Unread files leave no entry, so the next rebuild parses them again. Cache hits are
        // written back with their items, and files no longer listed drop out.
        if (!r.read)
            continue;
        out += "F\t" + escaped(files[i].fileName) + '\t' + QByteArray::number(r.stamp.size) + '\t' +
               QByteArray::number(r.stamp.modifiedNs) + '\t' + QByteArray::number(r.lines) + '\t' +
               QByteArray::number(qsizetype(r.items.size())) + '\n';
        for (const auto &item : r.items)
            out += QByteArray::number(int(item->Kind)) + '\t' + QByteArray::number(item->Line) + '\t' +
                   (item->IsStatic ? "1" : "0") + '\t' + escaped(item->ClassName) + '\t' + escaped(item->SymbolName) +
                   '\t' + escaped(item->Params) + '\t' + escaped(item->ReturnType) + '\n';
    }
    return out;
}

void parseInto(const TRebuildFile &file, FileResult &result, const std::shared_ptr<const TPPOptions> &options)
{
    QFile f(file.fileName);
    if (!OpenRegularFile(f))
        return;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return;
    result.read = true;
    const QList<QByteArray> lines = SplitSourceLines(bytes);
    result.lines = lines.size();
    // A throwaway list with no prompt, so the parse reads the file the way a TTagList parse does.
    TTagList scratch;
    scratch.SetSourceOptions(options);
    scratch.ParseFile(lines, file.fileName, file.unitID, validUtf8(bytes));
    // The list keeps later declarations first: back to the parser's order.
    result.items = scratch.TakeAll();
    std::reverse(result.items.begin(), result.items.end());
}

} // namespace

int TTagRebuild::CachedFileCount(const QByteArray &bytes) { return int(readCacheBytes(bytes).size()); }

QString TTagRebuild::CacheFileFor(const TProgramFolders &folders, const QString &symbolFile)
{
    // The cleaned path is hashed, so "a/./b" and "a/b" share one cache. The first 20 hex digits of
    // the SHA-1 name it.
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(symbolFile).toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return folders.CacheFile(QStringLiteral("symbols/") + QString::fromLatin1(hash) + QStringLiteral(".cache"));
}

TRebuildResult TTagRebuild::Run(const std::vector<TRebuildFile> &all, TTagList &list, bool full,
                                const std::function<void(int, int)> &progress)
{
    // Clears a cancel left over from an earlier run.
    m_cancel = false;
    // Read as the list reads its files, unless told otherwise.
    const std::shared_ptr<const TPPOptions> options = m_sourceOptions ? m_sourceOptions : list.SourceOptions();
    TRebuildResult outcome;
    std::vector<TRebuildFile> files;
    std::vector<FileResult> results;
    for (const TRebuildFile &file : all) {
        if (file.fileName.trimmed().isEmpty())
            continue;
        const TFileStamp stamp = FileStampOf(file.fileName);
        if (!stamp.isFile)
            continue;
        files.push_back(file);
        // `results[i]` always belongs to `files[i]`; both vectors grow together.
        results.emplace_back().stamp = stamp;
    }

    // What the cache holds for unchanged files.
    std::vector<size_t> toParse;
    // With `full`, every file is parsed, but the cache is still rewritten at the end.
    const QHash<QString, CachedFile> cache = full ? QHash<QString, CachedFile>() : readCache(m_cacheFile);
    for (size_t i = 0; i < files.size(); ++i) {
        const auto hit = cache.constFind(files[i].fileName);
        if (hit == cache.constEnd() || hit->stamp.size != results[i].stamp.size ||
            hit->stamp.modifiedNs != results[i].stamp.modifiedNs) {
            toParse.push_back(i);
            continue;
        }
        FileResult &r = results[i];
        r.read = r.fromCache = true;
        r.lines = hit->lines;
        for (const TTagItem &cached : hit->items) {
            auto item = std::make_unique<TTagItem>(cached);
            // Taken from the current entry, so a file whose unit ID changed keeps its cached
            // symbols under the new ID.
            item->FileName = files[i].fileName;
            item->UnitID = files[i].unitID;
            r.items.push_back(std::move(item));
        }
    }

    // The others on helper threads, the next file to whoever is free.
    std::atomic<size_t> next{0};
    // Cache hits count as done from the start, so the first progress report already includes them.
    std::atomic<int> done{int(files.size() - toParse.size())};
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;
    // Example: 8 ideal threads and 3 files to parse give 3 workers. With nothing to parse the
    // count is 1, but no worker is started.
    const int threads = std::max(1, std::min<int>(m_threads > 0 ? m_threads : QThread::idealThreadCount(),
                                                  int(toParse.size())));
    std::vector<std::thread> workers;
    // The first report comes before any file is parsed: a cancel there parses nothing.
    if (progress)
        progress(done, int(files.size()));
    if (!toParse.empty() && !m_cancel) {
        running = threads;
        for (int w = 0; w < threads; ++w)
            workers.emplace_back([&] {
                // Each index from the atomic counter goes to one worker only, and each result slot
                // is written by one thread, so the results need no lock. A cancel stops a worker
                // after its current file.
                for (size_t k = next++; k < toParse.size() && !m_cancel; k = next++) {
                    parseInto(files[toParse[k]], results[toParse[k]], options);
                    ++done;
                }
                // The decrement is made under the lock and then notified, so the waiting thread
                // cannot miss the last worker ending.
                const std::lock_guard guard(lock);
                --running;
                finished.notify_all();
            });
    }
    {
        std::unique_lock guard(lock);
        // The wait wakes every 100 ms to report progress. The lock is released around the
        // callback, so a slow callback or one that calls Cancel does not hold up the workers.
        while (running > 0) {
            finished.wait_for(guard, std::chrono::milliseconds(100), [&] { return running == 0; });
            if (progress && running > 0) {
                guard.unlock();
                progress(done, int(files.size()));
                guard.lock();
            }
        }
    }
    for (std::thread &w : workers)
        w.join();
    // Checked after every worker has been joined. Returning here skips the cache write and the
    // Clear below, so the list keeps its old contents.
    if (m_cancel) {
        outcome.canceled = true;
        return outcome;
    }
    if (progress)
        progress(int(files.size()), int(files.size()));

    int parsed = 0;
    for (const FileResult &r : results)
        parsed += r.read && !r.fromCache ? 1 : 0;
    // A rebuild made entirely from the cache leaves the cache file untouched.
    if (!m_cacheFile.isEmpty() && parsed > 0) {
        QDir().mkpath(QFileInfo(m_cacheFile).absolutePath());
        WriteFileAtomically(m_cacheFile, cacheText(files, results));
    }

    // The list as parsing the files one after another gives it.
    list.Clear();
    for (size_t i = 0; i < files.size(); ++i) {
        FileResult &r = results[i];
        if (!r.read) {
            outcome.unreadable << files[i].fileName;
            continue;
        }
        ++outcome.modules;
        outcome.lines += r.lines;
        outcome.parsed += r.fromCache ? 0 : 1;
        // The list was just cleared, so this removes only the items of the same name and key added
        // earlier in this loop. A file listed twice thus keeps its later entry, just as a second
        // parse replaces the first.
        list.RemoveFile(files[i].unitID, files[i].fileName);
        // Items are added in the parser's order, and each new item stands before the earlier ones,
        // so the list ends with later declarations first.
        for (auto &item : r.items)
            list.Add(std::move(item));
    }
    return outcome;
}

} // namespace vorn
