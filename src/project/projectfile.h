#pragma once
// The older, line-based project format: detection and conversion.

#include <QString>

namespace vorn {

class TProject;

// True when one of the lines is "### Search Paths", "BEGIN FILES" or
// "### General Flags" (whole line, any case).
bool IsOldProjectFormat(const QString &text);
// Fills an empty project from the text of an older project file that lay in
// `folder`. Relative names resolve against the root it names, or the folder.
void ConvertOldProject(TProject &project, const QString &text, const QString &folder);
// Converts the older file `oldFile` and saves the result as `newFile`; the
// old file is left as it is.
bool ConvertOldProjectFile(const QString &oldFile, const QString &newFile, QString *error);

} // namespace vorn
