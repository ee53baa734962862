#pragma once
// What the code model keeps of one analysed file: its declarations, the
// uses of names in it (each with the routine it stands in and how it
// resolves), the ranges of its routines and its diagnostics. Made from the
// syntax tree of a Harbour file, or by a cheap scan of a C file (HB_FUNC
// and C function definitions only).
//
// Names are kept as numbers of a name table shared by the whole model:
// case-folded (xBase names ignore case) and cut to the 63 characters a
// Harbour symbol keeps.

#include "codemodel/syntax.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace vorn {

using TNameId = uint32_t; // 0: no name

// Thread-safe: the worker adds names while queries look them up.
class TNameTable
{
public:
    TNameTable();
    TNameId Intern(QByteArrayView name);
    TNameId Find(QByteArrayView name) const; // 0 when the name was never seen
    QByteArray Text(TNameId id) const;       // the folded (upper-case) text
    size_t Count() const;
    size_t MemoryBytes() const;

private:
    // The id of the name (compared without case, its first 63 characters),
    // 0 when absent; with the lock held.
    TNameId Lookup(QByteArrayView name, quint32 hash) const;
    void Place(TNameId id);

    mutable std::shared_mutex m_lock;
    // Open addressing by the folded name's hash (0: a free slot); a name is
    // found without folding it into a new string first.
    std::vector<TNameId> m_slots;
    std::vector<quint32> m_hashes; // by id
    std::vector<QByteArray> m_texts;
};

// The name as the table keeps it: upper case, at most 63 characters.
QByteArray FoldName(QByteArrayView name);
// A hash of FoldName(name), made without folding it into a new string.
quint32 FoldedNameHash(QByteArrayView name);

enum class TDeclKind : unsigned char {
    Function, Procedure, Method, Class, Data, ClassData,
    Local, Static, Private, Public, Memvar, Field, Parameter,
    Define, Command, Translate, CFunction
};
// "function", "procedure", ... (untranslated: a data word for tests and listings).
const char *DeclKindName(TDeclKind kind);
bool IsRoutineKind(TDeclKind kind);
bool IsVariableKind(TDeclKind kind);

struct TDeclaration
{
    TNameId Name = 0;
    QByteArray Spelling; // as written
    TDeclKind Kind = TDeclKind::Function;
    bool IsStatic = false; // STATIC FUNCTION/PROCEDURE, HB_FUNC_STATIC, static C function
    int Container = -1;    // the routine or class declaration it belongs to
    TNameId ClassName = 0; // of a method or data member
    TSrcRange Range;       // the whole declaration (a routine's whole body)
    TSrcRange NameRange;
    QByteArray Params;     // "a, b" as written, of routines, methods, C functions and rules
    // A function's or procedure's: the most arguments it can read; -1 when
    // it takes any number (`...`, PARAMETERS, PCount(), hb_PValue(),
    // hb_AParams()) or is no routine.
    short MaxArgs = -1;
    bool Entry = false; // an INIT or EXIT procedure: the runtime calls it
    // Bit i: the i-th parameter has a default value (`n := 1`): a caller
    // may leave it out.
    uint64_t OptionalParams = 0;
    QByteArray ReturnType; // a C function's words before its name
    // The last line (1-based) of the statement that declares it, when that
    // is not the name's line (a header continued with ";", a #define
    // continued with "\"); 0: the name's line.
    int HeadLastLine = 0;
    bool IsInit = false;   // INIT FUNCTION/PROCEDURE: run at start, called by no one
    bool IsExit = false;   // EXIT FUNCTION/PROCEDURE
    bool Inline = false;   // a method whose code stands in its class (INLINE)
    // A #define or #translate written NAME( ... ): a pseudo-function, with
    // no parameter too.
    bool TakesArguments = false;
    // A rule wrote the name (hbclass.ch's own variables, a method's Self):
    // it is not in the source where the declaration stands.
    bool Generated = false;
};

