#pragma once
// Formatting for the language server: the formatter's edits of a document,
// of a range of its lines, or of the lines around a character typed, as the
// protocol's text edits (whole lines replaced).

#include "codemodel/preprocessor.h"

#include <QJsonArray>
#include <QString>

namespace vorn {

// The edits that format lines first..last (0-based; -1 and -1: the whole
// text) of `text`, the source `path`, read with the preprocessor's options
// (its settings file found from `path`). Empty when nothing changes or the
// file is no Harbour source.
QJsonArray LspFormatEdits(const QString &path, const QString &text, const TPPOptions &preprocessor, int firstLine = -1,
                          int lastLine = -1);

// After a line end typed at the start of `line`: the line before it
// formatted (a block's end moves back to its block's column) and `line`
// given the indentation its place in the blocks has, when it is blank.
QJsonArray LspOnTypeEdits(const QString &path, const QString &text, const TPPOptions &preprocessor, int line);

} // namespace vorn
