#include "lsp/lspnavigation.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace vorn {

namespace {

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

// The lines of one text, each turned to UTF-8 when first asked.
class TTextLines
{
public:
    explicit TTextLines(const QString &text) : m_lines(text.split(u'\n')), m_utf8(size_t(m_lines.size())), m_done(size_t(m_lines.size())) {}
    int Count() const { return int(m_lines.size()); }
    QByteArray Utf8(int line)
    {
        if (line < 0 || line >= Count())
            return {};
        if (!m_done[size_t(line)]) {
            QString l = m_lines.at(line);
            if (l.endsWith(u'\r'))
                l.chop(1);
            m_utf8[size_t(line)] = l.toUtf8();
            m_done[size_t(line)] = true;
        }
        return m_utf8[size_t(line)];
    }

private:
    QStringList m_lines;
    std::vector<QByteArray> m_utf8;
    std::vector<bool> m_done;
};

// The lines of the files an answer speaks of, each read once.
class TLineCache
{
public:
    explicit TLineCache(const TLspFileLineText &lineOf) : m_lineOf(lineOf) {}
    QByteArray Utf8(const QString &path, int line)
    {
        auto &lines = m_lines[path];
        const auto it = lines.constFind(line);
        if (it != lines.constEnd())
            return *it;
        const QByteArray text = m_lineOf(path, line).toUtf8();
        lines.insert(line, text);
        return text;
    }
    int Utf16(const QString &path, const TSrcPlace &p) { return Utf16Column(Utf8(path, p.Line - 1), p.Column) - 1; }
    QJsonObject Range(const QString &path, const TSrcPlace &b, const TSrcPlace &e)
    {
        return LspRangeJson(b.Line - 1, Utf16(path, b), e.Line - 1, Utf16(path, e));
    }

private:
    const TLspFileLineText &m_lineOf;
    QHash<QString, QHash<int, QByteArray>> m_lines;
};

bool Before(const TSrcPlace &a, const TSrcPlace &b)
{
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
}

bool IsCallable(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction || kind == TDeclKind::Method;
}

// ---- semantic tokens ----------------------------------------------------------

enum TTokenType { kFunction, kMethod, kClass, kParameter, kVariable, kProperty, kMacro };
enum TTokenModifier { kDeclaration = 1, kStatic = 2, kReadonly = 4 };

struct TToken
{
    int Line, Start, Length, Type, Modifiers;
};

int TypeOfDecl(TDeclKind kind)
{
    switch (kind) {
    case TDeclKind::Function: case TDeclKind::Procedure: case TDeclKind::CFunction: return kFunction;
    case TDeclKind::Method: return kMethod;
    case TDeclKind::Class: return kClass;
    case TDeclKind::Parameter: return kParameter;
    case TDeclKind::Data: case TDeclKind::ClassData: return kProperty;
    case TDeclKind::Define: case TDeclKind::Command: case TDeclKind::Translate: return kMacro;
    default: return kVariable;
    }
}

// What the project declares a name as, asked once per name: a class, a data
// member (no method of the name), a static function of this file.
class TProjectNames
{
public:
    TProjectNames(const TCodeModelSnapshot &snapshot, const TFileModel &home) : m_snapshot(snapshot), m_home(home) {}
    enum { IsClass = 1, IsData = 2, IsMethod = 4, IsStaticHere = 8 };
    int Of(TNameId name)
    {
        if (!m_typesRead) {
            // The project's classes and members, read once: far fewer than
            // its names.
            m_typesRead = true;
            for (const auto &m : m_snapshot.Models)
                for (const int d : m->TypeDecls) {
                    const TDeclaration &decl = m->Decls[size_t(d)];
                    m_types[decl.Name] |= decl.Kind == TDeclKind::Class    ? IsClass
                                          : decl.Kind == TDeclKind::Method ? IsMethod
                                                                           : IsData;
                }
        }
        const auto it = m_known.constFind(name);
        if (it != m_known.constEnd())
            return *it;
        int flags = m_types.value(name);
        m_home.ForEachDeclOf(name, [&](int d) {
            const TDeclaration &decl = m_home.Decls[size_t(d)];
            if (decl.IsStatic && IsCallable(decl.Kind))
                flags |= IsStaticHere;
        });
        m_known.insert(name, flags);
        return flags;
    }

private:
    const TCodeModelSnapshot &m_snapshot;
    const TFileModel &m_home;
    bool m_typesRead = false;
    QHash<TNameId, int> m_types; // the project's classes and members
    QHash<TNameId, int> m_known;
};

// The #define names written on a line of code (not in its strings or
// comments); `inComment` carries a /* */ comment over lines.
template<class F> void ForEachWord(const QByteArray &line, bool &inComment, F &&f)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    // A line whose first word is * or NOTE is a comment.
    if (!inComment) {
        qsizetype first = 0;
        while (first < n && (line.at(first) == ' ' || line.at(first) == '\t'))
            ++first;
        if (first < n && line.at(first) == '*')
            return;
    }
    while (i < n) {
        const char c = line.at(i);
        if (inComment) {
            if (c == '*' && i + 1 < n && line.at(i + 1) == '/') {
                inComment = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && line.at(i + 1) == '*') {
            inComment = true;
            i += 2;
        } else if ((c == '/' && i + 1 < n && line.at(i + 1) == '/') || (c == '&' && i + 1 < n && line.at(i + 1) == '&')) {
            return;
        } else if (c == '"' || c == '\'') {
            const qsizetype end = line.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (IsWordChar(c) && !(c >= '0' && c <= '9')) {
            const qsizetype start = i;
            while (i < n && IsWordChar(line.at(i)))
                ++i;
            f(start, i - start);
        } else {
            ++i;
        }
    }
}

} // namespace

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
    TTextLines lines(text);
    TProjectNames names(snapshot, model);
    std::vector<TToken> tokens;
    const auto add = [&](int line, int column, int length, int type, int modifiers) {
        // The model saw the name written there, on a line of ASCII: its
        // byte columns are the editor's.
        if (line >= 1 && line <= lines.Count() && column >= 1 && length > 0 && model.LineIsAscii(line)) {
            tokens.push_back({line - 1, column - 1, length, type, modifiers});
            return;
        }
        const QByteArray utf8 = lines.Utf8(line - 1);
        if (line < 1 || line > lines.Count() || column < 1 || column + length - 1 > utf8.size() || length <= 0)
            return;
        const int start = Utf16Column(utf8, column) - 1;
        const int end = Utf16Column(utf8, column + length) - 1;
        tokens.push_back({line - 1, start, end - start, type, modifiers});
    };
    for (const TUse &u : model.Uses) {
        if (u.Place.File != 0 || u.Generated)
            continue;
        int type = kVariable, modifiers = u.Kind == TUseKind::Declaration ? kDeclaration : 0;
        const TDeclaration *decl = u.Decl >= 0 ? &model.Decls[size_t(u.Decl)] : nullptr;
        if (decl) {
            if (decl->Generated && u.Kind == TUseKind::Declaration)
                continue;
            type = TypeOfDecl(decl->Kind);
            if (decl->Kind == TDeclKind::Static || decl->IsStatic)
                modifiers |= kStatic;
            if (decl->Kind == TDeclKind::Define)
                modifiers |= kReadonly;
            // A class and its function share the name on the CLASS line.
            if (decl->Kind == TDeclKind::Function && decl->Container >= 0 && model.Decls[size_t(decl->Container)].Kind == TDeclKind::Class)
                type = kClass;
        } else if (u.Kind == TUseKind::Send) {
            const int flags = names.Of(u.Name);
            type = (flags & TProjectNames::IsData) && !(flags & TProjectNames::IsMethod) ? kProperty : kMethod;
        } else if (u.Res == TResolution::Function) {
            const int flags = names.Of(u.Name);
            type = flags & TProjectNames::IsClass ? kClass : kFunction;
            if (flags & TProjectNames::IsStaticHere)
                modifiers |= kStatic;
        }
        add(u.Place.Line, u.Place.Column, u.Length, type, modifiers);
    }
    std::sort(tokens.begin(), tokens.end(),
              [](const TToken &a, const TToken &b) { return a.Line != b.Line ? a.Line < b.Line : a.Start < b.Start; });
    std::vector<int> out;
    out.reserve(tokens.size() * 5);
    int lastLine = 0, lastStart = 0, lastEnd = -1, lastEndLine = -1;
    for (const TToken &t : tokens) {
        if (t.Line == lastEndLine && t.Start < lastEnd)
            continue; // tokens never overlap
        out.insert(out.end(), {t.Line - lastLine, t.Line == lastLine ? t.Start - lastStart : t.Start, t.Length, t.Type, t.Modifiers});
        lastLine = t.Line;
        lastStart = t.Start;
        lastEndLine = t.Line;
        lastEnd = t.Start + t.Length;
    }
    return out;
}

