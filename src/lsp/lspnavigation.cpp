/*
 * Converts code-model snapshots and syntax trees into the protocol's JSON: semantic tokens and
 * their deltas, call and type hierarchy items, code actions, nested selection ranges,
 * parameter-name inlay hints and reference-count lenses. Each hierarchy entry point builds a fresh
 * TLineCache over the caller's line reader. The cache turns the model's 1-based lines and UTF-8
 * byte columns into 0-based lines and UTF-16 columns, reading each line once. Follow-up hierarchy
 * requests find their item again only through DeclStartingAt. It matches the exact start of the
 * name that ItemOf sent as the selection range, so both must keep agreeing on that place.
 */
#include "lsp/lspnavigation.h"

#include "codemodel/callhierarchy.h"
#include "codemodel/semantictokens.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace vorn {

namespace {

// Bytes at or above 0x80 count as word bytes, so a multi-byte UTF-8 letter never splits a word in
// the selection-range scan.
bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

// The lines of the files an answer speaks of, each read once.
class TLineCache
{
public:
    // Keeps only a reference to the reader: the function object must outlive the cache, which
    // lives for one request.
    explicit TLineCache(const TLspFileLineText &lineOf) : m_lineOf(lineOf) {}
    QByteArray Utf8(const QString &path, int line)
    {
        // operator[] makes the file's map on its first look.
        auto &lines = m_lines[path];
        const auto it = lines.constFind(line);
        if (it != lines.constEnd())
            return *it;
        // Only the first ask of a line calls the reader; later asks of the same line come from the
        // map.
        const QByteArray text = m_lineOf(path, line).toUtf8();
        lines.insert(line, text);
        return text;
    }
    // The -1 here and on the line turn the model's 1-based place into the protocol's 0-based one.
    int Utf16(const QString &path, const TSrcPlace &p) { return Utf16Column(Utf8(path, p.Line - 1), p.Column) - 1; }
    QJsonObject Range(const QString &path, const TSrcPlace &b, const TSrcPlace &e)
    {
        return LspRangeJson(b.Line - 1, Utf16(path, b), e.Line - 1, Utf16(path, e));
    }

private:
    const TLspFileLineText &m_lineOf;
    QHash<QString, QHash<int, QByteArray>> m_lines;
};

// Compares line, then column, and ignores File: callers that mix files must compare File
// themselves, as ItemOf does.
bool Before(const TSrcPlace &a, const TSrcPlace &b)
{
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
}

bool IsCallable(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction || kind == TDeclKind::Method;
}

} // namespace

// The order of both arrays is the contract: a token's type is an index into tokenTypes, and
// modifier bit i means tokenModifiers[i].
QJsonObject LspSemanticTokensLegend()
{
    // untranslated: the protocol's standard token names
    return {{QStringLiteral("tokenTypes"), QJsonArray{QStringLiteral("function"), QStringLiteral("method"), QStringLiteral("class"),
                                                      QStringLiteral("parameter"), QStringLiteral("variable"),
                                                      QStringLiteral("property"), QStringLiteral("macro")}},
            {QStringLiteral("tokenModifiers"),
             QJsonArray{QStringLiteral("declaration"), QStringLiteral("static"), QStringLiteral("readonly")}}};
}

std::vector<int> LspSemanticTokens(const TCodeModelSnapshot &snapshot, const TFileModel &model, const QString &text)
{
    // Same order as the legend's tokenTypes, so the enumerator value is the index sent.
    enum TTokenType { kFunction, kMethod, kClass, kParameter, kVariable, kProperty, kMacro };
    // Bit values 1, 2 and 4 match legend positions 0, 1 and 2.
    enum TTokenModifier { kDeclaration = 1, kStatic = 2, kReadonly = 4 };
    std::vector<int> out;
    const std::vector<TSemanticToken> tokens = SemanticTokens(snapshot, model, text);
    // The protocol packs five integers per token.
    out.reserve(tokens.size() * 5);
    int lastLine = 0, lastStart = 0;
    for (const TSemanticToken &t : tokens) {
        // Any semantic kind not matched below is sent as a variable.
        int type = kVariable;
        switch (t.Kind) {
        case TSemanticKind::Function: type = kFunction; break;
        case TSemanticKind::Method: type = kMethod; break;
        case TSemanticKind::Class: type = kClass; break;
        case TSemanticKind::Parameter: type = kParameter; break;
        case TSemanticKind::Property: type = kProperty; break;
        case TSemanticKind::Macro: type = kMacro; break;
        default: type = kVariable;
        }
        const int modifiers = (t.Declaration ? kDeclaration : 0) | (t.Static ? kStatic : 0) | (t.Readonly ? kReadonly : 0);
        // The line is relative to the previous token, and the start is relative only on the same
        // line. For example, tokens at (3,4) and then (3,10) and then (5,2) give 3,4 then 0,6 then
        // 2,2. The deltas are only meaningful when the tokens arrive ordered by line and start.
        out.insert(out.end(), {t.Line - lastLine, t.Line == lastLine ? t.Start - lastStart : t.Start, t.Length, type, modifiers});
        lastLine = t.Line;
        lastStart = t.Start;
    }
    return out;
}

