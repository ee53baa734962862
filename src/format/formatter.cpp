/*
 * Reformats Harbour source: block indentation, blanks between tokens, the case of keywords,
 * logicals and declared function names, and blank lines around routines. It returns the whole new
 * text, the runs of original lines that changed (as edits), and diagnostics. Format reads the
 * lines and tokens, optionally runs the preprocessor to learn which lines it read as code and
 * which it passed on as text, and then drives Work. Work groups tokens into statements (Split) and
 * gathers declared routine names (Collect). Layout then classifies each statement against a block
 * stack to place its first line and applies case through Words, and Space sets the gaps. Format
 * places continued lines, rebuilds each line with LineOut, limits runs of blank lines and inserts
 * blank lines before routines. Any stretch whose blocks do not pair is kept byte for byte, and a
 * range limits changes to the lines asked while the rest is still read for context.
 */
#include "format/formatter.h"

#include "format/fmtlexer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

using K = TFmtKind;

// The kinds of block Layout keeps on its stack. Bit() uses each enumerator's position as a bit
// index, so one Accepts mask can name several kinds.
enum class Block : unsigned char { If, Case, Switch, While, For, Sequence, Try, With, Class };

// How a statement moves the blocks around it.
enum class Role : unsigned char { Plain, Routine, ClassStart, Open, Middle, Close };

// Classify's reading of one statement: how it moves the block stack, which of its tokens take
// keyword case, and whether it looks like a preprocessor command.
struct StmtInfo
{
    Role Kind = Role::Plain;
    Block Opens = Block::If;   // Open: the block it opens
    // A mask built with Bit(); a bare END uses ~0u and so accepts any block.
    unsigned Accepts = 0;      // Middle, Close: the blocks it may follow (bits)
    // Indexes into Statement::Tokens (which include comments and ';'), not into the list Sig
    // returns.
    std::vector<int> KeywordTokens; // tokens (statement indexes) written in the keyword case
    int NameToken = -1;        // Routine: its name
    bool CommandLike = false;  // a command the preprocessor rewrites (first word unknown)
};

constexpr unsigned Bit(Block b)
{
    return 1u << unsigned(b);
}

// A token addressed by its line and its index in that line's Tokens.
struct TokRef
{
    int Line;
    int Index;
};

// One logical statement. It may span lines joined by a trailing ';', or share its line with other
// statements separated by ';'.
struct Statement
{
    std::vector<TokRef> Tokens; // with the continuing ';' and the comments
    int FirstLine = 0;
    int LastLine = 0;
    bool Frozen = false;        // every byte stays (but its first line's indentation)
    bool KeepSpacing = false;   // blanks between tokens stay; case may change
};

// ASCII letters only; bytes above 127 pass unchanged, so UTF-8 names keep their bytes. The
// argument is taken by value and returned changed.
QByteArray Upper(QByteArray s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return s;
}

// Is `word` (upper case) the keyword, or its abbreviation of at least four
// letters (xBase reads FUNC, RETU, ENDI...)?
bool Is(const QByteArray &word, const char *keyword, bool abbreviates = true)
{
    // Same length means an exact match. A shorter word must be a prefix of at least four letters:
    // "ENDI" matches ENDIF, but "END" (three letters) does not. "ELSE" also matches ELSEIF this
    // way, which Classify excludes by hand. The word must already be upper case.
    const qsizetype kl = qstrlen(keyword);
    if (word.size() == kl)
        return word == keyword;
    return abbreviates && word.size() >= 4 && word.size() < kl && qstrncmp(keyword, word.constData(), word.size()) == 0;
}