QJsonArray LspSemanticTokensEdits(const std::vector<int> &before, const std::vector<int> &after)
{
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (prefix == before.size() && prefix == after.size())
        return {};
    QJsonArray data;
    for (size_t i = prefix; i < after.size() - suffix; ++i)
        data.append(after[i]);
    return {QJsonObject{{QStringLiteral("start"), int(prefix)},
                        {QStringLiteral("deleteCount"), int(before.size() - prefix - suffix)},
                        {QStringLiteral("data"), data}}};
}

namespace {

// ---- items of the hierarchies ---------------------------------------------------

// A declaration of the snapshot: its model and index.
struct TDeclRef
{
    const TFileModel *Model = nullptr;
    int Decl = -1;
    explicit operator bool() const { return Model && Decl >= 0; }
    const TDeclaration &D() const { return Model->Decls[size_t(Decl)]; }
    QString File() const { return Model->Files.value(D().NameRange.Begin.File, Model->Path); }
    friend bool operator<(const TDeclRef &a, const TDeclRef &b) { return std::tie(a.Model, a.Decl) < std::tie(b.Model, b.Decl); }
};

QJsonObject ItemOf(const TDeclRef &ref, TLineCache &lines)
{
    const TDeclaration &d = ref.D();
    const QString file = ref.File();
    TSrcPlace begin = d.Range.Begin, end = d.Range.End;
    if (begin.File != d.NameRange.Begin.File || Before(d.NameRange.Begin, begin))
        begin = d.NameRange.Begin;
    if (end.File != d.NameRange.Begin.File || Before(end, d.NameRange.End))
        end = d.NameRange.End;
    const int kind = d.Kind == TDeclKind::Class ? 5 : d.Kind == TDeclKind::Method ? 6 : 12;
    QString detail;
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
    int file = -1;
    const TFileModel *m = snapshot.ModelHolding(path, file);
    if (!m)
        return {};
    const int column = ByteColumn(lines.Utf8(path, at.line), at.character + 1);
    for (size_t i = 0; i < m->Decls.size(); ++i) {
        const TDeclaration &d = m->Decls[i];
        if (d.NameRange.Begin == TSrcPlace{file, at.line + 1, column} && !d.Generated)
            return {m, int(i)};
    }
    return {};
}

// The declarations the name at a place stands for that `accept` takes.
template<class F> std::vector<TDeclRef> DeclsAt(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition at,
                                                TLineCache &lines, F &&accept)
{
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

bool IsRoutineBody(const TDeclaration &d)
{
    return IsCallable(d.Kind) && !d.Generated;
}

// The routines a call of `name` from `home` may run: its own STATIC one,
// else the project's public ones.
std::vector<TDeclRef> RoutinesNamed(const TCodeModelSnapshot &snapshot, const TFileModel &home, TNameId name)
{
    std::vector<TDeclRef> out;
    home.ForEachDeclOf(name, [&](int d) {
        const TDeclaration &decl = home.Decls[size_t(d)];
        if (decl.IsStatic && decl.Kind != TDeclKind::Method && IsRoutineBody(decl))
            out.push_back({&home, d});
    });
    if (!out.empty())
        return out;
    for (const auto &m : snapshot.Models)
        m->ForEachDeclOf(name, [&](int d) {
            const TDeclaration &decl = m->Decls[size_t(d)];
            if (!decl.IsStatic && decl.Kind != TDeclKind::Method && IsRoutineBody(decl))
                out.push_back({m.get(), d});
        });
    return out;
}

bool IsCallUse(const TUse &u)
{
    return !u.Generated && (u.Kind == TUseKind::Call || u.Kind == TUseKind::Send
                            || (u.Kind == TUseKind::Reference && u.Res == TResolution::Function));
}

} // namespace

QJsonArray LspPrepareCallHierarchy(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition position,
                                   const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    QJsonArray out;
    for (const TDeclRef &ref : DeclsAt(snapshot, path, position, lines, [](const TDeclaration &d) { return IsRoutineBody(d); }))
        out.append(ItemOf(ref, lines));
    return out;
}

QJsonArray LspIncomingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    const TDeclRef target = DeclStartingAt(snapshot, path, itemStart, lines);
    if (!target || !IsCallable(target.D().Kind))
        return {};
    const TDeclaration &d = target.D();
    TSymbol symbol;
    symbol.Name = d.Name;
    symbol.Type = d.Kind == TDeclKind::Method ? TSymbol::Member : d.IsStatic ? TSymbol::StaticFunction : TSymbol::Function;
    // The calls by the routine they stand in, in the order found.
    std::map<TDeclRef, std::vector<const TUse *>> callers;
    std::vector<TDeclRef> order;
    for (const auto &m : snapshot.Models) {
        if (symbol.Type == TSymbol::StaticFunction && m.get() != target.Model)
            continue;
        m->ForEachUseOf(symbol.Name, [&](int u) {
            const TUse &use = m->Uses[size_t(u)];
            if (!IsCallUse(use) || use.Routine < 0 || (symbol.Type == TSymbol::Member) != (use.Kind == TUseKind::Send)
                || !UseMatches(*m, use, symbol, target.Model))
                return;
            const TDeclRef caller{m.get(), use.Routine};
            auto &calls = callers[caller];
            if (calls.empty())
                order.push_back(caller);
            calls.push_back(&use);
        });
    }
    QJsonArray out;
    for (const TDeclRef &caller : order) {
        QJsonArray ranges;
        for (const TUse *use : callers[caller]) {
            const QString file = caller.Model->Files.value(use->Place.File);
            TSrcPlace end = use->Place;
            end.Column += use->Length;
            ranges.append(lines.Range(file, use->Place, end));
        }
        out.append(QJsonObject{{QStringLiteral("from"), ItemOf(caller, lines)}, {QStringLiteral("fromRanges"), ranges}});
    }
    return out;
}