QJsonArray LspSemanticTokensEdits(const std::vector<int> &before, const std::vector<int> &after)
{
    // Counts leading integers that are equal in both arrays.
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    // The suffix may not reach into the prefix on either side. For example, before {1,2,3,4} and
    // after {1,9,4} give prefix 1 and suffix 1. The result is one edit with start 1, deleteCount 2
    // and data {9}.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Identical arrays: no edit at all.
    if (prefix == before.size() && prefix == after.size())
        return {};
    QJsonArray data;
    for (size_t i = prefix; i < after.size() - suffix; ++i)
        data.append(after[i]);
    // start and deleteCount count integers of the flat array, not tokens.
    return {QJsonObject{{QStringLiteral("start"), int(prefix)},
                        {QStringLiteral("deleteCount"), int(before.size() - prefix - suffix)},
                        {QStringLiteral("data"), data}}};
}

namespace {

// ---- items of the hierarchies ---------------------------------------------------

QJsonObject ItemOf(const TDeclRef &ref, TLineCache &lines)
{
    // The protocol needs selectionRange inside range. The declaration's range is widened to hold
    // the name when it starts after the name, ends before it, or lies in another file than the
    // name.
    const TDeclaration &d = ref.D();
    const QString file = ref.File();
    TSrcPlace begin = d.Range.Begin, end = d.Range.End;
    if (begin.File != d.NameRange.Begin.File || Before(d.NameRange.Begin, begin))
        begin = d.NameRange.Begin;
    if (end.File != d.NameRange.Begin.File || Before(end, d.NameRange.End))
        end = d.NameRange.End;
    // Protocol SymbolKind: 5 Class, 6 Method, 12 Function for everything else.
    const int kind = d.Kind == TDeclKind::Class ? 5 : d.Kind == TDeclKind::Method ? 6 : 12;
    QString detail;
    // Container indexes the same model's Decls, so a method's detail reads "Class:Name(params)".
    if (d.Kind == TDeclKind::Method && d.Container >= 0)
        detail = QString::fromUtf8(ref.Model->Decls[size_t(d.Container)].Spelling) + QLatin1Char(':');
    if (d.Kind != TDeclKind::Class)
        detail += QStringLiteral("%1(%2)").arg(QString::fromUtf8(d.Spelling), QString::fromUtf8(d.Params));
    return {{QStringLiteral("name"), QString::fromUtf8(d.Spelling)},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("uri"), LspUriOf(file)},
            {QStringLiteral("range"), lines.Range(file, begin, end)},
            {QStringLiteral("selectionRange"), lines.Range(file, d.NameRange.Begin, d.NameRange.End)}};
}

// The declaration whose name starts at a protocol place of a file.
TDeclRef DeclStartingAt(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition at, TLineCache &lines)
{
    // file receives the index the holding model uses for path, so the place compared below is in
    // that model's numbering.
    int file = -1;
    const TFileModel *m = snapshot.ModelHolding(path, file);
    if (!m)
        return {};
    // The 0-based UTF-16 character, plus one, becomes the model's 1-based byte column on the
    // cached line.
    const int column = ByteColumn(lines.Utf8(path, at.line), at.character + 1);
    for (size_t i = 0; i < m->Decls.size(); ++i) {
        const TDeclaration &d = m->Decls[i];
        // Only an exact name start matches; generated declarations are never items.
        if (d.NameRange.Begin == TSrcPlace{file, at.line + 1, column} && !d.Generated)
            return {m, int(i)};
    }
    return {};
}

