#pragma once
// Path helpers. In memory every path is a native absolute path. Stored names
// (project files, settings, scripts) may use `\` or `/`; a stored name is
// absolute when it starts with a separator or with a drive letter and `:`.
// Relative names always resolve against a given root folder, never against
// the process's current folder.

#include <QString>

namespace vorn {

// Paths compare as the platform's file system does.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// A stored name with both separators read as `/`.
QString FromStoredName(const QString &name);
// A path written into a stored file: always with `/`.
QString ToStoredName(const QString &path);

// Starts with "/" or "\" (rooted), or with a drive letter and ":".
bool IsAbsoluteName(const QString &name);
bool HasDriveLetter(const QString &name);
// "/", or a drive letter, ":" and one separator.
bool IsRootFolder(const QString &name);

// The path without its trailing separators; a root keeps its own ("/",
// "C:\"): without it "C:" would name the drive's current folder.
QString ExcludeTrailingSeparator(const QString &path);
QString IncludeTrailingSeparator(const QString &path);

// Resolves a stored name against a root folder: empty stays empty, absolute
// names stay as they are (separators normalised), anything else is joined to
// the root and cleaned (`.` and `..` resolved). With an empty root the name is
// returned with its separators normalised.
QString ResolveAgainstRoot(const QString &name, const QString &root);
// The name relative to `root` when it lies below it, else unchanged.
QString RelativeToRoot(const QString &path, const QString &root);
bool IsBelowFolder(const QString &path, const QString &folder);
// Two paths name the same file (cleaned, separators normalised, platform case).
bool SamePath(const QString &a, const QString &b);
QString NormalizePath(const QString &path);
// Whether QDir::cleanPath leaves `path` as it is (and NormalizePath too).
bool IsCleanPath(QStringView path);

// Name parts, reading both separators.
QString ExtractFileName(const QString &path);    // "a.prg"
QString ExtractFileDir(const QString &path);     // folder without trailing separator
QString ExtractFileExt(const QString &path);     // ".prg" (with the point), empty when none
QString ChangeFileExt(const QString &path, const QString &ext); // ext with its point
QString FileNameWithoutExt(const QString &path); // "a" of "/x/a.prg"

// `($)` is the project folder (or root), `(!)` the output folder.
QString ExpandFolderPlaceholders(const QString &text, const QString &projectFolder, const QString &outputFolder);

} // namespace vorn
