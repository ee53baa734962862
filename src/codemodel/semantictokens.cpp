#include "codemodel/semantictokens.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || uchar(c) >= 0x80;
}

bool IsCallable(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction || kind == TDeclKind::Method;
}

TSemanticKind KindOfDecl(TDeclKind kind)
{
    switch (kind) {
    case TDeclKind::Function: case TDeclKind::Procedure: case TDeclKind::CFunction: return TSemanticKind::Function;
    case TDeclKind::Method: return TSemanticKind::Method;
    case TDeclKind::Class: return TSemanticKind::Class;
    case TDeclKind::Parameter: return TSemanticKind::Parameter;
    case TDeclKind::Data: case TDeclKind::ClassData: return TSemanticKind::Property;
    case TDeclKind::Define: case TDeclKind::Command: case TDeclKind::Translate: return TSemanticKind::Macro;
    case TDeclKind::Local: return TSemanticKind::Local;
    case TDeclKind::Static: return TSemanticKind::Static;
    case TDeclKind::Field: return TSemanticKind::Field;
    case TDeclKind::Memvar: case TDeclKind::Private: case TDeclKind::Public: return TSemanticKind::Memvar;
    default: return TSemanticKind::Variable;
    }
}

// A name no declaration of the file gives: what the compiler makes of it.
TSemanticKind KindOfResolution(TResolution res)
{
    switch (res) {
    case TResolution::Field: return TSemanticKind::Field;
    case TResolution::Memvar: case TResolution::Private: case TResolution::Public: return TSemanticKind::Memvar;
    default: return TSemanticKind::Variable;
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
        const auto it = m_known.constFind(name);
        if (it != m_known.constEnd())
            return *it;
        int flags = 0;
        for (const auto &m : m_snapshot.Models)
            m->ForEachDeclOf(name, [&](int d) {
                const TDeclaration &decl = m->Decls[size_t(d)];
                if (decl.Kind == TDeclKind::Class)
                    flags |= IsClass;
                else if (decl.Kind == TDeclKind::Data || decl.Kind == TDeclKind::ClassData)
                    flags |= IsData;
                else if (decl.Kind == TDeclKind::Method)
                    flags |= IsMethod;
            });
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

std::vector<TSemanticToken> SemanticTokens(const TCodeModelSnapshot &snapshot, const TFileModel &model, const QString &text)
{
    TTextLines lines(text);
    TProjectNames names(snapshot, model);
    std::vector<TSemanticToken> tokens;
    const auto add = [&](int line, int column, int length, TSemanticKind kind, bool declaration, bool isStatic, bool readonly) {
        const QByteArray utf8 = lines.Utf8(line - 1);
        if (line < 1 || line > lines.Count() || column < 1 || column + length - 1 > utf8.size() || length <= 0)
            return;
        const int start = Utf16Column(utf8, column) - 1;
        const int end = Utf16Column(utf8, column + length) - 1;
        tokens.push_back({line - 1, start, end - start, kind, declaration, isStatic, readonly});
    };
    for (const TUse &u : model.Uses) {
        if (u.Place.File != 0 || u.Generated)
            continue;
        TSemanticKind kind = KindOfResolution(u.Res);
        bool isStatic = false, readonly = false;
        const TDeclaration *decl = u.Decl >= 0 ? &model.Decls[size_t(u.Decl)] : nullptr;
        if (decl) {
            if (decl->Generated && u.Kind == TUseKind::Declaration)
                continue;
            kind = KindOfDecl(decl->Kind);
            isStatic = decl->Kind == TDeclKind::Static || decl->IsStatic;
            readonly = decl->Kind == TDeclKind::Define;
            // A class and its function share the name on the CLASS line.
            if (decl->Kind == TDeclKind::Function && decl->Container >= 0 && model.Decls[size_t(decl->Container)].Kind == TDeclKind::Class)
                kind = TSemanticKind::Class;
        } else if (u.Kind == TUseKind::Send) {
            const int flags = names.Of(u.Name);
            kind = (flags & TProjectNames::IsData) && !(flags & TProjectNames::IsMethod) ? TSemanticKind::Property : TSemanticKind::Method;
        } else if (u.Res == TResolution::Function) {
            const int flags = names.Of(u.Name);
            kind = flags & TProjectNames::IsClass ? TSemanticKind::Class : TSemanticKind::Function;
            isStatic = flags & TProjectNames::IsStaticHere;
        }
        add(u.Place.Line, u.Place.Column, u.Length, kind, u.Kind == TUseKind::Declaration, isStatic, readonly);
    }
    // Where a #define's name is written the compiler reads what it stands
    // for: the model has no use there.
    QSet<QByteArray> defines;
    for (const TDeclaration &d : model.Decls)
        if (d.Kind == TDeclKind::Define)
            defines.insert(d.Spelling);
    if (!defines.isEmpty()) {
        QSet<std::pair<int, int>> taken;
        for (const TSemanticToken &t : tokens)
            taken.insert({t.Line, t.Start});
        bool inComment = false;
        for (int line = 0; line < lines.Count(); ++line) {
            const QByteArray utf8 = lines.Utf8(line);
            // The #define lines themselves: their names are declarations.
            qsizetype first = 0;
            while (first < utf8.size() && (utf8.at(first) == ' ' || utf8.at(first) == '\t'))
                ++first;
            if (!inComment && first < utf8.size() && utf8.at(first) == '#')
                continue;
            ForEachWord(utf8, inComment, [&](qsizetype at, qsizetype length) {
                if (!defines.contains(utf8.mid(at, length)))
                    return;
                const int start = Utf16Column(utf8, int(at) + 1) - 1;
                if (!taken.contains({line, start}))
                    add(line + 1, int(at) + 1, int(length), TSemanticKind::Macro, false, false, true);
            });
        }
    }
    std::sort(tokens.begin(), tokens.end(),
              [](const TSemanticToken &a, const TSemanticToken &b) { return a.Line != b.Line ? a.Line < b.Line : a.Start < b.Start; });
    // Tokens never overlap: one that starts inside the one before goes.
    std::vector<TSemanticToken> out;
    out.reserve(tokens.size());
    for (const TSemanticToken &t : tokens) {
        if (!out.empty() && out.back().Line == t.Line && t.Start < out.back().Start + out.back().Length)
            continue;
        out.push_back(t);
    }
    return out;
}

} // namespace vorn
