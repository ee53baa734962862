/*
 * Builds a syntax tree from the preprocessor's tokens. ParseSyntax moves the tokens, regions and
 * rules into a TSyntaxTree, runs Parser over them, then adds one opaque node per region. Nodes sit
 * in one vector linked by index (Parent, FirstChild, NextSibling, LastChild), and node 0 is the
 * file. Block statements are not parsed recursively: they are pushed on a stack whose current
 * container takes the following statements until a closing word pops it. Expressions are parsed by
 * precedence climbing into detached nodes that Attach hangs under their parent; a failing
 * statement gets one diagnostic and the rest of its line is skipped.
 */
#include "codemodel/syntax.h"

#include <QCoreApplication>

namespace vorn {

namespace {

using K = TPPKind;
using S = TSyntaxKind;

// The operators that make a statement an Assign and a keyword a variable name, as in `case += 1`.
bool IsAssignOp(K k)
{
    return k == K::Assign || k == K::PlusEq || k == K::MinusEq || k == K::MultEq || k == K::DivEq || k == K::ModEq
           || k == K::ExpEq;
}

// Binding power of a binary operator (0: none).
int BinaryPower(K k)
{
    // Higher binds tighter: in a + b * c, Mult (7) binds before Plus (6). Power 4 is unused, so
    // the comparisons (5) sit just above .AND.; Unary parses the .NOT. operand at 5 as well.
    switch (k) {
    case K::Assign: case K::PlusEq: case K::MinusEq: case K::MultEq: case K::DivEq: case K::ModEq: case K::ExpEq:
        return 1;
    case K::Or:
        return 2;
    case K::And:
        return 3;
    case K::Eq: case K::Equal: case K::Ne: case K::Lt: case K::Gt: case K::Le: case K::Ge: case K::In: case K::Hash:
        return 5;
    case K::Plus: case K::Minus:
        return 6;
    case K::Mult: case K::Div: case K::Mod:
        return 7;
    case K::Power:
        return 8;
    default:
        return 0;
    }
}

// The kinds of block kept on the Stack; Close and Clause match entries by these.
enum class Block : unsigned char { If, DoCase, Switch, For, ForEach, While, Sequence, WithObject };

// Recursive-descent parser over the tree it fills. T is the tree, O holds the nesting limits, N is
// the token count, and P is the reading position shared by every method.
class Parser
{
public:
    Parser(TSyntaxTree &tree, const TParseOptions &options)
        : T(tree), O(options), N(int(tree.Tokens.size()))
    {
    }

    // Node 0 covers every token. Blocks still open at the end are reported at the last token by
    // CloseAll.
    void Run()
    {
        TSyntaxNode file;
        file.Kind = S::File;
        file.FirstToken = 0;
        file.LastToken = N - 1;
        T.Nodes.push_back(file);
        Statements(0, false);
        CloseAll(N > 0 ? N - 1 : 0);
    }

private:
    // Node is the block's own node. Container is where its statements go now: the block itself, or
    // the latest clause that Clause added.
    struct Open
    {
        Block Kind;
        int Node;
        int Container;
    };

    TSyntaxTree &T;
    const TParseOptions &O;
    const int N;
    int P = 0;          // the next token
    int Depth = 0;      // of expressions and nested statement lists
    bool Bad = false;   // the statement being read failed
    int Routine = -1;   // the routine being read
    // The class node whose members are being read: set by ClassStatement and kept by
    // CurrentClassFor only for the routine that follows; -1 otherwise.
    int CurrentClass = -1;
    // Open blocks, innermost last; a nested statement list only sees the entries from StackBase
    // on.
    std::vector<Open> Stack;
    int StackBase = 0;  // the first entry of the statement list being read

    // ---- tokens -----------------------------------------------------------

    const TPPOutToken &Tok(int i) const
    {
        // An index out of range reads a default token, so look-ahead such as KindAt(P + 7) never
        // reads past the vector.
        static const TPPOutToken none;
        return i >= 0 && i < N ? T.Tokens[size_t(i)] : none;
    }
    K KindAt(int i) const { return Tok(i).Kind; }
    bool AtEnd(int i) const
    {
        const K k = KindAt(i);
        // Past the last token also counts as an end, so loops that skip to the end of a line stop
        // at N.
        return i >= N || k == K::Eol || k == K::Eoc;
    }
    bool Word(int i, const char *keyword) const
    {
        // Matches keyword abbreviations through IsKeyword, so ENDI reads as ENDIF. Exact below
        // needs the whole word.
        return KindAt(i) == K::Keyword && IsKeyword(Tok(i).Value, keyword);
    }
    bool Exact(int i, const char *word) const
    {
        return KindAt(i) == K::Keyword && qstricmp(Tok(i).Value.constData(), word) == 0;
    }

    // ---- nodes ------------------------------------------------------------

    int Node(S kind, int first, int parent)
    {
        // A node asked for at the end of the tokens (an empty last argument)
        // stands on the last one.
        first = std::clamp(first, 0, std::max(N - 1, 0));
        TSyntaxNode n;
        n.Kind = kind;
        n.FirstToken = first;
        n.LastToken = first;
        n.Parent = parent;
        const int id = int(T.Nodes.size());
        T.Nodes.push_back(std::move(n));
        // Children form a singly linked list; LastChild makes appending constant time.
        if (parent >= 0) {
            TSyntaxNode &p = T.Nodes[size_t(parent)];
            if (p.LastChild >= 0)
                T.Nodes[size_t(p.LastChild)].NextSibling = id;
            else
                p.FirstChild = id;
            p.LastChild = id;
        }
        return id;
    }
    TSyntaxNode &At(int node) { return T.Nodes[size_t(node)]; }
    void Named(int node, int token)
    {
        // An index past the tokens leaves the node unnamed.
        if (token >= N)
            return;
        At(node).NameToken = token;
        At(node).Name = Tok(token).Value;
    }
    void Finish(int node, int lastToken)
    {
        // Only grows a node, never shrinks it, and never changes the file node 0.
        lastToken = std::min(lastToken, N - 1);
        if (node > 0 && lastToken >= At(node).LastToken)
            At(node).LastToken = lastToken;
    }

    void Diag(int token, const QString &message)
    {
        // Diagnostics stop at 1000 per tree.
        if (T.Diagnostics.size() >= 1000)
            return;
        T.Diagnostics.push_back({T.PlaceOf(std::min(token, N - 1)), message});
    }
    void Fail(int token, const QString &message)
    {
        // Only the first failure of a statement is reported; Bad then makes Statements skip the
        // rest of the line.
        if (!Bad)
            Diag(token, message);
        Bad = true;
    }

    // ---- statement lists --------------------------------------------------