// Title lowercases the text, then capitalises each letter that follows a non-letter: "end_if"
// gives "End_If", "x2y" gives "X2Y", "DOWHILE" gives "Dowhile".
QByteArray ApplyCase(const QByteArray &text, TFormatOptions::Case c)
{
    QByteArray out = text;
    switch (c) {
    case TFormatOptions::AsWritten:
        break;
    case TFormatOptions::Upper:
        out = Upper(out);
        break;
    case TFormatOptions::Lower:
        out = out.toLower();
        break;
    case TFormatOptions::Title: {
        out = out.toLower();
        bool first = true;
        for (char &ch : out) {
            if (first && ch >= 'a' && ch <= 'z')
                ch = char(ch - 32);
            first = !((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'));
        }
        break;
    }
    }
    return out;
}

// The words a routine's statement may begin with (FUNCTION and PROCEDURE
// abbreviated to four letters or more), compared without case.
bool MayBeginRoutine(const char *word, int length)
{
    // A cheap filter on raw bytes, run before Classify. STATIC, INIT and UTILITY must be whole,
    // while EXIT, FUNCTION and PROCEDURE may be cut to four letters or more: "FUNC" and "PROC"
    // pass, "STAT" does not.
    const auto is = [&](const char *keyword, bool abbreviates) {
        const int n = int(strlen(keyword));
        return (length == n || (abbreviates && length >= 4 && length < n)) && qstrnicmp(word, keyword, size_t(length)) == 0;
    };
    return is("STATIC", false) || is("INIT", false) || is("EXIT", true) || is("UTILITY", false) || is("FUNCTION", true)
        || is("PROCEDURE", true);
}

// Bytes that would fuse with a neighbour of the same class into one token. '.', '&' and the quote
// marks are included, so a blank between a name and a string or a macro is never removed.
inline bool WordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '&'
        || c == '"' || c == '\'' || c == '`' || static_cast<unsigned char>(c) >= 128;
}
// The `c &&` test keeps the terminating zero, which strchr would otherwise find in its set, from
// counting as an operator byte.
inline bool OpChar(char c)
{
    return c && strchr("+-*/%^=<>!:#$@|.&?~\\`", c);
}

// All the state of one Format call. The per-line vectors are sized by Format, Split or Layout
// before the steps that read them.
struct Work
{
    // A reference: a Work must not outlive the options it was built with.
    const TFormatOptions &O;
    TFmtSource Src;
    std::vector<Statement> Stmts;
    // Set by Split to the first statement that touches the line, which may have begun on an
    // earlier line.
    std::vector<int> StmtOfLine;        // the statement a line starts or continues (-1: none)
    std::vector<char> SeenByPP;         // the preprocessor read the line as code
    std::vector<char> AsText;           // a token of the line becomes text
    std::vector<char> RawLine;          // the whole line is text of a stream
    // True only when a compiler include path is configured. Only then do the SeenByPP marks decide
    // that a command-like statement may be fully spaced.
    bool HavePP = false;
    std::vector<TFormatDiagnostic> Diags;
    // A range asked (-1: the whole text): the layout stops at the first
    // routine after it, words are cased only in it.
    int RangeFirst = -1, RangeLast = -1;

    // Per line: the new indentation (-1: as written) and whether the line
    // stays exactly as written.
    std::vector<int> Indent;
    // 1 when the line's segment had unmatched blocks, or when the preprocessor passed the whole
    // line on as text.
    std::vector<char> Verbatim;
    // Per token of every line: its new gap (-1: as written) and new text.
    std::vector<std::vector<int>> Gap;
    // A null entry means the token's text is unchanged. LineOut tests isNull, so an empty but
    // non-null text would replace the token with nothing.
    std::vector<std::vector<QByteArray>> Text;
    std::vector<char> RoutineLine;      // a routine or class begins on this line
    std::vector<StmtInfo> Infos;        // per statement, as Layout read it
    // Holds the spelling of the first declaration found; later declarations of the same name do
    // not replace it.
    QHash<QByteArray, QByteArray> Declared; // upper name -> spelling
    // Names that start rules and defines; Collect never adds these to Declared.
    QSet<QByteArray> Defined;           // upper first words of # rules and defines

    explicit Work(const TFormatOptions &o) : O(o) {}

    const TFmtToken &Tok(const TokRef &r) const { return Src.Lines[size_t(r.Line)].Tokens[size_t(r.Index)]; }
    QByteArray TokText(const TokRef &r) const { return Src.TokenText(Src.Lines[size_t(r.Line)], Tok(r)); }
    char First(const TokRef &r) const { return Src.TokenData(Src.Lines[size_t(r.Line)], Tok(r))[0]; }
    // The token's last byte; it assumes a token of at least one byte.
    char Last(const TokRef &r) const
    {
        const TFmtToken &t = Tok(r);
        return Src.TokenData(Src.Lines[size_t(r.Line)], t)[t.Length - 1];
    }
    // Only Operator tokens match, compared without case, so ".and." matches ".AND.".
    bool IsOp(const TokRef &r, const char *op) const
    {
        const TFmtToken &t = Tok(r);
        return t.Kind == K::Operator && size_t(t.Length) == strlen(op)
            && qstrnicmp(Src.TokenData(Src.Lines[size_t(r.Line)], t), op, t.Length) == 0;
    }

    void Diag(int line, const QString &message) { Diags.push_back({line, message}); }

    // The column of the first non-blank byte. A tab moves to the next multiple of TabWidth, so
    // with TabWidth 4 " \t" gives 4 and "\t\t " gives 9. The BOM's three bytes on the first line
    // are skipped.
    int VisualIndent(int line) const
    {
        const TFmtLine &l = Src.Lines[size_t(line)];
        const char *p = Src.Bytes.constData() + l.Begin;
        int col = 0;
        for (qsizetype i = (line == 0 && Src.Bom ? 3 : 0); i < l.End - l.Begin; ++i) {
            if (p[i] == ' ')
                ++col;
            else if (p[i] == '\t')
                col = (col / O.TabWidth + 1) * O.TabWidth;
            else
                break;
        }
        return col;
    }

    // ---- statements ---------------------------------------------------

    void Split()
    {
        // Walks lines and tokens once and cuts them into statements at line ends that do not
        // continue and at ';' separators.
        StmtOfLine.assign(Src.Lines.size(), -1);
        Statement cur;
        // Whether `cur` has received its first token.
        bool open = false;
        // Pushes only a statement that has tokens, then starts a new one; calling it twice in a
        // row does no harm.
        auto close = [&] {
            if (open && !cur.Tokens.empty())
                Stmts.push_back(std::move(cur));
            cur = Statement();
            open = false;
        };
        for (int i = 0; i < int(Src.Lines.size()); ++i) {
            const TFmtLine &l = Src.Lines[size_t(i)];
            // A line not joined to the one before always ends the previous statement, even one
            // left open.
            if (!l.Continued)
                close();
            if (l.LineMode != TFmtLine::Code) {
                // Blank and comment-body lines inside an open continued statement become part of
                // it. A Raw one freezes the statement, because its bytes cannot be respaced.
                // Directive lines never join.
                if (open && (l.LineMode == TFmtLine::Raw || l.LineMode == TFmtLine::Blank)) {
                    // a comment or blank line inside a continued statement
                    cur.LastLine = i;
                    if (StmtOfLine[size_t(i)] < 0)
                        StmtOfLine[size_t(i)] = int(Stmts.size());
                    if (l.LineMode == TFmtLine::Raw)
                        cur.Frozen = true;
                }
                // A non-code line that does not continue ends the statement.
                if (!l.Continues)
                    close();
                continue;
            }
            for (int t = 0; t < int(l.Tokens.size()); ++t) {
                const TFmtToken &tok = l.Tokens[size_t(t)];
                if (!open) {
                    open = true;
                    cur.FirstLine = i;
                }
                cur.LastLine = i;
                if (StmtOfLine[size_t(i)] < 0)
                    StmtOfLine[size_t(i)] = int(Stmts.size());
                cur.Tokens.push_back({i, t});
                if (l.Error)
                    cur.Frozen = true;
                // Whether only comments follow this token on the line. A ';' there is a
                // continuation and keeps the statement open, while an inner ';' separates
                // statements: "a := 1; b := 2" gives two statements, and "x := 1 + ;" goes on to
                // the next line.
                const bool lastCode = [&] {
                    for (int u = t + 1; u < int(l.Tokens.size()); ++u)
                        if (l.Tokens[size_t(u)].Kind != K::Comment)
                            return false;
                    return true;
                }();
                if (tok.Kind == K::Semicolon && !lastCode) {
                    close();
                }
            }
            // The line's last token did not continue it, so the statement ends with the line.
            if (!l.Continues)
                close();
        }
        // Closes a statement left open by a text that ends in a continuation.
        close();
    }

    // Significant tokens of a statement (no comments, no ';').
    std::vector<int> Sig(const Statement &s) const
    {
        // Returns indexes into s.Tokens, so callers can still reach the comments and ';' between
        // them.
        std::vector<int> out;
        for (int i = 0; i < int(s.Tokens.size()); ++i) {
            const K k = Tok(s.Tokens[size_t(i)]).Kind;
            if (k != K::Comment && k != K::Semicolon)
                out.push_back(i);
        }
        return out;
    }

    // Reads the first few words of a statement to decide whether it begins a routine or class,
    // opens, continues or closes a block, or is a plain statement, and which words take keyword
    // case. `inClass` changes how METHOD, ACCESS, ASSIGN and CLASS are read.
    StmtInfo Classify(const Statement &s, bool inClass) const
    {
        StmtInfo info;
        const std::vector<int> sig = Sig(s);
        if (sig.empty())
            return info;
        // The first three words upper-cased in place, not on the heap (every
        // statement of a text is read so).
        char buffers[3][24];
        // Gives the nth significant token upper-cased, or an empty array when it is not a word.
        // The first three words of up to 24 bytes are copied into their own buffer slot, and the
        // result aliases that slot. So w0 and w1 stay valid only while Classify runs, and only
        // because each position has its own buffer.
        auto word = [&](size_t n) -> QByteArray {
            if (n >= sig.size())
                return {};
            const TokRef &r = s.Tokens[size_t(sig[n])];
            const TFmtToken &t = Tok(r);
            if (t.Kind != K::Word)
                return QByteArray();
            if (n >= 3 || size_t(t.Length) > sizeof buffers[0])
                return Upper(TokText(r));
            const char *from = Src.TokenData(Src.Lines[size_t(r.Line)], t);
            for (int i = 0; i < t.Length; ++i)
                buffers[n][i] = from[i] >= 'a' && from[i] <= 'z' ? char(from[i] - 32) : from[i];
            return QByteArray::fromRawData(buffers[n], t.Length);
        };
        // An exact text comparison against an Operator or Open token.
        auto nextIs = [&](size_t n, const char *op) {
            return n < sig.size() && (Tok(s.Tokens[size_t(sig[n])]).Kind == K::Operator || Tok(s.Tokens[size_t(sig[n])]).Kind == K::Open)
                && TokText(s.Tokens[size_t(sig[n])]) == op;
        };
        // The word is a name in an expression, not a keyword.
        auto assigned = [&](size_t n, bool parenOk) {
            if (n >= sig.size())
                return false;
            const TokRef &r = s.Tokens[size_t(sig[n])];
            const TFmtToken &t = Tok(r);
            // '[' after the word always means it is indexed. '(' means a call unless the first
            // word is a keyword that takes a parenthesised expression: "IF (a)" stays a keyword,
            // while "DATA(x)" is a name.
            if (t.Kind == K::Open)
                return First(r) == '[' || (First(r) == '(' && !parenOk);
            if (t.Kind != K::Operator)
                return false;
            // Assignment-like operators after the first word make it a variable. "++", "--" and
            // ":" count only when written glued to it on the same line, so "RETURN ++n" and "IF
            // :x" keep their keyword.
            static const char *const kAssign[] = {":=", "=", "+=", "-=", "*=", "/=", "%=", "^=", "**=", "->", "=="};
            const QByteArray v = TokText(r);
            // x++, o:m but IF ::x, IF :x (WITH OBJECT), RETURN ++n
            if (v == "++" || v == "--" || v == ":")
                return t.Gap == 0 && r.Line == s.Tokens[size_t(sig[n - 1])].Line;
            for (const char *a : kAssign)
                if (v == a)
                    return true;
            return false;
        };
        // Positions past the end are skipped silently, so optional words can be listed without
        // checks.
        auto kw = [&](std::initializer_list<int> at) {
            for (int n : at)
                if (size_t(n) < sig.size())
                    info.KeywordTokens.push_back(sig[size_t(n)]);
        };
        const QByteArray w0 = word(0), w1 = word(1);
        // A statement that does not start with a word is command-like when it starts with an Other
        // token or with '@', as in "@ 1, 2 SAY x".
        if (w0.isEmpty()) {
            const TokRef &r = s.Tokens[size_t(sig[0])];
            info.CommandLike = Tok(r).Kind == K::Other || IsOp(r, "@");
            return info;
        }
        // IF (...), WHILE (...), RETURN (...): the keyword's expression.
        const bool parenOk = w0 == "IF" || Is(w0, "ELSEIF") || Is(w0, "WHILE") || w0 == "CASE" || Is(w0, "RETURN") || Is(w0, "SWITCH");
        // The second token makes the first word a variable, as in "if := 1", "end[ 1 ] := 2" or
        // "next++". Such a statement then opens or closes nothing.
        const bool plainName = assigned(1, parenOk);
        // Routines.
        size_t at = 0;
        // `at` steps past STATIC, INIT, EXIT or UTILITY, and also past "UTILITY STATIC". "STATIC
        // FUNCTION Foo" has at = 1. The size test leaves room for the keyword and the name.
        if (!plainName && (w0 == "STATIC" || w0 == "INIT" || Is(w0, "EXIT") || w0 == "UTILITY") && sig.size() > 2)
            at = 1;
        if (!plainName && at == 1 && w0 == "UTILITY" && word(1) == "STATIC")
            at = 2;
        const QByteArray wr = word(at);
        // The word after FUNCTION or PROCEDURE must be a name that is not itself assigned. Every
        // modifier up to and including the keyword takes keyword case.
        if (!plainName && (Is(wr, "FUNCTION") || Is(wr, "PROCEDURE")) && at + 1 < sig.size()
            && Tok(s.Tokens[size_t(sig[at + 1])]).Kind == K::Word && !assigned(at + 1, true)) {
            info.Kind = Role::Routine;
            for (size_t n = 0; n <= at; ++n)
                kw({int(n)});
            info.NameToken = sig[at + 1];
            return info;
        }
        // Outside a class, METHOD, ACCESS and ASSIGN start a method body, read as a routine.
        // NameToken stays -1, so Collect records no name for it. Inside a class they are
        // declarations, cased further down.
        if (!plainName && (Is(w0, "METHOD") || w0 == "ACCESS" || w0 == "ASSIGN") && !inClass && sig.size() > 1
            && Tok(s.Tokens[size_t(sig[1])]).Kind == K::Word) {
            info.Kind = Role::Routine;
            kw({0});
            return info;
        }
        // A class nested in a class is left Plain, so the block stack holds at most one Class.
        if (!plainName && ((w0 == "CLASS" && sig.size() > 1 && Tok(s.Tokens[size_t(sig[1])]).Kind == K::Word)
                           || (w0 == "CREATE" && w1 == "CLASS"))) {
            if (inClass)
                return info;
            info.Kind = Role::ClassStart;
            kw({0});
            if (w0 == "CREATE")
                kw({1});
            return info;
        }
        if (plainName)
            return info;
        auto opens = [&](Block b) {
            info.Kind = Role::Open;
            info.Opens = b;
        };
        auto ends = [&](Role r, unsigned accepts) {
            info.Kind = r;
            info.Accepts = accepts;
        };
        // Several block words count only when they stand alone, so "EXIT" or "ELSE" followed by
        // more words is read as something else.
        const bool alone = sig.size() == 1;
        if (w0 == "IF") {
            opens(Block::If);
            kw({0});
        } else if (Is(w0, "ELSEIF", true) && w0 != "ELSE") {
            ends(Role::Middle, Bit(Block::If));
            kw({0});
        } else if (w0 == "ELSE" && alone) {
            ends(Role::Middle, Bit(Block::If));
            kw({0});
        } else if (w0 == "DO" && w1 == "CASE" && sig.size() == 2) {
            opens(Block::Case);
            kw({0, 1});
        } else if (w0 == "DO" && (Is(w1, "WHILE")) && sig.size() > 2) {
            opens(Block::While);
            kw({0, 1});
        } else if (w0 == "DO" && w1 == "SWITCH" && sig.size() > 2) {
            opens(Block::Switch);
            kw({0, 1});
        } else if (Is(w0, "WHILE") && sig.size() > 1) {
            opens(Block::While);
            kw({0});
        } else if (w0 == "FOR" && sig.size() > 1) {
            opens(Block::For);
            kw({0});
            if (w1 == "EACH")
                kw({1});
            // TO, STEP, IN and DESCEND take keyword case only at bracket depth 0. In "FOR i := 1
            // TO Len( a )" the TO is cased, while a word inside the parentheses is not.
            int depth = 0;
            for (size_t n = 1; n < sig.size(); ++n) {
                const TokRef &r = s.Tokens[size_t(sig[n])];
                const K k = Tok(r).Kind;
                depth += k == K::Open ? 1 : k == K::Close ? -1 : 0;
                const QByteArray u = k == K::Word ? Upper(TokText(r)) : QByteArray();
                if (depth == 0 && (u == "TO" || u == "STEP" || u == "IN" || u == "DESCEND"))
                    kw({int(n)});
            }
        } else if (Is(w0, "SWITCH") && sig.size() > 1) {
            opens(Block::Switch);
            kw({0});
        } else if (w0 == "BEGIN" && Is(w1, "SEQUENCE")) {
            opens(Block::Sequence);
            kw({0, 1});
        } else if (w0 == "TRY" && alone) {
            opens(Block::Try);
            kw({0});
        } else if (w0 == "WITH" && w1 == "OBJECT") {
            opens(Block::With);
            kw({0, 1});
        } else if (w0 == "CASE" && sig.size() > 1) {
            ends(Role::Middle, Bit(Block::Case) | Bit(Block::Switch));
            kw({0});
        } else if (Is(w0, "OTHERWISE") && alone) {
            ends(Role::Middle, Bit(Block::Case) | Bit(Block::Switch));
            kw({0});
        } else if (Is(w0, "RECOVER") && (alone || Is(w1, "USING"))) {
            ends(Role::Middle, Bit(Block::Sequence));
            kw({0, 1});
        } else if (Is(w0, "ALWAYS") && alone) {
            ends(Role::Middle, Bit(Block::Sequence) | Bit(Block::Try));
            kw({0});
        } else if (w0 == "CATCH" || (Is(w0, "FINALLY") && alone)) {
            ends(Role::Middle, Bit(Block::Try));
            kw({0});
        } else if (w0 == "END") {
            // END alone, or followed by any word, closes whatever block is innermost; only END
            // CLASS is limited to a class.
            const unsigned all = ~0u;
            ends(Role::Close, all);
            kw({0});
            if (w1 == "IF" || Is(w1, "SEQUENCE") || w1 == "CASE" || w1 == "SWITCH" || w1 == "WITH" || w1 == "CLASS" || w1 == "TRY"
                || Is(w1, "WHILE") || w1 == "DO" || w1 == "FOR" || w1 == "OBJECT")
                kw({1});
            if (w1 == "CLASS")
                info.Accepts = Bit(Block::Class);
        } else if (Is(w0, "ENDIF")) {
            ends(Role::Close, Bit(Block::If));
            kw({0});
        } else if (Is(w0, "ENDDO") || Is(w0, "ENDWHILE")) {
            // A four-letter form such as "ENDW" is an abbreviation of both ENDWHILE and ENDWITH,
            // so it may close either kind of block.
            ends(Role::Close, Bit(Block::While) | (w0.size() == 4 ? Bit(Block::With) : 0));
            kw({0});
        } else if (Is(w0, "ENDCASE") || Is(w0, "ENDCLASS")) {
            // "ENDC" abbreviates both ENDCASE and ENDCLASS, so both bits are set.
            ends(Role::Close, (Is(w0, "ENDCASE") ? Bit(Block::Case) : 0) | (Is(w0, "ENDCLASS") ? Bit(Block::Class) : 0));
            kw({0});
        } else if (Is(w0, "ENDSWITCH") || Is(w0, "ENDSEQUENCE")) {
            // "ENDS" abbreviates both ENDSWITCH and ENDSEQUENCE, so both bits are set.
            ends(Role::Close, (Is(w0, "ENDSWITCH") ? Bit(Block::Switch) : 0) | (Is(w0, "ENDSEQUENCE") ? Bit(Block::Sequence) : 0));
            kw({0});
        } else if (Is(w0, "ENDWITH")) {
            ends(Role::Close, Bit(Block::With) | (w0.size() == 4 ? Bit(Block::While) : 0));
            kw({0});
        } else if (Is(w0, "ENDFOR") || w0 == "NEXT") {
            ends(Role::Close, Bit(Block::For));
            kw({0});
        } else if (Is(w0, "ENDTRY")) {
            ends(Role::Close, Bit(Block::Try));
            kw({0});
        } else if (Is(w0, "RETURN") || Is(w0, "LOCAL") || Is(w0, "STATIC") || Is(w0, "PRIVATE") || Is(w0, "PUBLIC")
                   || Is(w0, "MEMVAR") || Is(w0, "FIELD") || Is(w0, "PARAMETERS") || Is(w0, "EXTERNAL") || Is(w0, "REQUEST")
                   || Is(w0, "ANNOUNCE") || (Is(w0, "EXIT") && alone) || (w0 == "LOOP" && alone) || w0 == "DYNAMIC"
                   || w0 == "THREAD") {
            // Declarations and flow words only take keyword case; their Role stays Plain.
            kw({0});
            if (w0 == "THREAD" && w1 == "STATIC")
                kw({1});
        } else if (inClass && (Is(w0, "METHOD") || w0 == "DATA" || w0 == "VAR" || Is(w0, "CLASSDATA") || Is(w0, "CLASSVAR")
                               || w0 == "ACCESS" || w0 == "ASSIGN" || Is(w0, "MESSAGE") || Is(w0, "PROTECTED") || Is(w0, "HIDDEN")
                               || Is(w0, "EXPORTED") || Is(w0, "VISIBLE") || w0 == "EXPORT" || w0 == "DELEGATE" || w0 == "FRIEND")) {
            // Class member declarations inside a class body: only their first word is cased.
            kw({0});
        } else if (sig.size() > 1 && !nextIs(1, "(")) {
            const TFmtToken &t1 = Tok(s.Tokens[size_t(sig[1])]);
            // Any other word followed by something other than '(' is taken as a command when the
            // second token is not an operator, or is '@' or '&'. So "USE customer" is
            // command-like, while "x += 1" is not.
            info.CommandLike = t1.Kind != K::Operator || IsOp(s.Tokens[size_t(sig[1])], "@") || IsOp(s.Tokens[size_t(sig[1])], "&");
        } else if (sig.size() == 1) {
            // A lone word such as a command with no arguments.
            info.CommandLike = true;
        }
        return info;
    }

    // ---- indentation --------------------------------------------------

    struct Frame
    {
        // The open blocks, innermost last; OpenedAt runs alongside it for diagnostics.
        std::vector<Block> Blocks;
        std::vector<int> OpenedAt; // the line of each block's start
        bool InRoutine = false;
        bool InClass = false;
    };

    // A run of lines from one routine or class start to the next. Once any of its blocks fails to
    // pair, all of its lines are written verbatim.
    struct Segment
    {
        int FirstLine = 0;
        bool Bad = false;
    };

    // Walks every line once, keeping the block stack across statements and across #if branches,
    // and gives each statement's first line its column. Stretches whose blocks do not pair are
    // marked verbatim, and the statements kept in the range get their case through Words.
    void Layout()
    {
        const int lines = int(Src.Lines.size());
        Indent.assign(size_t(lines), -1);
        Verbatim.assign(size_t(lines), 0);
        RoutineLine.assign(size_t(lines), 0);
        Frame f;
        // The frame saved at an #if. Each #else or #elif restores Before, so every branch starts
        // from the same stack. FirstResult holds the first branch's end state and is restored at
        // #endif. With "#ifdef X / IF a / #else / IF b / #endif ... ENDIF", the ENDIF finds one If
        // open.
        struct Cond
        {
            Frame Before;
            Frame FirstResult;
            bool HadElse = false;
        };
        std::vector<Cond> conds;
        std::vector<Segment> segments{{0, false}};
        std::vector<int> segmentOfLine(size_t(lines), 0);
        std::vector<StmtInfo> &infos = Infos;
        infos.assign(Stmts.size(), StmtInfo());

        // The column for a block depth: RoutineIndent inside a routine or class, plus IndentWidth
        // per block, plus IndentWidth per open #if when IndentConditionalBlocks is on. With the
        // defaults, two blocks deep in a function gives 3 + 2 * 3 = 9.
        auto column = [&](int depth) {
            const int base = (f.InRoutine || f.InClass) ? O.RoutineIndent : 0;
            const int cond = O.IndentConditionalBlocks ? int(conds.size()) * O.IndentWidth : 0;
            return base + std::max(0, depth) * O.IndentWidth + cond;
        };
        // Only the first error of a segment yields a diagnostic; later ones just keep it marked.
        auto bad = [&](int line, const QString &message) {
            if (!segments.back().Bad)
                Diag(line, message);
            segments.back().Bad = true;
        };
        // Blocks still open when a new routine starts make the finished segment bad. The stack is
        // then emptied, so the new routine starts clean.
        auto newSegment = [&](int line) {
            if (!f.Blocks.empty())
                bad(f.OpenedAt.back(), QCoreApplication::translate("vorn::TFormatter", "Bloco sem o fim antes da rotina seguinte; o trecho fica como está"));
            f.Blocks.clear();
            f.OpenedAt.clear();
            segments.push_back({line, false});
        };
        for (int i = 0; i < lines; ++i) {
            const TFmtLine &l = Src.Lines[size_t(i)];
            if (l.LineMode == TFmtLine::Directive) {
                // The directive's name is the run of letters and '_' after '#' and any blanks: "#
                // ifdef __X" gives "IFDEF".
                const QByteArray text = Upper(Src.LineText(l).trimmed());
                QByteArray word = text.mid(1).trimmed();
                qsizetype e = 0;
                while (e < word.size() && ((word[e] >= 'A' && word[e] <= 'Z') || word[e] == '_'))
                    ++e;
                word = word.left(e);
                if (word == "IF" || word == "IFDEF" || word == "IFNDEF") {
                    conds.push_back({f, f, false});
                } else if ((word == "ELSE" || word == "ELIF") && !conds.empty()) {
                    // Only the first #else or #elif records the first branch's result; later ones
                    // just restore the saved frame.
                    if (!conds.back().HadElse)
                        conds.back().FirstResult = f;
                    conds.back().HadElse = true;
                    f = conds.back().Before;
                } else if (word == "ENDIF" && !conds.empty()) {
                    if (conds.back().HadElse)
                        f = conds.back().FirstResult;
                    conds.pop_back();
                }
                // Applied only with both Indent and IndentDirectives. With
                // IndentConditionalBlocks, the #if, #else and #endif lines are moved back one
                // IndentWidth, never below column 0.
                const int depthCol = column(int(f.Blocks.size()));
                if (O.Indent && O.IndentDirectives)
                    Indent[size_t(i)] = (word == "ELSE" || word == "ELIF" || word == "ENDIF" || word == "IF" || word == "IFDEF"
                                         || word == "IFNDEF") && O.IndentConditionalBlocks
                        ? std::max(0, depthCol - O.IndentWidth * (word == "IF" || word == "IFDEF" || word == "IFNDEF" ? 1 : 1))
                        : depthCol;
                // Directive lines belong to the segment they sit in, so a bad segment also keeps
                // them as written.
                segmentOfLine[size_t(i)] = int(segments.size()) - 1;
                continue;
            }
            segmentOfLine[size_t(i)] = int(segments.size()) - 1;
            // Blank lines, and raw lines not inside a statement, get no column here and keep
            // Indent -1.
            if (l.LineMode == TFmtLine::Blank || (l.LineMode == TFmtLine::Raw && StmtOfLine[size_t(i)] < 0))
                continue;
            if (StmtOfLine[size_t(i)] < 0)
                continue;
            // StmtOfLine may name a statement begun on an earlier line. This skips ahead to one
            // starting on this line; when there is none, the line is a continuation and is placed
            // later by Format.
            int si = StmtOfLine[size_t(i)];
            while (si < int(Stmts.size()) && Stmts[size_t(si)].FirstLine < i)
                ++si;
            if (si >= int(Stmts.size()) || Stmts[size_t(si)].FirstLine != i)
                continue;
            // Every statement that starts on this line; the first decides
            // the line's indentation.
            bool firstOnLine = true;
            bool past = false; // a routine after the range asked: the rest is not needed
            for (int sj = si; sj < int(Stmts.size()) && Stmts[size_t(sj)].FirstLine == i; ++sj) {
                const Statement &st = Stmts[size_t(sj)];
                const StmtInfo info = Classify(st, f.InClass);
                // Once past the range, the next top-level routine or class ends the walk, since
                // nothing after it can change the lines asked.
                if (RangeLast >= 0 && i > RangeLast && (info.Kind == Role::ClassStart || (info.Kind == Role::Routine && !f.InClass))) {
                    past = true;
                    break;
                }
                infos[size_t(sj)] = info;
                int col = column(int(f.Blocks.size()));
                switch (info.Kind) {
                case Role::Routine:
                case Role::ClassStart:
                    // A FUNCTION inside a class keeps the class's frame. Otherwise a new segment
                    // starts, and the header goes at column 0, or at RoutineIndent when
                    // IndentRoutineHeaders is on.
                    if (!(f.InClass && info.Kind == Role::Routine)) {
                        newSegment(i);
                        segmentOfLine[size_t(i)] = int(segments.size()) - 1;
                        f.InClass = info.Kind == Role::ClassStart;
                        f.InRoutine = info.Kind == Role::Routine;
                        col = O.IndentRoutineHeaders ? O.RoutineIndent : 0;
                        if (info.Kind == Role::ClassStart)
                            f.Blocks.push_back(Block::Class), f.OpenedAt.push_back(i);
                        RoutineLine[size_t(i)] = 1;
                    }
                    if (info.Kind == Role::ClassStart)
                        col = O.IndentRoutineHeaders ? O.RoutineIndent : 0;
                    break;
                case Role::Open:
                    f.Blocks.push_back(info.Opens);
                    f.OpenedAt.push_back(i);
                    break;
                case Role::Middle:
                    // A middle word such as ELSE or CASE sits one level out, at its block's own
                    // column. If it does not fit the innermost block, the segment is marked bad.
                    if (f.Blocks.empty() || !(info.Accepts & Bit(f.Blocks.back())))
                        bad(i, QCoreApplication::translate("vorn::TFormatter", "Palavra de bloco fora do seu bloco; o trecho fica como está"));
                    else
                        col = column(int(f.Blocks.size()) - 1);
                    break;
                case Role::Close:
                    if (f.Blocks.empty() || !(info.Accepts & Bit(f.Blocks.back()))) {
                        bad(i, QCoreApplication::translate("vorn::TFormatter", "Fim de bloco sem o seu início; o trecho fica como está"));
                    } else {
                        // Closing the Class block also leaves class state, and the END CLASS line
                        // goes to the header column.
                        const bool cls = f.Blocks.back() == Block::Class;
                        f.Blocks.pop_back();
                        f.OpenedAt.pop_back();
                        col = column(int(f.Blocks.size()));
                        if (cls) {
                            f.InClass = false;
                            col = O.IndentRoutineHeaders ? O.RoutineIndent : 0;
                        }
                    }
                    break;
                case Role::Plain:
                    break;
                }
                // Plain statements directly in a class body (DATA, method declarations) sit at
                // RoutineIndent rather than one IndentWidth deeper: column 3 rather than 6 with
                // the defaults.
                if (f.InClass && f.Blocks.size() == 1 && info.Kind == Role::Plain)
                    col = O.RoutineIndent;
                // When several statements share a line ("IF a; x := 1"), the first one decides its
                // indentation.
                if (firstOnLine && O.Indent)
                    Indent[size_t(i)] = col;
                firstOnLine = false;
            }
            if (past) {
                // As the next routine would: a block left open before it.
                newSegment(i);
                break;
            }
        }
        // A block still open at the end of the text marks the last segment bad.
        if (!f.Blocks.empty())
            bad(f.OpenedAt.back(), QCoreApplication::translate("vorn::TFormatter", "Bloco sem o fim no fim do arquivo; o trecho fica como está"));
        // Bad segments stay as written.
        for (int i = 0; i < lines; ++i)
            if (segments[size_t(segmentOfLine[size_t(i)])].Bad)
                Verbatim[size_t(i)] = 1;
        // Keywords and names of the statements kept.
        for (size_t sj = 0; sj < Stmts.size(); ++sj) {
            Statement &st = Stmts[sj];
            // Verbatim lines and statements wholly outside the range keep their words' case.
            if (Verbatim[size_t(st.FirstLine)] || (RangeFirst >= 0 && (st.LastLine < RangeFirst || st.FirstLine > RangeLast)))
                continue;
            Words(st, infos[sj]);
        }
    }

    // ---- case ---------------------------------------------------------

    void Collect()
    {
        // The file's functions and procedures, as declared; names the
        // file's rules and defines use keep their case (those compare it).
        for (const TFmtLine &l : Src.Lines) {
            // The second token is read as the directive's name and the third as what it defines.
            // endsWith also catches the longer names ending the same way, so "#xtranslate Foo( ...
            // )" puts FOO in Defined.
            if (l.LineMode != TFmtLine::Directive || l.Tokens.size() < 3)
                continue;
            const QByteArray d = Upper(Src.TokenText(l, l.Tokens[1]));
            if (d.endsWith("DEFINE") || d.endsWith("TRANSLATE") || d.endsWith("COMMAND"))
                Defined.insert(Upper(Src.TokenText(l, l.Tokens[2])));
        }
        for (const Statement &s : Stmts) {
            // Only STATIC, INIT, EXIT, UTILITY, FUNCTION or PROCEDURE
            // begin a routine: the other statements are not read.
            const TokRef *lead = nullptr;
            // The first token that is neither a comment nor ';'.
            for (const TokRef &r : s.Tokens)
                if (Tok(r).Kind != K::Comment && Tok(r).Kind != K::Semicolon) {
                    lead = &r;
                    break;
                }
            // The byte filter avoids classifying statements that cannot begin a routine.
            if (!lead || Tok(*lead).Kind != K::Word || !MayBeginRoutine(Src.TokenData(Src.Lines[size_t(lead->Line)], Tok(*lead)), Tok(*lead).Length))
                continue;
            // Read as outside a class. METHOD bodies come back as routines without a NameToken and
            // are skipped.
            const StmtInfo info = Classify(s, false);
            if (info.Kind == Role::Routine && info.NameToken >= 0) {
                const QByteArray name = TokText(s.Tokens[size_t(info.NameToken)]);
                const QByteArray key = Upper(name);
                if (!Declared.contains(key) && !Defined.contains(key))
                    Declared.insert(key, name);
            }
        }
    }

    // A line's new gaps and texts, made when a statement of it is first
    // worked on (a range leaves the other lines' alone).
    std::vector<int> &GapsOf(int line)
    {
        // Built on first use with -1 (as written) per token. An empty vector, such as Format
        // leaves for a frozen statement, also means as written in LineOut.
        std::vector<int> &v = Gap[size_t(line)];
        if (v.size() != Src.Lines[size_t(line)].Tokens.size())
            v.assign(Src.Lines[size_t(line)].Tokens.size(), -1);
        return v;
    }
    std::vector<QByteArray> &TextsOf(int line)
    {
        std::vector<QByteArray> &v = Text[size_t(line)];
        if (v.size() != Src.Lines[size_t(line)].Tokens.size())
            v.assign(Src.Lines[size_t(line)].Tokens.size(), QByteArray());
        return v;
    }

    // Stores only a text that differs, so unchanged tokens keep a null entry.
    void SetText(const TokRef &r, const QByteArray &text)
    {
        if (text != TokText(r))
            TextsOf(r.Line)[size_t(r.Index)] = text;
    }

    // Applies keyword, logical and declared-function case and the optional token rewrites to one
    // statement. A frozen statement keeps every word.
    void Words(Statement &s, const StmtInfo &info)
    {
        if (s.Frozen)
            return;
        for (int k : info.KeywordTokens)
            SetText(s.Tokens[size_t(k)], ApplyCase(TokText(s.Tokens[size_t(k)]), O.KeywordCase));
        const std::vector<int> sig = Sig(s);
        for (size_t n = 0; n < sig.size(); ++n) {
            const TokRef &r = s.Tokens[size_t(sig[n])];
            const TFmtToken &t = Tok(r);
            if (t.Kind == K::Logical) {
                SetText(r, ApplyCase(TokText(r), O.LogicalCase));
            } else if (t.Kind == K::Operator && TokText(r).startsWith('.') && TokText(r).size() > 1) {
                QByteArray v = ApplyCase(TokText(r), O.LogicalCase);
                if (O.NotToBang && Upper(v) == ".NOT.")
                    v = "!";
                SetText(r, v);
            } else if (t.Kind == K::Operator && O.NotEqualToAngle && (TokText(r) == "!=" || TokText(r) == "#")) {
                SetText(r, "<>");
            } else if (t.Kind == K::Word && O.FunctionCaseAsDeclared && !Declared.isEmpty()) {
                const bool call = n + 1 < sig.size() && Tok(s.Tokens[size_t(sig[n + 1])]).Kind == K::Open
                    && First(s.Tokens[size_t(sig[n + 1])]) == '(';
                const bool sent = n > 0 && (IsOp(s.Tokens[size_t(sig[n - 1])], ":") || IsOp(s.Tokens[size_t(sig[n - 1])], "::")
                                            || IsOp(s.Tokens[size_t(sig[n - 1])], "->"));
                if ((call && !sent) || sig[n] == info.NameToken) {
                    const auto it = Declared.constFind(Upper(TokText(r)));
                    if (it != Declared.constEnd())
                        SetText(r, *it);
                }
            }
        }
        // "&& note" becomes "// note" and "*note" becomes "//note". Comments beginning with '/'
        // are not touched.
        if (O.CommentsToSlashes) {
            for (const TokRef &r : s.Tokens) {
                if (Tok(r).Kind != K::Comment)
                    continue;
                const QByteArray v = TokText(r);
                if (v.startsWith("&&"))
                    SetText(r, "//" + v.mid(2));
                else if (v.startsWith('*'))
                    SetText(r, "//" + v.mid(1));
            }
        }
    }

    // ---- blanks between tokens ----------------------------------------

    bool JoinSafe(const TokRef &a, const TokRef &b) const
    {
        // Whether removing the blank between a and b still keeps them two tokens. Two word bytes
        // would fuse, two operator bytes could form a longer operator ("+" "+" gives "++"), a word
        // byte before a string could become its prefix, and "/" before "/" or "*" would start a
        // comment.
        const char x = Last(a), y = First(b);
        if (WordChar(x) && WordChar(y))
            return false;
        if (OpChar(x) && OpChar(y))
            return false;
        if (Tok(b).Kind == K::String && WordChar(x))
            return false;
        if (x == '/' && (y == '/' || y == '*'))
            return false;
        return true;
    }

    // Sets the gap before each token that shares a line with the previous one. A first pass marks
    // brackets, codeblock pipes and unary or postfix operators, and a second pass picks each gap
    // from the kinds on both sides. With keepCommands, blanks are only reduced to one or none.
    void Space(Statement &s, bool keepCommands)
    {
        if (s.Frozen || !O.Spacing)
            return;
        struct Br
        {
            // The bracket byte itself: '(', '[' or '{'.
            char Ch;
            bool Codeblock;
            int PipeState; // codeblock: 0 after {, 1 in the parameters, 2 after them
        };
        std::vector<Br> stack;
        // Reset to -1 after each ';', so the next token is read as the start of a statement.
        int prevSig = -1; // statement index of the last significant token
        const std::vector<int> sig = Sig(s);
        // Whether the first significant token is a word at all; isStmtWord then checks which word
        // it is.
        const bool firstIsKeyword = [&] {
            if (sig.empty())
                return false;
            const TokRef &r = s.Tokens[size_t(sig[0])];
            return Tok(r).Kind == K::Word;
        }();
        // After a leading RETURN, IF, ELSEIF, CASE, WHILE or SWITCH, or after TO or STEP anywhere,
        // a following sign belongs to the operand: "RETURN -1", "FOR i := 10 TO 1 STEP -1".
        auto isStmtWord = [&](int idx) {
            if (idx < 0)
                return false;
            const TokRef &r = s.Tokens[size_t(idx)];
            if (Tok(r).Kind != K::Word)
                return false;
            const QByteArray u = Upper(TokText(r));
            return (idx == (sig.empty() ? -1 : sig[0]) && firstIsKeyword
                    && (Is(u, "RETURN") || u == "IF" || Is(u, "ELSEIF") || u == "CASE" || Is(u, "WHILE") || Is(u, "SWITCH")))
                || u == "TO" || u == "STEP";
        };
        // A sign or "++" is unary at the start, after an opener, a comma, a ';', an Other token, a
        // statement word, or any operator except "++" and "--".
        auto unaryContext = [&](int prev) {
            if (prev < 0)
                return true;
            const TokRef &r = s.Tokens[size_t(prev)];
            const K k = Tok(r).Kind;
            if (k == K::Open || k == K::Comma || k == K::Semicolon)
                return true;
            if (k == K::Operator)
                return !(IsOp(r, "++") || IsOp(r, "--"));
            if (k == K::Other)
                return true;
            return isStmtWord(prev);
        };
        // 0 binary, 1 prefix, 2 postfix.
        std::vector<char> unary(s.Tokens.size(), 0);
        std::vector<char> blockPipe(s.Tokens.size(), 0); // 1 opening pipe, 2 closing pipe
        for (int n = 0; n < int(s.Tokens.size()); ++n) {
            const TokRef &r = s.Tokens[size_t(n)];
            const TFmtToken &t = Tok(r);
            if (t.Kind == K::Comment || t.Kind == K::Semicolon) {
                if (t.Kind == K::Semicolon)
                    prevSig = -1;
                continue;
            }
            if (t.Kind == K::Open) {
                // A '{' whose next token is '|' opens a codeblock. Its first two '|' are marked as
                // the parameter pipes, and any later '|' is an ordinary operator.
                const bool block = First(r) == '{' && n + 1 < int(s.Tokens.size()) && IsOp(s.Tokens[size_t(n + 1)], "|");
                stack.push_back({First(r), block, 0});
            } else if (t.Kind == K::Close) {
                if (!stack.empty())
                    stack.pop_back();
            } else if (IsOp(r, "|") && !stack.empty() && stack.back().Codeblock && stack.back().PipeState < 2) {
                blockPipe[size_t(n)] = stack.back().PipeState == 0 ? 1 : 2;
                ++stack.back().PipeState;
            } else if (t.Kind == K::Operator && (IsOp(r, "-") || IsOp(r, "+") || IsOp(r, "@") || IsOp(r, "!") || IsOp(r, "++")
                                                 || IsOp(r, "--") || IsOp(r, "&"))) {
                // '@' first in a statement is the @ ... SAY command and is spaced like a binary
                // operator; elsewhere '@' is unary, and so are '!' and '&'.
                if (IsOp(r, "@") && prevSig < 0)
                    unary[size_t(n)] = 0; // the @ ... SAY command
                else if (IsOp(r, "++") || IsOp(r, "--"))
                    unary[size_t(n)] = unaryContext(prevSig) ? 1 : 2; // 1 prefix, 2 postfix
                else if (IsOp(r, "-") || IsOp(r, "+")) {
                    bool u = unaryContext(prevSig);
                    // "SAY -x": a command's word, written as a sign.
                    if (!u && prevSig >= 0 && Tok(s.Tokens[size_t(prevSig)]).Kind == K::Word && t.Gap > 0 && n + 1 < int(s.Tokens.size())
                        && s.Tokens[size_t(n + 1)].Line == r.Line && Tok(s.Tokens[size_t(n + 1)]).Gap == 0)
                        u = true;
                    unary[size_t(n)] = u ? 1 : 0;
                } else
                    unary[size_t(n)] = 1;
            }
            prevSig = n;
        }
        // Unpaired brackets leave the statement unread; Format then clears its gaps and texts.
        if (!stack.empty()) {
            s.Frozen = true; // brackets that do not pair: not read
            return;
        }
        // Gaps, token by token within each line.
        for (int n = 1; n < int(s.Tokens.size()); ++n) {
            const TokRef &a = s.Tokens[size_t(n - 1)];
            const TokRef &b = s.Tokens[size_t(n)];
            // Only gaps within a line are set; each line's start is its indentation.
            if (a.Line != b.Line)
                continue;
            const TFmtToken &ta = Tok(a);
            const TFmtToken &tb = Tok(b);
            const int orig = tb.Gap;
            int gap = -1;
            // Any blank becomes one, and none stays none.
            auto norm = [&] { return orig > 0 ? 1 : 0; };
            // The blank inside '(' follows SpaceInParentheses; inside '[' and '{' it follows
            // SpaceInBrackets.
            auto inner = [&](char open) { return open == '(' ? (O.SpaceInParentheses ? 1 : 0) : (O.SpaceInBrackets ? 1 : 0); };
            const bool opA = ta.Kind == K::Operator, opB = tb.Kind == K::Operator;
            // Next to a comment, a blank stays exactly as written, and no blank stays none.
            if (ta.Kind == K::Comment || tb.Kind == K::Comment) {
                gap = orig > 0 ? -1 : 0;
                if (tb.Kind == K::Comment && orig == 0)
                    gap = -1;
            } else if (ta.Kind == K::Other || tb.Kind == K::Other || IsOp(a, ".") || IsOp(b, ".") || IsOp(a, "\\")
                       || IsOp(b, "\\") || IsOp(a, "...") || IsOp(b, "...") || IsOp(a, "&")) {
                // Next to an Other token, '.', '\', '...' or after '&', only whether there is a
                // blank is kept, reduced to one.
                gap = orig > 0 ? 1 : 0;
                if (orig > 0 && (ta.Kind == K::Other || tb.Kind == K::Other))
                    gap = 1;
            } else if (keepCommands) {
                // A command the preprocessor did not confirm may have its own syntax, so blanks
                // are only reduced.
                gap = norm();
            } else if (ta.Kind == K::Semicolon) {
                // After a separating ';': "a := 1;b" becomes "a := 1; b".
                gap = 1;
            } else if (tb.Kind == K::Semicolon) {
                gap = norm();
            } else if (tb.Kind == K::Comma) {
                gap = 0;
            } else if (ta.Kind == K::Comma) {
                // No blank before a comma, one after it, and ",," stays tight.
                gap = tb.Kind == K::Comma ? 0 : 1;
            } else if (ta.Kind == K::Open) {
                // "()" and "{}" stay tight, and so does "{|". Otherwise the inner setting applies:
                // "f( a )".
                if (tb.Kind == K::Close)
                    gap = 0;
                else if (blockPipe[size_t(n)] == 1)
                    gap = 0;
                else
                    gap = inner(First(a));
            } else if (tb.Kind == K::Close) {
                // the } of a codeblock: a blank before it
                int depth = 0;
                char open = '(';
                bool block = false;
                // Walks back to the matching opener to learn its kind. A codeblock's '}' always
                // gets a blank, as in "{|| x }".
                for (int m = n - 1; m >= 0; --m) {
                    const TFmtToken &tm = Tok(s.Tokens[size_t(m)]);
                    if (tm.Kind == K::Close)
                        ++depth;
                    else if (tm.Kind == K::Open && depth-- == 0) {
                        open = First(s.Tokens[size_t(m)]);
                        block = open == '{' && m + 1 < int(s.Tokens.size()) && blockPipe[size_t(m + 1)] == 1;
                        break;
                    }
                }
                gap = block ? 1 : inner(open);
            } else if (blockPipe[size_t(n - 1)] == 1) {
                // "{||" stays tight for no parameters; otherwise "{| x".
                gap = blockPipe[size_t(n)] == 2 ? 0 : 1; // {|| or {| x
            } else if (blockPipe[size_t(n)] == 2) {
                // Blanks around the closing pipe: "{| x | x + 1 }".
                gap = 1;
            } else if (blockPipe[size_t(n - 1)] == 2) {
                gap = 1;
            } else if (tb.Kind == K::Open) {
                // Before '(' or '[': none after a unary operator ("-( a )"), one after a binary
                // one, and otherwise one or none as written, so "f(" stays "f(".
                if (opA)
                    gap = (unary[size_t(n - 1)] == 1) ? 0 : 1;
                else
                    gap = norm();
            } else if (IsOp(b, ":")) {
                gap = norm(); // o:m, but IF :x in WITH OBJECT keeps its blank
            } else if (IsOp(a, "->") || IsOp(b, "->") || IsOp(a, ":") || IsOp(a, "::")) {
                // Tight around '->' and after ':' or '::': "a->b", "o:m", "::x".
                gap = 0;
            } else if (IsOp(b, "::")) {
                // One blank before '::' after an operator, as in ":= ::x".
                gap = opA ? 1 : norm();
            } else if (opB && (IsOp(b, "++") || IsOp(b, "--")) && unary[size_t(n)] == 2) {
                gap = 0;
            } else if (opA && (IsOp(a, "++") || IsOp(a, "--")) && unary[size_t(n - 1)] == 1) {
                gap = 0;
            } else if (opA && (IsOp(a, "++") || IsOp(a, "--"))) {
                // After a postfix "++" or "--" comes one blank.
                gap = 1;
            } else if (opA && (IsOp(a, "!") )) {
                gap = norm();
            } else if (opA && IsOp(a, "@")) {
                // A prefix '@' sticks to its operand ("@x"); the command's '@' keeps one or no
                // blank as written.
                gap = unary[size_t(n - 1)] ? 0 : norm();
            } else if (opA && (IsOp(a, "-") || IsOp(a, "+")) && unary[size_t(n - 1)]) {
                gap = 0;
            } else if (opB && (IsOp(b, "!") || IsOp(b, "@") || ((IsOp(b, "-") || IsOp(b, "+")) && unary[size_t(n)]))) {
                // One blank before '!', '@' or a unary sign: "a:=-1" becomes "a := -1".
                gap = 1;
            } else if (opB && !IsOp(b, "|")) {
                // Binary operators get one blank on each side ("a+b" becomes "a + b"). A '|'
                // outside codeblock parameters falls through and keeps its blank as written.
                gap = 1;
            } else if (opA && !IsOp(a, "|")) {
                gap = 1;
            } else {
                gap = norm();
            }
            // A removal that JoinSafe refuses becomes a single blank instead.
            if (gap == 0 && orig > 0 && !JoinSafe(a, b))
                gap = 1;
            // Columns lined up by hand (names, :=, AS ...) stay lined up.
            if (gap == 1 && orig > 1 && O.KeepAlignment && ta.Kind != K::Open && ta.Kind != K::Comma && tb.Kind != K::Close
                && tb.Kind != K::Comma && tb.Kind != K::Open)
                gap = -1;
            // Only gaps that change are stored. A gap of the same width is still rewritten when it
            // holds a tab, so the tab becomes blanks.
            if (gap >= 0 && gap != orig)
                GapsOf(b.Line)[size_t(b.Index)] = gap;
            else if (gap >= 0 && orig > 0 && gap == orig) {
                // the same width, but a tab is written as a blank
                const TFmtLine &l = Src.Lines[size_t(b.Line)];
                // Points at the gap's bytes, just before the token.
                const char *p = Src.Bytes.constData() + l.Begin + tb.Start - orig;
                for (int c = 0; c < orig; ++c)
                    if (p[c] != ' ') {
                        GapsOf(b.Line)[size_t(b.Index)] = gap;
                        break;
                    }
            }
        }
    }

    // ---- writing ------------------------------------------------------

    QByteArray IndentText(int col) const
    {
        // Tabs for whole TabWidth steps, then blanks: column 10 with TabWidth 4 gives two tabs and
        // two blanks.
        if (O.UseTabs && O.TabWidth > 0)
            return QByteArray(col / O.TabWidth, '\t') + QByteArray(col % O.TabWidth, ' ');
        return QByteArray(col, ' ');
    }

    // Builds one output line from the source line, its new indentation, and the gaps and texts the
    // earlier steps stored.
    QByteArray LineOut(int i) const
    {
        const TFmtLine &l = Src.Lines[size_t(i)];
        const QByteArray orig = Src.LineText(l);
        // Verbatim lines and raw bodies return their exact original bytes.
        if (Verbatim[size_t(i)] || l.RawBody)
            return orig;
        QByteArray prefix;
        qsizetype from = 0;
        // The BOM stays on the first line and is not counted as indentation.
        if (i == 0 && Src.Bom) {
            prefix = orig.left(3);
            from = 3;
        }
        // A blank line keeps no blanks, only the BOM if it is there.
        if (l.LineMode == TFmtLine::Blank)
            return prefix;
        qsizetype lead = from;
        while (lead < orig.size() && (orig[lead] == ' ' || orig[lead] == '\t'))
            ++lead;
        // The new column when Layout or Format set one; otherwise the original indentation bytes.
        const QByteArray indent = Indent[size_t(i)] >= 0 ? IndentText(Indent[size_t(i)]) : orig.mid(from, lead - from);
        // A line the formatter cannot read (a string with no end takes the
        // line's last blanks into its text): every byte after its
        // indentation stays.
        if (l.Error)
            return prefix + indent + orig.mid(lead);
        // Lines without code tokens keep their bytes after the indentation, with trailing blanks
        // removed except on raw bodies.
        if (l.LineMode == TFmtLine::Raw || l.LineMode == TFmtLine::Directive || l.Tokens.empty()) {
            QByteArray body = orig.mid(lead);
            if (l.LineMode != TFmtLine::Raw || !l.RawBody) {
                while (body.endsWith(' ') || body.endsWith('\t'))
                    body.chop(1);
            }
            return prefix + indent + body;
        }
        // Code lines are rebuilt token by token. A missing entry, or an empty vector from a frozen
        // or untouched statement, means the original gap or text.
        QByteArray out = prefix + indent;
        const std::vector<int> &gaps = Gap[size_t(i)];
        const std::vector<QByteArray> &texts = Text[size_t(i)];
        for (size_t t = 0; t < l.Tokens.size(); ++t) {
            const TFmtToken &tok = l.Tokens[t];
            if (t > 0) {
                const int g = t < gaps.size() ? gaps[t] : -1;
                if (g >= 0)
                    out.append(QByteArray(g, ' '));
                else
                    out.append(orig.mid(tok.Start - tok.Gap, tok.Gap));
            }
            // A null array, so isNull can tell an unchanged token from one given new text.
            static const QByteArray none;
            const QByteArray &nt = t < texts.size() ? texts[t] : none;
            if (!nt.isNull())
                out.append(nt);
            else
                out.append(orig.mid(tok.Start, tok.Length));
        }
        // Trailing blanks are dropped, including those left before a comment that was removed.
        while (out.endsWith(' ') || out.endsWith('\t'))
            out.chop(1);
        return out;
    }
};

} // namespace

