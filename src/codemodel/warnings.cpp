#include "codemodel/warnings.h"

#include <QSet>

#include <deque>

namespace vorn {

namespace {

using S = TSyntaxKind;

// The compiler's own texts: an editor shows them beside the compiler's
// output on save, and the two must read alike to be told apart.
// untranslated: the Harbour compiler's messages, word for word.
const char kAmbiguous[] = "Ambiguous reference '%1'";
const char kAssumingMemvar[] = "Ambiguous reference, assuming memvar '%1'";
const char kNotUsed[] = "Variable '%1' declared but not used in function '%2(%3)'";
const char kBlockParamNotUsed[] = "Codeblock parameter '%1' declared but not used in function '%2'";
const char kNoReturnValue[] = "RETURN statement with no return value in function";
const char kProcReturnsValue[] = "Procedure returns value";
const char kNoFinalReturn[] = "Function '%1' does not end with RETURN statement";
const char kUnreachable[] = "Unreachable code";
const char kAssignedUnused[] = "Variable '%1' is assigned but not used in function '%2(%3)'";
const char kNeverAssigned[] = "Variable '%1' is never assigned in function '%2(%3)'";
const char kStaticUnused[] = "STATIC Function '%1' defined but never used";
const char kDuplicateVar[] = "Duplicate variable declaration '%1'";
const char kDuplicateFunction[] = "Redefinition of procedure or function '%1'";
const char kFollowsStatement[] = "%1 declaration follows executable statement";
const char kParamCount[] = "Invalid number of parameters %1, expected %2";

bool IsExpressionKind(S k)
{
    return k >= S::Name;
}

bool IsClauseKind(S k)
{
    return k == S::ElseIf || k == S::Else || k == S::Case || k == S::Otherwise || k == S::Recover || k == S::Always;
}

struct TVar
{
    enum Kind { Local, Static, Param, Memvar, Field, Private, BlockParam };
    QByteArray Name; // folded
    Kind Type = Local;
    TSrcPlace Place;
    int Length = 0;
    bool Used = false;     // named anywhere (the compiler's "used")
    bool Read = false;     // its value is taken
    bool Assigned = false; // a value is stored (NIL too)
    bool Ref = false;      // passed by reference, or the loop's enumerator
    bool InBlock = false;  // a code block takes it
    std::vector<TSrcPlace> Writes; // stores of a value other than NIL, never read after
};

class Checker
{
public:
    explicit Checker(const TSyntaxTree &tree) : T(tree) {}