    int Container() const
    {
        // The innermost open block's current container comes first. Outside blocks, top-level
        // statements go to the current routine, or to the file when there is none, and a code
        // block's statements go to the block node.
        if (int(Stack.size()) > StackBase)
            return Stack.back().Container;
        if (CurrentList == 0)
            return Routine >= 0 ? Routine : 0;
        return CurrentList;
    }
    int CurrentList = 0; // the node the statements of this list go to

    // Reads statements into `list` up to the end of the tokens or, for the
    // body of an extended code block, up to its closing brace.
    void Statements(int list, bool inBlock)
    {
        // Saved and restored so that an extended code block nested in a statement has its own list
        // and its own part of the Stack.
        const int savedList = CurrentList;
        const int savedBase = StackBase;
        CurrentList = list;
        StackBase = int(Stack.size());
        while (P < N) {
            if (AtEnd(P)) {
                ++P;
                continue;
            }
            // Inside an extended code block, a closing brace or the start of a routine or class
            // ends the statements.
            if (inBlock && (KindAt(P) == K::RightCB || StartsDeclaration(P)))
                break;
            const int start = P;
            Bad = false;
            if (InTextBlock(P) && !TextStatementReads(P)) {
                // The calls a TEXT block became: the block is one opaque node.
                while (P < N && !AtEnd(P))
                    ++P;
                continue;
            }
            Statement();
            // After a statement, any token left on the line, other than the brace that closes an
            // extended block, is an error.
            if (!Bad && !AtEnd(P) && !(inBlock && KindAt(P) == K::RightCB))
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "Fim de instrução esperado, encontrado '%1'").arg(QString::fromUtf8(Tok(P).Value)));
            if (Bad) {
                while (P < N && !AtEnd(P))
                    ++P;
            }
            // Makes sure each pass moves forward, even when a statement read no token.
            if (P == start)
                ++P; // never stay on a token
            // At top level, each statement stretches the routine to its last real token, so the
            // routine ends where its last statement does.
            if (Routine >= 0 && CurrentList == 0)
                Finish(Routine, P - 1 < N ? LastReal(P - 1) : N - 1);
        }
        if (inBlock)
            CloseAll(P, true);
        CurrentList = savedList;
        StackBase = savedBase;
    }

    // A stream's statement that is read as code: an assignment of the
    // text to a variable (`#pragma __cstream | cVar := %s`, TEXT INTO).
    bool TextStatementReads(int token) const
    {
        // Compares the next token's Value with ":=", so only that exact token makes a TEXT line a
        // statement.
        return token + 1 < N && KindAt(token) == K::Keyword && !AtEnd(token + 1) && Tok(token + 1).Value == ":=";
    }

    bool InTextBlock(int token) const
    {
        const TPPOutToken &t = Tok(token);
        // A token is inside a region when its file matches and its line lies between the region's
        // first and last lines inclusive; every region is scanned for each statement.
        for (const TPPRegion &r : T.Regions)
            if (r.Type == TPPRegion::Text && r.File == t.File && t.Line >= r.FirstLine && t.Line <= r.LastLine)
                return true;
        return false;
    }

    int LastReal(int i) const
    {
        // Backs over Eol and Eoc tokens to the last token of real text, stopping at token 0.
        while (i > 0 && AtEnd(i))
            --i;
        return i;
    }

    // Ends every block still open (at a new routine or the end).
    void CloseAll(int token, bool quiet = false)
    {
        // Only the entries from StackBase up are touched, so the blocks of an enclosing list stay
        // open.
        while (int(Stack.size()) > StackBase) {
            if (!quiet)
                Diag(token, QCoreApplication::translate("vorn::TSyntax", "Bloco sem o seu fim (%1)").arg(QString::fromUtf8(Tok(At(Stack.back().Node).FirstToken).Value)));
            Stack.pop_back();
        }
    }

    int Add(S kind, int first)
    {
        const int n = Node(kind, first, Container());
        return n;
    }

    void Push(Block kind, int node, int container)
    {
        // Past MaxBlockDepth the statement fails and the block is not pushed, though its node
        // stays in the tree.
        if (int(Stack.size()) >= O.MaxBlockDepth) {
            Fail(At(node).FirstToken, QCoreApplication::translate("vorn::TSyntax", "Blocos aninhados demais"));
            return;
        }
        Stack.push_back({kind, node, container});
    }

    // The innermost open block of one of the kinds; -1 when none.
    int FindOpen(std::initializer_list<Block> kinds) const
    {
        // Searches down only to StackBase, so a closing word inside a code block cannot close a
        // block opened outside it.
        for (int i = int(Stack.size()) - 1; i >= StackBase; --i)
            for (Block k : kinds)
                if (Stack[size_t(i)].Kind == k)
                    return i;
        return -1;
    }

    // A closing word: the block it ends (the innermost of its kinds; the
    // ones opened after it are reported as unclosed).
    void Close(std::initializer_list<Block> kinds, int first)
    {
        const int at = FindOpen(kinds);
        if (at < 0) {
            Fail(first, QCoreApplication::translate("vorn::TSyntax", "'%1' sem o início do seu bloco").arg(QString::fromUtf8(Tok(first).Value)));
            return;
        }
        // Blocks opened after the matching one are reported and dropped: IF … FOR … ENDIF reports
        // the FOR and closes the IF.
        while (int(Stack.size()) - 1 > at) {
            Diag(first, QCoreApplication::translate("vorn::TSyntax", "Bloco sem o seu fim (%1)").arg(QString::fromUtf8(Tok(At(Stack.back().Node).FirstToken).Value)));
            Stack.pop_back();
        }
        // The rest of the line (ENDIF's comment words, NEXT's variable) is not read.
        while (!AtEnd(P))
            ++P;
        // The block, and every clause between its current container and the block, grows to the
        // closing line, so an ELSE clause also ends at ENDIF.
        Finish(Stack.back().Node, LastReal(P - 1));
        for (int c = Stack.back().Container; c > 0 && c != Stack.back().Node; c = At(c).Parent)
            Finish(c, LastReal(P - 1));
        Stack.pop_back();
    }

    // A clause (ELSE, CASE, RECOVER...) of the innermost open block of `kind`.
    int Clause(Block kind, S clause, int first)
    {
        // A clause applies only to the innermost block: an ELSE inside a FOR that is open inside
        // an IF fails.
        if (int(Stack.size()) <= StackBase || Stack.back().Kind != kind) {
            Fail(first, QCoreApplication::translate("vorn::TSyntax", "'%1' fora do seu bloco").arg(QString::fromUtf8(Tok(first).Value)));
            return -1;
        }
        Open &o = Stack.back();
        // The previous clause ends on the last real token before this clause word; a block's first
        // clause leaves the block node as it is.
        if (o.Container != o.Node)
            Finish(o.Container, LastReal(first - 1));
        // The clause becomes the container, so the statements that follow hang under it instead of
        // the block.
        const int n = Node(clause, first, o.Node);
        o.Container = n;
        return n;
    }

    // ---- statements -------------------------------------------------------

