#pragma once
// The folder list of an option field that holds several folders in one line
// (include, library and object folders): reading the field's text into the
// list of absolute folders, writing the list back, the folder typed in the
// editor's edit box, the editor's button states and "delete missing folders".
//
// The text separates folders with ";" (on reading "," separates too). A
// folder that is not absolute is relative to the base folder (the compiler's
// folder or the project's root); `($)` stands for the base folder followed by
// its separator. Absolute means: starts with "/" or with a drive letter and
// ":". Both "/" and "\" count as separators, so Windows-style folders keep
// their meaning. A root ("/", "C:\") keeps its separator everywhere.

#include <QString>
#include <QStringList>
#include <functional>

namespace vorn {

// Whether a folder exists on disk (a file of that name does not count).
using TFolderExists = std::function<bool(const QString &folder)>;
bool FolderExists(const QString &folder);

// The base folder without its trailing separator, then with exactly one
// ("/p" and "/p//" give "/p/"; "/" and "C:\" stay as they are). A base with
// a drive letter and no "/" gets "\", any other "/".
QString BaseWithSeparator(const QString &baseFolder);

// One folder of the list as shown: `($)` expanded, a folder that is neither
// absolute nor starting with `($)` put below the base, no trailing separator.
QString AbsoluteFolder(const QString &folder, const QString &baseFolder);
// The longest folder name a list expands to (the system's PATH_MAX).
constexpr qsizetype kMaxFolderName = 4096;
// The most a whole list expands to.
constexpr qsizetype kMaxFolderListChars = 16 * 1024 * 1024;
// The field's text as the list of absolute folders, in the field's order;
// empty items ("inc;;lib;") are skipped.
// A folder longer than kMaxFolderName with the base in place stays as
// written, and `error` says which.
QStringList ReadFolderList(const QString &text, const QString &baseFolder, QString *error = nullptr);
// The field's text for the list: a folder below the base is written relative
// to it, every folder without its trailing separator, joined with ";". A
// folder is cut only when what stays reads back as the same folder.
QString WriteFolderList(const QStringList &folders, const QString &baseFolder);

// The folder the edit box stands for: its text trimmed, without a trailing
// separator, made absolute against the base; empty when the text is blank.
QString EditBoxFolder(const QString &text, const QString &baseFolder);
// Whether the list holds the folder, compared as the file system compares.
bool ContainsFolder(const QStringList &folders, const QString &folder);

// Which of the editor's buttons may be used. `selected` is the selected
// folder's row, -1 when none; `editFolder` is EditBoxFolder(...).
struct TFolderButtons
{
    bool del = false;        // a folder is selected
    bool add = false;        // the edit box names a folder the list lacks
    bool replace = false;    // the edit box names a folder and one is selected
    bool delInvalid = false; // the list is not empty
};
TFolderButtons FolderButtonStates(const QStringList &folders, int selected, const QString &editFolder);

// The list less the folders that do not exist, in order.
QStringList DeleteMissingFolders(const QStringList &folders, const TFolderExists &exists = FolderExists);
// Moves the folder at `index` by `delta` rows; returns its new row, or
// `index` unchanged when it cannot move (none selected, first up, last down).
int MoveFolder(QStringList &folders, int index, int delta);

} // namespace vorn