// The declarations the name at a place stands for that `accept` takes.
template<class F> std::vector<TDeclRef> DeclsAt(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition at,
                                                TLineCache &lines, F &&accept)
{
    // Each accepted declaration is found again in the model that holds its file, by name start and
    // kind. The first match becomes the TDeclRef, and declarations whose file has no model are
    // dropped.
    std::vector<TDeclRef> out;
    const int column = ByteColumn(lines.Utf8(path, at.line), at.character + 1);
    for (const TSymbolInfo &info : snapshot.DeclarationsAt(path, at.line + 1, column)) {
        if (!accept(info.Decl))
            continue;
        int file = -1;
        const TFileModel *m = snapshot.ModelHolding(info.File, file);
        if (!m)
            continue;
        for (size_t i = 0; i < m->Decls.size(); ++i)
            if (m->Decls[i].NameRange.Begin == TSrcPlace{file, info.Decl.NameRange.Begin.Line, info.Decl.NameRange.Begin.Column}
                && m->Decls[i].Kind == info.Decl.Kind) {
                out.push_back({m, int(i)});
                break;
            }
    }
    return out;
}

} // namespace

QJsonArray LspPrepareCallHierarchy(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition position,
                                   const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    QJsonArray out;
    // Only declarations IsRoutineBody accepts become call hierarchy items.
    for (const TDeclRef &ref : DeclsAt(snapshot, path, position, lines, [](const TDeclaration &d) { return IsRoutineBody(d); }))
        out.append(ItemOf(ref, lines));
    return out;
}

namespace {

// The groups of calls as the protocol lists them: the other routine under
// `key` ("from" or "to") and the places of the calls.
QJsonArray CallsJson(const std::vector<TCallGroup> &groups, const QString &key, TLineCache &lines)
{
    QJsonArray out;
    for (const TCallGroup &group : groups) {
        QJsonArray ranges;
        for (const TUse *use : group.Calls) {
            // use->Place.File indexes the Files of the model the calls were found in, not the
            // asked file's model.
            const QString file = group.CallsIn->Files.value(use->Place.File);
            TSrcPlace end = use->Place;
            // The call's end is on the same line, Length bytes after its start.
            end.Column += use->Length;
            ranges.append(lines.Range(file, use->Place, end));
        }
        // Both directions put the call places under "fromRanges"; only the item's key differs.
        out.append(QJsonObject{{key, ItemOf(group.Routine, lines)}, {QStringLiteral("fromRanges"), ranges}});
    }
    return out;
}

} // namespace

QJsonArray LspIncomingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    return CallsJson(IncomingCalls(snapshot, DeclStartingAt(snapshot, path, itemStart, lines)), QStringLiteral("from"), lines);
}

QJsonArray LspOutgoingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    return CallsJson(OutgoingCalls(snapshot, DeclStartingAt(snapshot, path, itemStart, lines)), QStringLiteral("to"), lines);
}

namespace {

// Collects every non-generated class with this name id across all models, so same-named classes in
// several files all appear.
std::vector<TDeclRef> ClassesNamed(const TCodeModelSnapshot &snapshot, TNameId name)
{
    std::vector<TDeclRef> out;
    for (const auto &m : snapshot.Models)
        m->ForEachDeclOf(name, [&](int d) {
            if (m->Decls[size_t(d)].Kind == TDeclKind::Class && !m->Decls[size_t(d)].Generated)
                out.push_back({m.get(), d});
        });
    return out;
}

} // namespace

QJsonArray LspPrepareTypeHierarchy(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition position,
                                   const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    QJsonArray out;
    // The name of a class is also its function's: the class is what is meant.
    std::vector<TDeclRef> found = DeclsAt(snapshot, path, position, lines, [](const TDeclaration &d) {
        return d.Kind == TDeclKind::Class || d.Kind == TDeclKind::Function;
    });
    // The set keeps a class from being listed twice when both its class and its function
    // declaration were found.
    QSet<TNameId> names;
    for (const TDeclRef &ref : found)
        names.insert(ref.D().Name);
    for (const TNameId name : names)
        for (const TDeclRef &cls : ClassesNamed(snapshot, name))
            out.append(ItemOf(cls, lines));
    return out;
}