    void Statement()
    {
        const int first = P;
        const TPPOutToken &t = Tok(P);
        // A line that does not start with a word, such as `++n` or `::x := 1`, is read as an
        // expression.
        if (t.Kind != K::Keyword) {
            ExpressionStatement();
            return;
        }
        const K next = KindAt(P + 1);
        // A keyword used as a variable: `case := 1`, `next[1]`, `end:x`, `i++`
        // (not `IF ::lVisible`: the object's own send follows the keyword;
        // nor `IF ++n > 3`).
        const bool asName = IsAssignOp(next) || next == K::LeftSB || (next == K::Send && KindAt(P + 2) != K::Send)
                            || next == K::Alias || ((next == K::Inc || next == K::Dec) && AtEnd(P + 2));
        if (asName) {
            ExpressionStatement();
            return;
        }
        if (Word(P, "FUNCTION") || Word(P, "PROCEDURE")) {
            RoutineStatement(first, 0);
            return;
        }
        // The prefix becomes a flag and is stepped over, so RoutineStatement starts at FUNCTION or
        // PROCEDURE while first stays on the prefix.
        if ((Word(P, "STATIC") || Word(P, "INIT") || Word(P, "EXIT")) && (Word(P + 1, "FUNCTION") || Word(P + 1, "PROCEDURE"))) {
            const unsigned char flag = Word(P, "STATIC") ? kRoutineStatic : Word(P, "INIT") ? kRoutineInit : kRoutineExit;
            ++P;
            RoutineStatement(first, flag);
            return;
        }
        if (Exact(P, "_HB_CLASS")) {
            ClassStatement();
            return;
        }
        if (Exact(P, "_HB_MEMBER")) {
            MemberStatement();
            return;
        }
        // THREAD STATIC declares static variables; the THREAD word itself is not recorded.
        if (Word(P, "THREAD") && Word(P + 1, "STATIC")) {
            ++P;
            VarStatement(first, TVarScope::Static);
            return;
        }
        static const struct { const char *Word; TVarScope Scope; } vars[] = {
            {"LOCAL", TVarScope::Local}, {"STATIC", TVarScope::Static}, {"PRIVATE", TVarScope::Private},
            {"PUBLIC", TVarScope::Public}, {"MEMVAR", TVarScope::Memvar}, {"FIELD", TVarScope::Field},
            {"PARAMETERS", TVarScope::Parameters}};
        for (const auto &v : vars) {
            // A declaration needs a name next; a form such as `Public(...)` is read as an
            // expression.
            if (Word(P, v.Word) && next == K::Keyword) {
                VarStatement(first, v.Scope);
                return;
            }
        }
        // IF needs a condition: a bare IF falls through the remaining checks to an expression.
        if (Word(P, "IF") && !AtEnd(P + 1)) {
            const int n = Add(S::If, first);
            ++P;
            ExprChild(n);
            Push(Block::If, n, n);
            return;
        }
        if (Exact(P, "ELSEIF")) {
            const int c = Clause(Block::If, S::ElseIf, first);
            ++P;
            if (c >= 0)
                ExprChild(c);
            return;
        }
        // ELSE must stand alone on its line; with more after it, the line falls through.
        if (Word(P, "ELSE") && AtEnd(P + 1)) {
            Clause(Block::If, S::Else, first);
            ++P;
            return;
        }
        if (Word(P, "ENDIF")) {
            ++P;
            Close({Block::If}, first);
            return;
        }
        if (Exact(P, "DO") && Word(P + 1, "CASE") && AtEnd(P + 2)) {
            const int n = Add(S::DoCase, first);
            P += 2;
            Push(Block::DoCase, n, n);
            return;
        }
        if (Word(P, "CASE") && !AtEnd(P + 1)) {
            // CASE belongs to SWITCH when a SWITCH is the innermost open block, and to DO CASE
            // otherwise; Clause fails when neither is innermost.
            const int top = int(Stack.size()) > StackBase ? int(Stack.back().Kind) : -1;
            const int c = Clause(top == int(Block::Switch) ? Block::Switch : Block::DoCase, S::Case, first);
            ++P;
            if (c >= 0)
                ExprChild(c);
            return;
        }
        if (Word(P, "OTHERWISE") && AtEnd(P + 1)) {
            const int top = int(Stack.size()) > StackBase ? int(Stack.back().Kind) : -1;
            Clause(top == int(Block::Switch) ? Block::Switch : Block::DoCase, S::Otherwise, first);
            ++P;
            return;
        }
        if (Word(P, "ENDCASE")) {
            ++P;
            Close({Block::DoCase}, first);
            return;
        }
        if (Word(P, "SWITCH") && !AtEnd(P + 1)) {
            const int n = Add(S::Switch, first);
            ++P;
            ExprChild(n);
            Push(Block::Switch, n, n);
            return;
        }
        if (Word(P, "ENDSWITCH")) {
            ++P;
            Close({Block::Switch}, first);
            return;
        }
        // Checked before DO <name>, so DO WHILE is never read as a call to a procedure named
        // WHILE.
        if ((Exact(P, "DO") && Word(P + 1, "WHILE")) || (Word(P, "WHILE") && !AtEnd(P + 1))) {
            const int n = Add(S::While, first);
            P += Exact(P, "DO") ? 2 : 1;
            ExprChild(n);
            Push(Block::While, n, n);
            return;
        }
        if (Word(P, "ENDDO")) {
            ++P;
            Close({Block::While}, first);
            return;
        }
        // `DO proc WITH a, b` becomes a DoProc node holding a Call named proc, whose WITH
        // arguments run to the end of the line.
        if (Exact(P, "DO") && KindAt(P + 1) == K::Keyword) {
            const int n = Add(S::DoProc, first);
            ++P;
            const int call = Node(S::Call, P, n);
            Named(call, P);
            ++P;
            if (Word(P, "WITH")) {
                ++P;
                Arguments(call, K::Eol);
            }
            Finish(call, P - 1);
            Finish(n, P - 1);
            return;
        }
        if (Exact(P, "FOR") && Word(P + 1, "EACH")) {
            const int n = Add(S::ForEach, first);
            P += 2;
            // `FOR EACH a, @b IN x, y DESCEND`: each variable becomes a Name node, starting on its
            // @ when there is one, and each collection becomes an expression child.
            do {
                if (KindAt(P) == K::Comma)
                    ++P;
                const int v = Node(S::Name, P, n);
                if (KindAt(P) == K::Reference)
                    ++P;
                if (KindAt(P) != K::Keyword)
                    return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de variável esperado"));
                Named(v, P);
                ++P;
            } while (KindAt(P) == K::Comma);
            if (!Word(P, "IN"))
                return Fail(P, QCoreApplication::translate("vorn::TSyntax", "IN esperado"));
            ++P;
            do {
                if (KindAt(P) == K::Comma)
                    ++P;
                ExprChild(n);
            } while (!Bad && KindAt(P) == K::Comma);
            if (Word(P, "DESCEND"))
                ++P;
            Push(Block::ForEach, n, n);
            return;
        }
        // `FOR i := 1 TO 10 STEP 2`: the start is one expression (an assignment Binary), followed
        // by the TO and STEP values; a missing TO fails and no block is pushed.
        if (Exact(P, "FOR") && !AtEnd(P + 1)) {
            const int n = Add(S::For, first);
            ++P;
            ExprChild(n);
            if (!Bad && Exact(P, "TO")) {
                ++P;
                ExprChild(n);
                if (!Bad && Exact(P, "STEP")) {
                    ++P;
                    ExprChild(n);
                }
            } else if (!Bad) {
                return Fail(P, QCoreApplication::translate("vorn::TSyntax", "TO esperado"));
            }
            Push(Block::For, n, n);
            return;
        }
        // NEXT and ENDFOR close whichever FOR or FOR EACH is innermost.
        if (Word(P, "NEXT") || Exact(P, "ENDFOR")) {
            ++P;
            Close({Block::For, Block::ForEach}, first);
            return;
        }
        if (Exact(P, "BEGIN") && Word(P + 1, "SEQUENCE")) {
            const int n = Add(S::Sequence, first);
            P += 2;
            if (Exact(P, "WITH")) {
                ++P;
                ExprChild(n);
            }
            Push(Block::Sequence, n, n);
            return;
        }
        if (Word(P, "RECOVER")) {
            const int c = Clause(Block::Sequence, S::Recover, first);
            ++P;
            if (c >= 0 && Word(P, "USING")) {
                ++P;
                ExprChild(c);
            }
            return;
        }
        if (Word(P, "ALWAYS") && AtEnd(P + 1)) {
            Clause(Block::Sequence, S::Always, first);
            ++P;
            return;
        }
        if (Word(P, "ENDSEQUENCE")) {
            ++P;
            Close({Block::Sequence}, first);
            return;
        }
        if (Exact(P, "WITH") && Word(P + 1, "OBJECT")) {
            const int n = Add(S::WithObject, first);
            P += 2;
            ExprChild(n);
            Push(Block::WithObject, n, n);
            return;
        }
        if (Exact(P, "ENDWITH")) {
            ++P;
            Close({Block::WithObject}, first);
            return;
        }
        if (Exact(P, "END")) {
            ++P;
            if (int(Stack.size()) <= StackBase)
                return Fail(first, QCoreApplication::translate("vorn::TSyntax", "END sem um bloco aberto"));
            // END closes the innermost open block, whatever its kind.
            const Block top = Stack.back().Kind;
            Close({top}, first);
            return;
        }
        if (Word(P, "RETURN")) {
            const int n = Add(S::Return, first);
            ++P;
            // Inside an extended code block (Depth > 0), a '}' right after RETURN ends the
            // statement with no value.
            if (!AtEnd(P) && !(KindAt(P) == K::RightCB && Depth > 0))
                ExprChild(n);
            SkipTyping();
            return;
        }
        // `Break(x)` is a call and is read as an expression.
        if (Word(P, "BREAK") && !IsCall(P)) {
            const int n = Add(S::Break, first);
            ++P;
            if (!AtEnd(P))
                ExprChild(n);
            return;
        }
        if (Word(P, "EXIT") && AtEnd(P + 1)) {
            Add(S::Exit, first);
            ++P;
            return;
        }
        if (Word(P, "LOOP") && AtEnd(P + 1)) {
            Add(S::Loop, first);
            ++P;
            return;
        }
        // `REQUEST a, b`: each name becomes a FuncRef child; the list stops at the first token
        // that is neither a name nor a comma.
        if ((Word(P, "REQUEST") || Word(P, "ANNOUNCE") || Word(P, "EXTERNAL") || Word(P, "DYNAMIC")) && next == K::Keyword) {
            const int n = Add(S::Request, first);
            ++P;
            while (KindAt(P) == K::Keyword) {
                const int f = Node(S::FuncRef, P, n);
                Named(f, P);
                ++P;
                if (KindAt(P) != K::Comma)
                    break;
                ++P;
            }
            Finish(n, P - 1);
            return;
        }
        if (Word(P, "DECLARE") && next == K::Keyword && !IsCall(P)) {
            // Type declarations for the compiler's checks: nothing to run.
            const int n = Add(S::Request, first);
            while (!AtEnd(P))
                ++P;
            Finish(n, P - 1);
            return;
        }
        ExpressionStatement();
    }