QJsonArray LspOutgoingCalls(const TCodeModelSnapshot &snapshot, const QString &path, TLspPosition itemStart,
                            const TLspFileLineText &lineOf)
{
    TLineCache lines(lineOf);
    const TDeclRef source = DeclStartingAt(snapshot, path, itemStart, lines);
    if (!source || !IsCallable(source.D().Kind))
        return {};
    const TFileModel &m = *source.Model;
    std::map<TDeclRef, QJsonArray> calls;
    std::vector<TDeclRef> order;
    for (const TUse &use : m.Uses) {
        if (use.Routine != source.Decl || !IsCallUse(use) || use.Kind == TUseKind::Send)
            continue;
        for (const TDeclRef &callee : RoutinesNamed(snapshot, m, use.Name)) {
            QJsonArray &ranges = calls[callee];
            if (ranges.isEmpty())
                order.push_back(callee);
            const QString file = m.Files.value(use.Place.File);
            TSrcPlace end = use.Place;
            end.Column += use.Length;
            ranges.append(lines.Range(file, use.Place, end));
        }
    }
    QJsonArray out;
    for (const TDeclRef &callee : order)
        out.append(QJsonObject{{QStringLiteral("to"), ItemOf(callee, lines)}, {QStringLiteral("fromRanges"), calls[callee]}});
    return out;
}