// Turns on every option that rewrites text and moves the others away from their defaults (lower
// case, more blank lines before routines, no alignment kept), so one run exercises each rewrite.
TFormatOptions TFormatOptions::AllOn()
{
    TFormatOptions o;
    o.IndentDirectives = true;
    o.IndentConditionalBlocks = true;
    o.KeywordCase = Lower;
    o.LogicalCase = Lower;
    o.NotToBang = true;
    o.NotEqualToAngle = true;
    o.CommentsToSlashes = true;
    o.MaxBlankLines = 1;
    o.BlankLinesBeforeRoutine = 2;
    o.IndentRoutineHeaders = true;
    o.KeepAlignment = false;
    return o;
}

// Lives across Format calls. AsText and RawLine point into the running Work's vectors only while
// ProcessText runs, so the callback ignores calls made at any other time.
struct TFormatter::Private
{
    TFormatOptions Options;
    TPPOptions PPOptions;
    bool UsePP = true;
    std::unique_ptr<TPreprocessor> PP;
    std::vector<char> *AsText = nullptr;
    std::vector<char> *RawLine = nullptr;
    // Per header path: whether it turns line numbers on. Each header is read only once over the
    // formatter's life.
    QHash<QString, bool> LineNumbersOn; // per header read
};

namespace {

// Does the text turn the compiler's line numbers on (#pragma linenumber,
// #pragma -l) or read them (__LINE__)? Then no line may move.
bool ReadsLineNumbers(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    auto at = [&](qsizetype i, const char *word) {
        const qsizetype n = qsizetype(strlen(word));
        return i + n <= size && qstrnicmp(data + i, word, size_t(n)) == 0;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '_' && at(i, "__line__"))
            return true;
        if ((c == 'p' || c == 'P') && at(i, "pragma")) {
            const char *nl = static_cast<const char *>(memchr(data + i, '\n', size_t(size - i)));
            const QByteArray rest = QByteArray(data + i + 6, (nl ? nl - data : size) - i - 6).toLower();
            if (rest.contains("linenumber") || rest.contains("-l"))
                return true;
        }
    }
    return false;
}