    std::vector<TCodeDiagnostic> Run()
    {
        // Where the compiler ends the file: just past its last line of code.
        for (auto t = T.Tokens.rbegin(); t != T.Tokens.rend(); ++t) {
            if (t->File == 0 && t->Line > 0 && t->Kind != TPPKind::Eol) {
                EndLine = t->Line + 1;
                break;
            }
        }
        std::vector<int> top;
        T.ForEachChild(0, [&](int c) { top.push_back(c); });
        QHash<QByteArray, int> routines;
        for (size_t i = 0; i < top.size(); ++i) {
            const int c = top[i];
            if (N(c).Kind != S::Routine) {
                if (N(c).Kind != S::Class)
                    Statement(c);
                continue;
            }
            int report = EndLine;
            for (size_t j = i + 1; j < top.size(); ++j) {
                if (N(top[j]).Kind == S::Routine || N(top[j]).Kind == S::Class) {
                    report = T.PlaceOf(N(top[j]).FirstToken).Line;
                    break;
                }
            }
            const QByteArray name = FoldName(N(c).Name);
            if (routines.contains(name))
                Add(N(c).NameToken, "E0002", QString::fromLatin1(kDuplicateFunction).arg(QString::fromUtf8(name)), 0,
                    TCodeDiagnostic::Error);
            else
                routines.insert(name, c);
            Routine(c, report);
        }
        // STATIC functions no code of the file calls.
        QSet<quint32> staticHashes;
        for (auto it = routines.constBegin(); it != routines.constEnd(); ++it)
            if (N(it.value()).Flags & kRoutineStatic)
                staticHashes.insert(FoldedNameHash(it.key()));
        QSet<QByteArray> called;
        if (!staticHashes.isEmpty())
            for (QByteArrayView name : Called)
                if (staticHashes.contains(FoldedNameHash(name)))
                    called.insert(FoldName(name));
        for (auto it = routines.constBegin(); it != routines.constEnd(); ++it) {
            const TSyntaxNode &r = N(it.value());
            if ((r.Flags & kRoutineStatic) && !(r.Flags & (kRoutineInit | kRoutineExit)) && !called.contains(it.key()))
                Add(r.NameToken, "W0034", QString::fromLatin1(kStaticUnused).arg(QString::fromUtf8(it.key())), EndLine);
        }
        std::stable_sort(Out.begin(), Out.end(), [](const TCodeDiagnostic &a, const TCodeDiagnostic &b) {
            return std::tie(a.File, a.Line, a.Column) < std::tie(b.File, b.Line, b.Column);
        });
        return std::move(Out);
    }

private:
    const TSyntaxTree &T;
    std::vector<TCodeDiagnostic> Out;
    int EndLine = 1;
    std::vector<TVar> FileVars;
    std::vector<TVar> Vars; // of the routine being read
    // Code-block parameters (and an extended block's LOCALs), innermost
    // last; a deque, so a scope stays where it is while inner ones come and go.
    std::deque<std::vector<TVar>> Blocks;
    QByteArray FuncName;
    bool InRoutine = false;
    bool Procedure = false;
    bool HasParameters = false;
    bool HasError = false;
    bool Executed = false; // an executable statement was read in the routine
    // The names the file calls, as written (views into the tree): most
    // name no STATIC function, so they are folded only when one may match.
    std::vector<QByteArrayView> Called;
    int Depth = 0;
    // The last line of the expression being read: the compiler reads a
    // statement whole before it names what it found there.
    int ExprLine = 0;

    const TSyntaxNode &N(int node) const { return T.Nodes[size_t(node)]; }

    void Add(int token, const char *code, const QString &message, int reportLine,
             TCodeDiagnostic::Severity level = TCodeDiagnostic::Warning, int endToken = -1)
    {
        const TSrcPlace at = T.PlaceOf(token);
        if (!at.Valid())
            return;
        TCodeDiagnostic d;
        d.Level = level;
        d.File = at.File;
        d.Line = at.Line;
        d.Column = at.Column;
        const TSrcPlace end = T.EndOf(endToken >= 0 ? endToken : token);
        d.EndColumn = end.Line == at.Line ? end.Column : T.EndOf(token).Column;
        d.Message = message;
        d.Code = code;
        d.ReportLine = reportLine > 0 ? reportLine : at.Line;
        Out.push_back(std::move(d));
    }

    void AddAt(const TSrcPlace &at, int length, const char *code, const QString &message, int reportLine)
    {
        TCodeDiagnostic d;
        d.Level = TCodeDiagnostic::Warning;
        d.File = at.File;
        d.Line = at.Line;
        d.Column = at.Column;
        d.EndColumn = at.Column + length;
        d.Message = message;
        d.Code = code;
        d.ReportLine = reportLine > 0 ? reportLine : at.Line;
        Out.push_back(std::move(d));
    }

    // The last line a node's tokens come from (a command's output tokens
    // stand on its first line, the words it took keep theirs).
    int LastLine(int node) const
    {
        const TSyntaxNode &n = N(node);
        int line = T.PlaceOf(n.FirstToken).Line;
        for (int t = std::max(n.FirstToken, 0); t <= n.LastToken && size_t(t) < T.Tokens.size(); ++t)
            if (T.Tokens[size_t(t)].File == T.Tokens[size_t(n.FirstToken)].File)
                line = std::max(line, T.Tokens[size_t(t)].Line);
        return line;
    }