QJsonArray LspSupertypes(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                         const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    const TDeclRef cls = DeclStartingAt(snapshot, path, itemStart, lines);
    QJsonArray out;
    // Only a class item has super- or subtypes; anything else answers an empty list.
    if (!cls || cls.D().Kind != TDeclKind::Class)
        return out;
    // ClassParents pairs a declaration index with a parent's name id; each parent name may resolve
    // to several classes.
    for (const auto &[decl, parent] : cls.Model->ClassParents)
        if (decl == cls.Decl)
            for (const TDeclRef &p : ClassesNamed(snapshot, parent))
                out.append(ItemOf(p, lines));
    return out;
}

QJsonArray LspSubtypes(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                       const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    const TDeclRef cls = DeclStartingAt(snapshot, path, itemStart, lines);
    QJsonArray out;
    if (!cls || cls.D().Kind != TDeclKind::Class)
        return out;
    // Children are found by parent name, scanning every model, so a subclass of any same-named
    // class is listed.
    for (const auto &m : snapshot.Models)
        for (const auto &[decl, parent] : m->ClassParents)
            if (parent == cls.D().Name && !m->Decls[size_t(decl)].Generated)
                out.append(ItemOf({m.get(), decl}, lines));
    return out;
}

// ---- code actions ---------------------------------------------------------------

QJsonArray LspCodeActions(const TCodeModelSnapshot &snapshot, const TQuickFixRequest &request)
{
    QJsonArray out;
    for (const TQuickFix &fix : QuickFixes(snapshot, request)) {
        QJsonObject action{{QStringLiteral("title"), fix.Title}, {QStringLiteral("kind"), fix.Kind}};
        // A disabled fix carries its reason and no edit.
        if (!fix.Disabled.isEmpty()) {
            action.insert(QStringLiteral("disabled"), QJsonObject{{QStringLiteral("reason"), fix.Disabled}});
        } else {
            QJsonArray edits;
            for (const TTextChange &c : fix.Changes)
                edits.append(QJsonObject{{QStringLiteral("range"), LspRangeJson(c.Line, c.Column, c.EndLine, c.EndColumn)},
                                         {QStringLiteral("newText"), c.Text}});
            // All changes of a fix go to the requested file's URI.
            action.insert(QStringLiteral("edit"),
                          QJsonObject{{QStringLiteral("changes"), QJsonObject{{LspUriOf(request.Path), edits}}}});
        }
        if (fix.Preferred)
            action.insert(QStringLiteral("isPreferred"), true);
        out.append(action);
    }
    return out;
}

// ---- selection ranges -------------------------------------------------------------