enum class TUseKind : unsigned char { Declaration, Call, Reference, Send };
enum class TResolution : unsigned char {
    Unresolved, // a name the compiler leaves to run time (a memvar or field)
    Local, Static, Parameter, Memvar, Field, Private, Public, // Decl: the declaration in this file
    FileStatic, // a file-wide STATIC (Decl)
    Function,   // a function: this file's STATIC one, else the project's
    Member      // a message to an object
};
const char *ResolutionName(TResolution res);

struct TUse
{
    TNameId Name = 0;
    TUseKind Kind = TUseKind::Reference;
    TResolution Res = TResolution::Unresolved;
    int Decl = -1;    // the declaration in this file it resolves to (or declares)
    int Routine = -1; // the routine declaration it stands in
    TSrcPlace Place;
    int Length = 0;
    bool Generated = false; // a rule wrote it: not in the source at Place
    // The name was found written at Place in the file's own text (a face
    // can show the place without reading the file again).
    bool InSource = false;
    short Args = -1; // a call's arguments; -1 when not a call or `...` passes on any number
};

struct TCodeDiagnostic
{
    // Hint: what the project as a whole suggests (a function nothing
    // calls), shown faintly and never by the compiler.
    enum Severity { Warning, Error, Hint };
    Severity Level = Error;
    int File = 0; // into TFileModel::Files
    int Line = 0;
    int Column = 0;
    QString Message;
    // A warning or error the compiler gives too: its code ("W0003") and the
    // end of what it marks (0: the word at Column); the line the compiler
    // names in its output (0: Line).
    QByteArray Code;
    int EndColumn = 0;
    int ReportLine = 0;
};

struct TFileModel
{
    QString Path;
    QStringList Files; // Files[0] is Path; then the files it included
    bool IsC = false;
    std::vector<TDeclaration> Decls;
    std::vector<TUse> Uses;
    std::vector<TCodeDiagnostic> Diagnostics;
    // What the compiler's -w3 would warn of (codemodel/warnings.h).
    std::vector<TCodeDiagnostic> Warnings;
    // The classes a class inherits from (CLASS ... INHERIT/FROM): its
    // declaration and each parent's name, in the order written.
    std::vector<std::pair<int, TNameId>> ClassParents;
    // (name, index) sorted: the declarations and the uses of a name.
    std::vector<std::pair<TNameId, int>> DeclIndex, UseIndex;
    // The declarations of classes and their members (indexes into Decls),
    // for answers that ask what a name is across the whole project.
    std::vector<int> TypeDecls;
    // The declarations every file may call by name: public functions and
    // procedures, C functions, classes (a class's own function when CLASS
    // ... FUNCTION named it), for completion across the project.
    std::vector<int> GlobalDecls;
    // The declarations an outline of the project lists, written in the
    // file itself: routines, methods, classes, C functions, #define and
    // #translate rules (no variables, no data members).
    std::vector<int> ListedDecls;
    // Their names in upper case, each ended by a line end, one after
    // another (ListedStarts: where each begins): a search of the project's
    // names reads one block per file.
    QByteArray ListedNames;
    std::vector<int> ListedStarts;
    // The ListedDecls entries whose names hold `folded` (upper case,
    // ASCII), in order, until `f` returns false; all of them for an empty
    // one.
    template<class F> void ForEachListedHolding(QByteArrayView folded, F &&f) const
    {
        if (folded.isEmpty()) {
            for (size_t i = 0; i < ListedDecls.size(); ++i)
                if (!f(ListedDecls[i]))
                    return;
            return;
        }
        const QByteArrayView names(ListedNames);
        for (qsizetype at = names.indexOf(folded); at >= 0;) {
            const auto next = std::upper_bound(ListedStarts.begin(), ListedStarts.end(), int(at));
            const size_t i = size_t(next - ListedStarts.begin()) - 1;
            if (!f(ListedDecls[i]) || next == ListedStarts.end())
                break;
            at = names.indexOf(folded, *next);
        }
    }
    // The lines (1-based, sorted) of the file's own text with bytes past
    // ASCII: on the others a byte column is a UTF-16 one.
    std::vector<int> NonAsciiLines;
    bool LineIsAscii(int line) const { return !std::binary_search(NonAsciiLines.begin(), NonAsciiLines.end(), line); }
    // The words of its strings and of its C code, as TextNameHash of their
    // folded spelling (sorted, once each): a function named there may be
    // called through a macro or from C. Hashes keep the name table free of
    // every word of every string; two words of one hash only make a check
    // say less.
    std::vector<uint32_t> TextNames;