    // The last token of a node on its first line: what a statement's mark covers.
    int LastTokenOnFirstLine(int node) const
    {
        const TSyntaxNode &n = N(node);
        int last = n.FirstToken;
        const int line = T.PlaceOf(n.FirstToken).Line;
        for (int t = n.FirstToken + 1; t <= n.LastToken; ++t) {
            if (T.Tokens[size_t(t)].Line != line || T.Tokens[size_t(t)].Kind == TPPKind::Eol)
                break;
            last = t;
        }
        return last;
    }

    // The compiler counts the arguments of its translation functions:
    // hb_i18n_gettext*( cText [, cContext] ) and
    // hb_i18n_ngettext*( nCount, cText [, cContext] ). Where it would speak
    // of an argument's type instead (W0017) nothing is said.
    void TranslationCall(int node)
    {
        const TSyntaxNode &n = N(node);
        const QByteArray name = FoldName(n.Name);
        if (!name.startsWith("HB_I18N_"))
            return;
        const bool plural = name == "HB_I18N_NGETTEXT" || name == "HB_I18N_NGETTEXT_NOOP" || name == "HB_I18N_NGETTEXT_STRICT";
        if (!plural && name != "HB_I18N_GETTEXT" && name != "HB_I18N_GETTEXT_NOOP" && name != "HB_I18N_GETTEXT_STRICT")
            return;
        std::vector<int> args;
        T.ForEachChild(node, [&](int c) { args.push_back(c); });
        const int total = int(args.size());
        size_t first = 0;
        if (plural && !args.empty()) {
            const TSyntaxNode &count = N(args[0]);
            const bool constant = count.Kind == S::Literal || count.Kind == S::Array || count.Kind == S::Hash
                                  || count.Kind == S::Block || count.Kind == S::Nothing;
            if (constant && !(count.Kind == S::Literal && T.Tokens[size_t(count.FirstToken)].Kind == TPPKind::Number))
                return;
            first = 1;
        }
        int count = total - int(first);
        if (count == 2) {
            const TSyntaxNode &context = N(args[first + 1]);
            if (context.Kind != S::Literal || T.Tokens[size_t(context.FirstToken)].Kind != TPPKind::String
                || context.Name.isEmpty())
                return;
            count = 1;
        }
        if (count != 1)
            Add(n.NameToken, "W0016", QString::fromLatin1(kParamCount).arg(total).arg(QLatin1String(plural ? "2 or 3" : "1 or 2")),
                ExprLine);
    }

    // SET PROCEDURE TO <file>: _ProcReq_( "<file>" ) names a file the
    // compiler reads too; no code stands there.
    bool ProcedureRequest(int statement) const
    {
        const TSyntaxNode &n = N(statement);
        const int call = n.FirstChild;
        return n.Kind == S::Expression && call >= 0 && N(call).Kind == S::Call && N(call).NextSibling < 0
               && FoldName(N(call).Name) == "_PROCREQ_";
    }

    // ---- variables ----

    TVar *Find(const QByteArray &name)
    {
        for (auto b = Blocks.rbegin(); b != Blocks.rend(); ++b)
            for (auto it = b->rbegin(); it != b->rend(); ++it)
                if (it->Name == name)
                    return &*it;
        for (auto it = Vars.rbegin(); it != Vars.rend(); ++it) {
            if (it->Name == name) {
                if (!Blocks.empty())
                    it->InBlock = true;
                return &*it;
            }
        }
        for (auto it = FileVars.rbegin(); it != FileVars.rend(); ++it)
            if (it->Name == name)
                return &*it;
        return nullptr;
    }

