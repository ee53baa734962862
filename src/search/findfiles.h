#pragma once
// Find in files, without widgets: the folder walk (a folder's files by
// name, then its subfolders; links are not followed), file masks, and the
// search of one file for a literal text. Files are read by the text rule
// (UTF-8 when valid, else Windows-1252); lines, columns and occurrences are
// what `grep -n` and `grep -o` count on the same bytes: every byte counts
// once, whatever the block size.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace vorn {

// "*.prg; *.ch, *.TXT" -> {"*.prg", "*.ch", "*.TXT"}: split at ";" and ",",
// trimmed, empty ones dropped.
QStringList SplitFileMasks(const QString &masks);
// Case-insensitive, "*" and "?"; "*.*" matches every name.
bool MatchesFileMask(const QString &name, const QStringList &masks);

struct TFindOptions
{
    bool caseSensitive = true;
    bool wholeWord = false; // neither neighbour a digit, a letter A-Z/a-z or a byte of 128 and up
    qsizetype blockSize = 1 << 20;
};

// One line with a match.
struct TFoundLine
{
    qsizetype line = 0;   // 1-based
    qsizetype column = 0; // 1-based character of the line's first match
    QByteArray text;      // the line as stored, without its line feed
};

struct TFileResult
{
    QString file;
    int occurrences = 0; // non-overlapping, left to right
    std::vector<TFoundLine> lines;
    bool readable = true;
};

// Searches one file; `stop` ends it early (what was found stays).
TFileResult SearchFile(const QString &file, const QString &text, const TFindOptions &options,
                       const std::atomic<bool> *stop = nullptr);
// The same over bytes in memory (as the file would hold them).
TFileResult SearchBytes(const QByteArray &bytes, const QString &text, const TFindOptions &options,
                        const std::atomic<bool> *stop = nullptr);

// The files of `folder` matching `masks` (all when empty), then those of its
// subfolders when `subfolders`, in walk order; links are not followed.
QStringList WalkFolder(const QString &folder, const QStringList &masks, bool subfolders,
                       const std::atomic<bool> *stop = nullptr);

// Searches `files` on helper threads; `found` gets each file's result in
// the order of `files`, as soon as the files before it are done.
struct TFindTotals
{
    int occurrences = 0;
    int lines = 0;
    int files = 0;
    bool stopped = false;
};
TFindTotals SearchFiles(const QStringList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop = nullptr,
                        int threads = 0);

} // namespace vorn