// What the preprocessor must read to tell how the lines of a range are
// read: the text with every statement outside the range's logical lines
// emptied, its line end kept (so every line keeps its number), and every
// directive, comment and stream body kept. Statements only produce code, so
// the rules, defines and conditions in force at each kept line are those of
// the whole text, and the headers read are the same ones.
QByteArray PPWindow(const TFmtSource &src, const TFormatRange &range)
{
    // Builds the text the preprocessor reads for a range: statements outside the range's logical
    // lines are emptied, while directives, comments, stream bodies and every line end stay, so
    // each line keeps its number.
    const int lines = int(src.Lines.size());
    int first = std::clamp(range.FirstLine, 0, std::max(0, lines - 1));
    int last = std::clamp(std::max(range.FirstLine, range.LastLine), first, std::max(0, lines - 1));
    // The range is widened to whole logical lines, so a statement is never cut where it continues.
    while (first > 0 && src.Lines[size_t(first)].Continued)
        --first;
    while (last + 1 < lines && src.Lines[size_t(last)].Continues)
        ++last;
    QByteArray out;
    out.reserve(src.Bytes.size());
    const auto rawBody = [&](int i) { return i >= 0 && i < lines && src.Lines[size_t(i)].RawBody; };
    qsizetype copied = 0; // bytes of src written up to here
    for (int i = 0; i < lines; ++i) {
        const TFmtLine &l = src.Lines[size_t(i)];
        // A TEXT's first and last lines open and close its stream.
        const bool keep = (i >= first && i <= last) || l.LineMode == TFmtLine::Directive || l.LineMode == TFmtLine::Raw
            || rawBody(i - 1) || rawBody(i + 1);
        if (keep)
            continue;
        const qsizetype begin = l.Begin + (i == 0 && src.Bom ? 3 : 0);
        out.append(src.Bytes.constData() + copied, begin - copied);
        copied = l.End;
    }
    out.append(src.Bytes.constData() + copied, src.Bytes.size() - copied);
    return out;
}

} // namespace