    void Declare(std::vector<TVar> &scope, TVar::Kind kind, int nameToken, const QByteArray &spelling)
    {
        TVar v;
        v.Name = FoldName(spelling);
        v.Type = kind;
        v.Place = T.PlaceOf(nameToken);
        v.Length = int(spelling.size());
        // A second declaration of a name in the same routine (PRIVATE and
        // PUBLIC may repeat a MEMVAR).
        const bool runtime = kind == TVar::Private;
        for (const TVar &o : scope) {
            if (o.Name != v.Name || o.Type == TVar::Private || (runtime && o.Type == TVar::Memvar))
                continue;
            Add(nameToken, "E0003", QString::fromLatin1(kDuplicateVar).arg(QString::fromUtf8(v.Name)), 0, TCodeDiagnostic::Error);
            HasError = true;
            break;
        }
        scope.push_back(std::move(v));
    }

    // A name's value taken, stored, changed in place or passed by reference.
    enum class Access { Read, Write, WriteNil, Change, Ref };

    void NameAccess(int node, Access access)
    {
        const TSyntaxNode &n = N(node);
        const QByteArray name = FoldName(n.Name);
        TVar *v = Find(name);
        if (!v) {
            if (InRoutine)
                Add(n.NameToken, "W0001", QString::fromLatin1(kAmbiguous).arg(QString::fromUtf8(name)), ExprLine);
            return;
        }
        v->Used = true;
        switch (access) {
        case Access::Read: v->Read = true; break;
        case Access::Write: v->Assigned = true; v->Writes.push_back(T.PlaceOf(n.NameToken)); break;
        case Access::WriteNil: v->Assigned = true; break;
        // x += 1, x++: the stores before are read, this one is a store.
        case Access::Change:
            v->Assigned = true;
            v->Writes.clear();
            v->Writes.push_back(T.PlaceOf(n.NameToken));
            break;
        case Access::Ref: v->Ref = true; break;
        }
    }

    bool IsNil(int node) const
    {
        return node >= 0 && N(node).Kind == S::Literal && qstricmp(N(node).Name.constData(), "NIL") == 0;
    }

    // ---- expressions ----

    void Expr(int node, bool statement = false)
    {
        if (node < 0 || Depth > 400)
            return;
        ++Depth;
        ExprNode(node, statement);
        --Depth;
    }

    void Children(int node)
    {
        T.ForEachChild(node, [&](int c) { Expr(c); });
    }