    bool StartsDeclaration(int i) const
    {
        // The words that end an extended code block's statement list: a new routine, with or
        // without a prefix, or a class.
        return Word(i, "FUNCTION") || Word(i, "PROCEDURE") || Exact(i, "_HB_CLASS")
               || ((Word(i, "STATIC") || Word(i, "INIT") || Word(i, "EXIT")) && (Word(i + 1, "FUNCTION") || Word(i + 1, "PROCEDURE")));
    }

    // The next token is an opening parenthesis, as in `Break(x)`.
    bool IsCall(int i) const { return KindAt(i + 1) == K::LeftPB; }

    void ExpressionStatement()
    {
        const int first = P;
        const int n = Add(S::Expression, first);
        const int e = Expression(n);
        if (e > 0) {
            const TSyntaxNode &x = At(e);
            // `x = 1` alone on a line becomes an Assign, while `x > 1` stays an Expression.
            if (x.Kind == S::Binary && (IsAssignOp(KindAt(x.NameToken)) || KindAt(x.NameToken) == K::Eq))
                At(n).Kind = S::Assign;
        }
        SkipTyping();
        Finish(n, P - 1);
    }

    // An expression as the next child of `parent`, which grows to cover it.
    void ExprChild(int parent)
    {
        Expression(parent);
        Finish(parent, P - 1);
    }

    void RoutineStatement(int first, unsigned char flags)
    {
        // A new routine first ends every block still open in the previous one, reporting each.
        CloseAll(first);
        if (Word(P, "PROCEDURE"))
            flags |= kRoutineProcedure;
        ++P;
        if (KindAt(P) != K::Keyword)
            return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de função esperado"));
        const int n = Node(S::Routine, first, 0);
        At(n).Flags = flags;
        Named(n, P);
        ++P;
        Routine = n;
        // Keeps CurrentClass only for the routine that follows _HB_CLASS, so that routine's
        // _HB_MEMBER lines go to the class; any other routine clears it.
        CurrentClass = CurrentClassFor(n);
        if (KindAt(P) == K::LeftPB) {
            ++P;
            Params(n, K::RightPB);
            if (Bad)
                return;
            ++P;
        }
        // FUNCTION f() AS type, and what a class's function adds.
        SkipTyping();
        Finish(n, P - 1);
    }