// With the preprocessor on, its options are set so that it reports only tokens and text lines back
// through the callback.
TFormatter::TFormatter(const TFormatOptions &options, const TPPOptions &preprocessor, bool usePreprocessor)
    : d(std::make_unique<Private>())
{
    d->Options = options;
    d->PPOptions = preprocessor;
    d->UsePP = usePreprocessor;
    if (usePreprocessor) {
        TPPOptions o = preprocessor;
        Private *p = d.get();
        // Only which lines gave the compiler code, and which of their
        // tokens it reads as text, are wanted: the tokens, no .ppo; a text
        // formatted again (the editor's, after a change) reads again only
        // the lines that changed.
        o.KeepTokens = true;
        o.TokensOnly = true;
        o.LineMemo = MakePPLineMemo(2);
        // Only the main text (file 0) is marked, and lines arrive counted from 1. Column 0 reports
        // a whole line passed on as text; any other column reports a token read as text.
        o.OnSourceAsText = [p](int file, int line, int column) {
            if (file != 0 || !p->AsText || line <= 0)
                return;
            std::vector<char> &v = column == 0 ? *p->RawLine : *p->AsText;
            if (size_t(line - 1) < v.size())
                v[size_t(line - 1)] = 1;
        };
        d->PP = std::make_unique<TPreprocessor>(o);
    }
}

