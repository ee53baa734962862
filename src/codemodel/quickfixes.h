#pragma once
// The fixes the editor offers at a place or a selection, worked out from
// the project's model and the file's text: LOCAL for a name the compiler
// finds ambiguous (MEMVAR for a PRIVATE it assumes a memvar), away with a
// LOCAL never used, STATIC for a function only its own file calls, the
// #include that defines an unknown constant, command or pseudo-function,
// and a selection of statements moved into a new function. The language
// server and the window offer the same list.

#include "codemodel/codemodel.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vorn {

// One change of the text: 0-based lines, columns in UTF-16 units (as
// editors count them); the range is replaced by Text.
struct TTextChange
{
    int Line = 0, Column = 0, EndLine = 0, EndColumn = 0;
    QString Text;
    friend bool operator==(const TTextChange &, const TTextChange &) = default;
};

struct TQuickFix
{
    QString Title;
    QString Kind; // "quickfix", "refactor.rewrite", "refactor.extract"
    bool Preferred = false;
    // Why it cannot be done here (the changes are empty then).
    QString Disabled;
    std::vector<TTextChange> Changes; // of the file asked about, in text order
};

struct TQuickFixRequest
{
    QString Path;
    QString Text; // the file's text as the editor has it
    // The place or selection: 0-based lines, UTF-16 columns.
    int Line = 0, Column = 0, EndLine = 0, EndColumn = 0;
    QStringList Only; // the kinds asked for (all when empty)
    // Where headers are searched (for the #include fix); none: no such fix.
    const TPPOptions *Preprocessor = nullptr;
};

std::vector<TQuickFix> QuickFixes(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &request);

// The text with the changes made (they must not overlap).
QString ApplyTextChanges(const QString &text, const std::vector<TTextChange> &changes);

// The header that defines a name (a #define, or the first word of a
// #command or #translate) among the headers of the compiler's include
// folder and the include folders; empty when none does. Each folder's
// headers are read once through the preprocessor.
QString HeaderDefining(const TPPOptions &options, const QByteArray &name);

} // namespace vorn