namespace {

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
    if (!cls || cls.D().Kind != TDeclKind::Class)
        return out;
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
    for (const auto &m : snapshot.Models)
        for (const auto &[decl, parent] : m->ClassParents)
            if (parent == cls.D().Name && !m->Decls[size_t(decl)].Generated)
                out.append(ItemOf({m.get(), decl}, lines));
    return out;
}

// ---- code actions ---------------------------------------------------------------

namespace {

QJsonObject Edit(int line, int start, int endLine, int end, const QString &text)
{
    return {{QStringLiteral("range"), LspRangeJson(line, start, endLine, end)}, {QStringLiteral("newText"), text}};
}

QJsonObject Action(const QString &title, const QString &kind, const QString &path, const QJsonArray &edits, bool preferred)
{
    QJsonObject action{{QStringLiteral("title"), title},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("edit"), QJsonObject{{QStringLiteral("changes"), QJsonObject{{LspUriOf(path), edits}}}}}};
    if (preferred)
        action.insert(QStringLiteral("isPreferred"), true);
    return action;
}

QByteArray Indentation(const QByteArray &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line.at(n) == ' ' || line.at(n) == '\t'))
        ++n;
    return line.left(n);
}

// The word at a byte column of a line.
QByteArray WordAt(const QByteArray &line, int column)
{
    qsizetype start = column - 1, end = start;
    if (start < 0 || start >= line.size())
        return {};
    while (end < line.size() && IsWordChar(line.at(end)))
        ++end;
    return line.mid(start, end - start);
}