QJsonArray LspSelectionRanges(const TSyntaxTree &tree, const QString &text, const std::vector<TLspPosition> &positions)
{
    TTextLines lines(text);
    struct TSpan
    {
        TSrcPlace Begin, End;
        // Inclusive containment: a span holds itself.
        bool Holds(const TSpan &o) const { return !Before(o.Begin, Begin) && !Before(End, o.End); }
        bool operator==(const TSpan &o) const { return Begin == o.Begin && End == o.End; }
    };
    // The nodes of the file's own text, widest first.
    std::vector<TSpan> nodes;
    // Index 0 is skipped.
    for (size_t i = 1; i < tree.Nodes.size(); ++i) {
        const TSrcRange r = tree.RangeOf(int(i));
        // Only spans of the text itself (file 0), with a valid start and an end not before it, are
        // kept.
        if (r.Begin.File != 0 || r.End.File != 0 || !r.Begin.Valid() || Before(r.End, r.Begin))
            continue;
        nodes.push_back({r.Begin, r.End});
    }
    QJsonArray out;
    for (const TLspPosition &p : positions) {
        const QByteArray line = lines.Utf8(p.line);
        const int column = ByteColumn(line, p.character + 1);
        const TSrcPlace at{0, p.line + 1, column};
        // The word at the place (or the empty place between words).
        qsizetype b = std::min<qsizetype>(column - 1, line.size()), e = b;
        while (b > 0 && IsWordChar(line.at(b - 1)))
            --b;
        while (e < line.size() && IsWordChar(line.at(e)))
            ++e;
        // The chain starts with the word, the innermost range.
        std::vector<TSpan> chain{{{0, at.Line, int(b) + 1}, {0, at.Line, int(e) + 1}}};
        std::vector<TSpan> around;
        for (const TSpan &s : nodes)
            if (s.Holds({at, at}))
                around.push_back(s);
        // Innermost first: a span that holds another comes after it.
        std::sort(around.begin(), around.end(), [](const TSpan &a, const TSpan &b) {
            if (a.Begin.Line != b.Begin.Line || a.Begin.Column != b.Begin.Column)
                return Before(b.Begin, a.Begin);
            return Before(a.End, b.End);
        });
        // A span is chained only when it holds the last one added and differs from it. Equal spans
        // would break the strict nesting, and spans that only overlap are left out.
        for (const TSpan &s : around)
            if (s.Holds(chain.back()) && !(s == chain.back()))
                chain.push_back(s);
        // Each range holds the one before: built from the outermost in.
        QJsonObject nested;
        // Walks from the outermost inward so each new object can take the one built before as its
        // parent.
        for (auto s = chain.rbegin(); s != chain.rend(); ++s) {
            QJsonObject r{{QStringLiteral("range"),
                           LspRangeJson(s->Begin.Line - 1, Utf16Column(lines.Utf8(s->Begin.Line - 1), s->Begin.Column) - 1,
                                        s->End.Line - 1, Utf16Column(lines.Utf8(s->End.Line - 1), s->End.Column) - 1)}};
            if (!nested.isEmpty())
                r.insert(QStringLiteral("parent"), nested);
            nested = r;
        }
        out.append(nested);
    }
    return out;
}

// ---- inlay hints and lenses ---------------------------------------------------------

namespace {

// The names of a parameter list as the model keeps it ("a, @b, c AS STRING").
QList<QByteArray> ParamNames(const QByteArray &params)
{
    // For example, "a, @b, c AS STRING" gives a, b, c. The by-reference mark and any type clause
    // are dropped.
    QList<QByteArray> out;
    for (QByteArray p : params.split(',')) {
        p = p.trimmed();
        if (p.startsWith('@'))
            p = p.mid(1).trimmed();
        const qsizetype space = p.indexOf(' ');
        out << (space < 0 ? p : p.left(space));
    }
    return out;
}

} // namespace

