#pragma once
// What the language server answers from the code model beyond the look-ups
// of lspserver.cpp: the diagnostics while the user types (the preprocessor's
// and the parser's errors, the compiler's -w3 warnings), merged with the
// real compiler's on save; the folding ranges of a file; the uses of a
// symbol in its file.

#include "codemodel/codemodel.h"

#include <QJsonArray>
#include <QString>

#include <functional>

namespace vorn {

// The text of line `line` (0-based) of the file, as the editor has it.
using TLspLineText = std::function<QString(int line)>;

// The model's diagnostics of its main file as the protocol's objects (UTF-16
// columns): errors with severity 1, warnings 2, each warning with the
// compiler's code; then the project's (`project`, the snapshot's
// ProjectDiagnostics), its hints with severity 4.
QJsonArray LspModelDiagnostics(const TFileModel &model, const TLspLineText &lineOf,
                               const std::vector<TCodeDiagnostic> &project = {});
// The compiler's diagnostics of a file with the model's: where both speak
// of a line the compiler's are kept alone.
QJsonArray LspMergeDiagnostics(const QJsonArray &model, const QJsonArray &compiler);

// The folding ranges of a Harbour file: routines, classes, the blocks of
// statements, #if sections and runs of comment lines.
QJsonArray LspFoldingRanges(const TFileModel &model, const QString &text);
// The uses of the symbol at a place of the file (0-based line, UTF-16
// column), each {range, kind}: 3 where a value is stored, 2 elsewhere.
QJsonArray LspDocumentHighlights(const TCodeModelSnapshot &snapshot, const QString &path, int line, int character,
                                 const TLspLineText &lineOf);

} // namespace vorn
