#pragma once
// C sources are formatted by the tool their project chose: clang-format
// where a .clang-format (or _clang-format) lies in the file's folder or
// above, else uncrustify with the configuration found the same way
// (uncrustify.cfg, .uncrustify.cfg, or a *.ucf such as the harbour.ucf of
// Harbour's own tree, also in a bin/ folder beside). No tool or no style:
// the file is left as it is, and the reason said.

#include "format/formatter.h"

#include <QString>

namespace vorn {

struct TCFormatResult
{
    TFormatResult Result;  // the new text and its edits (one run of changed lines)
    QString Tool;          // "clang-format" or "uncrustify"; empty when none ran
    QString Note;          // why the file was left alone, or what failed
};

// Whether the formatter of C files takes this file (.c, .h, .cpp, ...).
bool IsCFormatSource(const QString &fileName);

// The file's bytes formatted by its project's tool (the style file found
// from `fileName`'s folder upward). Nothing is changed when no tool or no
// style is found, or when the tool fails.
TCFormatResult FormatCSource(const QString &fileName, const QByteArray &bytes);

// The edits that turn `before` into `after`: the one run of lines between
// their common first and last lines (none when they are equal).
std::vector<TFormatEdit> WholeLineEdits(const QByteArray &before, const QByteArray &after);

} // namespace vorn