    void ExprNode(int node, bool statement)
    {
        const TSyntaxNode &n = N(node);
        switch (n.Kind) {
        case S::Name:
            NameAccess(node, Access::Read);
            return;
        case S::SelfRef: {
            if (TVar *v = Find("SELF")) {
                v->Used = true;
                v->Read = true;
            }
            return;
        }
        case S::Binary: {
            const int left = n.FirstChild;
            const int right = left >= 0 ? N(left).NextSibling : -1;
            const bool store = n.Name == ":=" || (statement && n.Name == "=");
            const bool change = !store && n.Name.size() == 2 && n.Name.endsWith('=') && QByteArray("+-*/%^").contains(n.Name.at(0));
            if ((store || change) && left >= 0 && N(left).Kind == S::Name) {
                Expr(right);
                if (store)
                    NameAccess(left, IsNil(right) ? Access::WriteNil : Access::Write);
                else if (!statement)
                    NameAccess(left, Access::Read);
                else
                    // The compiler changes the variable in place for a
                    // constant or a variable; with any other value it takes
                    // the variable by reference, which its optimiser leaves be.
                    NameAccess(left, right >= 0 && (N(right).Kind == S::Literal || N(right).Kind == S::Name) ? Access::Change
                                                                                                          : Access::Ref);
                return;
            }
            Children(node);
            return;
        }
        case S::Unary: {
            const int operand = n.FirstChild;
            if (operand >= 0 && N(operand).Kind == S::Name) {
                if (n.Name == "@")
                    return NameAccess(operand, Access::Ref);
                if (n.Name == "++" || n.Name == "--")
                    return NameAccess(operand, statement ? Access::Change : Access::Read);
            }
            Children(node);
            return;
        }
        case S::Call:
            Called.push_back(n.Name);
            TranslationCall(node);
            Children(node);
            return;
        case S::FuncRef:
            Called.push_back(n.Name);
            return;
        case S::Send:
            // obj:&cMessage reads the variable that names the message.
            if (n.Name.startsWith('&')) {
                QByteArray var = n.Name.mid(1);
                if (var.endsWith('.'))
                    var.chop(1);
                if (!var.isEmpty() && !var.contains('&') && !var.contains('.'))
                    if (TVar *v = Find(FoldName(var))) {
                        v->Used = true;
                        v->Read = true;
                    }
            }
            Children(node);
            return;
        case S::Macro:
            if (n.NameToken >= 0 && n.Name.startsWith('&')) {
                QByteArray var = n.Name.mid(1);
                if (var.endsWith('.'))
                    var.chop(1);
                if (!var.isEmpty() && !var.contains('&') && !var.contains('.')) {
                    const QByteArray name = FoldName(var);
                    if (TVar *v = Find(name)) {
                        v->Used = true;
                        v->Read = true;
                    } else if (InRoutine) {
                        TSrcPlace at = T.PlaceOf(n.NameToken);
                        ++at.Column;
                        AddAt(at, int(var.size()), "W0001", QString::fromLatin1(kAmbiguous).arg(QString::fromUtf8(name)), ExprLine);
                    }
                }
            }
            Children(node);
            return;
        case S::Alias:
            // FIELD->x, M->x, alias->x, (expr)->x: the field's name is no
            // variable of the code.
            T.ForEachChild(node, [&](int c) {
                if (c != n.LastChild || N(c).Kind != S::Name)
                    Expr(c);
            });
            return;
        case S::Block: {
            Blocks.emplace_back();
            const int exprLine = ExprLine;
            bool statements = false;
            T.ForEachChild(node, [&](int c) {
                if (N(c).Kind == S::Param) {
                    if (N(c).Name != "...")
                        Declare(Blocks.back(), TVar::BlockParam, N(c).NameToken, N(c).Name);
                } else {
                    statements = statements || !IsExpressionKind(N(c).Kind);
                }
            });
            // An extended block holds statements (its LOCALs are the block's).
            if (statements)
                Statements(node);
            else
                T.ForEachChild(node, [&](int c) {
                    if (N(c).Kind != S::Param)
                        Expr(c);
                });
            ExprLine = exprLine;
            const int reportLine = T.PlaceOf(n.LastToken).Line;
            for (const TVar &v : Blocks.back()) {
                if (!v.Used && InRoutine)
                    AddAt(v.Place, v.Length, "W0004",
                          QString::fromLatin1(kBlockParamNotUsed).arg(QString::fromUtf8(v.Name), QString::fromUtf8(FuncName)),
                          reportLine);
            }
            Blocks.pop_back();
            return;
        }
        default:
            Children(node);
        }
    }

    // ---- statements ----

    // The statements under a node (and the expressions among them, such as
    // an IF's condition); code after RETURN, BREAK, EXIT or LOOP in the same
    // run is unreachable until a clause or the block's end.
    void Statements(int parent)
    {
        bool dead = false;
        T.ForEachChild(parent, [&](int c) {
            const S kind = N(c).Kind;
            if (kind == S::Param)
                return;
            if (IsExpressionKind(kind)) {
                if (parent >= 0 && N(parent).Kind == S::Recover && c == N(parent).FirstChild && kind == S::Name)
                    return; // RECOVER USING x, read above
                ExprLine = LastLine(c);
                Expr(c);
                return;
            }
            if (IsClauseKind(kind)) {
                dead = false;
                // RECOVER USING x stores the error in x.
                const int using_ = N(c).FirstChild;
                if (kind == S::Recover && using_ >= 0 && N(using_).Kind == S::Name) {
                    ExprLine = T.PlaceOf(N(using_).NameToken).Line;
                    NameAccess(using_, Access::Write);
                }
                Statements(c);
                return;
            }
            if (dead && !(kind == S::VarDecl && N(c).Flags != int(TVarScope::Private) && N(c).Flags != int(TVarScope::Public))
                && kind != S::Opaque && kind != S::Request && !ProcedureRequest(c)) {
                Add(N(c).FirstToken, "W0028", QString::fromLatin1(kUnreachable), 0, TCodeDiagnostic::Warning,
                    LastTokenOnFirstLine(c));
                dead = false;
            }
            Statement(c);
            if (kind == S::Return || kind == S::Break || kind == S::Exit || kind == S::Loop)
                dead = true;
        });
    }

