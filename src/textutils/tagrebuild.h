#pragma once
// The rebuild of a project's symbols: every file parsed, on helper threads,
// into a list equal to the one a parse of the files one after another, in
// their order, gives. What each file declared is kept in a cache file (by
// path, size and time), so a later rebuild parses only what changed. A
// cancelled rebuild leaves the list as it was.

#include "core/programfolders.h"
#include "textutils/taglist.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vorn {

struct TRebuildFile
{
    QString fileName;
    int32_t unitID = 0;
};

struct TRebuildResult
{
    int modules = 0;      // files parsed or taken from the cache
    qint64 lines = 0;     // their lines
    int parsed = 0;       // files parsed (not taken from the cache)
    bool canceled = false;
    QStringList unreadable; // files that could not be read
};

class TTagRebuild
{
public:
    // `cacheFile`: where the results are kept (none when empty).
    explicit TTagRebuild(QString cacheFile = QString()) : m_cacheFile(std::move(cacheFile)) {}

    // Replaces `list`'s contents with the symbols of `files` (skipping blank
    // names and files that do not exist). With `full` the cache is not read.
    // `progress`(done, total) is called on the calling thread now and then.
    TRebuildResult Run(const std::vector<TRebuildFile> &files, TTagList &list, bool full,
                       const std::function<void(int, int)> &progress = {});
    // Safe from any thread: the running rebuild stops and changes nothing.
    void Cancel() { m_cancel = true; }
    // Helper threads (0: one per processor).
    void SetThreads(int threads) { m_threads = threads; }
    // What the files are read with (TTagList::SetSourceOptions).
    void SetSourceOptions(std::shared_ptr<const TPPOptions> options) { m_sourceOptions = std::move(options); }

    // The cache file for a project's symbol file, in the cache folder of `folders`.
    static QString CacheFileFor(const TProgramFolders &folders, const QString &symbolFile);
    // How many files a cache file's bytes hold; 0 for a bad cache (which is
    // then ignored as a whole).
    static int CachedFileCount(const QByteArray &bytes);

private:
    QString m_cacheFile;
    std::atomic<bool> m_cancel{false};
    int m_threads = 0;
    std::shared_ptr<const TPPOptions> m_sourceOptions;
};

} // namespace vorn