// Where a declaration is added to a routine: the line after its header and
// the declarations that open it (1-based), and the indentation they have.
std::pair<int, QByteArray> DeclarationPlace(const TFileModel &model, int routine, TTextLines &lines)
{
    const TDeclaration &r = model.Decls[size_t(routine)];
    int last = r.NameRange.End.Line;
    int lastDecl = -1;
    for (const TDeclaration &d : model.Decls) {
        if (d.Container != routine || d.Generated || d.NameRange.Begin.File != 0)
            continue;
        if (d.Kind == TDeclKind::Parameter) {
            last = std::max(last, d.Range.End.Line);
        } else if (d.Kind == TDeclKind::Local || d.Kind == TDeclKind::Static || d.Kind == TDeclKind::Memvar
                   || d.Kind == TDeclKind::Field) {
            last = std::max(last, d.Range.End.Line);
            lastDecl = std::max(lastDecl, d.NameRange.Begin.Line);
        }
    }
    // A header or declaration continued with ';' goes on below.
    while (last < lines.Count() && lines.Utf8(last - 1).trimmed().endsWith(';'))
        ++last;
    QByteArray indent;
    if (lastDecl > 0) {
        indent = Indentation(lines.Utf8(lastDecl - 1));
    } else {
        for (int l = last; l < lines.Count() && indent.isEmpty(); ++l)
            if (!lines.Utf8(l).trimmed().isEmpty())
                indent = Indentation(lines.Utf8(l));
        if (indent.isEmpty())
            indent = "   ";
    }
    return {last, indent};
}

// The edit that takes a declared variable out of its LOCAL list, or the
// line when it is the only one; empty when the text is not as expected.
QJsonArray RemoveVariable(const TDeclaration &d, TTextLines &lines)
{
    const int line = d.NameRange.Begin.Line;
    if (d.Range.Begin.Line != line || d.Range.End.Line != line || d.Range.Begin.File != 0)
        return {};
    const QByteArray text = lines.Utf8(line - 1);
    qsizetype begin = d.Range.Begin.Column - 1, end = d.Range.End.Column - 1;
    if (begin < 0 || end > text.size() || begin >= end)
        return {};
    const auto u16 = [&](qsizetype byte) { return Utf16Column(text, int(byte) + 1) - 1; };
    qsizetype after = end;
    while (after < text.size() && (text.at(after) == ' ' || text.at(after) == '\t'))
        ++after;
    if (after < text.size() && text.at(after) == ',') {
        ++after;
        while (after < text.size() && (text.at(after) == ' ' || text.at(after) == '\t'))
            ++after;
        return {Edit(line - 1, u16(begin), line - 1, u16(after), QString())};
    }
    qsizetype before = begin;
    while (before > 0 && (text.at(before - 1) == ' ' || text.at(before - 1) == '\t'))
        --before;
    if (before > 0 && text.at(before - 1) == ',')
        return {Edit(line - 1, u16(before - 1), line - 1, u16(end), QString())};
    // The only name: the statement goes when it is all the line holds.
    const QByteArray head = text.left(begin).trimmed().toUpper();
    QByteArray tail = text.mid(end).trimmed();
    if (tail.startsWith("//") || tail.startsWith("&&"))
        tail.clear();
    if ((head != "LOCAL" && head != "LOCA") || !tail.isEmpty())
        return {};
    return {Edit(line - 1, 0, line, 0, QString())};
}

bool KindAsked(const QStringList &only, const QString &kind)
{
    if (only.isEmpty())
        return true;
    for (const QString &o : only)
        if (kind == o || kind.startsWith(o + QLatin1Char('.')))
            return true;
    return false;
}

} // namespace