    void Statement(int node)
    {
        if (Depth > 400)
            return;
        ++Depth;
        StatementNode(node);
        --Depth;
    }

    void StatementNode(int node)
    {
        const TSyntaxNode &n = N(node);
        if (n.Kind != S::VarDecl || n.Flags == int(TVarScope::Private) || n.Flags == int(TVarScope::Public))
            Executed = Executed || (n.Kind != S::Opaque && n.Kind != S::Request);
        if (n.Kind == S::Assign || n.Kind == S::Expression || n.Kind == S::Return || n.Kind == S::Break || n.Kind == S::DoProc)
            ExprLine = LastLine(node);
        switch (n.Kind) {
        case S::VarDecl:
            VarDecl(node);
            return;
        case S::Return: {
            const int value = n.FirstChild;
            Expr(value);
            if (!InRoutine)
                return;
            const bool procedure = Procedure && Blocks.empty();
            if (value < 0 && !procedure)
                Add(n.FirstToken, "W0005", QString::fromLatin1(kNoReturnValue), 0);
            else if (value >= 0 && procedure)
                Add(n.FirstToken, "W0006", QString::fromLatin1(kProcReturnsValue), 0, TCodeDiagnostic::Warning,
                    LastTokenOnFirstLine(node));
            return;
        }
        case S::Assign:
        case S::Expression:
            Expr(n.FirstChild, true);
            return;
        case S::For: {
            // The counter is read by the loop's test.
            const int init = n.FirstChild;
            Statements(node);
            if (init >= 0 && N(init).Kind == S::Binary && N(init).FirstChild >= 0 && N(N(init).FirstChild).Kind == S::Name)
                NameAccess(N(init).FirstChild, Access::Read);
            return;
        }
        case S::ForEach: {
            std::vector<int> exprs;
            T.ForEachChild(node, [&](int c) {
                if (IsExpressionKind(N(c).Kind))
                    exprs.push_back(c);
            });
            const size_t vars = exprs.size() / 2;
            for (size_t i = vars; i < exprs.size(); ++i) {
                ExprLine = LastLine(exprs[i]);
                Expr(exprs[i]);
            }
            for (size_t i = 0; i < vars; ++i)
                if (N(exprs[i]).Kind == S::Name)
                    NameAccess(exprs[i], Access::Ref);
            // The statements of the loop (its expressions are read above).
            bool dead = false;
            T.ForEachChild(node, [&](int c) {
                if (IsExpressionKind(N(c).Kind))
                    return;
                if (dead && N(c).Kind != S::VarDecl) {
                    Add(N(c).FirstToken, "W0028", QString::fromLatin1(kUnreachable), 0, TCodeDiagnostic::Warning,
                        LastTokenOnFirstLine(c));
                    dead = false;
                }
                Statement(c);
                const S k = N(c).Kind;
                if (k == S::Return || k == S::Break || k == S::Exit || k == S::Loop)
                    dead = true;
            });
            return;
        }
        case S::Recover:
            Statements(node);
            return;
        case S::DoProc: {
            const int call = n.FirstChild;
            if (call < 0)
                return;
            Called.push_back(N(call).Name);
            // DO ... WITH passes variables by reference.
            T.ForEachChild(call, [&](int a) {
                if (N(a).Kind == S::Name)
                    NameAccess(a, Access::Ref);
                else
                    Expr(a);
            });
            return;
        }
        case S::Request:
            T.ForEachChild(node, [&](int c) {
                if (N(c).Kind == S::FuncRef)
                    Called.push_back(N(c).Name);
            });
            return;
        case S::Error:
            HasError = true;
            return;
        case S::Opaque:
        case S::Routine:
        case S::Class:
        case S::Member:
            return;
        default:
            Statements(node);
        }
    }

