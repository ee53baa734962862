/*
 * Answers call-hierarchy questions over a snapshot of file models. IncomingCalls groups the uses
 * that call a routine by the routine they sit in. OutgoingCalls groups a routine's calls by each
 * routine they may reach. Groups keep the order in which they were first met, and each holds
 * pointers into a model's Uses, which are valid only while the snapshot lives. RoutineRefAt finds
 * the routine a cursor is on, used as the starting point.
 */
#include "codemodel/callhierarchy.h"

#include <map>

namespace vorn {

namespace {

bool IsCallable(TDeclKind kind)
{
    return kind == TDeclKind::Function || kind == TDeclKind::Procedure || kind == TDeclKind::CFunction || kind == TDeclKind::Method;
}

// The routines a call of `name` from `home` may run: its own STATIC one,
// else the project's public ones.
std::vector<TDeclRef> RoutinesNamed(const TCodeModelSnapshot &snapshot, const TFileModel &home, TNameId name)
{
    // A STATIC routine of the calling file hides all public routines of the same name. Methods are
    // never returned.
    std::vector<TDeclRef> out;
    home.ForEachDeclOf(name, [&](int d) {
        const TDeclaration &decl = home.Decls[size_t(d)];
        if (decl.IsStatic && decl.Kind != TDeclKind::Method && IsRoutineBody(decl))
            out.push_back({&home, d});
    });
    if (!out.empty())
        return out;
    // Several public routines sharing the name are all returned, so one call may lead to several
    // callees.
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
    // Generated uses never count. A reference resolved to a function counts as a call alongside
    // plain calls and sends.
    return !u.Generated && (u.Kind == TUseKind::Call || u.Kind == TUseKind::Send
                            || (u.Kind == TUseKind::Reference && u.Res == TResolution::Function));
}

} // namespace

bool IsRoutineBody(const TDeclaration &d)
{
    return IsCallable(d.Kind) && !d.Generated;
}

std::vector<TCallGroup> IncomingCalls(const TCodeModelSnapshot &snapshot, const TDeclRef &target)
{
    std::vector<TCallGroup> out;
    if (!target || !IsCallable(target.D().Kind))
        return out;
    const TDeclaration &d = target.D();
    TSymbol symbol;
    symbol.Name = d.Name;
    symbol.Type = d.Kind == TDeclKind::Method ? TSymbol::Member : d.IsStatic ? TSymbol::StaticFunction : TSymbol::Function;
    std::map<TDeclRef, size_t> index;
    for (const auto &m : snapshot.Models) {
        // A STATIC target can only be called from its own file, so only that model is searched.
        if (symbol.Type == TSymbol::StaticFunction && m.get() != target.Model)
            continue;
        m->ForEachUseOf(symbol.Name, [&](int u) {
            const TUse &use = m->Uses[size_t(u)];
            // Uses outside any routine are skipped. Sends match only methods, and plain calls
            // match only non-methods.
            if (!IsCallUse(use) || use.Routine < 0 || (symbol.Type == TSymbol::Member) != (use.Kind == TUseKind::Send)
                || !UseMatches(*m, use, symbol, target.Model))
                return;
            const TDeclRef caller{m.get(), use.Routine};
            // emplace keeps the first index for a caller met again, so each caller gets exactly
            // one group, in order of its first call.
            auto [it, added] = index.emplace(caller, out.size());
            if (added)
                out.push_back({caller, m.get(), {}});
            out[it->second].Calls.push_back(&use);
        });
    }
    return out;
}

std::vector<TCallGroup> OutgoingCalls(const TCodeModelSnapshot &snapshot, const TDeclRef &source)
{
    std::vector<TCallGroup> out;
    if (!source || !IsCallable(source.D().Kind))
        return out;
    const TFileModel &m = *source.Model;
    std::map<TDeclRef, size_t> index;
    for (const TUse &use : m.Uses) {
        // Sends are skipped here, because RoutinesNamed never resolves methods.
        if (use.Routine != source.Decl || !IsCallUse(use) || use.Kind == TUseKind::Send)
            continue;
        for (const TDeclRef &callee : RoutinesNamed(snapshot, m, use.Name)) {
            auto [it, added] = index.emplace(callee, out.size());
            if (added)
                out.push_back({callee, &m, {}});
            out[it->second].Calls.push_back(&use);
        }
    }
    return out;
}

TDeclRef RoutineRefAt(const TCodeModelSnapshot &snapshot, const QString &path, int line, int column)
{
    int file = -1;
    const TFileModel *m = snapshot.ModelHolding(path, file);
    if (!m)
        return {};
    // On a call or a declaration: what the name there is.
    for (const TSymbolInfo &info : snapshot.DeclarationsAt(path, line, column)) {
        if (!IsRoutineBody(info.Decl))
            continue;
        int infoFile = -1;
        const TFileModel *im = snapshot.ModelHolding(info.File, infoFile);
        if (!im)
            continue;
        // The declaration is found again in its model by kind and name start, with the file number
        // as that model gives it for info.File.
        for (size_t i = 0; i < im->Decls.size(); ++i)
            if (im->Decls[i].NameRange.Begin == TSrcPlace{infoFile, info.Decl.NameRange.Begin.Line, info.Decl.NameRange.Begin.Column}
                && im->Decls[i].Kind == info.Decl.Kind)
                return {im, int(i)};
    }
    // When no routine name is under the cursor, the routine whose body encloses the position is
    // used instead.
    const int r = m->RoutineAt(file, line, column);
    return r >= 0 && IsRoutineBody(m->Decls[size_t(r)]) ? TDeclRef{m, r} : TDeclRef{};
}

} // namespace vorn