TFormatter::~TFormatter() = default;

const TFormatOptions &TFormatter::Options() const
{
    return d->Options;
}

void TFormatter::SetOptions(const TFormatOptions &options)
{
    d->Options = options;
}

// Runs the whole pipeline on one text and returns the new text, the edits and the diagnostics. The
// preprocessor runs first because its marks freeze statements before they are read.
TFormatResult TFormatter::Format(const QString &fileName, const QByteArray &bytes, const TFormatRange &range, const QByteArray &codePage)
{
    Q_UNUSED(codePage);
    TFormatResult result;
    Work w(d->Options);
    w.Src = ReadFmtSource(bytes);
    const int lines = int(w.Src.Lines.size());
    w.AsText.assign(size_t(lines), 0);
    w.RawLine.assign(size_t(lines), 0);
    w.SeenByPP.assign(size_t(lines), 0);
    // A ^Z inside the text ends the compiler's lines where ours do not.
    const qsizetype eof = bytes.indexOf('\x1a');
    const bool oddEnd = eof >= 0 && eof < bytes.size() - 1;
    bool fixedLines = ReadsLineNumbers(bytes);
    if (d->PP && !oddEnd) {
        d->AsText = &w.AsText;
        d->RawLine = &w.RawLine;
        // With a range, the preprocessor reads the window text, whose lines keep their numbers, so
        // its marks apply to the same lines.
        const TPPResult pp = d->PP->ProcessText(fileName, range.FirstLine >= 0 ? PPWindow(w.Src, range) : bytes);
        d->AsText = d->RawLine = nullptr;
        // Headers under the compiler's include folder are skipped, and each other header is read
        // up to 16 MiB once and cached. Any one that turns line numbers on keeps every line in its
        // place.
        for (qsizetype k = 1; k < pp.Files.size() && !fixedLines; ++k) {
            const QString &path = pp.Files[k];
            if (!d->PPOptions.CompilerInclude.isEmpty() && path.startsWith(d->PPOptions.CompilerInclude))
                continue;
            auto it = d->LineNumbersOn.find(path);
            if (it == d->LineNumbersOn.end()) {
                QFile f(path);
                it = d->LineNumbersOn.insert(path, f.open(QIODevice::ReadOnly) && ReadsLineNumbers(f.read(16 << 20)));
            }
            fixedLines = *it;
        }
        // A line counts as seen when the preprocessor emitted a token from it in the main file.
        for (const TPPOutToken &t : pp.Tokens)
            if (t.Kind != TPPKind::Eol && t.File == 0 && t.Line > 0 && t.Line <= lines)
                w.SeenByPP[size_t(t.Line - 1)] = 1;
        w.HavePP = !d->PPOptions.CompilerInclude.isEmpty();
    }
    if (oddEnd) {
        w.Diags.push_back({0, QCoreApplication::translate("vorn::TFormatter", "O arquivo tem um caractere de fim (^Z) antes do fim; fica como está")});
        result.Text = bytes;
        result.Diagnostics = std::move(w.Diags);
        return result;
    }
    w.Gap.resize(size_t(lines));
    w.Text.resize(size_t(lines));
    w.Split();
    // Statements touching a text line or a raw line from the preprocessor, or a line the lexer
    // could not read, are frozen; each unreadable line also adds a diagnostic.
    for (Statement &s : w.Stmts) {
        for (int i = s.FirstLine; i <= s.LastLine; ++i) {
            if (w.AsText[size_t(i)] || w.RawLine[size_t(i)])
                s.Frozen = true;
            if (w.Src.Lines[size_t(i)].Error) {
                s.Frozen = true;
                w.Diag(i, QCoreApplication::translate("vorn::TFormatter", "Linha que o formatador não lê (string sem o fecho ou caractere inválido); fica como está"));
            }
        }
    }
    w.Collect();
    // The range is set before Layout, which uses it to stop early and to limit case changes.
    if (range.FirstLine >= 0) {
        w.RangeFirst = range.FirstLine;
        w.RangeLast = std::max(range.FirstLine, range.LastLine);
    }
    w.Layout();
    // Lines the preprocessor passed on as text (a stream or C code of a
    // rule the formatter does not know): every byte stays; their words
    // still count for the blocks around them.
    for (int i = 0; i < lines; ++i)
        if (w.RawLine[size_t(i)] && w.Src.Lines[size_t(i)].LineMode != TFmtLine::Raw)
            w.Verbatim[size_t(i)] = 1;
    // A range: the statements outside it keep their bytes, their blanks
    // are not worked out.
    const int rangeFirst = range.FirstLine, rangeLast = std::max(range.FirstLine, range.LastLine);
    // Spaces each statement that is neither verbatim nor outside the range.
    for (size_t si = 0; si < w.Stmts.size(); ++si) {
        Statement &s = w.Stmts[si];
        if (w.Verbatim[size_t(s.FirstLine)])
            continue;
        if (rangeFirst >= 0 && (s.LastLine < rangeFirst || s.FirstLine > rangeLast))
            continue;
        // True only when the preprocessor's marks are trusted and every code line of the statement
        // was seen by it.
        bool seen = w.HavePP;
        for (int i = s.FirstLine; i <= s.LastLine && seen; ++i)
            if (!w.SeenByPP[size_t(i)] && w.Src.Lines[size_t(i)].LineMode == TFmtLine::Code)
                seen = false;
        // A command-like statement gets full spacing only when the preprocessor confirmed all its
        // lines; otherwise its blanks are just reduced.
        const bool keep = w.Infos[si].CommandLike && !seen;
        w.Space(s, keep);
        // Space may have frozen the statement (unpaired brackets). Its stored gaps and texts are
        // dropped, and its continued lines lose any new indentation.
        if (s.Frozen) {
            // Not read: its bytes stay, and its continued lines' places.
            for (int i = s.FirstLine; i <= s.LastLine; ++i) {
                w.Gap[size_t(i)].clear();
                w.Text[size_t(i)].clear();
                if (i > s.FirstLine)
                    w.Indent[size_t(i)] = -1;
            }
        }
    }
    // Continued lines: where they were against their statement's first line.
    for (const Statement &s : w.Stmts) {
        if (s.Frozen || w.Verbatim[size_t(s.FirstLine)] || w.Indent[size_t(s.FirstLine)] < 0)
            continue;
        // Continued lines keep their offset from the first line: a first line moved from column 4
        // to 6, with a continuation at 10, puts the continuation at 12. A continuation not to the
        // right of the first line goes to 6 + ContinuationIndent.
        const int base = w.VisualIndent(s.FirstLine);
        const int now = w.Indent[size_t(s.FirstLine)];
        for (int i = s.FirstLine + 1; i <= s.LastLine; ++i) {
            const TFmtLine &l = w.Src.Lines[size_t(i)];
            if (l.LineMode != TFmtLine::Code)
                continue;
            const int off = w.VisualIndent(i) - base;
            w.Indent[size_t(i)] = off > 0 ? now + off : now + d->Options.ContinuationIndent;
        }
    }
    // Comment lines and lines the statements skipped: with the code around.
    // (Layout gave the first line of each statement its place; a line of
    // comments only is a statement too.)

    // The new lines, each with the original line it comes from (-1: added).
    // Kept: the original line as it stands (its bytes are not copied).
    struct Out
    {
        // The original line it comes from, or -1 for a blank line added here.
        int From;
        QByteArray Text;
        QByteArray Eol;
        // An out-of-range line: its text is read from the source when written, so it is not
        // copied.
        bool Kept = false;
    };
    std::vector<Out> out;
    out.reserve(size_t(lines) + 8);
    const bool ranged = range.FirstLine >= 0;
    // Without a range, every line is in range.
    auto inRange = [&](int i) { return !ranged || (i >= range.FirstLine && i <= std::max(range.FirstLine, range.LastLine)); };
    // The line end used for added lines is the one most lines use; a tie, or a text with no line
    // ends, gives "\n".
    const QByteArray eol = [&] {
        int crlf = 0, lf = 0;
        for (const TFmtLine &l : w.Src.Lines)
            (l.Eol == "\r\n" ? crlf : lf) += l.Eol.isEmpty() ? 0 : 1;
        return crlf > lf ? QByteArray("\r\n") : QByteArray("\n");
    }();
    TFormatOptions o = d->Options;
    // When line numbers matter, no blank line may be removed or added.
    if (fixedLines)
        o.MaxBlankLines = o.BlankLinesBeforeRoutine = -1;
    int blanks = 0;
    int lastCode = -1; // the last line of code written
    for (int i = 0; i < lines; ++i) {
        const TFmtLine &l = w.Src.Lines[size_t(i)];
        // Only lines in range and not verbatim may be dropped or have blank lines put before them.
        const bool free = inRange(i) && !w.Verbatim[size_t(i)];
        // Blank lines inside a continued statement, and a first line holding only a BOM, do not
        // count as blank.
        const bool blank = l.LineMode == TFmtLine::Blank && !l.Continued && !(i == 0 && w.Src.Bom);
        if (blank) {
            ++blanks;
            // With MaxBlankLines 2, the third blank line in a row and any after it are left out.
            if (free && o.MaxBlankLines >= 0 && blanks > o.MaxBlankLines)
                continue;
        }
        // Before a routine header, adds blank lines so at least BlankLinesBeforeRoutine separate
        // it from earlier code.
        if (!blank && free && w.RoutineLine[size_t(i)] && o.BlankLinesBeforeRoutine > 0 && lastCode >= 0) {
            // Before the comments that lead into the routine.
            size_t at = out.size();
            int have = 0;
            // Steps back over the comment lines directly above the header, so the blank lines go
            // above those comments.
            while (at > 0 && out[at - 1].From >= 0) {
                const TFmtLine &pl = w.Src.Lines[size_t(out[at - 1].From)];
                const bool commentOnly = pl.LineMode == TFmtLine::Code && !pl.Tokens.empty()
                    && std::all_of(pl.Tokens.begin(), pl.Tokens.end(), [](const TFmtToken &t) { return t.Kind == K::Comment; });
                if (commentOnly && have == 0)
                    --at;
                else
                    break;
            }
            // For a kept line, the source's own bytes decide whether it is empty.
            const auto empty = [&](const Out &x) {
                if (!x.Kept)
                    return x.Text.isEmpty();
                const TFmtLine &kl = w.Src.Lines[size_t(x.From)];
                return kl.End == kl.Begin;
            };
            while (at > 0 && out[at - 1].From >= 0 && empty(out[at - 1])
                   && w.Src.Lines[size_t(out[at - 1].From)].LineMode == TFmtLine::Blank) {
                --at;
                ++have;
            }
            // Blank lines are added only after a line of code that belongs to a statement, not at
            // the top of the file or after a directive.
            const bool afterCode = at > 0 && out[at - 1].From >= 0
                && w.Src.Lines[size_t(out[at - 1].From)].LineMode == TFmtLine::Code && w.StmtOfLine[size_t(out[at - 1].From)] >= 0;
            // Adds only the missing ones: with 1 wanted and none there, one empty line is
            // inserted. The line after the insertion point must be in range.
            if (afterCode && have < o.BlankLinesBeforeRoutine && (at == out.size() || out[at].From < 0 || inRange(out[at].From)))
                out.insert(out.begin() + qsizetype(at), size_t(o.BlankLinesBeforeRoutine - have), Out{-1, QByteArray(), eol});
        }
        if (!blank)
            blanks = 0;
        if (l.LineMode == TFmtLine::Code)
            lastCode = i;
        // Out-of-range lines are kept as they stand and cannot become edits.
        if (inRange(i))
            out.push_back({i, w.LineOut(i), l.Eol, false});
        else
            out.push_back({i, QByteArray(), l.Eol, true});
    }
    // A line added after the last one, which had no end, needs one.
    for (size_t k = 0; k + 1 < out.size(); ++k)
        if (out[k].Eol.isEmpty())
            out[k].Eol = eol;
    // Edits: runs of original lines whose text changed, lines removed or
    // lines added before them.
    const auto textOf = [&](const Out &x) -> QByteArrayView {
        if (!x.Kept)
            return x.Text;
        const TFmtLine &l = w.Src.Lines[size_t(x.From)];
        return QByteArrayView(w.Src.Bytes.constData() + l.Begin, l.End - l.Begin);
    };
    // Original lines that an edit must replace.
    std::vector<char> touched(size_t(lines), 0);
    std::vector<int> firstOut(size_t(lines), -1); // the first out line an original line's edit writes
    {
        // An original line missing from the output was removed. A present line is touched when
        // added lines come before it, when its line end changed, or when its text differs from the
        // source.
        int next = 0;
        int pendingFrom = -1; // the first added line waiting for its original line
        for (int k = 0; k < int(out.size()); ++k) {
            const Out &x = out[size_t(k)];
            if (x.From < 0) {
                if (pendingFrom < 0)
                    pendingFrom = k;
                continue;
            }
            for (; next < x.From; ++next)
                touched[size_t(next)] = 1; // removed
            const TFmtLine &l = w.Src.Lines[size_t(x.From)];
            if (pendingFrom >= 0 || x.Eol != l.Eol || (!x.Kept && textOf(x) != QByteArrayView(w.Src.Bytes.constData() + l.Begin, l.End - l.Begin)))
                touched[size_t(x.From)] = 1;
            // An edit for this line also writes the added lines that come just before it.
            firstOut[size_t(x.From)] = pendingFrom >= 0 ? pendingFrom : k;
            pendingFrom = -1;
            next = x.From + 1;
        }
        // Original lines after the last one written count as removed.
        for (; next < lines; ++next)
            touched[size_t(next)] = 1;
    }
    result.Text.reserve(bytes.size() + 64);
    for (const Out &x : out) {
        result.Text += textOf(x);
        result.Text += x.Eol;
    }
    // The out lines of original line i: from firstOut[i] to its own.
    std::vector<int> ownOut(size_t(lines), -1);
    for (int k = 0; k < int(out.size()); ++k)
        if (out[size_t(k)].From >= 0)
            ownOut[size_t(out[size_t(k)].From)] = k;
    for (int i = 0; i < lines;) {
        if (!touched[size_t(i)]) {
            ++i;
            continue;
        }
        TFormatEdit e;
        e.FirstLine = i;
        while (i < lines && touched[size_t(i)]) {
            if (ownOut[size_t(i)] >= 0)
                for (int k = firstOut[size_t(i)]; k <= ownOut[size_t(i)]; ++k) {
                    e.Text += textOf(out[size_t(k)]);
                    e.Text += out[size_t(k)].Eol;
                }
            ++i;
        }
        e.LineCount = i - e.FirstLine;
        result.Edits.push_back(std::move(e));
    }
    // Diagnostics come out in line order, whichever step found them.
    std::sort(w.Diags.begin(), w.Diags.end(), [](const TFormatDiagnostic &a, const TFormatDiagnostic &b) { return a.Line < b.Line; });
    result.Diagnostics = std::move(w.Diags);
    return result;
}

// Builds a formatter for a single call; nothing is kept between calls, so every header is read
// again each time.
TFormatResult FormatSource(const QString &fileName, const QByteArray &bytes, const TFormatOptions &options, const TPPOptions &preprocessor,
                           const TFormatRange &range)
{
    TFormatter f(options, preprocessor);
    return f.Format(fileName, bytes, range);
}

} // namespace vorn