    void VarDecl(int node)
    {
        const TSyntaxNode &n = N(node);
        const TVarScope scope = TVarScope(n.Flags);
        if (scope == TVarScope::Parameters)
            HasParameters = true;
        std::vector<TVar> &vars = !Blocks.empty() ? Blocks.back() : InRoutine ? Vars : FileVars;
        T.ForEachChild(node, [&](int v) {
            const TSyntaxNode &var = N(v);
            if (var.Kind != S::Variable)
                return;
            const int init = var.FirstChild;
            ExprLine = LastLine(v);
            if (var.NameToken < 0 || T.Tokens[size_t(var.NameToken)].Kind != TPPKind::Keyword) {
                Expr(init);
                return; // PRIVATE &cName
            }
            static const char *const words[] = {"LOCAL", "STATIC", nullptr, nullptr, "MEMVAR", "FIELD", nullptr};
            if (InRoutine && Blocks.empty() && Executed && words[int(scope)]) {
                Expr(init);
                Add(var.NameToken, "E0004", QString::fromLatin1(kFollowsStatement).arg(QLatin1String(words[int(scope)])), 0,
                    TCodeDiagnostic::Error);
                HasError = true;
                return;
            }
            TVar::Kind kind = TVar::Local;
            switch (scope) {
            case TVarScope::Local: kind = TVar::Local; break;
            case TVarScope::Static: kind = TVar::Static; break;
            case TVarScope::Memvar: kind = TVar::Memvar; break;
            case TVarScope::Field: kind = TVar::Field; break;
            case TVarScope::Private: case TVarScope::Public: case TVarScope::Parameters: kind = TVar::Private; break;
            }
            // A PRIVATE or PUBLIC is made at run time: the compiler does not
            // know the name, and its initial value is stored as a memvar's
            // (one it assumes, unless a MEMVAR declares it).
            if (kind == TVar::Private) {
                Expr(init);
                if (init >= 0 && InRoutine && !Find(FoldName(var.Name)))
                    Add(var.NameToken, "W0002", QString::fromLatin1(kAssumingMemvar).arg(QString::fromUtf8(FoldName(var.Name))),
                        LastLine(v));
                return;
            }
            // A LOCAL or STATIC is known to its own initial value (a block
            // that calls itself).
            const bool before = true;
            Declare(vars, kind, var.NameToken, var.Name);
            const size_t declared = vars.size() - 1;
            if (before)
                Expr(init);
            TVar &d = vars[declared];
            // A STATIC's initial value is stored by the code that starts
            // the module: the compiler counts that as a use.
            if (init >= 0 && kind == TVar::Static)
                d.Used = true;
            if (init >= 0 && kind == TVar::Local) {
                d.Used = true;
                d.Assigned = true;
                if (!IsNil(init))
                    d.Writes.push_back(d.Place);
            }
        });
    }

