#pragma once
// Formatting for the language server: the formatter's edits of a document,
// of a range of its lines, or of the lines around a character typed, as the
// protocol's text edits (whole lines replaced).

#include "codemodel/preprocessor.h"

#include <QJsonArray>
#include <QString>

namespace vorn {

class TFormatter;

// The edits that format lines first..last (0-based; -1 and -1: the whole
// text) of `text`, the source `path`, with `formatter` (made with the
// project's preprocessor options and kept: a text formatted again reads
// again only its changed lines; its settings are set here from the file
// found from `path`). Empty when nothing changes or the file is no Harbour
// source.
QJsonArray LspFormatEdits(TFormatter &formatter, const QString &path, const QString &text, int firstLine = -1, int lastLine = -1);

// After a line end typed at the start of `line`: the line before it
// formatted (a block's end moves back to its block's column) and `line`
// given the indentation its place in the blocks has, when it is blank.
QJsonArray LspOnTypeEdits(TFormatter &formatter, const QString &path, const QString &text, int line);

} // namespace vorn