    // The class a routine belongs to while the class's declaration is read:
    // the routine that follows _HB_CLASS.
    int CurrentClassFor(int routine)
    {
        // The class is kept while it has no members yet and this routine is its next sibling under
        // the file, as when `FUNCTION TFoo()` follows `_HB_CLASS TFoo`.
        if (CurrentClass > 0 && At(CurrentClass).LastChild < 0 && At(CurrentClass).NextSibling == routine)
            return CurrentClass;
        return -1;
    }

    // name [AS type], ... up to `close` (not consumed); `...` too.
    void Params(int owner, K close)
    {
        if (KindAt(P) == close)
            return;
        for (;;) {
            if (KindAt(P) == K::Reference)
                ++P;
            // An Epsilon token becomes a parameter named by its own value.
            if (KindAt(P) == K::Epsilon) {
                const int p = Node(S::Param, P, owner);
                Named(p, P);
                ++P;
            } else if (KindAt(P) == K::Keyword) {
                const int p = Node(S::Param, P, owner);
                Named(p, P);
                ++P;
                SkipTyping();
                Finish(p, P - 1);
                // `n := 1`: the compiler refuses a default value, but the
                // parameter is still one (and one a caller may leave out).
                if (close == K::RightPB && KindAt(P) == K::Assign) {
                    Diag(P, QCoreApplication::translate("vorn::TSyntax", "Valor padrão de parâmetro não é aceito pelo compilador"));
                    At(p).Flags |= kParamOptional;
                    ++P;
                    // The value hangs under the parameter, which keeps its
                    // own tokens (the name and its type).
                    const int last = At(p).LastToken;
                    Expression(p);
                    // LastToken is restored after the value is parsed, so the parameter's range
                    // stays on its name and type while the value still hangs under it.
                    At(p).LastToken = last;
                    if (Bad)
                        return;
                }
            } else {
                return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de parâmetro esperado"));
            }
            if (KindAt(P) == close)
                return;
            if (KindAt(P) != K::Comma)
                return Fail(P, QCoreApplication::translate("vorn::TSyntax", "',' ou fim dos parâmetros esperado"));
            ++P;
        }
    }

    // AS <type> [OF <class>] | AS CLASS <name> | AS ARRAY OF ...
    void SkipTyping()
    {
        // Steps over AS and the words after it up to the next AS, so `AS ARRAY OF Numeric` is
        // skipped whole; an AS at the end of the line is left unread.
        while (Exact(P, "AS") && !AtEnd(P + 1)) {
            ++P;
            while (KindAt(P) == K::Keyword && !Exact(P, "AS"))
                ++P;
        }
    }

    void ClassStatement()
    {
        const int first = P;
        ++P;
        if (KindAt(P) != K::Keyword)
            return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de classe esperado"));
        CloseAll(first);
        const int n = Node(S::Class, first, 0);
        Named(n, P);
        ++P;
        if (KindAt(P) == K::Keyword) // the class's function name
            ++P;
        Finish(n, P - 1);
        // Clearing Routine makes the statements between the class line and the next routine go to
        // the file node.
        Routine = -1;
        CurrentClass = n;
    }

    void MemberStatement()
    {
        const int first = P;
        ++P;
        // While a class declaration is being read, members go to the class; otherwise they go to
        // the current container.
        const int owner = CurrentClass > 0 ? CurrentClass : Container();
        // In the `{ a, b }` form, each name becomes a data member (kMemberData) with no
        // parameters; commas are stepped over, and any other token fails.
        if (KindAt(P) == K::LeftCB) {
            ++P;
            while (!AtEnd(P) && KindAt(P) != K::RightCB) {
                if (Exact(P, "AS")) {
                    ++P;
                    if (KindAt(P) == K::Keyword && !(KindAt(P + 1) == K::Comma || KindAt(P + 1) == K::RightCB))
                        ++P; // the type
                    continue;
                }
                if (KindAt(P) == K::Keyword) {
                    const int m = Node(S::Member, P, owner);
                    At(m).Flags = kMemberData;
                    Named(m, P);
                } else if (KindAt(P) != K::Comma) {
                    return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de membro esperado"));
                }
                ++P;
            }
            if (KindAt(P) == K::RightCB)
                ++P;
            return;
        }
        if (KindAt(P) != K::Keyword)
            return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de membro esperado"));
        const int m = Node(S::Member, first, owner);
        Named(m, P);
        ++P;
        if (KindAt(P) == K::LeftPB) {
            ++P;
            Params(m, K::RightPB);
            if (Bad)
                return;
            ++P;
        }
        SkipTyping();
        Finish(m, P - 1);
        // Only a member of the class being read stretches the class node.
        if (owner == CurrentClass && owner > 0)
            Finish(owner, P - 1);
        InlineMember(m);
    }

    // `_HB_MEMBER name(); oClass:AddInline( "name", {|Self, a| ... } )`:
    // hbclass.ch's INLINE method, whose parameters are its block's after Self.
    void InlineMember(int m)
    {
        int i = P;
        if (KindAt(i) == K::Eoc)
            ++i;
        // Matches exactly the token shape `name : AddInline ( "…" , { |`, allowing one Eoc before
        // it; any other shape leaves the member plain.
        if (!(KindAt(i) == K::Keyword && KindAt(i + 1) == K::Send && Exact(i + 2, "AddInline") && KindAt(i + 3) == K::LeftPB
              && KindAt(i + 4) == K::String && KindAt(i + 5) == K::Comma && KindAt(i + 6) == K::LeftCB && KindAt(i + 7) == K::Pipe))
            return;
        At(m).Flags |= kMemberInline;
        // Parameters written on the member line take precedence; the block's are used only when
        // there are none.
        if (At(m).FirstChild >= 0)
            return;
        i += 8;
        if (KindAt(i) == K::Keyword)
            ++i; // Self
        // `{|Self, a, b| …}` gives the parameters a and b; the walk stops at the first token that
        // is neither a comma nor followed by a name.
        for (; KindAt(i) == K::Comma && (KindAt(i + 1) == K::Keyword || KindAt(i + 1) == K::Epsilon); i += 2) {
            const int p = Node(S::Param, i + 1, m);
            Named(p, i + 1);
        }
    }

