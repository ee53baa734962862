#pragma once
// What each name of a file is, for colouring it: a routine, a method, a
// class, a parameter, a LOCAL, a STATIC, a field, a memvar, a data member,
// a #define or rule, from the project's model. The language server's
// semantic tokens and the editor's colours come from here.

#include "codemodel/codemodel.h"

#include <QString>

#include <vector>

namespace vorn {

enum class TSemanticKind : unsigned char {
    Function, Method, Class, Parameter, Local, Static, Field, Memvar, Property, Macro,
    Variable // a name the compiler leaves to run time
};

struct TSemanticToken
{
    int Line = 0;   // 0-based
    int Start = 0;  // UTF-16 column, 0-based
    int Length = 0; // UTF-16 units
    TSemanticKind Kind = TSemanticKind::Variable;
    bool Declaration = false;
    bool Static = false;   // a STATIC variable or function
    bool Readonly = false; // a #define
    friend bool operator==(const TSemanticToken &, const TSemanticToken &) = default;
};

// The tokens of the model's main file whose text is `text`, in text order,
// never overlapping.
std::vector<TSemanticToken> SemanticTokens(const TCodeModelSnapshot &snapshot, const TFileModel &model, const QString &text);

} // namespace vorn
