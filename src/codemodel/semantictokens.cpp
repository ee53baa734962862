/*
 * Works out, for each name a file uses, the colour kind and modifiers that go to the editor.
 * SemanticTokens walks the file model's uses. A use with a declaration takes its kind from that
 * declaration. A use without one takes it from the compiler's resolution, or for messages and
 * called functions from TProjectNames, which collects class and member names across every model
 * once and caches each name's flags. Byte columns become 0-based UTF-16 positions through
 * TTextLines. The tokens are then sorted, and overlapping ones are dropped.
 */
#include "codemodel/semantictokens.h"

#include <QHash>

#include <algorithm>

namespace vorn {

namespace {

// Whether a declaration kind is a routine that can be called; TProjectNames uses it to set
// IsStaticHere only for routines, not for STATIC variables.
bool IsCallable(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction || kind == TDeclKind::Method;
}

TSemanticKind KindOfDecl(TDeclKind kind)
{
    // Data and ClassData both come out as Property, and the three rule kinds as Macro; any kind
    // not listed here falls to Variable.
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
    // Only fields and memvars get their own kind here; any other resolution, a function call
    // included, stays Variable until SemanticTokens looks further.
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
    // Keeps references to the snapshot and the home file, so both must outlive it; nothing is read
    // until the first call of Of.
    TProjectNames(const TCodeModelSnapshot &snapshot, const TFileModel &home) : m_snapshot(snapshot), m_home(home) {}
    // Bit flags that are OR'ed together: a name declared as DATA in one class and as METHOD in
    // another carries IsData|IsMethod.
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
                    // Each type declaration of the name in any model adds its bit, so the flags of
                    // one name merge across classes and files.
                    m_types[decl.Name] |= decl.Kind == TDeclKind::Class    ? IsClass
                                          : decl.Kind == TDeclKind::Method ? IsMethod
                                                                           : IsData;
                }
        }
        // Later asks for the same name return the cached flags, with the home file's static bit
        // already included.
        const auto it = m_known.constFind(name);
        if (it != m_known.constEnd())
            return *it;
        int flags = m_types.value(name);
        // IsStaticHere comes only from the home file's own declarations; a static routine of
        // another file leaves the bit unset.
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


} // namespace

// Tokens come from the model's uses, not from the text, so a name with no recorded use gets no
// token.
std::vector<TSemanticToken> SemanticTokens(const TCodeModelSnapshot &snapshot, const TFileModel &model, const QString &text)
{
    TTextLines lines(text);
    TProjectNames names(snapshot, model);
    std::vector<TSemanticToken> tokens;
    // Turns the model's 1-based line and byte column into a 0-based UTF-16 token; a use outside
    // the text's lines or with no length is dropped.
    const auto add = [&](int line, int column, int length, TSemanticKind kind, bool declaration, bool isStatic, bool readonly) {
        // On a line of ASCII the model's byte columns are the editor's.
        if (line >= 1 && line <= lines.Count() && column >= 1 && length > 0 && model.LineIsAscii(line)) {
            tokens.push_back({line - 1, column - 1, length, kind, declaration, isStatic, readonly});
            return;
        }
        // On a non-ASCII line, for example 'é := x', the x is at byte column 7 and UTF-16 column
        // 6, so Start is 5 and Length is 1.
        const QByteArray utf8 = lines.Utf8(line - 1);
        if (line < 1 || line > lines.Count() || column < 1 || column + length - 1 > utf8.size() || length <= 0)
            return;
        const int start = Utf16Column(utf8, column) - 1;
        const int end = Utf16Column(utf8, column + length) - 1;
        tokens.push_back({line - 1, start, end - start, kind, declaration, isStatic, readonly});
    };
    for (const TUse &u : model.Uses) {
        // Only uses in the main file (File 0) that no rule produced are coloured.
        if (u.Place.File != 0 || u.Generated)
            continue;
        TSemanticKind kind = KindOfResolution(u.Res);
        bool isStatic = false, readonly = false;
        const TDeclaration *decl = u.Decl >= 0 ? &model.Decls[size_t(u.Decl)] : nullptr;
        if (decl) {
            // A declaration marked Generated gets no token where it is declared, but the uses that
            // refer to it still take its kind.
            if (decl->Generated && u.Kind == TUseKind::Declaration)
                continue;
            kind = KindOfDecl(decl->Kind);
            // Either a STATIC variable or a routine flagged static sets the Static modifier.
            isStatic = decl->Kind == TDeclKind::Static || decl->IsStatic;
            readonly = decl->Kind == TDeclKind::Define;
            // A class and its function share the name on the CLASS line.
            if (decl->Kind == TDeclKind::Function && decl->Container >= 0 && model.Decls[size_t(decl->Container)].Kind == TDeclKind::Class)
                kind = TSemanticKind::Class;
        } else if (u.Kind == TUseKind::Send) {
            // For a message with no declaration here, the token is a Property only when no class
            // of the project has a METHOD of that name; flags IsData|IsMethod give Method.
            const int flags = names.Of(u.Name);
            kind = (flags & TProjectNames::IsData) && !(flags & TProjectNames::IsMethod) ? TSemanticKind::Property : TSemanticKind::Method;
        } else if (u.Res == TResolution::Function) {
            // A called name this file does not declare is coloured as a class when the project has
            // a class of that name, as with a constructor call.
            const int flags = names.Of(u.Name);
            kind = flags & TProjectNames::IsClass ? TSemanticKind::Class : TSemanticKind::Function;
            isStatic = flags & TProjectNames::IsStaticHere;
        }
        add(u.Place.Line, u.Place.Column, u.Length, kind, u.Kind == TUseKind::Declaration, isStatic, readonly);
    }
    // Uses do not come in text order, so the tokens are sorted by line and then by start before
    // overlaps are removed.
    std::sort(tokens.begin(), tokens.end(),
              [](const TSemanticToken &a, const TSemanticToken &b) { return a.Line != b.Line ? a.Line < b.Line : a.Start < b.Start; });
    // Tokens never overlap: one that starts inside the one before goes.
    std::vector<TSemanticToken> out;
    out.reserve(tokens.size());
    for (const TSemanticToken &t : tokens) {
        // Each token is compared only with the last one kept: on one line, tokens at 4..9 and 6..7
        // keep just the first.
        if (!out.empty() && out.back().Line == t.Line && t.Start < out.back().Start + out.back().Length)
            continue;
        out.push_back(t);
    }
    return out;
}

} // namespace vorn