QJsonArray LspInlayHints(const TCodeModelSnapshot &snapshot, const TSyntaxTree &tree, const QString &path,
                         const QString &text, int firstLine, int lastLine)
{
    const TFileModel *model = snapshot.Model(path);
    QJsonArray out;
    if (!model)
        return out;
    TTextLines lines(text);
    // The calls written in the source (not by a rule).
    QSet<std::pair<int, int>> written;
    // Keyed by line and column: only calls written in the file's own text get hints, not those a
    // rule produced.
    for (const TUse &u : model->Uses)
        if (u.Kind == TUseKind::Call && !u.Generated && u.Place.File == 0)
            written.insert({u.Place.Line, u.Place.Column});
    QHash<TNameId, std::optional<QList<QByteArray>>> known;
    for (size_t i = 0; i < tree.Nodes.size(); ++i) {
        const TSyntaxNode &call = tree.Nodes[i];
        // Calls without arguments have nothing to label.
        if (call.Kind != TSyntaxKind::Call || call.FirstChild < 0)
            continue;
        const TSrcPlace place = tree.PlaceOf(call.NameToken);
        // firstLine and lastLine are 0-based and both inclusive.
        if (place.File != 0 || place.Line - 1 < firstLine || place.Line - 1 > lastLine || !written.contains({place.Line, place.Column}))
            continue;
        // Without a name table, or with a name the table lacks, the id is 0 and the call is
        // skipped.
        const TNameId name = snapshot.Names ? snapshot.Names->Find(call.Name) : 0;
        if (!name)
            continue;
        // Each name's parameter list is worked out once per request and cached, including a "no
        // hints" result.
        if (!known.contains(name)) {
            // One parameter list: routines that differ say nothing.
            std::optional<QList<QByteArray>> params;
            bool clash = false;
            for (const TSymbolInfo &d : snapshot.Declarations(call.Name, path)) {
                if (d.Decl.Kind != TDeclKind::Function && d.Decl.Kind != TDeclKind::Procedure)
                    continue;
                // A static function declared in another file cannot be the one called here.
                if (d.Decl.IsStatic && d.File != path)
                    continue;
                const QList<QByteArray> names = d.Decl.Params.isEmpty() ? QList<QByteArray>() : ParamNames(d.Decl.Params);
                // Once two declarations disagree, clash stays true and the name is cached as
                // nullopt, so it never gets hints. A name with no function or procedure
                // declaration also stays nullopt.
                clash = clash || (params && *params != names);
                params = names;
            }
            known.insert(name, clash ? std::nullopt : params);
        }
        const std::optional<QList<QByteArray>> &params = known[name];
        if (!params)
            continue;
        int index = 0;
        tree.ForEachChild(int(i), [&](int arg) {
            // The index advances for every argument, even those skipped below, so each argument
            // stays paired with its own parameter.
            const int at = index++;
            // Arguments beyond the list, and a parameter spelled "...", get no label.
            if (at >= params->size() || (*params)[at] == "...")
                return;
            const TSyntaxNode &a = tree.Nodes[size_t(arg)];
            // An empty argument, as in f(a,,b), keeps its slot but gets no hint.
            if (a.Kind == TSyntaxKind::Nothing || a.LastToken < a.FirstToken)
                return;
            // FoldName makes the comparison ignore case: an argument that is just the parameter's
            // name needs no hint.
            if (a.Kind == TSyntaxKind::Name && FoldName(a.Name) == FoldName((*params)[at]))
                return;
            const TSrcPlace p = tree.PlaceOf(a.FirstToken);
            if (p.File != 0 || !p.Valid())
                return;
            const QByteArray lineText = lines.Utf8(p.Line - 1);
            // A rule may have moved the argument: the hint goes where it is written.
            if (p.Column - 1 >= lineText.size())
                return;
            // InlayHintKind 2 is Parameter.
            out.append(QJsonObject{{QStringLiteral("position"), LspPositionJson(p.Line - 1, Utf16Column(lineText, p.Column) - 1)},
                                   {QStringLiteral("label"), QString(QString::fromUtf8((*params)[at]) + QLatin1Char(':'))},
                                   {QStringLiteral("kind"), 2},
                                   {QStringLiteral("paddingRight"), true}});
        });
    }
    return out;
}

QJsonArray LspCodeLenses(const TCodeModelSnapshot &snapshot, const QString &path, const QString &text)
{
    const TFileModel *model = snapshot.Model(path);
    QJsonArray out;
    if (!model)
        return out;
    TTextLines lines(text);
    QSet<int> done;
    for (const TDeclaration &d : model->Decls) {
        // done is keyed by line, so a line that declares several routines gets one lens.
        if (!IsCallable(d.Kind) || d.Kind == TDeclKind::CFunction || d.Generated || d.NameRange.Begin.File != 0
            || done.contains(d.NameRange.Begin.Line))
            continue;
        done.insert(d.NameRange.Begin.Line);
        int count = 0;
        // The declaration itself is not counted, only the other references.
        for (const TLocation &l : snapshot.References(path, d.NameRange.Begin.Line, d.NameRange.Begin.Column))
            count += l.Kind == TUseKind::Declaration ? 0 : 1;
        const QByteArray line = lines.Utf8(d.NameRange.Begin.Line - 1);
        const int start = Utf16Column(line, d.NameRange.Begin.Column) - 1;
        const int end = Utf16Column(line, d.NameRange.End.Column) - 1;
        // The singular form is used only for exactly one reference; zero takes the plural.
        const QString title = count == 1 ? QCoreApplication::translate("TLspServer", "1 referência")
                                         : QCoreApplication::translate("TLspServer", "%1 referências").arg(count);
        out.append(QJsonObject{
            {QStringLiteral("range"), LspRangeJson(d.NameRange.Begin.Line - 1, start, d.NameRange.Begin.Line - 1, end)},
            {QStringLiteral("command"), QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("command"), QString()}}}});
    }
    return out;
}

} // namespace vorn
