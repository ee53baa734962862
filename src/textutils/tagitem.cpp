/*
 * Maps each tag kind to a symbol-file name and a display name through one table, and builds from a
 * TTagItem the texts other code shows: plain and formatted completion lines, a listing row, a
 * symbol-file line and per-parameter hints. The text builders share two private helpers:
 * shownParams gives Params with each "$" shown as a space, and filePart gives the file name with a
 * 1-based line. ParamItems is the one splitter behind both FormatParamList and ArgumentNote, so
 * the same index names the same parameter in both. Kinds without a table row are written as
 * "itNone", which KindFromName reads back as ptFunction.
 */
#include "textutils/tagitem.h"

#include "core/paths.h"

#include <QStringList>

namespace vorn {

namespace {

// One row of the kind table: the spelling written to symbol files and the spelling shown to the
// user, which differ for three of the eight kinds.
struct KindNames
{
    TTagKind kind;
    const char *written;
    const char *shown;
};
// ptNone and ptExamined have no row, so each lookup below falls through to its default for them.
constexpr KindNames kKinds[] = {
    {ptFunction, "ptFunction", "ptFunction"},     {ptCFunction, "ptCFunction", "ptC Function"},
    {ptProcedure, "ptProcedure", "ptProcedure"},  {ptMethod, "ptMethod", "ptMethod"},
    {ptMethodInline, "ptMethodInline", "ptInline Method"}, {ptConstant, "ptConstant", "ptConstant"},
    {ptPseudoFUNC, "ptPseudoFUNC", "ptPseudo FUNC"}, {ptClass, "ptClass", "ptClass"},
};

} // namespace

QString KindName(TTagKind kind)
{
    for (const KindNames &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.written);
    return QStringLiteral("itNone");
}

QString KindDisplayName(TTagKind kind)
{
    for (const KindNames &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.shown);
    return QStringLiteral("itNone");
}

// Matches are exact and case-sensitive: written names first, then three spellings with a space.
// Anything else, including "itNone" and an empty name, gives ptFunction.
TTagKind KindFromName(const QString &name)
{
    for (const KindNames &k : kKinds)
        if (name == QLatin1String(k.written))
            return k.kind;
    if (name == QLatin1String("ptC Function"))
        return ptCFunction;
    if (name == QLatin1String("ptMethod Inline"))
        return ptMethodInline;
    if (name == QLatin1String("ptPseudo FUNC"))
        return ptPseudoFUNC;
    return ptFunction;
}

bool IsCallableKind(TTagKind kind)
{
    return kind == ptFunction || kind == ptCFunction || kind == ptProcedure || kind == ptPseudoFUNC;
}

bool IsListedKind(TTagKind kind)
{
    return IsCallableKind(kind) || kind == ptMethod || kind == ptMethodInline || kind == ptClass;
}

// A null pointer leaves the item unchanged; otherwise every field is copied by member-wise
// assignment.
void TTagItem::Assign(const TTagItem *other)
{
    if (other)
        *this = *other;
}

// Kind, Params, UnitID and the other fields take no part, so two items that differ only there
// count as the same symbol.
bool TTagItem::SameSymbol(const TTagItem &other) const
{
    return FileName.compare(other.FileName, Qt::CaseInsensitive) == 0 &&
           SymbolName.compare(other.SymbolName, Qt::CaseInsensitive) == 0 &&
           ClassName.compare(other.ClassName, Qt::CaseInsensitive) == 0 &&
           Scope.compare(other.Scope, Qt::CaseInsensitive) == 0 && Line == other.Line;
}

// The stored Params keeps its "$"; only the shown copy turns each one into a space.
QString TTagItem::shownParams() const { return QString(Params).replace(u'$', u' '); }

// The file and the editor's line (1-based) of the declaration.
QString TTagItem::filePart() const
{
    if (FileName.trimmed().isEmpty())
        return QString();
    return ExtractFileName(FromStoredName(FileName)) + u'(' + QString::number(Line + 1) + u')';
}

QString TTagItem::QualifiedName() const
{
    return ClassName.isEmpty() ? SymbolName : ClassName + u':' + SymbolName;
}

QString TTagItem::ListingRow() const
{
    return QualifiedName() + u'\t' + KindName(Kind) + u'\t' +
           (IsStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC")) + u'\t' + Params + u'\t' +
           QString::number(Line + 1);
}

QString TTagItem::GetText() const
{
    QString text;
    switch (Kind) {
    case ptFunction:
    case ptCFunction: text = QStringLiteral("function "); break;
    case ptProcedure: text = QStringLiteral("procedure "); break;
    case ptConstant: text = QStringLiteral("constant "); break;
    case ptPseudoFUNC: text = QStringLiteral("pseudofunc "); break;
    case ptClass: text = QStringLiteral("class "); break;
    // With Scope "STATIC" and no class this gives "static " before the name.
    case ptNone:
        // A variable offered by completion: its kind's word.
        if (ClassName.isEmpty() && !Scope.isEmpty())
            text = Scope.toLower() + u' ';
        break;
    default: break;
    }
    text += SymbolName;
    const QString params = shownParams();
    // Empty parameters get "()" only for the two function kinds, so a procedure or constant shows
    // its bare name.
    if (!params.trimmed().isEmpty())
        text += u'(' + params + u')';
    else if (Kind == ptFunction || Kind == ptCFunction)
        text += QStringLiteral("()");
    if (!ReturnType.trimmed().isEmpty())
        text += QStringLiteral(" -> ") + ReturnType;
    if (const QString file = filePart(); !file.isEmpty())
        text += QStringLiteral(" <- ") + file;
    return text;
}

QString TTagItem::GetFormatedText() const
{
    // Appended after each kind word; the "\style{+B}" it opens is closed by the "\style{-B}"
    // written after the symbol name.
    static const QString tail = QStringLiteral(" \\color{clWindowText}\\column{}\\style{+B}");
    QString text;
    switch (Kind) {
    case ptFunction: text = QStringLiteral(" \\color{clBlue}function") + tail; break;
    case ptCFunction: text = QStringLiteral(" \\color{$00B08000}C function") + tail; break;
    case ptProcedure: text = QStringLiteral(" \\color{clGreen}procedure") + tail; break;
    case ptMethod: text = QStringLiteral(" \\color{clFuchsia}method") + tail; break;
    case ptMethodInline: text = QStringLiteral(" \\color{clTeal}method") + tail; break;
    case ptConstant: text = QStringLiteral(" \\color{clRed}constant") + tail; break;
    case ptPseudoFUNC: text = QStringLiteral(" \\color{clOlive}pseudofunc") + tail; break;
    case ptClass: text = QStringLiteral(" \\color{clMaroon}class") + tail; break;
    case ptNone:
        // A class's data (DATA, VAR) offered after ":".
        if (!ClassName.isEmpty())
            text = QStringLiteral(" \\color{clNavy}data") + tail;
        else if (!Scope.isEmpty()) // a variable
            text = QStringLiteral(" \\color{clNavy}") + Scope.toLower() + tail;
        break;
    default: break;
    }
    // A class prefix such as "TFile:Open", with "::" in place of ":" for C functions.
    if (!ClassName.trimmed().isEmpty())
        text += QStringLiteral("\\color{clTeal}") + ClassName +
                (Kind == ptCFunction ? QStringLiteral("::") : QStringLiteral(":")) +
                QStringLiteral("\\color{clWindowText}");
    text += SymbolName + QStringLiteral("\\style{-B}");
    const QString params = shownParams();
    if (!params.trimmed().isEmpty())
        text += u'(' + params + u')';
    else if (Kind == ptFunction || Kind == ptCFunction || Kind == ptMethod || Kind == ptMethodInline)
        text += QStringLiteral("()");
    if (!ReturnType.trimmed().isEmpty())
        text += QStringLiteral(" \\color{clRed}-> ") + ReturnType;
    if (const QString file = filePart(); !file.isEmpty())
        text += QStringLiteral(" \\color{clPurple}<- ") + file;
    // Backslashes in Description are doubled so that the list does not read them as formatting
    // commands.
    if (!Description.isEmpty())
        text += QStringLiteral("  \\color{clGray}") + QString(Description).replace(u'\\', QStringLiteral("\\\\"));
    return text;
}

// Kinds not switched here, both method kinds among them, get 0.
uint32_t TTagItem::GetDefaultColor() const
{
    switch (Kind) {
    case ptFunction: return 0x0000FF;    // clBlue
    case ptCFunction: return 0x0080B0;   // $00B08000 (BGR)
    case ptProcedure: return 0x008000;   // clGreen
    case ptConstant: return 0xFF0000;    // clRed
    case ptPseudoFUNC: return 0x808000;  // clOlive
    case ptClass: return 0x800000;       // clMaroon
    default: return 0x000000;
    }
}

// Spaces are first put around each bracket and after "->". One depth counter serves all three
// bracket kinds, and a closing bracket at depth 0 is ignored.
QStringList TTagItem::ParamItems() const
{
    QString text = Params;
    text.replace(u'(', QStringLiteral(" ( ")).replace(u')', QStringLiteral(" ) ")).replace(QStringLiteral("->"),
                                                                                          QStringLiteral("-> "));
    // Items are separated by the commas outside brackets and quotes only:
    // "cFile, aStruct, [ cDriver ]" is three items.
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'(' || c == u'[' || c == u'{'))
            ++depth;
        else if (!quoted && (c == u')' || c == u']' || c == u'}') && depth > 0)
            --depth;
        if (c == u',' && depth == 0 && !quoted) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // Empty Params gives no items, but a trailing comma keeps an empty last item: "a," gives "a"
    // and "".
    if (!current.trimmed().isEmpty() || !items.isEmpty())
        items << current.trimmed();
    return items;
}