    // The indexes into Decls / Uses of a name.
    template<class F> void ForEachDeclOf(TNameId name, F &&f) const { ForEachIn(DeclIndex, name, f); }
    template<class F> void ForEachUseOf(TNameId name, F &&f) const { ForEachIn(UseIndex, name, f); }
    // The innermost routine (function, procedure, method) whose range holds
    // the place; -1 when none. `file` indexes Files.
    int RoutineAt(int file, int line, int column) const;
    // The index of a path in Files; -1 when the file is not one of them.
    int FileIndex(const QString &path) const;
    size_t MemoryBytes() const;
    void BuildIndexes();

private:
    template<class F> static void ForEachIn(const std::vector<std::pair<TNameId, int>> &index, TNameId name, F &&f)
    {
        auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(name, INT_MIN));
        for (; it != index.end() && it->first == name; ++it)
            f(it->second);
    }
};

// What a use names, for finding its other uses: a variable of one file (by
// its declaration), a function (a STATIC one only in its file), a message
// of objects (by name: any class's member of that name), a rule (#define,
// #command) or a name the compiler leaves to run time (memvars, fields).
struct TSymbol
{
    enum Kind { None, Variable, Function, StaticFunction, Member, Rule, Dynamic };
    Kind Type = None;
    TNameId Name = 0;
    int Decl = -1; // Variable: its declaration in the file
};

// The use at a place of file `file` (into Files): the one whose name spans
// the column; -1 when none.
int UseAt(const TFileModel &model, int file, int line, int column);
TSymbol SymbolOfUse(const TFileModel &model, int use);
// Whether a use of `model` is one of the symbol's (the symbol taken from
// `home`, the file model it was found in; a Variable or StaticFunction
// belongs to that file alone).
bool UseMatches(const TFileModel &model, const TUse &use, const TSymbol &symbol, const TFileModel *home);
// Whether a declaration of `model` declares the symbol.
bool DeclMatches(const TFileModel &model, int decl, const TSymbol &symbol, const TFileModel *home);

// The summary of a parsed Harbour file. `mainText` (the main file's UTF-8
// text, when given) puts the names of declarations a rule wrote (a
// method's body, FUNCTION from a user command) on the word of the source.
TFileModel BuildFileModel(const QString &path, const TSyntaxTree &tree, const std::vector<TPPDiagnostic> &ppDiagnostics,
                          TNameTable &names, const QByteArray &mainText = {});

// The declarations of C code: HB_FUNC(NAME) (a function NAME for Harbour
// code; HB_FUNC_STATIC a static one) and C function definitions. Lines are
// counted from `firstLine`. Added to `model` for file `file`.
void ScanCDeclarations(QByteArrayView text, int file, int firstLine, TFileModel &model, TNameTable &names);
// Adds the words of `text` that may name a function to the model's
// TextNames (kept unsorted until BuildIndexes).
void AddTextNames(QByteArrayView text, TFileModel &model);
// The hash TextNames keeps of a word: of its folded spelling (any case).
uint32_t TextNameHash(QByteArrayView word);
TFileModel BuildCFileModel(const QString &path, const QByteArray &utf8, TNameTable &names);

} // namespace vorn
