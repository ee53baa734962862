#pragma once
// Comparing two folders: each side's entries listed and sorted (folders
// before files, names ignoring case), then both lists walked together so
// that row r of one faces row r of the other. What exists on one side only
// gets a placeholder on the other; a file of both sides whose size or time
// differs is marked modified, and so is a folder of both sides when anything
// below it differs (walked without following links, so a link loop cannot
// keep the walk going; a link to a folder counts by where it points).

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace vorn {

enum TEntryStatus : uint8_t {
    esNone = 0,     // not marked (or equal)
    esAdded = 1,    // only in folder 2
    esDeleted = 2,  // only in folder 1
    esModified = 3, // a file of both folders that differs, or a folder of both whose content does
};

struct TFolderRec
{
    QString EntryName; // as the file system returned it; empty for a placeholder
    bool IsFolder = false;
    int64_t FileSize = 0; // bytes; 0 for placeholders and folders
    QDateTime FileTime;   // last write, local time; invalid for placeholders
    uint8_t EntryStatus = esNone;
    bool IsLink = false; // a symbolic link (IsFolder and the rest are its target's)

    bool IsPlaceholder() const { return EntryName.isEmpty(); }
};

// One row of a side: the sort key ("D" or "F" + the upper-cased name; empty
// for a placeholder) and the entry.
struct TFolderItem
{
    QString Key;
    TFolderRec Rec;
};
using TFolderList = std::vector<TFolderItem>;

// Orders two real items as the lists are sorted: the keys with the user's
// locale comparison, then, for names equal but for case, the names as they
// are (so "A.txt" faces "A.txt", never "a.txt"). <0, 0 or >0.
int CompareFolderItems(const TFolderItem &a, const TFolderItem &b);

// Lists `path` (hidden and system entries included, "." and ".." left out)
// sorted. False with `error` set when it is not a folder or cannot be read;
// `list` is then left as it was.
bool ListFolder(const QString &path, TFolderList &list, QString *error = nullptr);

struct TFolderCounts
{
    int DirsAdded = 0;
    int DirsDeleted = 0;
    int DirsModified = 0;
    int FilesAdded = 0;
    int FilesModified = 0;
    int FilesDeleted = 0;
    // The comparison was stopped: folder pairs not decided by then are left
    // unmarked.
    bool Stopped = false;
};

struct TFolderCompareOptions
{
    // Off: a file pair differs when the sizes or the last-write times do.
    // On: when the sizes are equal, the bytes decide (the times are not
    // looked at); a pair that cannot be read counts as modified.
    bool CompareContents = false;
    // Set (from any thread) to stop a comparison early; none when null.
    const std::atomic<bool> *Stop = nullptr;
};

// Walks both sorted lists, inserting placeholders and marking entries;
// afterwards both lists have the same length. A folder pair is marked
// modified when FolderTreesDiffer finds a difference below it; this and the
// content comparison need `folder1`/`folder2`. Returns the counts.
TFolderCounts CompareFolderLists(TFolderList &list1, TFolderList &list2, const QString &folder1 = QString(),
                                 const QString &folder2 = QString(), const TFolderCompareOptions &options = {});

enum class TTreeState { Same, Differs, Stopped };

// Whether anything below two folders differs: an entry on one side only, a
// file pair that differs (as CompareFolderLists decides it), a folder that
// cannot be read. Stops at the first difference found. Links are not
// followed into folders: a link to a folder (or to nothing) equals only a
// link with the same target text on the other side; a link to a file is
// compared as that file.
TTreeState FolderTreesDiffer(const QString &folder1, const QString &folder2, const TFolderCompareOptions &options = {});

// "  1 arquivo(s) adicionado(s), 2 arquivo(s) modificado(s)" or "  Nenhuma diferença encontrada.".
QString FolderStatusText(const TFolderCounts &counts);

// Whether two files hold the same bytes, read in blocks (never whole). False
// also when either cannot be read, or when `stop` is set meanwhile.
bool SameFileContents(const QString &file1, const QString &file2, const std::atomic<bool> *stop = nullptr);

// The size column: the size in KB rounded up, with thousand separators
// ("1 KB" for 100 bytes, "2 KB" for 1,536).
QString FormatSizeKB(int64_t size, const QLocale &locale = QLocale());
// The date column: the date, two blanks, the time ("13/12/2026  14:05").
QString FormatFileTime(const QDateTime &time);

// `folder` joined with `name` (a folder name may end in a blank; nothing is
// trimmed).
QString JoinFolderPath(const QString &folder, const QString &name);

} // namespace vorn
