#pragma once
// Who calls a routine and whom it calls, from the project's model: the
// language server's call hierarchy and the window's page ask the same.

#include "codemodel/codemodel.h"

#include <vector>

namespace vorn {

// A declaration of a snapshot: its model and index.
struct TDeclRef
{
    const TFileModel *Model = nullptr;
    int Decl = -1;
    explicit operator bool() const { return Model && Decl >= 0; }
    const TDeclaration &D() const { return Model->Decls[size_t(Decl)]; }
    QString File() const { return Model->Files.value(D().NameRange.Begin.File, Model->Path); }
    friend bool operator<(const TDeclRef &a, const TDeclRef &b) { return std::tie(a.Model, a.Decl) < std::tie(b.Model, b.Decl); }
    friend bool operator==(const TDeclRef &a, const TDeclRef &b) { return a.Model == b.Model && a.Decl == b.Decl; }
};

// A routine that calls or is called, with the calls: uses of CallsIn.
struct TCallGroup
{
    TDeclRef Routine;
    const TFileModel *CallsIn = nullptr;
    std::vector<const TUse *> Calls;
};

// A function, procedure, method or C function (not one a rule wrote).
bool IsRoutineBody(const TDeclaration &d);
// The routines that call `target`, each with its calls, in the order found.
std::vector<TCallGroup> IncomingCalls(const TCodeModelSnapshot &snapshot, const TDeclRef &target);
// The routines `source` calls, each with the calls in `source`.
std::vector<TCallGroup> OutgoingCalls(const TCodeModelSnapshot &snapshot, const TDeclRef &source);
// The routine declared at a place (its name there), else the one that holds
// the place; none when there is no routine.
TDeclRef RoutineRefAt(const TCodeModelSnapshot &snapshot, const QString &path, int line, int column);

} // namespace vorn
