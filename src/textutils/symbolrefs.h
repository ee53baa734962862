#pragma once
// Finding the uses of a symbol of xBase sources and renaming it: a function
// or procedure across the files (a STATIC one within its file), a LOCAL,
// STATIC or parameter within its function, a file-wide STATIC within its
// file, a method or member by its sends (":name") and declarations. Text in
// strings and comments is never a use. Works on texts a caller gives (the
// editors' unsaved texts or the files'), so the editor and a language server
// share it. Lines are 0-based, columns count UTF-16 units of the line.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// A file's text; a null QString when the file cannot be read (it is passed over).
using TFileTextSource = std::function<QString(const QString &path)>;

enum class TSymbolScope { None, Function, StaticFunction, Local, FileStatic, Member, Undeclared };

struct TSymbolUse
{
    enum Kind { Declaration, Call, Reference, Send };
    QString file;
    int line = 0;
    int column = 0;
    int length = 0;
    Kind kind = Reference;
    QString lineText; // the whole line, for a list of results
};

struct TSymbolUses
{
    QString name;          // as written under the caret
    TSymbolScope scope = TSymbolScope::None;
    QString where;         // the function of a local ("Main"), the file of a static
    QList<TSymbolUse> uses; // by file (in the order given), then line and column
    QString error;         // why nothing was found (Portuguese), empty when found

    // "função Total", "variável local nTotal de Main" ...
    QString Description() const;
};

// The uses of the symbol at (line, column) of `file`; `files` are the files
// searched (the project's), `file` among them or not.
TSymbolUses FindSymbolUses(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line,
                           int column);
// The same uses given to `each` one at a time as they are found, without
// their lineText, and nothing listed (`uses` stays empty): a name used a
// million times costs no list. Only one file's analysis is held at a time
// besides the file asked about.
TSymbolUses ForEachSymbolUse(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line,
                             int column, const std::function<void(const TSymbolUse &use)> &each);

struct TTextEdit
{
    int line = 0;
    int column = 0;
    int length = 0;
    QString newText;
};

struct TFileEdits
{
    QString file;
    QList<TTextEdit> edits; // in text order, never overlapping
};

struct TRenamePlan
{
    QString oldName, newName;
    TSymbolUses uses;
    QList<TFileEdits> files;
    QString refusal; // why the rename is refused (Portuguese); empty when it can be done
    bool Ok() const { return refusal.isEmpty(); }
    int EditCount() const;
};

// Where a library function of that name is listed ("HB_prg.txt", the
// compiler's reference); empty when the libraries have none.
using TLibraryFunctionLookup = std::function<QString(const QString &name)>;

// The edits that rename the symbol at (line, column) to `newName`, or a
// refusal: not an identifier, a reserved word, the same name, or a name
// already declared where the symbol is seen. With `library`, also a function
// of the libraries that no file declares (renaming its calls breaks the
// link), and a function given the name of a library function (the calls of
// that function would reach the renamed one, inside it a call to itself).
// The refusals that need no look at the declarations (plan.uses, oldName
// and newName set): a library function no file declares, a name that is no
// identifier or is reserved, an undeclared variable, the same name, a new
// name of a library function. True when refused (plan.refusal says why).
bool RenameRefusedByName(TRenamePlan &plan, const TLibraryFunctionLookup &library);
// plan.files made of plan.uses, each renamed to plan.newName.
void AddRenameEdits(TRenamePlan &plan);

TRenamePlan PlanRename(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line,
                       int column, const QString &newName, const TLibraryFunctionLookup &library = {});

// `text` with `edits` (of that text) applied; lines are split at LF, CR LF or CR
// and keep their ends.
QString ApplyTextEdits(const QString &text, const QList<TTextEdit> &edits);

// Where each line of `text` starts (lines split at LF, CR LF or CR), as the
// edits' line numbers count them.
std::vector<qsizetype> TextLineStarts(const QString &text);

// A class as CLASS ... ENDCLASS declares it: its parents (FROM, INHERIT)
// and its members (METHOD, ACCESS, ASSIGN, MESSAGE; DATA, VAR, CLASSDATA,
// CLASSVAR), each with its 0-based line.
struct TClassMember
{
    QString name;
    bool method = false;
    int line = 0;
    QString params; // a method's, as written between its parentheses
};

struct TClassInfo
{
    QString name;
    QStringList parents;
    QString file;
    int line = 0;
    QList<TClassMember> members;
};

QList<TClassInfo> ReadClasses(const QString &file, const QString &text);

// The class whose code holds `line` of `text`: a METHOD's (its CLASS
// clause, else the class the file declared last before it), or the class
// whose CLASS ... ENDCLASS holds the line; empty elsewhere.
QString ClassAtLine(const QString &text, int line);

// The declaration of the variable at (line, column): a LOCAL, STATIC,
// PRIVATE, PARAMETERS or parameter of the routine the name stands in, else
// a file-wide STATIC. None for anything else (a function, a message, a
// field or a variable no one declares here).
struct TVariableDeclaration
{
    QString name;    // as written at the place asked for
    QString routine; // the declaring routine (empty for a file-wide STATIC)
    TSymbolUse declaration;
};
std::optional<TVariableDeclaration> FindVariableDeclaration(const QString &file, const QString &text, int line, int column);

// What the name at (line, column) is: a message or a class's member (a
// send, a declaration inside CLASS ... ENDCLASS, a METHOD's header), a
// function (a call, a FUNCTION or PROCEDURE header, DO's target) or
// anything else.
enum class TNameRole { None, Function, Member, Variable };
TNameRole NameRoleAt(const QString &file, const QString &text, int line, int column);

// Whether `name` is a word of the language that cannot name a symbol.
bool IsReservedWord(const QString &name);

} // namespace vorn
