#pragma once
// What the preprocessor made of some lines of a file: the output lines whose
// tokens came from them, for a view that shows one statement's expansion
// without a compile.

#include "codemodel/preprocessor.h"

namespace vorn {

struct TPPSelection
{
    QByteArray Text; // the output lines, one per line, in output order
    std::vector<TPPDiagnostic> Diagnostics; // those placed on the lines
    bool Empty() const { return Text.isEmpty(); }
};

// The output of `result` for lines first..last (1-based) of its main file.
TPPSelection PPOutputOfLines(const TPPResult &result, int firstLine, int lastLine);

} // namespace vorn