    void VarStatement(int first, TVarScope scope)
    {
        const int n = Add(S::VarDecl, first);
        // The scope is stored in Flags as its enum value.
        At(n).Flags = static_cast<unsigned char>(scope);
        ++P;
        for (;;) {
            if (KindAt(P) == K::Reference)
                ++P;
            // Macro names such as &cVar are accepted as variables as well.
            if (KindAt(P) != K::Keyword && KindAt(P) != K::MacroVar && KindAt(P) != K::MacroText)
                return Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de variável esperado"));
            const int v = Node(S::Variable, P, n);
            Named(v, P);
            ++P;
            // Dimensions: a[10], a[2, 3], a[2][3].
            while (KindAt(P) == K::LeftSB) {
                ++P;
                Arguments(v, K::RightSB);
                if (Bad)
                    return;
                if (KindAt(P) != K::RightSB)
                    return Fail(P, QCoreApplication::translate("vorn::TSyntax", "']' esperado"));
                ++P;
            }
            SkipTyping();
            // `=` also gives an initial value, except after FIELD.
            if (KindAt(P) == K::Assign || (KindAt(P) == K::Eq && scope != TVarScope::Field)) {
                ++P;
                Expression(v);
                if (Bad)
                    return;
            }
            SkipTyping();
            Finish(v, P - 1);
            // In `FIELD a IN alias`, IN and the alias word are stepped over without being read.
            if (scope == TVarScope::Field && Exact(P, "IN")) {
                P += 2;
            }
            if (KindAt(P) != K::Comma)
                break;
            ++P;
        }
        Finish(n, P - 1);
    }

    // ---- expressions ------------------------------------------------------

    struct DepthGuard
    {
        Parser &p;
        // Counts nesting for MaxExpressionDepth; the destructor undoes the count on every return
        // path.
        explicit DepthGuard(Parser &parser) : p(parser) { ++p.Depth; }
        ~DepthGuard() { --p.Depth; }
    };

    int Expression(int parent, int minPower = 1)
    {
        DepthGuard guard(*this);
        // Checked at each level, so deeply nested input fails with a diagnostic rather than
        // recursing without bound.
        if (Depth > O.MaxExpressionDepth) {
            Fail(P, QCoreApplication::translate("vorn::TSyntax", "Expressão aninhada demais"));
            return -1;
        }
        // Built detached, then hung under the parent.
        int left = Unary();
        if (Bad || left < 0)
            return Attach(left, parent);
        for (;;) {
            // Postfix operators bind tightest.
            const K k = KindAt(P);
            const int power = BinaryPower(k);
            // Precedence climbing: for a - b - c, the right side is read with minPower 7, so the
            // second '-' (6) stops it and the result is (a - b) - c.
            if (!power || power < minPower)
                break;
            // A `#` at the end of a line is not read as an operator.
            if (k == K::Hash && AtEnd(P + 1))
                break;
            if (k == K::Eq && KindAt(P + 1) == K::Gt)
                break; // => of a hash

            const int op = P++;
            // The binary node starts on the left operand's first token and takes the operator as
            // its name and NameToken.
            const int b = Node(S::Binary, At(left).FirstToken, -1);
            At(b).Name = Tok(op).Value;
            At(b).NameToken = op;
            Attach(left, b);
            // Assignments are right-associative; the others left.
            const int right = Expression(b, power == 1 ? power : power + 1);
            Finish(b, right > 0 ? At(right).LastToken : P - 1);
            left = b;
            if (Bad)
                break;
        }
        return Attach(left, parent);
    }

    // Hangs a detached node (and its subtree) under a parent.
    int Attach(int node, int parent)
    {
        // Node 0 is the file and is never detached, so node <= 0 covers failed parses (-1); a
        // parent of -1 leaves the node detached for the caller.
        if (node <= 0 || parent < 0)
            return node;
        TSyntaxNode &n = At(node);
        n.Parent = parent;
        TSyntaxNode &p = At(parent);
        if (p.LastChild >= 0)
            At(p.LastChild).NextSibling = node;
        else
            p.FirstChild = node;
        p.LastChild = node;
        return node;
    }

