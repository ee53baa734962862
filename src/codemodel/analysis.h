#pragma once
// One file analysed on its own, outside the project index: what a face that
// reads a single file asks (a symbol list filling its items, the command
// line). The same reading as the index's: the preprocessor, then the
// parser; C files scanned for their declarations.

#include "codemodel/filemodel.h"
#include "codemodel/preprocessor.h"

namespace vorn {

// The Harbour include folder that holds std.ch: `given` (the folder, or the
// installation above it), else VORN_HARBOUR_PREFIX's, else the one beside
// the harbour on PATH, else the newest the setup script left in the user's
// cache; empty when none is found.
QString HarbourIncludeFolder(const QString &given = QString());

// A preprocessor made for analyses (it keeps the output tokens the parser
// reads); reused, it reads the standard rules once.
std::unique_ptr<TPreprocessor> MakeAnalysisPreprocessor(TPPOptions options);

// The model of `path` whose text is `utf8`; `pp` from MakeAnalysisPreprocessor.
TFileModel AnalyseSource(TPreprocessor &pp, const QString &path, const QByteArray &utf8, TNameTable &names);

} // namespace vorn
