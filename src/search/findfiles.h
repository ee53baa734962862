#pragma once
// Find in files, without widgets: the folder walk (a folder's files by
// name, then its subfolders; links are not followed), file masks, and the
// search of one file for a literal text. Each file is read in the code page
// the editor reads it in (TextEncodingOf: the DOS setting, else UTF-8 when
// valid, else Windows-1252), decided on the whole lines of its first MiB
// where it matters (a text or a found line beyond ASCII, whole words);
// lines, columns and occurrences are what `grep -n` and `grep -o` count on
// the same bytes: every byte counts once, whatever the block size. A file with NUL bytes
// near its start is binary and is skipped, as `grep -I` does, unless asked.
// Only regular files are read: FIFOs, devices and sockets are never opened
// (reading one would wait for a writer, or forever) and are listed as
// skipped; a file that cannot be read says why. Time is linear in the
// bytes and memory bounded whatever the lines: a line longer than
// `lineLimit` is searched in overlapping pieces and its found line is a
// piece around its first match, marked as clipped.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/text.h"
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
    // A match counts only when neither neighbour is a word character: a
    // letter, a digit or "_" (identifiers of xBase and C).
    bool wholeWord = false;
    // Files with NUL bytes in their first kBinaryProbeSize bytes are searched
    // too (as text in their code page) instead of being skipped.
    bool binaryFiles = false;
    // The DOS (OEM) code page, IBM850: for every file and text (the
    // preference), or for the files `oemFile` names (the flag the editor
    // keeps per file).
    bool oem = false;
    std::function<bool(const QString &file)> oemFile;
    qsizetype blockSize = 1 << 20;
    // Lines longer than this (in bytes) are not held whole: they are
    // searched in pieces that overlap by the longest match, and shown clipped.
    qsizetype lineLimit = 1 << 20;
};

// A word character of the whole-word rule.
bool IsWordCharacter(char32_t c);

// One line with a match.
struct TFoundLine
{
    qsizetype line = 0;   // 1-based
    qsizetype column = 0; // 1-based character of the line's first match
    // The line as stored, without its line feed (in the file's encoding);
    // of a line longer than lineLimit, a few hundred bytes around its first
    // match, cut between characters. Bytes of its result's `lineBytes`
    // (one block for all its lines): copy them to keep them longer than it.
    QByteArrayView text;
    bool cutBefore = false; // the line goes on before `text`
    bool cutAfter = false;  // and after it
    qsizetype textColumn = 0; // 1-based character of `text` where the first match starts
    bool Clipped() const { return cutBefore || cutAfter; }
};

// What a file is when it is no regular file; such a file is never opened.
enum class TSpecialFile { None, Fifo, Device, Socket, Other };

struct TFileResult
{
    QString file;
    int occurrences = 0; // non-overlapping, left to right
    std::vector<TFoundLine> lines;
    QByteArray lineBytes; // the lines' texts, one after the other
    // How the lines' bytes read. While the text and every found line are
    // ASCII (the same bytes in every code page) the file's code page is not
    // looked for, and this stays UTF-8 (unless the DOS code page is asked).
    TextEncoding encoding = TextEncoding::Utf8;
    bool readable = true;
    QString error;       // why it could not be read (or read to its end), when !readable
    bool binary = false; // skipped as binary
    TSpecialFile special = TSpecialFile::None; // skipped: no regular file
    // Not searched, or not to its end: a special file or a read error.
    bool NotSearched() const { return !readable || special != TSpecialFile::None; }
};

// A found line as text, read in its file's code page.
QString FoundLineText(const TFileResult &result, const TFoundLine &line);
// Why a file was not searched ("ignorado: ...", "não foi possível ler: ..."); empty when it was.
QString NotSearchedReason(const TFileResult &result);

// Searches one file; `stop` ends it early (what was found stays).
TFileResult SearchFile(const QString &file, const QString &text, const TFindOptions &options,
                       const std::atomic<bool> *stop = nullptr);
// The same over bytes in memory (as the file would hold them).
TFileResult SearchBytes(const QByteArray &bytes, const QString &text, const TFindOptions &options,
                        const std::atomic<bool> *stop = nullptr);

// Files to search, with what a walk learnt of each: a file the walk saw as a
// regular file is opened without being asked what it is first (what is
// open is checked all the same); any other is asked before it is opened.
class TFileList
{
public:
    void Append(const QString &file, bool regular = false);
    qsizetype Size() const { return m_files.size(); }
    const QString &File(qsizetype i) const { return m_files.at(i); }
    bool Regular(qsizetype i) const { return m_regular[size_t(i)]; }
    const QStringList &Files() const { return m_files; }

private:
    QStringList m_files;
    std::vector<bool> m_regular;
};

// The files of `folder` matching `masks` (all when empty), then those of its
// subfolders when `subfolders`, in walk order; links are not followed (nor
// listed). FIFOs, devices and sockets are among them (the search lists them
// as skipped without opening them).
QStringList WalkFolder(const QString &folder, const QStringList &masks, bool subfolders,
                       const std::atomic<bool> *stop = nullptr);
// The same, appended to `into`.
void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, TFileList &into,
                const std::atomic<bool> *stop = nullptr);
// The same, each file given to `add` (with whether the walk saw a regular file) as the walk goes.
using TFileAdder = std::function<void(const QString &file, bool regular)>;
void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const TFileAdder &add,
                const std::atomic<bool> *stop = nullptr);
// The same, and each symbolic link the walk met and did not follow given to
// `link`: a link whose name matches `masks`, or a link to a folder when
// `subfolders` (a replace lists them as left alone).
using TLinkReporter = std::function<void(const QString &link)>;
void WalkFolder(const QString &folder, const QStringList &masks, bool subfolders, const TFileAdder &add,
                const TLinkReporter &link, const std::atomic<bool> *stop = nullptr);

// Searches `files` on `threads` threads (0: one per processor), the calling
// thread among them; `found` gets, on the calling thread, in the order of
// `files` and as soon as the files before it are done, the result of each
// file with a match and of each file not searched (NotSearched()). The
// search runs at most a few hundred files and 64 MiB of results ahead of
// `found`, so a slow reader of the results holds few of them in memory.
struct TNotSearched
{
    QString file;
    QString reason; // NotSearchedReason
    bool error = false; // could not be read (a special file is no error)
};
struct TFindTotals
{
    int occurrences = 0;
    int lines = 0;
    int files = 0;
    bool stopped = false;
    std::vector<TNotSearched> notSearched; // in the order of the files
    int Errors() const;                    // of notSearched, those that could not be read
};
TFindTotals SearchFiles(const QStringList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop = nullptr,
                        int threads = 0);
TFindTotals SearchFiles(const TFileList &files, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop = nullptr,
                        int threads = 0);
// The same while `list` names the files (a walk, say) on a thread of its
// own: each file it gives `add` is searched as soon as a thread is free, so
// the search does not wait for the whole list. `list` should end soon after
// `stop` is set.
using TFileLister = std::function<void(const TFileAdder &add)>;
TFindTotals SearchFiles(const TFileLister &list, const QString &text, const TFindOptions &options,
                        const std::function<void(const TFileResult &)> &found, const std::atomic<bool> *stop = nullptr,
                        int threads = 0);

} // namespace vorn