QJsonArray LspCodeActions(const TCodeModelSnapshot &snapshot, const QString &path, const QString &text, int firstLine,
                          int lastLine, const QStringList &only)
{
    const TFileModel *model = snapshot.Model(path);
    QJsonArray out;
    if (!model)
        return out;
    TTextLines lines(text);
    const QString quickFix = QStringLiteral("quickfix");
    const QString rewrite = QStringLiteral("refactor.rewrite");
    if (KindAsked(only, quickFix)) {
        QSet<std::pair<int, QByteArray>> declared; // one per routine and name
        for (const TCodeDiagnostic &w : model->Warnings) {
            if (w.File != 0 || w.Line - 1 < firstLine || w.Line - 1 > lastLine)
                continue;
            const QByteArray line = lines.Utf8(w.Line - 1);
            if (w.Code == "W0001" || w.Code == "W0002") {
                const int routine = model->RoutineAt(0, w.Line, w.Column);
                const QByteArray name = WordAt(line, w.Column);
                if (routine < 0 || name.isEmpty() || declared.contains({routine, FoldName(name)}))
                    continue;
                declared.insert({routine, FoldName(name)});
                const auto [after, indent] = DeclarationPlace(*model, routine, lines);
                // A PRIVATE the compiler takes for a memvar is declared one.
                const bool memvar = w.Code == "W0002";
                const QString statement = QString::fromUtf8(indent) + (memvar ? QStringLiteral("MEMVAR ") : QStringLiteral("LOCAL "))
                                          + QString::fromUtf8(name) + QLatin1Char('\n');
                const QJsonArray edits{after < lines.Count() ? Edit(after, 0, after, 0, statement)
                                                             : Edit(after - 1, int(QString::fromUtf8(lines.Utf8(after - 1)).size()),
                                                                    after - 1, int(QString::fromUtf8(lines.Utf8(after - 1)).size()),
                                                                    QLatin1Char('\n') + statement.chopped(1))};
                const QString title = memvar ? QCoreApplication::translate("TLspServer", "Declarar MEMVAR %1").arg(QString::fromUtf8(name))
                                             : QCoreApplication::translate("TLspServer", "Declarar LOCAL %1").arg(QString::fromUtf8(name));
                out.append(Action(title, quickFix, path, edits, true));
            } else if (w.Code == "W0003") {
                for (const TDeclaration &d : model->Decls) {
                    if (d.Kind != TDeclKind::Local || d.Generated || d.NameRange.Begin != TSrcPlace{0, w.Line, w.Column})
                        continue;
                    const QJsonArray edits = RemoveVariable(d, lines);
                    if (!edits.isEmpty())
                        out.append(Action(QCoreApplication::translate("TLspServer", "Remover a variável não usada %1")
                                              .arg(QString::fromUtf8(d.Spelling)),
                                          quickFix, path, edits, true));
                    break;
                }
            }
        }
    }
    if (KindAsked(only, rewrite)) {
        for (size_t i = 0; i < model->Decls.size(); ++i) {
            const TDeclaration &d = model->Decls[i];
            if ((d.Kind != TDeclKind::Function && d.Kind != TDeclKind::Procedure) || d.IsStatic || d.Generated || d.Container >= 0
                || d.NameRange.Begin.File != 0 || d.NameRange.Begin.Line - 1 < firstLine || d.NameRange.Begin.Line - 1 > lastLine)
                continue;
            // Only this file's own lines call it (a header's lines are every
            // includer's).
            const TSymbol symbol{TSymbol::Function, d.Name, -1};
            int here = 0;
            bool elsewhere = false;
            for (const auto &m : snapshot.Models)
                m->ForEachUseOf(d.Name, [&](int u) {
                    const TUse &use = m->Uses[size_t(u)];
                    if (use.Kind == TUseKind::Declaration || !UseMatches(*m, use, symbol, model))
                        return;
                    if (m.get() == model && use.Place.File == 0)
                        ++here;
                    else
                        elsewhere = true;
                });
            if (here == 0 || elsewhere)
                continue;
            const QByteArray line = lines.Utf8(d.Range.Begin.Line - 1);
            const QByteArray keyword = WordAt(line, d.Range.Begin.Column).toUpper();
            if (d.Range.Begin.File != 0 || keyword.size() < 4 || !(QByteArray("FUNCTION").startsWith(keyword) || QByteArray("PROCEDURE").startsWith(keyword)))
                continue;
            const int at = Utf16Column(line, d.Range.Begin.Column) - 1;
            out.append(Action(QCoreApplication::translate("TLspServer", "Tornar %1 STATIC").arg(QString::fromUtf8(d.Spelling)), rewrite,
                              path, {Edit(d.Range.Begin.Line - 1, at, d.Range.Begin.Line - 1, at, QStringLiteral("STATIC "))}, false));
        }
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
        bool Holds(const TSpan &o) const { return !Before(o.Begin, Begin) && !Before(End, o.End); }
        bool operator==(const TSpan &o) const { return Begin == o.Begin && End == o.End; }
    };
    // The nodes of the file's own text, widest first.
    std::vector<TSpan> nodes;
    for (size_t i = 1; i < tree.Nodes.size(); ++i) {
        const TSrcRange r = tree.RangeOf(int(i));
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
        for (const TSpan &s : around)
            if (s.Holds(chain.back()) && !(s == chain.back()))
                chain.push_back(s);
        // Each range holds the one before: built from the outermost in.
        QJsonObject nested;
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
    for (const TUse &u : model->Uses)
        if (u.Kind == TUseKind::Call && !u.Generated && u.Place.File == 0)
            written.insert({u.Place.Line, u.Place.Column});
    QHash<TNameId, std::optional<QList<QByteArray>>> known;
    for (size_t i = 0; i < tree.Nodes.size(); ++i) {
        const TSyntaxNode &call = tree.Nodes[i];
        if (call.Kind != TSyntaxKind::Call || call.FirstChild < 0)
            continue;
        const TSrcPlace place = tree.PlaceOf(call.NameToken);
        if (place.File != 0 || place.Line - 1 < firstLine || place.Line - 1 > lastLine || !written.contains({place.Line, place.Column}))
            continue;
        const TNameId name = snapshot.Names ? snapshot.Names->Find(call.Name) : 0;
        if (!name)
            continue;
        if (!known.contains(name)) {
            // One parameter list: routines that differ say nothing.
            std::optional<QList<QByteArray>> params;
            bool clash = false;
            for (const TSymbolInfo &d : snapshot.Declarations(call.Name, path)) {
                if (d.Decl.Kind != TDeclKind::Function && d.Decl.Kind != TDeclKind::Procedure)
                    continue;
                if (d.Decl.IsStatic && d.File != path)
                    continue;
                const QList<QByteArray> names = d.Decl.Params.isEmpty() ? QList<QByteArray>() : ParamNames(d.Decl.Params);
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
            const int at = index++;
            if (at >= params->size() || (*params)[at] == "...")
                return;
            const TSyntaxNode &a = tree.Nodes[size_t(arg)];
            if (a.Kind == TSyntaxKind::Nothing || a.LastToken < a.FirstToken)
                return;
            if (a.Kind == TSyntaxKind::Name && FoldName(a.Name) == FoldName((*params)[at]))
                return;
            const TSrcPlace p = tree.PlaceOf(a.FirstToken);
            if (p.File != 0 || !p.Valid())
                return;
            const QByteArray lineText = lines.Utf8(p.Line - 1);
            // A rule may have moved the argument: the hint goes where it is written.
            if (p.Column - 1 >= lineText.size())
                return;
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
        if (!IsCallable(d.Kind) || d.Kind == TDeclKind::CFunction || d.Generated || d.NameRange.Begin.File != 0
            || done.contains(d.NameRange.Begin.Line))
            continue;
        done.insert(d.NameRange.Begin.Line);
        int count = 0;
        for (const TLocation &l : snapshot.References(path, d.NameRange.Begin.Line, d.NameRange.Begin.Column))
            count += l.Kind == TUseKind::Declaration ? 0 : 1;
        const QByteArray line = lines.Utf8(d.NameRange.Begin.Line - 1);
        const int start = Utf16Column(line, d.NameRange.Begin.Column) - 1;
        const int end = Utf16Column(line, d.NameRange.End.Column) - 1;
        const QString title = count == 1 ? QCoreApplication::translate("TLspServer", "1 referência")
                                         : QCoreApplication::translate("TLspServer", "%1 referências").arg(count);
        out.append(QJsonObject{
            {QStringLiteral("range"), LspRangeJson(d.NameRange.Begin.Line - 1, start, d.NameRange.Begin.Line - 1, end)},
            {QStringLiteral("command"), QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("command"), QString()}}}});
    }
    return out;
}

} // namespace vorn
