#pragma once
// One declaration of a source file (or of an API list): what the structure
// view, completion, hints and the symbol chooser show of it, and its line
// in a symbol file.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vorn {

enum TTagKind : uint8_t {
    ptNone = 0,
    ptFunction = 1,
    ptCFunction = 2,
    ptProcedure = 3,
    ptMethod = 4,
    ptMethodInline = 5,
    ptExamined = 6, // only while a statement is looked at
    ptConstant = 7,
    ptPseudoFUNC = 8,
    // A class (CLASS, CREATE CLASS). Symbol files of older versions read
    // the name as a function, which is what a class's function is.
    ptClass = 9,
};

// The kind's name in symbol files ("ptFunction", "itNone" for none).
QString KindName(TTagKind kind);
// The kind's name as the user sees it ("ptC Function", "ptInline Method").
QString KindDisplayName(TTagKind kind);
// A name of either form, compared exactly; any other text reads as ptFunction.
TTagKind KindFromName(const QString &name);
bool IsCallableKind(TTagKind kind);
// What the structure view and the symbol chooser list: methods, classes
// and whatever can be called.
bool IsListedKind(TTagKind kind);

struct TTagItem
{
    QString FileName; // full path of the declaring file; empty for API entries
    QString SymbolName;
    QString Scope; // "STATIC" or "PUBLIC"
    TTagKind Kind = ptNone;
    int Line = 0; // 0-based last line of the declaring statement
    int32_t UnitID = 0;
    QString ClassName;
    QString Params; // "<a>, [<b>]"
    QString ReturnType;
    // What the symbol does in one line (API entries from the compiler's
    // reference); never written to symbol files.
    QString Description;
    // The reference's explanation of the parameters, one "<name> text" each
    // (lines after the first go on with it); never written to symbol files.
    QString Arguments;
    bool IsStatic = false;
    bool IsCallable = false;

    void Assign(const TTagItem *other);
    // Same file, name, class and scope (ignoring case) and the same line.
    bool SameSymbol(const TTagItem &other) const;
    // "function Total(<nA>, <nB>) <- main.prg(12)"
    QString GetText() const;
    // The same with the completion list's formatting commands.
    QString GetFormatedText() const;
    // The kind's colour as 0xRRGGBB.
    uint32_t GetDefaultColor() const;
    // The parameters with the one at `index` (0-based) emphasised.
    QString FormatParamList(int index) const;
    // The parameters as FormatParamList separates them.
    QStringList ParamItems() const;
    // What Arguments says of the parameter at `index` (the first "<name>" of
    // its item), on one line; empty when nothing.
    QString ArgumentNote(int index) const;
    // The symbol file line of the item (without the line end).
    QString TagLine() const;
    // SymbolName, or Class:SymbolName for methods.
    QString QualifiedName() const;
    // The command line's row: name, kind, scope, parameters and the 1-based
    // line, separated by tabs.
    QString ListingRow() const;

private:
    QString shownParams() const;
    QString filePart() const;
};

} // namespace vorn