    void Routine(int node, int reportLine)
    {
        const TSyntaxNode &n = N(node);
        Vars.clear();
        Blocks.clear();
        FuncName = FoldName(n.Name);
        InRoutine = true;
        Procedure = n.Flags & kRoutineProcedure;
        HasParameters = false;
        HasError = false;
        Executed = false;
        T.ForEachChild(node, [&](int c) {
            if (N(c).Kind == S::Param && N(c).Name != "...")
                Declare(Vars, TVar::Param, N(c).NameToken, N(c).Name);
        });
        Statements(node);

        const QString func = QString::fromUtf8(FuncName);
        for (const TVar::Kind kind : {TVar::Param, TVar::Static}) {
            for (const TVar &v : Vars) {
                const bool listed = kind == TVar::Param ? (v.Type == TVar::Param || v.Type == TVar::Local) : v.Type == TVar::Static;
                if (listed && !v.Used)
                    AddAt(v.Place, v.Length, "W0003", QString::fromLatin1(kNotUsed).arg(QString::fromUtf8(v.Name), func).arg(v.Place.Line),
                          reportLine);
            }
        }
        if (!Procedure && !EndsWithReturn(node) && !EndsWithText(node, reportLine)) {
            Add(n.NameToken, "W0007", QString::fromLatin1(kNoFinalReturn).arg(func), reportLine);
        }
        // What the compiler's optimiser finds of the locals (not with
        // PARAMETERS, nor in a routine it could not read).
        if (!HasParameters && !HasError) {
            for (const TVar &v : Vars) {
                if (v.Type != TVar::Local || v.InBlock || v.Ref)
                    continue;
                if (v.Read && !v.Assigned)
                    AddAt(v.Place, v.Length, "W0033", QString::fromLatin1(kNeverAssigned).arg(QString::fromUtf8(v.Name), func).arg(v.Place.Line),
                          reportLine);
            }
            for (const TVar &v : Vars) {
                // Self := QSelf() in a method is left to the optimiser.
                if (v.Type != TVar::Local || v.InBlock || v.Ref || v.Read || v.Name == "SELF")
                    continue;
                for (const TSrcPlace &w : v.Writes)
                    AddAt(w, v.Length, "W0032",
                          QString::fromLatin1(kAssignedUnused).arg(QString::fromUtf8(v.Name), func).arg(w.Line), reportLine);
            }
        }
        InRoutine = false;
        Vars.clear();
    }

    // Whether the routine's last statement is a RETURN (declarations,
    // EXIT, LOOP and BREAK after it leave it the last).
    // A text block (#pragma __cstream | RETURN %s) after the routine's last
    // statement: its rule makes a statement of it, a RETURN mostly. The
    // preprocessor gives such blocks as regions of the file, not as tokens.
    bool EndsWithText(int routine, int reportLine) const
    {
        int after = T.PlaceOf(N(routine).FirstToken).Line;
        T.ForEachChild(routine, [&](int c) {
            if (N(c).Kind != S::Param && N(c).Kind != S::Opaque)
                after = std::max(after, LastLine(c));
        });
        for (const TPPRegion &r : T.Regions)
            if (r.Type == TPPRegion::Text && r.File == 0 && r.FirstLine >= after && r.FirstLine < reportLine)
                return true;
        return false;
    }

    bool EndsWithReturn(int routine) const
    {
        int last = -1;
        T.ForEachChild(routine, [&](int c) {
            const S k = N(c).Kind;
            if (k == S::Param || k == S::Opaque || k == S::Request || k == S::Exit || k == S::Loop || k == S::Break)
                return;
            if (k == S::VarDecl && N(c).Flags != int(TVarScope::Private) && N(c).Flags != int(TVarScope::Public)
                && N(c).Flags != int(TVarScope::Parameters))
                return;
            last = c;
        });
        // A text block (#pragma __stream) ends in what its rule makes of it, a RETURN mostly.
        return last >= 0 && (N(last).Kind == S::Return || (N(last).Kind == S::Opaque && N(last).Flags == 1));
    }
};

} // namespace

std::vector<TCodeDiagnostic> CompilerWarnings(const TSyntaxTree &tree)
{
    if (tree.Nodes.empty())
        return {};
    return Checker(tree).Run();
}

} // namespace vorn