    int Unary()
    {
        const K k = KindAt(P);
        if (k == K::Not || k == K::Minus || k == K::Plus || k == K::Inc || k == K::Dec) {
            DepthGuard guard(*this);
            if (Depth > O.MaxExpressionDepth) {
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "Expressão aninhada demais"));
                return -1;
            }
            const int op = P++;
            const int u = Node(S::Unary, op, -1);
            At(u).Name = Tok(op).Value;
            // .NOT. binds looser than the comparisons; the signs tighter.
            const int operand = k == K::Not ? Expression(u, 5) : Unary();
            // Expression has already hung the .NOT. operand under u; a sign's operand comes back
            // detached from Unary and is attached here.
            if (k != K::Not)
                Attach(operand, u);
            Finish(u, operand > 0 ? At(operand).LastToken : P - 1);
            return u;
        }
        // So `-a[1]` is -(a[1]): the postfix forms bind tighter than the signs.
        return Postfix(Primary());
    }

    int Postfix(int node)
    {
        // Each form wraps the node read so far: `a[1]:b()++` becomes a Unary over a Send over an
        // Index over a.
        while (!Bad && node > 0) {
            const K k = KindAt(P);
            if (k == K::LeftSB) {
                const int ix = Node(S::Index, At(node).FirstToken, -1);
                Attach(node, ix);
                ++P;
                Arguments(ix, K::RightSB);
                if (KindAt(P) != K::RightSB) {
                    Fail(P, QCoreApplication::translate("vorn::TSyntax", "']' esperado"));
                    return ix;
                }
                Finish(ix, P++);
                node = ix;
            } else if (k == K::Send) {
                node = SendTo(node);
            } else if (k == K::Inc || k == K::Dec) {
                const int u = Node(S::Unary, At(node).FirstToken, -1);
                At(u).Name = Tok(P).Value;
                Attach(node, u);
                Finish(u, P++);
                node = u;
            } else if (k == K::Alias && (At(node).Kind == S::Parens || At(node).Kind == S::Macro)) {
                const int a = Node(S::Alias, At(node).FirstToken, -1);
                Attach(node, a);
                ++P;
                const int e = Primary();
                Attach(e, a);
                Finish(a, P - 1);
                node = a;
            } else if (k == K::LeftPB && At(node).Kind == S::Macro) {
                // &cFunc( args ): a call through a macro.
                ++P;
                Arguments(node, K::RightPB);
                if (KindAt(P) != K::RightPB) {
                    Fail(P, QCoreApplication::translate("vorn::TSyntax", "')' esperado"));
                    return node;
                }
                Finish(node, P++);
            } else {
                break;
            }
        }
        return node;
    }

    int SendTo(int object)
    {
        const int colon = P++;
        // The Send node starts at the object, or at the colon when there is none.
        const int s = Node(S::Send, object > 0 ? At(object).FirstToken : colon, -1);
        if (object > 0)
            Attach(object, s);
        const K k = KindAt(P);
        if (k == K::Keyword) {
            Named(s, P++);
        } else if (k == K::MacroVar || k == K::MacroText) {
            At(s).Name = Tok(P).Value;
            ++P;
        } else if (k == K::Ampersand && KindAt(P + 1) == K::LeftPB) {
            ++P;
            Primary(); // the parenthesised name expression, dropped
        } else {
            Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome de mensagem esperado"));
            return s;
        }
        // With parentheses the send is a call (kSendCall), and its arguments follow the object as
        // children.
        if (KindAt(P) == K::LeftPB) {
            At(s).Flags = kSendCall;
            ++P;
            Arguments(s, K::RightPB);
            if (KindAt(P) != K::RightPB) {
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "')' esperado"));
                return s;
            }
            ++P;
        }
        Finish(s, P - 1);
        return s;
    }

    // Comma-separated expressions (empty ones allowed) up to a closing
    // bracket, which is not consumed.
    // `close` Eol: up to the end of the statement.
    void Arguments(int parent, K close)
    {
        // With Eol as the close, the arguments run to the end of the line, as DO … WITH needs.
        auto closed = [&] { return close == K::Eol ? AtEnd(P) : KindAt(P) == close; };
        if (closed())
            return;
        for (;;) {
            if (KindAt(P) == K::Comma || closed()) {
                // Empty arguments become Nothing nodes: `f(a,,b)` has the children a, Nothing, b,
                // and `f(a,)` has a, Nothing.
                Node(S::Nothing, P, parent);
            } else {
                Expression(parent);
                if (Bad)
                    return;
            }
            if (KindAt(P) == K::Comma) {
                ++P;
                continue;
            }
            if (!closed())
                Fail(P, close == K::RightSB ? QCoreApplication::translate("vorn::TSyntax", "']' esperado") : QCoreApplication::translate("vorn::TSyntax", "')' esperado"));
            return;
        }
    }

    int Primary()
    {
        const int first = P;
        const TPPOutToken &t = Tok(P);
        switch (t.Kind) {
        case K::Number: case K::String: case K::Date: case K::Timestamp: case K::Logical: case K::Epsilon: {
            const int n = Node(S::Literal, P++, -1);
            At(n).Name = t.Value;
            return n;
        }
        case K::Keyword: {
            // A name followed by '(' is a call; on failure the Call node is returned without being
            // stretched to its close.
            if (KindAt(P + 1) == K::LeftPB) {
                const int c = Node(S::Call, P, -1);
                Named(c, P);
                P += 2;
                Arguments(c, K::RightPB);
                if (!Bad && KindAt(P) != K::RightPB)
                    Fail(P, QCoreApplication::translate("vorn::TSyntax", "')' esperado"));
                if (Bad)
                    return c;
                Finish(c, P++);
                return c;
            }
            // `name->x` or `name->(expr)` becomes an Alias node named after the alias.
            if (KindAt(P + 1) == K::Alias) {
                const int a = Node(S::Alias, P, -1);
                Named(a, P);
                P += 2;
                const int e = KindAt(P) == K::LeftPB ? Primary() : PrimaryName();
                Attach(e, a);
                Finish(a, P - 1);
                return a;
            }
            if (Exact(P, "NIL")) {
                const int n = Node(S::Literal, P++, -1);
                At(n).Name = t.Value;
                return n;
            }
            if (Exact(P, "SELF")) {
                const int n = Node(S::SelfRef, P, -1);
                Named(n, P++);
                return n;
            }
            return PrimaryName();
        }
        case K::MacroVar: case K::MacroText: {
            const int m = Node(S::Macro, P, -1);
            Named(m, P);
            ++P;
            return m;
        }
        case K::Ampersand: {
            if (KindAt(P + 1) != K::LeftPB) {
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "Expressão esperada"));
                return -1;
            }
            const int m = Node(S::Macro, P, -1);
            ++P;
            Attach(Primary(), m);
            Finish(m, P - 1);
            return m;
        }
        case K::Reference: {
            // `@f()` with empty parentheses is a function reference; any other @ makes a reference
            // to a primary with its postfix forms.
            if (KindAt(P + 1) == K::Keyword && KindAt(P + 2) == K::LeftPB && KindAt(P + 3) == K::RightPB) {
                const int f = Node(S::FuncRef, P, -1);
                Named(f, P + 1);
                P += 4;
                Finish(f, P - 1);
                return f;
            }
            const int u = Node(S::Unary, P, -1);
            At(u).Name = "@";
            ++P;
            const int operand = Postfix(Primary());
            Attach(operand, u);
            Finish(u, P - 1);
            return u;
        }
        case K::LeftPB: {
            const int n = Node(S::Parens, P, -1);
            ++P;
            // `(a, b, c)` is one Parens node with each expression as a child.
            for (;;) {
                Expression(n);
                if (Bad)
                    return n;
                if (KindAt(P) != K::Comma)
                    break;
                ++P;
            }
            if (KindAt(P) != K::RightPB) {
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "')' esperado"));
                return n;
            }
            Finish(n, P++);
            return n;
        }
        case K::LeftCB:
            return KindAt(P + 1) == K::Pipe ? CodeBlock() : ArrayOrHash();
        case K::Send: {
            // ::x (Self's) or, inside WITH OBJECT, :x.
            const int self = Node(S::SelfRef, P, -1);
            // For `::x` the SelfRef covers the first colon and P moves to the second, which
            // Postfix then reads as a send; a single `:x` leaves P on its colon.
            if (KindAt(P + 1) == K::Send)
                ++P;
            return self;
        }
        default:
            break;
        }
        // At the end of a line, the error points at the token before, where the expression
        // stopped.
        if (AtEnd(P))
            Fail(P > 0 ? P - 1 : P, QCoreApplication::translate("vorn::TSyntax", "Expressão incompleta"));
        else
            Fail(first, QCoreApplication::translate("vorn::TSyntax", "Expressão esperada, encontrado '%1'").arg(QString::fromUtf8(t.Value)));
        return -1;
    }

    int PrimaryName()
    {
        if (KindAt(P) != K::Keyword) {
            if (KindAt(P) == K::MacroVar || KindAt(P) == K::MacroText) {
                const int m = Node(S::Macro, P, -1);
                Named(m, P++);
                return m;
            }
            Fail(P, QCoreApplication::translate("vorn::TSyntax", "Nome esperado"));
            return -1;
        }
        const int n = Node(S::Name, P, -1);
        Named(n, P++);
        return n;
    }

    int CodeBlock()
    {
        // `{|a, b| a + b, c}`: the parameters come first, then the expressions separated by
        // commas, all as children of the Block.
        const int b = Node(S::Block, P, -1);
        P += 2;
        if (KindAt(P) != K::Pipe) {
            Params(b, K::Pipe);
            if (Bad)
                return b;
        }
        ++P; // the closing |
        DepthGuard guard(*this);
        if (Depth > O.MaxExpressionDepth) {
            Fail(P, QCoreApplication::translate("vorn::TSyntax", "Expressão aninhada demais"));
            return b;
        }
        if (KindAt(P) == K::Eol) {
            // An extended block: statements up to the closing brace.
            const int savedRoutine = Routine;
            const int savedClass = CurrentClass;
            // Routine, CurrentClass and Bad are restored, so statements inside the block leave the
            // outer statement's state as it was, while the block's diagnostics stay.
            const bool bad = Bad;
            Statements(b, true);
            Routine = savedRoutine;
            CurrentClass = savedClass;
            Bad = bad;
        } else if (KindAt(P) != K::RightCB) {
            for (;;) {
                Expression(b);
                if (Bad)
                    return b;
                if (KindAt(P) != K::Comma)
                    break;
                ++P;
            }
        }
        if (KindAt(P) != K::RightCB) {
            Fail(P, QCoreApplication::translate("vorn::TSyntax", "'}' esperado"));
            return b;
        }
        Finish(b, P++);
        return b;
    }

    int ArrayOrHash()
    {
        const int a = Node(S::Array, P, -1);
        ++P;
        // `{=>}` is the empty hash.
        if (KindAt(P) == K::Eq && KindAt(P + 1) == K::Gt && KindAt(P + 2) == K::RightCB) {
            At(a).Kind = S::Hash; // {=>}
            P += 2;
        }
        while (KindAt(P) != K::RightCB) {
            if (KindAt(P) == K::Comma) {
                Node(S::Nothing, P++, a);
                continue;
            }
            Expression(a);
            if (Bad)
                return a;
            // A `=>` after any element turns the whole node into a Hash, with keys and values as
            // alternating children.
            if (KindAt(P) == K::Eq && KindAt(P + 1) == K::Gt) {
                At(a).Kind = S::Hash;
                P += 2;
                Expression(a);
                if (Bad)
                    return a;
            }
            if (KindAt(P) == K::Comma) {
                ++P;
                continue;
            }
            if (KindAt(P) != K::RightCB) {
                Fail(P, QCoreApplication::translate("vorn::TSyntax", "'}' esperado"));
                return a;
            }
        }
        Finish(a, P++);
        return a;
    }

