#pragma once
// The parser of Harbour code as the compiler reads it: over the
// preprocessor's output tokens (so commands, #defines and hbclass.ch are
// already what the compiler sees), a tree of the file's routines, classes,
// declarations, statements and expressions, each node with the tokens it
// covers and so its source range.
//
// Nothing stops it: a statement it cannot read becomes a diagnostic with its
// place and an Error node, and the parse goes on with the next statement.
// Nesting of blocks and of expressions is bounded, so no input makes it
// recurse without end or loop.

#include "codemodel/preprocessor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vorn {

// A place of the source: the file's index (into the tree's Files), 1-based
// line and byte column.
struct TSrcPlace
{
    int File = -1;
    int Line = 0;
    int Column = 0;
    bool Valid() const { return File >= 0 && Line > 0; }
    friend bool operator==(const TSrcPlace &, const TSrcPlace &) = default;
};

struct TSrcRange
{
    TSrcPlace Begin;
    TSrcPlace End; // just after the last token (same line)
};

enum class TSyntaxKind : unsigned char {
    File,
    // Declarations.
    Routine,     // FUNCTION/PROCEDURE; Flags: kRoutine...; Name; children: Param..., statements
    Param,       // one parameter of a routine or of a code block
    Class,       // _HB_CLASS <name>: the class hbclass.ch declares
    Member,      // _HB_MEMBER: a method (Name, children Param) or a data (Flags kMemberData)
    VarDecl,     // LOCAL/STATIC/PRIVATE/PUBLIC/MEMVAR/FIELD/PARAMETERS; Flags: TVarScope; children Variable
    Variable,    // one declared name; child: its initial value
    // Statements.
    If, ElseIf, Else, DoCase, Case, Otherwise, Switch, For, ForEach, While, Sequence, Recover, Always,
    WithObject, Return, Exit, Loop, Break, Assign, Expression, Request, DoProc,
    Opaque,      // BEGINDUMP C code (Flags 0) or TEXT ... ENDTEXT (Flags 1)
    Error,       // a statement that could not be read
    // Expressions.
    Name,        // a variable or field name
    Literal,     // number, string, date, logical, NIL
    Call,        // Name(...): children are the arguments
    FuncRef,     // @Name()
    Send,        // obj:Name(...) (first child the object, none for ::Name), Flags kSendCall when called
    Index,       // a[i]
    Block,       // {|params| exprs}
    Array,       // {a, b}
    Hash,        // {k => v}
    Macro,       // &name, &(expr), name&suffix
    Alias,       // alias->expr (first child the alias)
    Unary,
    Binary,      // Name holds the operator; assignments too (:=, +=, ...)
    Parens,
    SelfRef,     // Self, or the object of a :: send
    Nothing,     // an empty argument
};

enum class TVarScope : unsigned char { Local, Static, Private, Public, Memvar, Field, Parameters };

struct TSyntaxNode
{
    TSyntaxKind Kind = TSyntaxKind::Error;
    unsigned char Flags = 0;
    int Parent = -1;
    int FirstChild = -1;
    int LastChild = -1;
    int NextSibling = -1;
    int FirstToken = 0; // into TSyntaxTree::Tokens
    int LastToken = -1; // inclusive; < FirstToken when empty
    int NameToken = -1; // the token of the node's name, when it has one
    QByteArray Name;
};

// Routine flags.
constexpr unsigned char kRoutineProcedure = 1, kRoutineStatic = 2, kRoutineInit = 4, kRoutineExit = 8;
// Member flags: a data, a method whose code stands in the class (INLINE).
constexpr unsigned char kMemberData = 1, kMemberInline = 2;
// Param flags: written with a default value (`n := 1`).
constexpr unsigned char kParamOptional = 1;
// Send flags.
constexpr unsigned char kSendCall = 1;

struct TSyntaxDiagnostic
{
    TSrcPlace Place;
    QString Message;
};

struct TSyntaxTree
{
    QStringList Files; // the preprocessor's files, the main one first
    std::vector<TPPOutToken> Tokens;
    std::vector<TSyntaxNode> Nodes; // Nodes[0] is the File
    std::vector<TSyntaxDiagnostic> Diagnostics;
    std::vector<TPPRegion> Regions;
    std::vector<TPPRuleDeclaration> Rules;
    std::vector<TPPRuleUse> RuleUses;

    TSrcPlace PlaceOf(int token) const;
    TSrcPlace EndOf(int token) const; // just after the token
    TSrcRange RangeOf(int node) const;
    // The children of a node, in order.
    template<class F> void ForEachChild(int node, F &&f) const
    {
        for (int c = Nodes[size_t(node)].FirstChild; c >= 0; c = Nodes[size_t(c)].NextSibling)
            f(c);
    }
    // An indented listing of the tree (tests and debugging).
    QByteArray Dump() const;
};

struct TParseOptions
{
    int MaxBlockDepth = 200;      // nested statements (IF in FOR in ...)
    int MaxExpressionDepth = 200; // nested expressions and code blocks
};

// Parses what the preprocessor gave (it must have been run with KeepTokens).
// The tokens, regions and rules are moved into the tree.
TSyntaxTree ParseSyntax(TPPResult &&pp, const TParseOptions &options = {});

// Harbour's abbreviation of a keyword: at least four of its first letters
// (all of a shorter one), any case.
bool IsKeyword(const QByteArray &word, const char *keyword);

} // namespace vorn