// Items are trimmed and rejoined with "," and no space, so "a, b" comes back as "a,b" even when
// index is out of range and nothing is emphasised.
QString TTagItem::FormatParamList(int index) const
{
    QStringList items = ParamItems();
    if (index >= 0 && index < items.size())
        items[index] = QStringLiteral("\\color{clRed}\\style{~B}") + items[index] +
                       QStringLiteral("\\style{~B}\\color{clBlack}");
    return items.join(u',');
}

// The name is the item's first "<...>" span with its brackets, e.g. "<cDriver>" from "[ <cDriver>
// ]". An item without one yields an empty note.
QString TTagItem::ArgumentNote(int index) const
{
    const QStringList items = ParamItems();
    if (Arguments.isEmpty() || index < 0 || index >= items.size())
        return QString();
    const QString &item = items[index];
    const qsizetype open = item.indexOf(u'<');
    const qsizetype close = open < 0 ? -1 : item.indexOf(u'>', open);
    if (close < 0)
        return QString();
    const QString name = item.mid(open, close - open + 1);
    // "<cString> Any character string" and the lines after it up to the next "<name>".
    QStringList note;
    // A line starting with "<" either begins the note (when it starts with the name, ignoring
    // case) or ends it. Non-blank lines after the start join it, so "<cFile> Name of file", "  on
    // disk", "<nMode> mode" gives "<cFile> Name of file on disk" for "<cFile>".
    for (const QString &raw : Arguments.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'<')) {
            if (!note.isEmpty())
                break;
            if (line.startsWith(name, Qt::CaseInsensitive))
                note << line;
        } else if (!note.isEmpty() && !line.isEmpty()) {
            note << line;
        }
    }
    return note.join(u' ').simplified();
}

namespace {

// A value between the double quotes of a symbol file attribute: each quote doubled.
QString quoted(const QString &value) { return QString(value).replace(u'"', QStringLiteral("\"\"")); }

} // namespace

// Line is written 0-based as stored, while ListingRow and filePart add one. The scope comes from
// IsStatic, not from Scope. ClassName, ReturnType, Description and Arguments are not written.
QString TTagItem::TagLine() const
{
    // Concatenated, not formatted: a value may hold "%1".
    return QStringLiteral("   <tag filename=\"") + quoted(FileName) + QStringLiteral("\" name=\"") + quoted(SymbolName) +
           QStringLiteral("\" args=\"") + quoted(Params) + QStringLiteral(" \" scope=\"") +
           (IsStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC")) + QStringLiteral("\" type=\"") +
           KindName(Kind) + QStringLiteral("\" line=\"") + QString::number(Line) + QStringLiteral("\">");
}

} // namespace vorn