public:
    // The parts the preprocessor did not give as tokens: BEGINDUMP blocks and
    // TEXT blocks, as opaque nodes of the file.
    void AddRegions()
    {
        // Region nodes are appended after all the parsed nodes, at the end of the file's child
        // list, not among the statements in text order.
        for (const TPPRegion &r : T.Regions) {
            TSyntaxNode n;
            n.Kind = S::Opaque;
            n.Flags = r.Type == TPPRegion::Text ? 1 : 0;
            n.Parent = 0;
            n.FirstToken = -1 - int(&r - T.Regions.data()); // a region, not tokens
            n.LastToken = n.FirstToken;
            const int id = int(T.Nodes.size());
            T.Nodes.push_back(n);
            TSyntaxNode &file = T.Nodes[0];
            if (file.LastChild >= 0)
                T.Nodes[size_t(file.LastChild)].NextSibling = id;
            else
                file.FirstChild = id;
            file.LastChild = id;
        }
    }
};

} // namespace

// Matches a case-insensitive abbreviation of at least four letters: FUNC and FUNCT match FUNCTION,
// FUN does not, and IF (two letters) needs both.
bool IsKeyword(const QByteArray &word, const char *keyword)
{
    const qsizetype n = qsizetype(qstrlen(keyword));
    const qsizetype len = word.size();
    if (len > n || len < std::min<qsizetype>(4, n))
        return false;
    return qstrnicmp(word.constData(), keyword, len) == 0;
}

TSrcPlace TSyntaxTree::PlaceOf(int token) const
{
    if (token < 0 || size_t(token) >= Tokens.size())
        return {};
    const TPPOutToken &t = Tokens[size_t(token)];
    // The column is clamped to at least 1.
    return {t.File, t.Line, std::max(t.Column, 1)};
}

TSrcPlace TSyntaxTree::EndOf(int token) const
{
    TSrcPlace p = PlaceOf(token);
    if (p.Valid()) {
        const TPPOutToken &t = Tokens[size_t(token)];
        // The end is the column just past the token; a string token spans two more columns than
        // its Value.
        p.Column += int(t.Kind == TPPKind::String ? t.Value.size() + 2 : t.Value.size());
    }
    return p;
}

TSrcRange TSyntaxTree::RangeOf(int node) const
{
    const TSyntaxNode &n = Nodes[size_t(node)];
    // A region node's negative FirstToken holds its region index: -1 is region 0 and -3 is region
    // 2. It spans whole lines, from first to last, at column 1.
    if (n.FirstToken < 0) {
        const TPPRegion &r = Regions[size_t(-1 - n.FirstToken)];
        return {{r.File, r.FirstLine, 1}, {r.File, r.LastLine, 1}};
    }
    if (n.LastToken < n.FirstToken)
        return {PlaceOf(n.FirstToken), PlaceOf(n.FirstToken)};
    return {PlaceOf(n.FirstToken), EndOf(n.LastToken)};
}

QByteArray TSyntaxTree::Dump() const
{
    // Indexed by the kind's numeric value, so the list must follow TSyntaxKind's order.
    static const char *const names[] = {
        "File", "Routine", "Param", "Class", "Member", "VarDecl", "Variable", "If", "ElseIf", "Else", "DoCase", "Case",
        "Otherwise", "Switch", "For", "ForEach", "While", "Sequence", "Recover", "Always", "WithObject", "Return", "Exit",
        "Loop", "Break", "Assign", "Expression", "Request", "DoProc", "Opaque", "Error", "Name", "Literal", "Call",
        "FuncRef", "Send", "Index", "Block", "Array", "Hash", "Macro", "Alias", "Unary", "Binary", "Parens", "SelfRef",
        "Nothing"};
    QByteArray out;
    // Iterative pre-order walk: the depth of a node is its ancestors' count.
    std::vector<std::pair<int, int>> stack{{0, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        const TSyntaxNode &n = Nodes[size_t(node)];
        const TSrcRange r = RangeOf(node);
        out.append(QByteArray(depth * 2, ' ')).append(names[int(n.Kind)]);
        if (!n.Name.isEmpty())
            out.append(' ').append(n.Name);
        out.append(' ').append(QByteArray::number(r.Begin.Line)).append(':').append(QByteArray::number(r.Begin.Column));
        out.append('-').append(QByteArray::number(r.End.Line)).append(':').append(QByteArray::number(r.End.Column));
        out.append('\n');
        std::vector<int> children;
        // The children are pushed in reverse so that the first child is popped, and printed,
        // first.
        ForEachChild(node, [&](int c) { children.push_back(c); });
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, depth + 1});
    }
    return out;
}

// Files are copied and the rest moved out of pp; AddRegions runs after Run, so region nodes come
// after every parsed node.
TSyntaxTree ParseSyntax(TPPResult &&pp, const TParseOptions &options)
{
    TSyntaxTree tree;
    tree.Files = pp.Files;
    tree.Tokens = std::move(pp.Tokens);
    tree.Regions = std::move(pp.Regions);
    tree.Rules = std::move(pp.Rules);
    tree.RuleUses = std::move(pp.RuleUses);
    Parser parser(tree, options);
    parser.Run();
    parser.AddRegions();
    return tree;
}

} // namespace vorn
