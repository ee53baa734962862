#pragma once
// The warnings the Harbour compiler gives with -w3, found on the syntax tree
// while the user types: the same codes and texts (W0001 ambiguous reference,
// W0002 a PRIVATE or PUBLIC given a value (a memvar the compiler assumes),
// W0003 variable declared but not used, W0004 code-block parameter not used,
// W0005/W0006 RETURN against the routine's kind, W0007 function without a
// final RETURN, W0028 unreachable code, W0032 variable assigned but never
// read, W0033 variable never assigned, W0034 STATIC function never called)
// and the errors of duplicate declarations (E0002, E0003) and of a
// declaration after code (E0004).
//
// Each diagnostic stands where the editor marks it (the variable's name, the
// statement); ReportLine is the line the compiler names in its own output
// (a routine's warnings come when the compiler finishes the routine, at the
// start of the next one).

#include "codemodel/filemodel.h"

#include <vector>

namespace vorn {

std::vector<TCodeDiagnostic> CompilerWarnings(const TSyntaxTree &tree);

} // namespace vorn
