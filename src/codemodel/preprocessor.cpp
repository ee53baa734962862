/*
 * Runs Harbour's preprocessor over a file. Lines are read into tokens one logical line at a time;
 * directives add #define, #translate and #command rules or steer #if, #include and text blocks;
 * each other command is rewritten by defines, translates and commands until none matches, then
 * written out with a map from output places to source places. TPreprocessorPrivate holds the
 * state: ProcessText resets it, copies in the compiler's standard rules (read once per folder),
 * adds the built-in defines, and Run works through the stack of open files. With a TPPLineMemo,
 * lines that read the same as in the file's last run have their tokens reused.
 */
#include "codemodel/preprocessor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <mutex>

namespace vorn {

namespace {

using K = TPPKind;

// How rule words compare (ValueEqual, TokenEqual): CmpCase byte for byte, used by #define and the
// Y forms; CmpStd without case, the X forms; CmpDbase without case and with abbreviations, the
// plain forms and directive names. There a word of four or more letters may stand for a longer
// one: FUNC matches FUNCTION, while FUN does not.
enum CmpMode { CmpCase, CmpStd, CmpDbase };

// Substitutions in a row at one place before a rule counts as circular
// (beyond one per rule of its kind), as the compiler counts them.
constexpr int kMaxRepeats = 128;

inline bool IsFirstId(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsNextId(char c)
{
    return IsFirstId(c) || (c >= '0' && c <= '9');
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Bytes from 128 up, UTF-8 sequences among them, are lexed as runs of Text tokens and never start
// a name.
inline bool IsTextChar(char c)
{
    return static_cast<unsigned char>(c) >= 128;
}
// Control bytes and DEL; GetLine reports each as an invalid character, blanks and tabs having been
// taken by their own branch first.
inline bool IsIllegal(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
inline bool IsTrue(char c)
{
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
inline bool IsFalse(char c)
{
    return c == 'F' || c == 'f' || c == 'N' || c == 'n';
}

// Source is the spelling looked for in the text (its letters compared without case), Length its
// bytes, Value the text the token carries on and Kind its kind.
struct OperatorDef
{
    const char *Source;
    int Length;
    const char *Value;
    K Kind;
};

// Longest first where one begins another; .NOT. is written as !.
const OperatorDef kOperators[] = {
    {".NOT.", 5, "!", K::Not}, {".AND.", 5, ".AND.", K::And}, {".OR.", 4, ".OR.", K::Or},
    {"...", 3, "...", K::Epsilon}, {"**=", 3, "^=", K::ExpEq}, {"**", 2, "^", K::Power},
    {"++", 2, "++", K::Inc}, {"--", 2, "--", K::Dec}, {"==", 2, "==", K::Equal},
    {":=", 2, ":=", K::Assign}, {"+=", 2, "+=", K::PlusEq}, {"-=", 2, "-=", K::MinusEq},
    {"*=", 2, "*=", K::MultEq}, {"/=", 2, "/=", K::DivEq}, {"%=", 2, "%=", K::ModEq},
    {"^=", 2, "^=", K::ExpEq}, {"<=", 2, "<=", K::Le}, {">=", 2, ">=", K::Ge},
    {"!=", 2, "<>", K::Ne}, {"<>", 2, "<>", K::Ne}, {"->", 2, "->", K::Alias},
    {"@", 1, "@", K::Reference}, {"(", 1, "(", K::LeftPB}, {")", 1, ")", K::RightPB},
    {"[", 1, "[", K::LeftSB}, {"]", 1, "]", K::RightSB}, {"{", 1, "{", K::LeftCB},
    {"}", 1, "}", K::RightCB}, {",", 1, ",", K::Comma}, {"\\", 1, "\\", K::Backslash},
    {"|", 1, "|", K::Pipe}, {".", 1, ".", K::Dot}, {"&", 1, "&", K::Ampersand},
    {":", 1, ":", K::Send}, {"!", 1, "!", K::Not}, {"=", 1, "=", K::Eq},
    {"<", 1, "<", K::Lt}, {">", 1, ">", K::Gt}, {"#", 1, "#", K::Hash},
    {"$", 1, "$", K::In}, {"+", 1, "+", K::Plus}, {"-", 1, "-", K::Minus},
    {"*", 1, "*", K::Mult}, {"/", 1, "/", K::Div}, {"%", 1, "%", K::Mod},
    {"^", 1, "^", K::Power},
};

// Entries are tried in table order, so a longer spelling listed before its prefix wins: with **=
// in the text, **= is found before ** and *, and the token carries ^=. The rest of the spelling is
// compared without case, so .and. gives the same token as .AND.; p must hold at least one byte,
// and GetLine only asks with one left.
const OperatorDef *FindOperator(const char *p, qsizetype len)
{
    // Only the dotted words have letters; the first character rules out
    // nearly every entry before a comparison.
    const char first = p[0];
    for (const OperatorDef &op : kOperators) {
        if (op.Source[0] != first || op.Length > len)
            continue;
        if (op.Length == 1 || qstrnicmp(op.Source + 1, p + 1, op.Length - 1) == 0)
            return &op;
    }
    return nullptr;
}

// After a value (a name, a literal, a macro or a closing bracket) a [ reads as an index; after
// anything else it may open a string. The answer becomes PPCanQuote's quote argument.
bool CanQuoteAfter(K k)
{
    return k != K::Keyword && k != K::MacroVar && k != K::MacroText && k != K::RightPB && k != K::RightSB
        && k != K::RightCB && k != K::String && k != K::Number && k != K::Date && k != K::Timestamp
        && k != K::Logical;
}

bool IsCloseBr(K k)
{
    return k == K::RightPB || k == K::RightSB || k == K::RightCB;
}
bool IsOpenBr(K k)
{
    return k == K::LeftPB || k == K::LeftSB || k == K::LeftCB;
}
// Kinds that may stand between operands. SkipExp ends an expression where two tokens meet of which
// neither can join, as in two names side by side or a number followed by a string: a new
// expression begins there.
bool CanJoin(K k)
{
    return !IsCloseBr(k) && k != K::Keyword && k != K::MacroVar && k != K::MacroText && k != K::Text
        && k != K::String && k != K::Number && k != K::Date && k != K::Timestamp && k != K::Logical;
}
// ++ and -- are passed over when SkipExp remembers the token before, so in a++ b the expression
// still ends after a++.
bool IsNeutral(K k)
{
    return k == K::Dec || k == K::Inc;
}

// Does the line (its bytes from n on) start the given words, then end or
// go on with ';' or a comment? Gives where the words end.
bool HasCommand(const char *p, qsizetype len, qsizetype &at, std::initializer_list<const char *> words)
{
    // Each word must follow the blanks after the one before, compared without case; `at` is set
    // only when the whole test succeeds.
    qsizetype n = 0;
    for (const char *w : words) {
        const qsizetype wl = qstrlen(w);
        while (n < len && IsBlank(p[n]))
            ++n;
        if (n + wl > len || qstrnicmp(w, p + n, wl) != 0)
            return false;
        n += wl;
        // A word ending in a letter or digit must not run into another name character: the line
        // ENDTEXTX is no ENDTEXT.
        if (n < len && (IsNextId(w[wl - 1]) || IsTextChar(w[wl - 1])) && (IsNextId(p[n]) || IsTextChar(p[n])))
            return false;
    }
    while (n < len && IsBlank(p[n]))
        ++n;
    // A // or && comment after the words counts as the line's end, so at goes to len.
    if (n + 1 < len && (p[n] == '/' || p[n] == '&') && p[n] == p[n + 1])
        n = len;
    if (n == len || p[n] == ';' || (n + 1 < len && p[n] == '/' && p[n + 1] == '*')) {
        at = n;
        return true;
    }
    return false;
}


// Escape sequences of e"..." strings.
QByteArray RemoveEscapes(const char *p, qsizetype len)
{
    QByteArray out;
    out.reserve(len);
    for (qsizetype i = 0; i < len; ++i) {
        char c = p[i];
        if (c == '\\' && i + 1 < len) {
            c = p[++i];
            switch (c) {
            case 'r': c = '\r'; break;
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'v': c = '\v'; break;
            case 'a': c = '\a'; break;
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                int v = c - '0';
                int k = 1;
                while (k < 3 && i + 1 < len && p[i + 1] >= '0' && p[i + 1] <= '7') {
                    v = v * 8 + (p[++i] - '0');
                    ++k;
                }
                c = static_cast<char>(v);
                break;
            }
            case 'x': {
                int v = 0, k = 0;
                while (k < 2 && i + 1 < len && IsHex(p[i + 1])) {
                    const char h = p[++i];
                    v = v * 16 + (IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
                    ++k;
                }
                c = static_cast<char>(v);
                break;
            }
            default: break;
            }
        }
        out.append(c);
    }
    return out;
}

bool ValueEqual(const TPPToken &token, const QByteArray &value, CmpMode mode)
{
    // tv is the line's token, value the pattern's word; an empty token equals nothing. CmpCase
    // compares tv byte for byte with the start of value, which TokenEqual makes the whole of it by
    // checking lengths first. CmpDbase lets a keyword, string or text of four or more bytes match
    // value or its beginning, without case; every other case needs the same length, compared
    // without case.
    const QByteArray &tv = token.Value;
    if (tv.isEmpty())
        return false;
    if (mode == CmpCase)
        return tv.size() <= value.size() && memcmp(value.constData(), tv.constData(), tv.size()) == 0;
    if (mode == CmpDbase && tv.size() >= 4 && (token.Kind == K::Keyword || token.Kind == K::String || token.Kind == K::Text))
        return qstrnicmp(value.constData(), value.size(), tv.constData(), tv.size()) == 0
            || (tv.size() <= value.size() && qstrnicmp(value.constData(), tv.constData(), tv.size()) == 0);
    return value.size() == tv.size() && qstrnicmp(value.constData(), tv.constData(), tv.size()) == 0;
}

bool TokenEqual(const TPPToken &token, const TPPToken &match, CmpMode mode)
{
    // Same kind, then the same length, except under CmpDbase, where a line word of at least four
    // bytes may be shorter than a pattern word of more than four: pattern CLEAR accepts CLEA,
    // while pattern NOTE needs NOTE whole.
    return token.Kind == match.Kind
        && (token.Value.size() == match.Value.size()
            || (mode == CmpDbase && match.Value.size() > 4 && token.Value.size() >= 4 && match.Value.size() > token.Value.size()))
        && ValueEqual(token, match.Value, mode);
}

bool ValueIs(const TPPToken &token, const char *word, CmpMode mode)
{
    // A token against a word written in this code; with CmpDbase, ValueIs(kw, "DEFINE", CmpDbase)
    // takes #defi as well.
    return ValueEqual(token, QByteArray::fromRawData(word, qstrlen(word)), mode);
}

// The captures of one result marker while a rule is applied: Results holds, for each capture, the
// [first, next) span of tokens in the line, and Matches their count.
struct Marker
{
    // Cleared when the marker appears in the result outside an optional clause; AddResult then
    // refuses a second capture, which fails the match (PatternMatch's overflow).
    bool CanRepeat = true;
    int Matches = 0;
    std::vector<std::pair<int, int>> Results; // [first, next) in the line
};

// A #define, #translate or #command rule: the match pattern with its markers, the result with its
// markers, and the captures of the try under way.
struct Rule
{
    CmpMode Mode = CmpStd;
    TPPTokens Match;
    TPPTokens Result;
    std::vector<Marker> Markers;
    // From the compiler's standard headers: Replace records no use of such a rule.
    bool Standard = false;
    // Where the last full match ended in the line; Replace erases the tokens from the rule's first
    // up to here.
    int NextExpr = 0;
    // The first token's key (see FastRuleKey; 0 for any): rules are tried
    // only on tokens that can start them.
    quint32 Fast = 0;
    // The first token's key (see RuleKey): rules are tried only on tokens
    // that can start them.
    QByteArray Key;
    // Run after every replacement and every failed capture pass, so no capture carries into the
    // next try.
    void ClearResults()
    {
        for (Marker &m : Markers) {
            m.Matches = 0;
            m.Results.clear();
        }
    }
};

// Strings for Rule::Key: a keyword's first four letters in upper case, any other token's kind as a
// number.
QByteArray TokenKey(const TPPToken &t)
{
    if (t.Kind == K::Keyword)
        return t.Value.left(4).toUpper();
    return QByteArray::number(static_cast<int>(t.Kind));
}

// The same key as a number, made without allocating (it is asked for every
// token of every line): a keyword's first four letters in upper case, or
// the kind of any other token; 0 for none.
quint32 FastTokenKey(const TPPToken &t)
{
    // Other kinds carry 0xFF in the top byte over their kind. A keyword packs up to four
    // upper-cased bytes, the first in the low byte, so DEFINE gets the key of DEFI and every word
    // starting DEFI shares it. The lexer's name bytes are ASCII, below 0x80, so the two forms do
    // not meet.
    if (t.Kind != K::Keyword)
        return 0xFF000000u | static_cast<quint32>(t.Kind);
    quint32 key = 0;
    const qsizetype n = std::min<qsizetype>(4, t.Value.size());
    for (qsizetype i = 0; i < n; ++i) {
        char c = t.Value.at(i);
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        key |= quint32(static_cast<unsigned char>(c)) << (8 * i);
    }
    // An empty keyword gets a key of its own, since 0 means a rule tried on any token.
    return key ? key : 0xFE000000u;
}

QByteArray RuleKey(const TPPTokens &match)
{
    // A pattern that begins with a literal token is keyed by it; one that begins with a marker or
    // an optional clause (kinds from MRegular on) gets no key.
    if (match.empty())
        return {};
    const TPPToken &t = match.front();
    if (t.Kind == K::Keyword || !(static_cast<int>(t.Kind) >= static_cast<int>(K::MRegular)))
        return TokenKey(t);
    return {}; // a marker: any token
}

quint32 FastRuleKey(const TPPTokens &match)
{
    // The number form of RuleKey: 0 makes NewDirective set TranslateAny or CommandAny, so the rule
    // is tried at every token.
    if (match.empty())
        return 0;
    const TPPToken &t = match.front();
    if (t.Kind == K::Keyword || !(static_cast<int>(t.Kind) >= static_cast<int>(K::MRegular)))
        return FastTokenKey(t);
    return 0;
}

// One file being read: the main text, an included file, or a scratch text LexText lexes (Id -1).
// The stack owns it.
struct SourceFile
{
    // Index into Out->Files; tokens, map entries and regions name the file by it.
    int Id = -1;
    QString Name;   // as the #line lines give it
    QString Path;   // absolute
    QByteArray Data;
    // The next byte to read; the file is done once it reaches Data's size.
    qsizetype Pos = 0;
    // The lines read so far, so the number of the line read last; GetLine takes back the extra
    // lines of extended blocks (see Shift).
    int CurrentLine = 0;
    // The output's line for this file so far: MoveCommand and DumpEnd write blank lines until it
    // reaches the line of what comes next, unless a #line is due.
    int LastLine = 1;
    // A #line is to be written before the next output, as after entering the file or coming back
    // to it from an include.
    bool GenLineInfo = false;
    bool Eof() const { return Pos >= Data.size(); }
    // The tokens of the logical line not yet written: commands leave from its front one at a time,
    // and rules may make it longer.
    TPPTokens Pending;
    // The line the front command of Pending is written at.
    int PendingLine = 0;
    // The pending commands came out of a rule (a rule that writes rules).
    bool MadeByRule = false;
    // The compiler counts a line of an extended code block again for the
    // line end each leaves in the block, and its line numbers run behind
    // the file's by as many (CurrentLine follows it, for __LINE__ and the
    // #line lines): the lines it is behind, and by how many it was behind
    // when the pending line was read. Token places are the file's lines.
    int Shift = 0;
    int PendingShift = 0;
};

enum StreamMode { StreamOff, StreamComment, StreamDumpC, StreamClipper, StreamPrg, StreamC };

} // namespace

// Errors and fatal diagnostics; warnings are not counted.
int TPPResult::ErrorCount() const
{
    int n = 0;
    for (const TPPDiagnostic &d : Diagnostics)
        n += d.Level != TPPDiagnostic::Warning;
    return n;
}

// The value is read in the local 8-bit encoding and split at every ; and every :, empty parts
// dropped.
QStringList PPSplitIncludeVariable(const QByteArray &value)
{
    QStringList out;
    const QString text = QString::fromLocal8Bit(value);
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[;:]")), Qt::SkipEmptyParts))
        out.append(part);
    return out;
}

// ---- lines kept from a file's last run --------------------------------------

namespace {

// One logical line of a file's last run: the bytes it was read from, how far
// it moved the reading, and the tokens it gave, their lines counted from the
// line before its first.
struct MemoLine
{
    // The physical lines the logical line took, their line ends included; reuse needs the text at
    // Pos to begin with exactly these bytes.
    QByteArray Bytes;
    quint64 State = 0; // the directives read before it
    bool EscapedStrings = false;
    int Lines = 0; // added to the file's current line
    int Shift = 0; // added to the file's line shift
    // It was read up to the file's end: a continued line (";" on its last
    // line) ended there, and reads on where the text goes on.
    bool AtEnd = false;
    // The tokens it wrote, their lines counted from the line before its first (base in ReuseLine
    // and CloseCandidate).
    std::vector<TPPOutToken> Out;
    std::vector<TPPRuleUse> RuleUses; // lines counted as Out's
    std::vector<std::pair<int, int>> AsText; // places told OnSourceAsText, likewise
};

// A file's lines by a hash of the state and the first line's bytes.
using MemoLines = QHash<quint64, std::shared_ptr<const MemoLine>>;

} // namespace

// Memo lines of the latest files, shared behind one mutex by runs that may be on different
// threads. A run takes its path's lines out for its whole length and gives the new ones back at
// its end. A path's first run keeps nothing: only a path met before, among the last 64 remembered,
// gets a new memo.
class TPPLineMemo
{
public:
    // At least one file is kept, whatever count is asked for.
    explicit TPPLineMemo(int files)
        : m_capacity(std::max(1, files))
    {
    }

    // The lines of the path's last run, taken out while a run reads them;
    // `keep` says whether this run keeps its lines (from the path's second
    // run on).
    std::shared_ptr<MemoLines> Take(const QString &path, bool &keep)
    {
        std::lock_guard lock(m_lock);
        for (auto it = m_files.begin(); it != m_files.end(); ++it) {
            if (it->first == path) {
                std::shared_ptr<MemoLines> lines = std::move(it->second);
                m_files.erase(it);
                keep = true;
                return lines;
            }
        }
        // A path not seen before is remembered, the oldest of 64 forgotten, and keeps nothing this
        // run.
        keep = std::find(m_seen.begin(), m_seen.end(), path) != m_seen.end();
        if (!keep) {
            m_seen.push_back(path);
            if (m_seen.size() > 64)
                m_seen.pop_front();
        }
        return {};
    }

    void Give(const QString &path, std::shared_ptr<MemoLines> lines)
    {
        std::lock_guard lock(m_lock);
        m_files.emplace_back(path, std::move(lines));
        // Past capacity the oldest file's lines are dropped.
        if (int(m_files.size()) > m_capacity)
            m_files.pop_front();
    }

private:
    std::mutex m_lock;
    const int m_capacity;
    std::deque<std::pair<QString, std::shared_ptr<MemoLines>>> m_files; // the latest last
    std::deque<QString> m_seen;
};

std::shared_ptr<TPPLineMemo> MakePPLineMemo(int files)
{
    return std::make_shared<TPPLineMemo>(files);
}

namespace {

// Folds a directive line's tokens, kind and text, into the running state. Memo lines carry the
// state they were read under and are reused only under the same one, so each directive read before
// a line, and their order, sets it apart.
quint64 MixState(quint64 state, const TPPTokens &line)
{
    for (const TPPToken &t : line) {
        state = (state ^ quint64(t.Kind)) * 1099511628211ull;
        state = qHashBits(t.Value.constData(), size_t(t.Value.size()), size_t(state)) * 1099511628211ull + 1;
    }
    return state;
}

} // namespace

// All the state of a preprocessor's runs; the standard rules and the memo outlast a run, and
// ProcessText resets what a run depends on before it starts.
class TPreprocessorPrivate
{
public:
    TPPOptions Options;
    // The result being filled, set only inside ProcessText; Diag and every writer push to it.
    TPPResult *Out = nullptr;
    // The open files, the main one at the bottom; File is the top one, not owned.
    std::vector<std::unique_ptr<SourceFile>> Stack;
    SourceFile *File = nullptr;

    // Keyed by the name as written: defines compare with case, so Foo and FOO are two defines, and
    // a new #define of a name replaces the old one.
    QHash<QByteArray, Rule> Defines;
    // A filter in front of Defines, asked for every word of every line: a
    // clear bit says no #define has the name (a set one may be wrong; names
    // #undefined keep theirs).
    std::vector<quint64> DefineFilter = std::vector<quint64>(1024);
    static quint32 DefineBit(const QByteArray &name)
    {
        // FNV-1a of the whole name: the standard rules and a program's
        // headers define hundreds of names, many alike at their ends.
        quint32 h = 2166136261u;
        for (const char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        // The high half is folded into the low one before 16 bits are taken.
        return (h ^ (h >> 16)) & 0xFFFFu;
    }
    void NoteDefine(const QByteArray &name)
    {
        const quint32 bit = DefineBit(name);
        // bit >> 6 picks one of the 1024 words and bit & 63 the bit in it, 65536 bits in all; e.g.
        // a bit value of 70 sets bit 6 of word 1.
        DefineFilter[bit >> 6] |= quint64(1) << (bit & 63);
    }
    bool MayBeDefine(const QByteArray &name) const
    {
        const quint32 bit = DefineBit(name);
        return DefineFilter[bit >> 6] & (quint64(1) << (bit & 63));
    }
    void RebuildDefineFilter()
    {
        // Needed whenever Defines is replaced as a whole (a run's start, the standard rules copied
        // in), so names no longer there stop setting bits.
        std::fill(DefineFilter.begin(), DefineFilter.end(), 0);
        for (auto it = Defines.cbegin(); it != Defines.cend(); ++it)
            NoteDefine(it.key());
    }
    // In the order read and tried from the last back, so a later rule shadows an earlier one where
    // both match. Each rule's Fast key is in its Keys set; Any says some rule has none and must be
    // tried at every token.
    std::vector<Rule> Translations, Commands;
    QSet<quint32> TranslateKeys, CommandKeys;
    bool TranslateAny = false, CommandAny = false;

    // The CondCompile in force before each open #if, restored by its #endif.
    std::vector<int> CondStack;
    int CondCompile = 0; // 0 on, 1 off by this branch (else may turn it on), 2 off by an outer one

    // Lexer state of one logical line.
    StreamMode Stream = StreamOff;
    QByteArray DumpBuffer;
    int DumpLine = 0;
    // The calls a text or stream block makes: FuncOut for the text (an RStrDump token where it
    // goes), FuncEnd at the block's end.
    TPPTokens FuncOut, FuncEnd;
    QByteArray StreamBuffer;
    bool EscStr = false;
    // Substitutions made on the command being processed, against Options.MaxCycles; a circular
    // rule sets it past the maximum to stop the work.
    int Cycle = 0;
    // Tokens looked at for the commands rules added to the logical line
    // being read, against kMaxLineWork.
    qint64 LineWork = 0;
    static constexpr qint64 kMaxLineWork = qint64(1) << 24;
    // Commands read on it beyond those the source wrote, against
    // Options.MaxRuleCommands (a command whose result ends with the command
    // again never ends otherwise).
    int LineCommands = 0;
    // Kind of the token written last, for the blank PPAppendTokenText puts between two operators;
    // Eol after raw text.
    K LastOut = K::Nul;
    // Where the next token goes in Out->Text, 1-based, for the map.
    int OutLine = 1;
    int OutColumn = 1;
    // The opening line of a TEXT (or __stream) block, for its region.
    int TextLine = 0, DumpFirstLine = 0;
    // Reading the compiler's standard rules: nothing of them is listed.
    bool LoadingStandard = false;
    // The standard rules as read once (the same for every file of this
    // preprocessor's runs): later runs start from a copy.
    struct StandardRules
    {
        QString Folder;
        QHash<QByteArray, Rule> Defines;
        std::vector<Rule> Translations, Commands;
        std::vector<TPPDiagnostic> Diagnostics;
    };
    // Null until the first run with a compiler folder; a run with another folder reads the rules
    // again.
    std::unique_ptr<StandardRules> Standard;

    // Regions, rule declarations and rule uses are recorded only when tokens are asked for, and
    // never while the standard rules load.
    bool Keeping() const { return Options.KeepTokens && !LoadingStandard; }

    // ---- lines kept from the file's last run (Options.LineMemo) ----------
    std::shared_ptr<MemoLines> MemoOld; // the last run's, read
    std::shared_ptr<MemoLines> MemoNew; // this run's, kept for the next
    quint64 RuleState = 0;              // the directives read so far
    bool UsedDynamic = false;           // __LINE__ or __FILE__ was written
    // The logical line being read, kept when it ends as it began: in the
    // main file, no directive, no diagnostic, nothing but tokens out.
    struct
    {
        // Counts of Out's lists when the line began; any growth of diagnostics, regions or rules
        // between open and close keeps the line out of the memo.
        bool Open = false;
        const SourceFile *File = nullptr;
        qsizetype Pos = 0;
        int Line = 0, Shift = 0;
        size_t Tokens = 0, Diagnostics = 0, Regions = 0, Rules = 0, RuleUses = 0;
        quint64 Key = 0, State = 0;
        bool EscapedStrings = false;
        std::vector<std::pair<int, int>> AsText; // (line, column) told OnSourceAsText
    } Candidate;

    bool MemoReadable(const SourceFile &f) const
    {
        // Only a line of the main file, read as code in a branch that is on, depends on nothing
        // but its bytes, the directive state and the escape setting.
        return Stack.size() == 1 && File == &f && Stream == StreamOff && !CondCompile;
    }

    quint64 MemoKey(const SourceFile &f) const
    {
        // Hashes only the first physical line, up to its \n, seeded with the directive state and,
        // when escaped strings are on, a fixed constant; ReuseLine then compares all of the kept
        // bytes, which may run over several lines.
        const char *data = f.Data.constData() + f.Pos;
        const size_t rest = size_t(f.Data.size() - f.Pos);
        const void *end = memchr(data, '\n', rest);
        const size_t len = end ? size_t(static_cast<const char *>(end) - data) : rest;
        return qHashBits(data, len, size_t(RuleState ^ (EscStr ? 0x9e3779b97f4a7c15ull : 0)));
    }

    // An empty line gives nothing to keep (and is read at once).
    static bool EmptyLineAt(const SourceFile &f)
    {
        const qsizetype rest = f.Data.size() - f.Pos;
        const char *p = f.Data.constData() + f.Pos;
        return rest > 0 && (p[0] == '\n' || (p[0] == '\r' && rest > 1 && p[1] == '\n'));
    }

    // The key of the line at f.Pos, worked out once for ReuseLine and
    // OpenCandidate.
    // (Forgotten at each run's start: a file read later may sit where
    // this one did.)
    qsizetype KeyPos = -1;
    const SourceFile *KeyFile = nullptr;
    quint64 KeyState = 0;
    bool KeyEscaped = false;
    quint64 Key = 0;
    quint64 LineKey(const SourceFile &f)
    {
        // Worked out again only when the file, the place, the directive state or the escape
        // setting has moved since the last call.
        if (KeyFile != &f || KeyPos != f.Pos || KeyState != RuleState || KeyEscaped != EscStr) {
            KeyFile = &f;
            KeyPos = f.Pos;
            KeyState = RuleState;
            KeyEscaped = EscStr;
            Key = MemoKey(f);
        }
        return Key;
    }

    // The next line as the last run read it, when it reads the same.
    bool ReuseLine(SourceFile &f)
    {
        if (!MemoOld || !MemoReadable(f) || EmptyLineAt(f))
            return false;
        const quint64 key = LineKey(f);
        const auto it = MemoOld->constFind(key);
        if (it == MemoOld->constEnd())
            return false;
        const MemoLine &m = **it;
        // The key is only a hash: the state, the setting and the bytes themselves must all agree
        // too.
        if (m.State != RuleState || m.EscapedStrings != EscStr || f.Data.size() - f.Pos < m.Bytes.size()
            || memcmp(f.Data.constData() + f.Pos, m.Bytes.constData(), size_t(m.Bytes.size())) != 0)
            return false;
        // A line the last run read at the file's end is the same line only
        // at the end again: "x\r" is not "x\r\n...", and "x;\n" there
        // ended as the file did, where "x;\n\ny" goes on to the next line.
        if ((m.AtEnd || !m.Bytes.endsWith('\n')) && f.Data.size() - f.Pos != m.Bytes.size())
            return false;
        const int base = f.CurrentLine + f.Shift;
        for (const TPPOutToken &t : m.Out) {
            Out->Tokens.push_back(t);
            Out->Tokens.back().Line += base;
            // The memo is found by path; the id is this run's.
            Out->Tokens.back().File = f.Id;
        }
        // LastOut as if the tokens had been written one by one.
        if (!m.Out.empty())
            LastOut = m.Out.back().Kind;
        for (const TPPRuleUse &u : m.RuleUses) {
            Out->RuleUses.push_back(u);
            Out->RuleUses.back().Line += base;
            Out->RuleUses.back().File = f.Id;
        }
        // What the line told OnSourceAsText is told again at its new lines.
        if (Options.OnSourceAsText)
            for (const auto &[line, column] : m.AsText)
                Options.OnSourceAsText(f.Id, line + base, column);
        // The file moves on as if GetLine had read the line: position, line count and shift.
        f.Pos += m.Bytes.size();
        f.CurrentLine += m.Lines;
        f.Shift += m.Shift;
        f.PendingShift = f.Shift;
        // A line reused is kept for the next run too, under the same key.
        MemoNew->insert(key, *it);
        return true;
    }

    void OpenCandidate(const SourceFile &f)
    {
        // Noted before each GetLine of a line that could be kept: where Out's lists stood and the
        // key, so CloseCandidate can take what the line added.
        Candidate.Open = MemoNew && MemoReadable(f) && !EmptyLineAt(f);
        if (!Candidate.Open)
            return;
        Candidate.File = &f;
        Candidate.Pos = f.Pos;
        Candidate.Line = f.CurrentLine;
        Candidate.Shift = f.Shift;
        Candidate.Tokens = Out->Tokens.size();
        Candidate.Diagnostics = Out->Diagnostics.size();
        Candidate.Regions = Out->Regions.size();
        Candidate.Rules = Out->Rules.size();
        Candidate.RuleUses = Out->RuleUses.size();
        Candidate.Key = LineKey(f);
        Candidate.State = RuleState;
        Candidate.EscapedStrings = EscStr;
        Candidate.AsText.clear();
        // __LINE__ or __FILE__ in a result makes the output depend on the place, not the bytes:
        // such a line is not kept.
        UsedDynamic = false;
    }

    // The line read since OpenCandidate is kept, when nothing but tokens
    // of the main file came of it.
    void CloseCandidate()
    {
        if (!Candidate.Open)
            return;
        Candidate.Open = false;
        const SourceFile &f = *Candidate.File;
        // Not kept when reading went on in another file, a rule left commands pending, the line
        // gave no tokens, added a diagnostic, region or rule, or changed the directive state or
        // the escape setting. Run calls this once Pending has emptied, so the line's commands have
        // all been written.
        if (File != &f || !MemoReadable(f) || UsedDynamic || !f.Pending.empty() || Out->Tokens.size() == Candidate.Tokens
            || Out->Diagnostics.size() != Candidate.Diagnostics || Out->Regions.size() != Candidate.Regions
            || Out->Rules.size() != Candidate.Rules || RuleState != Candidate.State || EscStr != Candidate.EscapedStrings)
            return;
        auto m = std::make_shared<MemoLine>();
        // The bytes from where the line began to where reading stopped; Lines and Shift are what
        // the line added, applied again on reuse.
        m->Bytes = f.Data.mid(Candidate.Pos, f.Pos - Candidate.Pos);
        m->State = Candidate.State;
        m->EscapedStrings = Candidate.EscapedStrings;
        m->Lines = f.CurrentLine - Candidate.Line;
        m->Shift = f.Shift - Candidate.Shift;
        m->AtEnd = f.Pos == f.Data.size();
        const int base = Candidate.Line + Candidate.Shift;
        m->Out.assign(Out->Tokens.begin() + long(Candidate.Tokens), Out->Tokens.end());
        for (TPPOutToken &t : m->Out) {
            // A token or rule use placed in another file ties the line to more than its own text:
            // it is dropped unkept.
            if (t.File != f.Id)
                return;
            t.Line -= base;
        }
        m->AsText = Candidate.AsText;
        m->RuleUses.assign(Out->RuleUses.begin() + long(Candidate.RuleUses), Out->RuleUses.end());
        for (TPPRuleUse &u : m->RuleUses) {
            if (u.File != f.Id)
                return;
            u.Line -= base;
        }
        MemoNew->insert(Candidate.Key, std::move(m));
    }

    void AddRegion(TPPRegion::Kind kind, int first, const QByteArray &content = {})
    {
        // A region from `first` to the line being read now, with its shift; none inside an off
        // branch, outside a file, or when nothing is kept.
        if (!Keeping() || CondCompile || !File)
            return;
        TPPRegion r;
        r.Type = kind;
        r.File = File->Id;
        r.FirstLine = first;
        r.LastLine = File->CurrentLine + File->PendingShift;
        r.Content = content;
        Out->Regions.push_back(std::move(r));
    }

    // `last`: the directive's last token (a directive continued with ";").
    void AddRuleDeclaration(TPPRuleDeclaration::Kind kind, const TPPToken &name, const QByteArray &params = {},
                            const TPPToken *last = nullptr, bool takesArguments = false)
    {
        // Only rules named by a word a file wrote: not those a rule wrote (MadeByRule), nor names
        // from scratch text (File < 0).
        if (!Keeping() || name.Kind != K::Keyword || name.File < 0 || (File && File->MadeByRule))
            return;
        Out->Rules.push_back({kind, name.Value, params, name.File, name.Line, name.Column});
        Out->Rules.back().TakesArguments = takesArguments || !params.isEmpty();
        // LastLine only when the directive went on to later lines of the same file.
        if (last && last->File == name.File && last->Line > name.Line)
            Out->Rules.back().LastLine = last->Line;
    }

    // Per-line lexer state.
    int Spaces = 0, SpacesMin = 0, SpacesNL = 0;
    // Spaces: blanks owed to the next token, a tab counting four. SpacesMin: the least a keyword
    // gets after a comment or a joined line, so two words can't fuse. SpacesNL: blanks before the
    // ; that ended a line. CanNextLine: a ; was read; a token after it on the same line makes it a
    // separator, a line end joins the next line. Directive: the statement began with #.
    // NewStatement: the next token begins a statement.
    bool CanNextLine = false, Directive = false, NewStatement = true;
    // Kind of the token before, for the block states and CanQuoteAfter.
    K LastType = K::Nul;
    // BlockState follows the head of an extended block, {| a, b | ending a line: 1 after {|, 2
    // after a parameter name, 4 after ..., 5 after the closing |, 0 when it can't be one. A line
    // end or separator at 5 opens a nested block (NestedBlock counts them); its lines join this
    // logical line up to its }.
    int BlockState = 0, NestedBlock = 0;
    // Tokens put in the line, separators and Eols included; 0 means the lines read gave nothing.
    int LineTokens = 0;

    void Diag(TPPDiagnostic::Severity level, const QString &message, int line = -1, int column = 0)
    {
        // Line -1 stands for the current file's line; the file is named by its path, none outside
        // a file.
        if (Out->Diagnostics.size() >= 1000)
            return; // a flood says nothing more
        TPPDiagnostic d;
        d.Level = level;
        d.File = File ? File->Path : QString();
        d.Line = line >= 0 ? line : (File ? File->CurrentLine : 0);
        d.Column = column;
        d.Message = message;
        Out->Diagnostics.push_back(d);
    }

    // ---- reading ----------------------------------------------------------

    QByteArray ReadLine()
    {
        // One physical line from Pos: it ends at \n or at a 0x1A byte, and Pos moves past either;
        // at the data's end Pos stays there, so Eof turns true. The file's first line loses the
        // three-byte prefix tested below; carriage returns anywhere are dropped.
        SourceFile &f = *File;
        const bool first = f.CurrentLine == 0;
        const char *data = f.Data.constData();
        const qsizetype size = f.Data.size();
        const qsizetype start = f.Pos;
        qsizetype end = start;
        bool cr = false;
        while (end < size && data[end] != '\n' && data[end] != '\x1a') {
            cr = cr || data[end] == '\r';
            ++end;
        }
        f.Pos = end < size ? end + 1 : end;
        ++f.CurrentLine;
        qsizetype from = start;
        if (first && end - start >= 3 && memcmp(data + start, "\xEF\xBB\xBF", 3) == 0)
            from += 3;
        if (!cr)
            return QByteArray(data + from, end - from);
        // Carriage returns anywhere in the line are dropped.
        QByteArray line;
        line.reserve(end - from);
        for (qsizetype i = from; i < end; ++i)
            if (data[i] != '\r')
                line.append(data[i]);
        return line;
    }

    void AddToken(TPPTokens &list, const QByteArray &value, K kind, int column)
    {
        // A ; pending on this physical line becomes a separator before the token. A # first in a
        // statement turns it into a directive (kind Directive); the block states move only outside
        // directives.
        if (CanNextLine)
            AddCmdSep(list);
        if (!Directive) {
            if (NestedBlock && NewStatement && kind == K::RightCB) {
                BlockState = 0;
                --NestedBlock;
            } else if (LastType == K::LeftCB && kind == K::Pipe) {
                BlockState = 1;
            } else if (BlockState) {
                if ((BlockState == 1 || BlockState == 2 || BlockState == 4) && kind == K::Pipe)
                    BlockState = 5;
                else if (BlockState == 1 && kind == K::Keyword)
                    BlockState = 2;
                else if (BlockState == 1 && kind == K::Epsilon)
                    BlockState = 4;
                else if (BlockState == 2 && kind == K::Comma)
                    BlockState = 1;
                else
                    BlockState = 0;
            }
            if (NewStatement && value.size() == 1 && value.at(0) == '#') {
                Directive = true;
                kind = K::Directive;
            }
        }
        // A keyword after a joined line or a comment gets SpacesMin blanks when none were written,
        // so it stays apart from a word before.
        if (SpacesMin != 0 && Spaces == 0 && kind == K::Keyword)
            Spaces = SpacesMin;
        TPPToken t;
        t.Kind = kind;
        t.Value = value;
        t.Spaces = Spaces;
        t.File = File->Id;
        // Token lines are the file's lines: CurrentLine runs behind by the shift, PendingShift
        // adds it back.
        t.Line = File->CurrentLine + File->PendingShift;
        t.Column = column;
        list.push_back(std::move(t));
        ++LineTokens;
        NewStatement = false;
        Spaces = SpacesMin = 0;
        LastType = kind;
    }

    void AddCmdSep(TPPTokens &list)
    {
        // The separator carries the blanks written before its ;. One right after an extended
        // block's head opens a nested block, whose statements follow in the same logical line.
        TPPToken t;
        t.Kind = K::Eoc;
        t.Value = ";";
        t.Spaces = SpacesNL;
        t.File = File->Id;
        t.Line = File->CurrentLine + File->PendingShift;
        list.push_back(std::move(t));
        ++LineTokens;
        NewStatement = true;
        CanNextLine = false;
        if (BlockState) {
            if (BlockState == 5)
                ++NestedBlock;
            BlockState = 0;
        }
    }

    void AddStreamFunc(TPPTokens &list, const TPPTokens &func, const QByteArray *value)
    {
        // Each token is placed on the current line; RStrDump becomes a string of the text, or
        // nothing when value is null (a text block's end call). After the calls a new statement
        // begins.
        for (const TPPToken &t : func) {
            if (t.Kind == K::RStrDump) {
                if (value) {
                    TPPToken s;
                    s.Kind = K::String;
                    s.Value = *value;
                    s.Spaces = t.Spaces;
                    s.File = File->Id;
                    s.Line = File->CurrentLine + File->PendingShift;
                    list.push_back(std::move(s));
                    ++LineTokens;
                }
            } else {
                TPPToken c = t;
                c.File = File->Id;
                c.Line = File->CurrentLine + File->PendingShift;
                list.push_back(std::move(c));
                ++LineTokens;
            }
        }
        NewStatement = true;
    }

    void DumpEnd()
    {
        Stream = StreamOff;
        // Inside an off branch the text is dropped with no region.
        if (CondCompile) {
            DumpBuffer.clear();
            return;
        }
        AddRegion(TPPRegion::Dump, DumpFirstLine, DumpBuffer);
        QByteArray &text = Out->Text;
        if (File->GenLineInfo) {
            text.append("#line ").append(QByteArray::number(DumpLine)).append(" \"").append(File->Name.toUtf8()).append("\"\n");
            File->GenLineInfo = false;
        } else {
            while (File->LastLine < DumpLine) {
                text.append('\n');
                ++File->LastLine;
            }
        }
        text.append("#pragma BEGINDUMP\n").append(DumpBuffer).append("#pragma ENDDUMP\n");
        File->LastLine = DumpLine + int(DumpBuffer.count('\n')) + 2;
        DumpBuffer.clear();
        OutLine = int(text.count('\n')) + 1;
    }

    // One logical line of the current file: its tokens, ending with an
    // end-of-line token (none when the lines read held nothing).
    TPPTokens GetLine()
    {
        TPPTokens list;
        list.reserve(16);
        File->PendingShift = File->Shift;
        Spaces = SpacesMin = 0;
        CanNextLine = Directive = false;
        NewStatement = true;
        LastType = K::Nul;
        BlockState = NestedBlock = 0;
        LineTokens = 0;
        // startLine: the first line still owing an Eol inside a nested block. extraLines: the Eols
        // added for such lines; at the end CurrentLine is taken back and Shift forward by them, so
        // token places stay the file's lines while CurrentLine counts as the compiler does. eolAt:
        // where those Eols go.
        int startLine = File->CurrentLine + 1;
        int extraLines = 0;
        qsizetype eolAt = -1; // where end-of-line tokens of a nested block go

        do {
            QByteArray lineBytes = ReadLine();
            const char *buf = lineBytes.constData();
            qsizetype len = lineBytes.size();
            qsizetype base = 0;
            bool dump = false;
            // A line joined after a ;: the blanks before the ; are owed, and of the line's leading
            // blanks only the last is kept, so it adds one blank (four for a tab).
            if (CanNextLine) {
                Spaces = SpacesNL;
                SpacesMin = 1;
                CanNextLine = false;
                if (len > 1 && IsBlank(buf[0])) {
                    while (len > 1 && IsBlank(buf[1])) {
                        --len;
                        ++buf;
                        ++base;
                    }
                }
                // The ';' that joined the lines was consumed: a token now
                // comes straight after, with no separator.
            } else if (Stream != StreamOff && len == 0) {
                dump = true;
            }
            const char *lineStart = lineBytes.constData();
            qsizetype n = 0;
            while (n < len || dump) {
                const char ch = len > 0 ? buf[0] : '\0';
                const int column = int(buf - lineStart) + 1;
                // Stream lines are taken whole; only the stream's end words, followed by nothing
                // but a ; or a comment, end it.
                if (Stream != StreamOff) {
                    dump = false;
                    if (Stream == StreamComment) {
                        if (len > 0) {
                            ++n;
                            if (len > 1 && ch == '*' && buf[1] == '/') {
                                Stream = StreamOff;
                                Spaces = 0;
                                SpacesMin = 1;
                                ++n;
                            }
                        }
                    } else if (Stream == StreamDumpC) {
                        // Other lines go into the dump buffer as written, told OnSourceAsText as
                        // text.
                        if (HasCommand(buf, len, n, {"#", "pragma", "enddump"})) {
                            DumpEnd();
                        } else {
                            n = len;
                            LineAsText();
                            DumpBuffer.append(buf, len).append('\n');
                        }
                    } else if (HasCommand(buf, len, n, {"ENDTEXT"}) || HasCommand(buf, len, n, {"#", "pragma", "__endtext"})) {
                        AddRegion(TPPRegion::Text, TextLine);
                        if (Stream == StreamClipper) {
                            AddStreamFunc(list, FuncEnd, nullptr);
                        } else {
                            AddStreamFunc(list, FuncOut, &StreamBuffer);
                            if (!FuncEnd.empty()) {
                                if (!FuncOut.empty())
                                    AddCmdSep(list);
                                AddStreamFunc(list, FuncEnd, &StreamBuffer);
                            }
                            StreamBuffer.clear();
                        }
                        FuncOut.clear();
                        FuncEnd.clear();
                        Stream = StreamOff;
                    } else if (Stream == StreamClipper) {
                        n = len;
                        LineAsText();
                        const QByteArray value(buf, len);
                        AddStreamFunc(list, FuncOut, &value);
                    } else {
                        // __stream gathers the lines with \n after each; __cstream removes their
                        // escapes first.
                        n = len;
                        LineAsText();
                        if (Stream == StreamC)
                            StreamBuffer.append(RemoveEscapes(buf, len));
                        else
                            StreamBuffer.append(buf, len);
                        StreamBuffer.append('\n');
                    }
                } else if (((ch == 'e' || ch == 'E') && len > 1 && buf[1] == '"') || (ch == '"' && EscStr)) {
                    if (ch != '"')
                        ++n;
                    while (++n < len && buf[n] != '"') {
                        if (buf[n] == '\\' && ++n == len)
                            break;
                    }
                    const qsizetype u = ch != '"' ? 2 : 1;
                    AddToken(list, RemoveEscapes(buf + u, std::max<qsizetype>(0, std::min(n, len) - u)), K::String, column);
                    if (n >= len) {
                        n = len;
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "String sem o fecho"), File->CurrentLine, column);
                    } else {
                        ++n;
                    }
                } else if ((ch == 't' || ch == 'T' || ch == 'd' || ch == 'D') && len > 1 && buf[1] == '"') {
                    ++n;
                    while (++n < len && buf[n] != '"') {
                    }
                    AddToken(list, QByteArray(buf + 2, n - 2), (ch == 't' || ch == 'T') ? K::Timestamp : K::Date, column);
                    if (n == len)
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "String sem o fecho"), File->CurrentLine, column);
                    else
                        ++n;
                } else if (ch == '"' || ch == '\'' || ch == '`') {
                    const char close = ch == '`' ? '\'' : ch;
                    while (++n < len && buf[n] != close) {
                    }
                    AddToken(list, QByteArray(buf + 1, n - 1), K::String, column);
                    if (n == len)
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "String sem o fecho"), File->CurrentLine, column);
                    else
                        ++n;
                } else if (ch == '[' && !Directive && PPCanQuote(CanNextLine || CanQuoteAfter(LastType), buf, len, 1, n)) {
                    AddToken(list, QByteArray(buf + 1, n - 1), K::String, column);
                    ++n;
                } else if ((ch == '/' || ch == '&') && len > 1 && buf[1] == ch) {
                    n = len;
                } else if (ch == '*' && LineTokens == 0) {
                    n = len;
                } else if (ch == '/' && len > 1 && buf[1] == '*') {
                    Stream = StreamComment;
                    n += 2;
                } else if (ch == ' ' || ch == '\t') {
                    do {
                        if (buf[n] == ' ')
                            ++Spaces;
                        else if (buf[n] == '\t')
                            Spaces += 4;
                        else
                            break;
                    } while (++n < len);
                } else if (ch == ';') {
                    // Two ; in a row: the first becomes a separator. The blanks before the ; are
                    // kept for what follows it.
                    if (CanNextLine)
                        AddCmdSep(list);
                    CanNextLine = true;
                    SpacesNL = Spaces;
                    Spaces = 0;
                    ++n;
                } else if (IsFirstId(ch)) {
                    while (++n < len && IsNextId(buf[n])) {
                    }
                    // NOTE first in a statement makes the line a comment; NOTES does not, since n
                    // must be 4.
                    if (NewStatement && n == 4 && qstrnicmp("NOTE", buf, 4) == 0) {
                        n = len;
                    } else if (n < len && buf[n] == '&') {
                        while (len - n > 1 && buf[n] == '&' && IsFirstId(buf[n + 1])) {
                            while (++n < len && IsNextId(buf[n])) {
                            }
                            if (n < len && buf[n] == '.')
                                while (++n < len && IsNextId(buf[n])) {
                                }
                        }
                        if (n < len && buf[n] == '&')
                            ++n;
                        AddToken(list, QByteArray(buf, n), K::MacroText, column);
                    } else {
                        AddToken(list, QByteArray(buf, n), K::Keyword, column);
                    }
                } else if (IsTextChar(ch)) {
                    while (++n < len && IsTextChar(buf[n])) {
                    }
                    AddToken(list, QByteArray(buf, n), K::Text, column);
                } else if (IsIllegal(ch)) {
                    // One Nul token per bad byte, with an error naming it in hex.
                    AddToken(list, QByteArray(buf, ++n), K::Nul, column);
                    Diag(TPPDiagnostic::Error,
                         QCoreApplication::translate("vorn::TPreprocessor", "Caractere inválido: 0x%1").arg(static_cast<unsigned char>(ch), 2, 16, QLatin1Char('0')),
                         File->CurrentLine, column);
                } else if (IsDigit(ch)) {
                    // 0x with hex digits, 0d with digits for a date literal, else digits with a
                    // fraction only when a digit follows the dot, so in 1.AND.x the number is 1.
                    if (len >= 3 && buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X') && IsHex(buf[2])) {
                        n = 2;
                        while (++n < len && IsHex(buf[n])) {
                        }
                        AddToken(list, QByteArray(buf, n), K::Number, column);
                    } else if (len >= 3 && buf[0] == '0' && (buf[1] == 'd' || buf[1] == 'D') && IsDigit(buf[2])) {
                        n = 2;
                        while (++n < len && IsDigit(buf[n])) {
                        }
                        AddToken(list, QByteArray(buf, n), K::Date, column);
                    } else {
                        while (++n < len && IsDigit(buf[n])) {
                        }
                        if (len - n > 1 && buf[n] == '.' && IsDigit(buf[n + 1])) {
                            ++n;
                            while (++n < len && IsDigit(buf[n])) {
                            }
                        }
                        AddToken(list, QByteArray(buf, n), K::Number, column);
                    }
                } else if (ch == '.' && len > 1 && IsDigit(buf[1])) {
                    while (++n < len && IsDigit(buf[n])) {
                    }
                    AddToken(list, QByteArray(buf, n), K::Number, column);
                } else if (ch == '.' && len >= 3 && buf[2] == '.' && (IsTrue(buf[1]) || IsFalse(buf[1]))) {
                    n = 3;
                    AddToken(list, IsTrue(buf[1]) ? QByteArray(".T.") : QByteArray(".F."), K::Logical, column);
                } else if (ch == '&' && len > 1 && IsFirstId(buf[1])) {
                    // &name is one MacroVar; a suffix after the dot or another macro part makes
                    // MacroText. parts counts the names and the suffix bytes: &a and &a. give 1,
                    // while &a.b, &a&b and &a& give more.
                    int parts = 0;
                    while (len - n > 1 && buf[n] == '&' && IsFirstId(buf[n + 1])) {
                        ++parts;
                        while (++n < len && IsNextId(buf[n])) {
                        }
                        if (n < len && buf[n] == '.')
                            while (++n < len && IsNextId(buf[n]))
                                ++parts;
                    }
                    if (n < len && buf[n] == '&') {
                        ++parts;
                        ++n;
                    }
                    AddToken(list, QByteArray(buf, n), parts == 1 ? K::MacroVar : K::MacroText, column);
                } else {
                    // Bytes no operator starts become one-byte Other tokens.
                    if (const OperatorDef *op = FindOperator(buf, len)) {
                        AddToken(list, QByteArray::fromRawData(op->Value, qstrlen(op->Value)), op->Kind, column);
                        n = op->Length;
                    } else {
                        AddToken(list, QByteArray(buf, ++n), K::Other, column);
                    }
                }
                n = std::min(n, len);
                buf += n;
                len -= n;
                n = 0;
            }
            Q_UNUSED(base);

            // Inside a nested block the lines read so far each get an Eol, put where the last line
            // with tokens ended (eolAt), once a token came after or the file ended inside the
            // block; so each line of the block leaves its line end in it.
            if (eolAt >= 0 && (eolAt != qsizetype(list.size()) || (NestedBlock && LineTokens && File->Eof()))) {
                TPPTokens eols;
                while (startLine < File->CurrentLine) {
                    TPPToken e;
                    e.Kind = K::Eol;
                    e.Value = "\n";
                    e.File = File->Id;
                    e.Line = startLine + File->PendingShift;
                    eols.push_back(e);
                    ++LineTokens;
                    ++startLine;
                    ++extraLines;
                }
                list.insert(list.begin() + eolAt, eols.begin(), eols.end());
            }

            // A physical line ending inside an extended block, not joined by ; and not in a
            // gathered stream, marks where the next Eols go, and the next line starts a statement;
            // a head ending the line opens the block here.
            if (!CanNextLine && !(Stream != StreamOff && Stream != StreamClipper) && (NestedBlock || BlockState == 5)) {
                eolAt = qsizetype(list.size());
                Spaces = SpacesMin = 0;
                NewStatement = true;
                Directive = false;
                if (BlockState) {
                    if (BlockState == 5)
                        ++NestedBlock;
                    BlockState = 0;
                }
            }
        } while (!File->Eof() && (CanNextLine || NestedBlock || (Stream != StreamOff && Stream != StreamClipper)));

        // At the end an open comment is an error, an open dump is written out, and a text block
        // the file's end cut off is an error.
        if (Stream != StreamOff) {
            if (Stream == StreamComment)
                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Comentário sem o fecho"));
            else if (Stream == StreamDumpC)
                DumpEnd();
            else if (File->Eof())
                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Falta o ENDTEXT"));
        }
        // No Eol for a line that gave nothing, so GetLine returns an empty list and Run reads on.
        if (LineTokens != 0) {
            TPPToken e;
            e.Kind = K::Eol;
            e.Value = "\n";
            e.File = File->Id;
            e.Line = File->CurrentLine + File->PendingShift;
            list.push_back(e);
        }
        File->CurrentLine -= extraLines;
        File->Shift += extraLines;
        return list;
    }

    // ---- helpers on a line ------------------------------------------------

    static bool IsEol(const TPPTokens &l, size_t i) { return i >= l.size() || l[i].Kind == K::Eol; }
    // IsEoc: a command's end, a ; or the line's. IsEos: the line's end, or a ; before a # token,
    // so no pattern runs into a directive a rule wrote. IsEop: a directive written directly ends
    // only at the line's end, one a rule wrote also at its ;.
    static bool IsEoc(const TPPTokens &l, size_t i) { return IsEol(l, i) || l[i].Kind == K::Eoc; }
    static bool IsEos(const TPPTokens &l, size_t i)
    {
        return IsEol(l, i)
            || (l[i].Kind == K::Eoc && i + 1 < l.size() && (l[i + 1].Kind == K::Hash || l[i + 1].Kind == K::Directive));
    }
    static bool IsEop(const TPPTokens &l, size_t i, bool direct) { return direct ? IsEol(l, i) : IsEoc(l, i); }

    static bool NeedLeft(const TPPTokens &l, size_t i)
    {
        // Tokens no expression starts with: assignments, = and ==, and a : sending to a name or
        // macro with no blank before it.
        const K k = l[i].Kind;
        if (k == K::Assign || k == K::PlusEq || k == K::MinusEq || k == K::MultEq || k == K::DivEq || k == K::ModEq
            || k == K::ExpEq || k == K::Equal || k == K::Eq)
            return true;
        return k == K::Send && l[i].Spaces == 0 && i + 1 < l.size()
            && (l[i + 1].Kind == K::Keyword || l[i + 1].Kind == K::MacroVar || l[i + 1].Kind == K::MacroText);
    }

    static bool StartExtBlock(const TPPTokens &l, size_t &i)
    {
        // At {|: a head of names, commas or ... closed by | and followed by the command's end
        // opens an extended block; i moves to that end.
        if (i + 1 < l.size() && l[i].Kind == K::LeftCB && l[i + 1].Kind == K::Pipe) {
            K prev = K::Comma;
            size_t t = i + 2;
            while (t < l.size()) {
                const K k = l[t].Kind;
                if (((k == K::Keyword || k == K::Epsilon) && prev == K::Comma) || (k == K::Comma && prev == K::Keyword)) {
                    prev = k;
                    ++t;
                } else {
                    break;
                }
            }
            if (t + 1 < l.size() && l[t].Kind == K::Pipe && IsEoc(l, t + 1)) {
                i = t + 1;
                return true;
            }
        }
        return false;
    }

    static bool StopExtBlock(const TPPTokens &l, size_t &i)
    {
        // At a command end: a } next ends the block, i past it. Two keywords starting with
        // FUNCTION or PROCEDURE, with INIT, EXIT or STATIC before or not, end it too; i moves to
        // that statement's first word only when a prefix or a name follows.
        if (i < l.size() && IsEoc(l, i) && i + 1 < l.size()) {
            size_t t = i + 1;
            if (l[t].Kind == K::RightCB) {
                i = t + 1;
                return true;
            }
            if (t + 1 < l.size() && l[t].Kind == K::Keyword && l[t + 1].Kind == K::Keyword) {
                const size_t first = t;
                if (ValueIs(l[t], "INIT", CmpDbase) || ValueIs(l[t], "EXIT", CmpDbase) || ValueIs(l[t], "STATIC", CmpDbase))
                    ++t;
                if (ValueIs(l[t], "FUNCTION", CmpDbase) || ValueIs(l[t], "PROCEDURE", CmpDbase)) {
                    if (t != first || (t + 1 < l.size() && l[t + 1].Kind == K::Keyword))
                        i = first;
                    return true;
                }
            }
        }
        return false;
    }

    // Skips one expression. `stopTok`: a pattern token that ends it (by
    // value); `stopAt` >= 0: the place that ends it (by position).
    static bool SkipExp(const TPPTokens &l, size_t &pos, const TPPToken *stopTok, long stopAt, CmpMode mode, bool *pfStop)
    {
        // byAddr: the expression ends at the place stopAt or the line's end, not at a pattern
        // token; AddResultList walks a captured list this way.
        const bool byAddr = stopAt >= 0;
        K prev = K::Nul, lbr = K::Nul, rbr = K::Nul;
        size_t i = pos;
        int braces = 0;
        if (pfStop)
            *pfStop = false;
        size_t guard = 0;
        for (;;) {
            // At most four rounds per token plus 16, so a place that does not move can't loop for
            // ever.
            if (++guard > l.size() * 4 + 16)
                break;
            const size_t before = i;
            // An extended block is passed over whole; one with no end leaves i where it was.
            if (i < l.size() && StartExtBlock(l, i)) {
                int ext = 1;
                while (i < l.size()) {
                    if (StartExtBlock(l, i))
                        ++ext;
                    else if (StopExtBlock(l, i)) {
                        if (--ext == 0)
                            break;
                    } else {
                        ++i;
                    }
                }
                if (ext)
                    i = before;
            }
            if (byAddr ? (long(i) == stopAt || i >= l.size()) : IsEoc(l, i)) {
                if (pfStop)
                    *pfStop = true;
                break;
            }
            const K cur = l[i].Kind;
            // Inside brackets only the kind that opened the outer one counts, so (a[1]) is passed
            // as one bracketed run.
            if (braces) {
                if (cur == lbr)
                    ++braces;
                else if (cur == rbr)
                    --braces;
            } else if (cur == K::Comma) {
                if (pfStop)
                    ++i;
                break;
            } else if (!byAddr
                       && (IsCloseBr(cur) || (!CanJoin(cur) && !CanJoin(prev))
                           || (stopTok && TokenEqual(l[i], *stopTok, mode)))) {
                if (pfStop)
                    *pfStop = true;
                break;
            } else if (IsOpenBr(cur)) {
                lbr = cur;
                rbr = cur == K::LeftPB ? K::RightPB : cur == K::LeftSB ? K::RightSB : K::RightCB;
                ++braces;
            }
            if (!IsNeutral(cur))
                prev = cur;
            ++i;
        }
        // True when at least one token was passed.
        const bool moved = i != pos;
        pos = i;
        return moved;
    }

    static bool CanStartExp(TPPTokens &l, size_t i)
    {
        // A [ starts one only when its ] is on the line; the ; between them become Text tokens, so
        // the command is not cut there.
        if (IsEoc(l, i) || NeedLeft(l, i))
            return false;
        if (l[i].Kind != K::LeftSB)
            return true;
        long eoc = -1;
        for (size_t t = i + 1; !IsEol(l, t); ++t) {
            if (l[t].Kind == K::RightSB) {
                if (eoc >= 0) {
                    for (size_t e = size_t(eoc); e < t; ++e)
                        if (l[e].Kind == K::Eoc)
                            l[e].Kind = K::Text;
                }
                return true;
            }
            if (eoc < 0 && l[t].Kind == K::Eoc)
                eoc = long(t);
        }
        return false;
    }

    static const TPPToken *NextOf(const TPPTokens &pat, size_t pi)
    {
        // The pattern token after pi, the default stop of an expression marker; null at the
        // pattern's end.
        return pi + 1 < pat.size() ? &pat[pi + 1] : nullptr;
    }

    static bool TokenMatch(const TPPTokens &pat, size_t pi, TPPTokens &l, size_t &i, const TPPToken *stop, CmpMode mode)
    {
        const TPPToken &m = pat[pi];
        switch (m.Kind) {
        // <x>: one expression, up to the given stop or the pattern's next token.
        case K::MRegular:
            if (CanStartExp(l, i))
                return SkipExp(l, i, stop ? stop : NextOf(pat, pi), -1, mode, nullptr);
            return false;
        // <x,...>: expressions separated by commas, until one ends at something other than a
        // comma.
        case K::MList: {
            bool matched = false;
            if (CanStartExp(l, i)) {
                bool fStop = false;
                if (!stop)
                    stop = NextOf(pat, pi);
                do {
                    if (!SkipExp(l, i, stop, -1, mode, &fStop))
                        break;
                    matched = true;
                } while (!fStop);
            }
            return matched;
        }
        // <x: ...>: Sub holds the words, alternatives split by commas, each of one or more tokens;
        // the first alternative found whole in the line wins, e.g. <x: ON, OFF> takes ON or OFF.
        // An & alternative takes a macro, &var or &( ... ).
        case K::MRestrict: {
            if (!m.Sub)
                return false;
            const TPPTokens &words = *m.Sub;
            size_t r = 0, t = i;
            while (r < words.size()) {
                if (words[r].Kind == K::Comma) {
                    i = t;
                    return true;
                }
                if (words[r].Kind == K::Ampersand && (r + 1 >= words.size() || words[r + 1].Kind == K::Comma) && t < l.size()
                    && (l[t].Kind == K::MacroVar || l[t].Kind == K::MacroText
                        || (l[t].Kind == K::Ampersand && t + 1 < l.size() && l[t + 1].Kind == K::LeftPB))) {
                    if (l[t].Kind == K::MacroVar || l[t].Kind == K::MacroText) {
                        i = t + 1;
                    } else {
                        int braces = 1;
                        t += 2;
                        while (braces > 0 && !IsEoc(l, t)) {
                            if (l[t].Kind == K::LeftPB)
                                ++braces;
                            else if (l[t].Kind == K::RightPB)
                                --braces;
                            ++t;
                        }
                        i = t;
                    }
                    return true;
                }
                if (!IsEoc(l, t) && TokenEqual(l[t], words[r], mode)) {
                    ++t;
                    ++r;
                    if (r >= words.size()) {
                        i = t;
                        return true;
                    }
                } else {
                    t = i;
                    K k;
                    do {
                        k = words[r].Kind;
                        ++r;
                    } while (r < words.size() && k != K::Comma);
                }
            }
            return false;
        }
        // <*x*>: all up to the statement's end, at least one token.
        case K::MWild:
            if (!IsEos(l, i)) {
                do {
                    ++i;
                } while (!IsEos(l, i));
                return true;
            }
            return false;
        // <(x)>: a bracketed expression, or tokens up to a blank, a comma or the command's end.
        case K::MExtExp:
            if (i < l.size() && l[i].Kind != K::RightPB && l[i].Kind != K::RightSB && l[i].Kind != K::Comma && CanStartExp(l, i)) {
                if (l[i].Kind == K::LeftPB)
                    return SkipExp(l, i, stop ? stop : NextOf(pat, pi), -1, mode, nullptr);
                do {
                    ++i;
                } while (!IsEoc(l, i) && l[i].Spaces == 0 && l[i].Kind != K::Comma);
                return true;
            }
            return false;
        // <!x!>: one name.
        case K::MName:
            if (i < l.size() && l[i].Kind == K::Keyword) {
                ++i;
                return true;
            }
            return false;
        // A literal token of the pattern, compared by the rule's mode.
        default:
            if (i < l.size() && TokenEqual(l[i], m, mode)) {
                ++i;
                return true;
            }
            return false;
        }
    }

    static bool AddResult(Rule &rule, int index, size_t first, size_t next)
    {
        // Marker numbers are 1-based. A marker that can't repeat refuses a second capture.
        Marker &mk = rule.Markers[size_t(index - 1)];
        if (mk.Matches == 0 || mk.CanRepeat) {
            ++mk.Matches;
            mk.Results.emplace_back(int(first), int(next));
            return true;
        }
        return false;
    }

    static bool PatternMatch(const TPPTokens &pat, size_t pi, TPPTokens &l, size_t &pos, const TPPToken *stop, CmpMode mode, Rule *rule)
    {
        // Matches pat from pi at pos; with rule the captures are recorded, without it the match is
        // only tested. A run of optional clauses is tried over and over, in any order: after a
        // clause matches, the run starts again from its first, until none matches or the statement
        // ends; the token after the run stops their expressions. Each clause matched is matched
        // again with rule to capture, and a refusal is overflow: the whole match fails.
        size_t i = pos;
        bool overflow = false;
        while (pi < pat.size() && !IsEos(l, i)) {
            if (pat[pi].Kind == K::MOptional) {
                size_t opt = pi, last = pi;
                size_t newStop = pi + 1;
                while (newStop < pat.size() && pat[newStop].Kind == K::MOptional)
                    ++newStop;
                const TPPToken *stopTok = newStop < pat.size() ? &pat[newStop] : nullptr;
                do {
                    last = opt;
                    size_t first = i;
                    if (pat[opt].Sub && PatternMatch(*pat[opt].Sub, 0, l, i, stopTok, mode, nullptr) && first != i) {
                        if (rule && !PatternMatch(*pat[opt].Sub, 0, l, first, stopTok, mode, rule)) {
                            overflow = true;
                            break;
                        }
                        opt = pi;
                    } else {
                        ++opt;
                    }
                } while (opt < pat.size() && pat[opt].Kind == K::MOptional && !IsEos(l, i));
                if (overflow)
                    break;
                pi = last;
            } else {
                const size_t first = i;
                if (TokenMatch(pat, pi, l, i, stop, mode)) {
                    if (rule && pat[pi].Index && first != i) {
                        if (!AddResult(*rule, pat[pi].Index, first, i)) {
                            overflow = true;
                            break;
                        }
                    }
                } else {
                    break;
                }
            }
            ++pi;
        }
        // Optional clauses left at the pattern's end may be absent; otherwise the match holds only
        // if every pattern token was used, and pos and NextExpr go to where it ended.
        if (!overflow) {
            while (pi < pat.size() && pat[pi].Kind == K::MOptional)
                ++pi;
            if (pi >= pat.size()) {
                pos = i;
                if (rule)
                    rule->NextExpr = int(i);
                return true;
            }
        }
        return false;
    }

    static bool PatternCmp(Rule &rule, TPPTokens &l, size_t at, bool command)
    {
        // First a test without captures, which for a command must reach the command's end; then
        // the same match again recording captures. A refused capture clears them and the rule does
        // not apply.
        size_t i = at;
        if (PatternMatch(rule.Match, 0, l, i, nullptr, rule.Mode, nullptr)) {
            if (!command || IsEoc(l, i)) {
                size_t first = at;
                if (PatternMatch(rule.Match, 0, l, first, nullptr, rule.Mode, &rule))
                    return true;
                rule.ClearResults();
            }
        }
        return false;
    }

    // ---- building the result ---------------------------------------------

    const std::pair<int, int> *ResultGet(const Rule &rule, int usMatch, int index) const
    {
        // A marker captured once gives that capture to every repetition of an optional result
        // clause; one captured several times gives the usMatch-th, none past its count. E.g.
        // captured 3 times, repetitions 0 to 2 get the three spans.
        const Marker &mk = rule.Markers[size_t(index - 1)];
        if (mk.Matches == 1)
            return &mk.Results[0];
        if (usMatch < mk.Matches)
            return &mk.Results[size_t(usMatch)];
        return nullptr;
    }

    static TPPToken Clone(const TPPToken &t) { return t; }

    void SourceAsText(const TPPToken &t)
    {
        // Tells the caller a source place was written into a string (a stringified marker, a text
        // or dump line); column 0 marks a whole line.
        if (Options.OnSourceAsText && t.File >= 0)
            TellSourceAsText(t.File, t.Line, t.Column);
    }

    void LineAsText()
    {
        if (Options.OnSourceAsText && File)
            TellSourceAsText(File->Id, File->CurrentLine, 0);
    }

    // The line being kept keeps what it told too (told again when reused).
    void TellSourceAsText(int file, int line, int column)
    {
        // A place in another file means the line depends on more than its own text: its candidate
        // is given up.
        if (Candidate.Open) {
            if (file == Candidate.File->Id)
                Candidate.AsText.push_back({line - (Candidate.Line + Candidate.Shift), column});
            else
                Candidate.Open = false;
        }
        Options.OnSourceAsText(file, line, column);
    }

    void AddResultList(TPPTokens &out, int spaces, K type, const TPPTokens &l, size_t tok, size_t stop)
    {
        // Writes the comma-separated expressions of a capture one by one, commas between: <{x}>
        // wraps each that is no block in {|| }; a lone &var becomes its name and a lone other
        // macro a string of its text; <(x)> copies strings and ( ) expressions as they stand, and
        // an &( ) expression loses its &; everything else becomes one string of its tokens' text.
        // E.g. <"x"> over a, b gives "a", "b".
        bool first = true;
        for (int guard = 0; guard < 1 << 20; ++guard) {
            size_t next = tok;
            bool fStop = false;
            // next ends one expression: at the stop with fStop, else past its comma, so until
            // stops one token earlier.
            if (SkipExp(l, next, nullptr, long(stop), CmpCase, &fStop) && (fStop ? tok : tok + 1) != next) {
                auto until = [&](size_t t) { return (fStop ? t : t + 1) != next; };
                // The argument's tokens as they stand (the first with the marker's blanks).
                const auto copyArgument = [&] {
                    do {
                        TPPToken c = l[tok];
                        if (first) {
                            c.Spaces = spaces;
                            first = false;
                        }
                        out.push_back(std::move(c));
                        ++tok;
                    } while (until(tok) && tok < l.size());
                };
                if (type == K::RBlock) {
                    const bool isBlock = l[tok].Kind == K::LeftCB && tok + 1 < l.size() && (fStop ? tok + 1 : tok + 2) != next
                        && l[tok + 1].Kind == K::Pipe;
                    if (!isBlock) {
                        out.push_back(Made("{", K::LeftCB, first ? spaces : 1, l[tok]));
                        out.push_back(Made("|", K::Pipe, 0, l[tok]));
                        out.push_back(Made("|", K::Pipe, 0, l[tok]));
                        first = false;
                    }
                    copyArgument();
                    if (!isBlock)
                        out.push_back(Made("}", K::RightCB, 0, l[tok > 0 ? tok - 1 : 0]));
                } else if ((l[tok].Kind == K::MacroVar || l[tok].Kind == K::MacroText) && (fStop ? tok + 1 : tok + 2) == next) {
                    const TPPToken &t = l[tok];
                    if (t.Kind == K::MacroVar) {
                        QByteArray v = t.Value.mid(1);
                        if (v.endsWith('.'))
                            v.chop(1);
                        out.push_back(Made(v, K::Keyword, first ? spaces : t.Spaces, t));
                    } else {
                        QByteArray v;
                        PPAppendTokenText(v, t, false, false, K::Nul);
                        SourceAsText(t);
                        out.push_back(Made(v, K::String, first ? spaces : t.Spaces, t));
                    }
                    ++tok;
                    first = false;
                } else if ((type == K::RStrSmart && (l[tok].Kind == K::String || l[tok].Kind == K::LeftPB))
                           || (l[tok].Kind == K::Ampersand && tok + 1 < l.size() && (fStop ? tok + 1 : tok + 2) != next
                               && l[tok + 1].Kind == K::LeftPB)) {
                    if (l[tok].Kind == K::Ampersand)
                        ++tok;
                    copyArgument();
                } else {
                    bool withSpaces = false;
                    int sp = first ? spaces : l[tok].Spaces;
                    const TPPToken &origin = l[tok];
                    QByteArray v;
                    do {
                        PPAppendTokenText(v, l[tok], withSpaces, false, K::Nul);
                        SourceAsText(l[tok]);
                        withSpaces = true;
                        ++tok;
                    } while (until(tok) && tok < l.size());
                    out.push_back(Made(v, K::String, sp, origin));
                    first = false;
                }
            }
            if (fStop || tok >= l.size())
                break;
            TPPToken c = l[tok];
            if (first) {
                c.Spaces = spaces;
                first = false;
            }
            out.push_back(std::move(c));
            tok = next;
        }
    }

    static TPPToken Made(const QByteArray &value, K kind, int spaces, const TPPToken &origin)
    {
        // A new token placed where origin was written.
        TPPToken t;
        t.Kind = kind;
        t.Value = value;
        t.Spaces = spaces;
        t.File = origin.File;
        t.Line = origin.Line;
        t.Column = origin.Column;
        return t;
    }

    void ResultAdd(TPPTokens &out, const Rule &rule, const TPPToken &m, int usMatch, const TPPTokens &l, const TPPToken &origin)
    {
        // RRegular copies the capture's tokens, the first with the marker's blanks; RStrDump
        // writes them as one string, empty when nothing was captured; RStrStd, RStrSmart and
        // RBlock go through AddResultList and give nothing for an empty capture; RLogical gives
        // .T. when the marker matched, else .F..
        const std::pair<int, int> *r = ResultGet(rule, usMatch, m.Index);
        switch (m.Kind) {
        case K::RRegular:
            if (r) {
                bool first = true;
                for (int t = r->first; t < r->second && size_t(t) < l.size(); ++t) {
                    TPPToken c = l[size_t(t)];
                    if (first) {
                        c.Spaces = m.Spaces;
                        first = false;
                    }
                    out.push_back(std::move(c));
                }
            }
            break;
        case K::RStrDump: {
            QByteArray v;
            if (r) {
                bool withSpaces = false;
                for (int t = r->first; t < r->second && size_t(t) < l.size(); ++t) {
                    PPAppendTokenText(v, l[size_t(t)], withSpaces, false, K::Nul);
                    SourceAsText(l[size_t(t)]);
                    withSpaces = true;
                }
            }
            out.push_back(Made(v, K::String, m.Spaces, r && size_t(r->first) < l.size() ? l[size_t(r->first)] : origin));
            break;
        }
        case K::RStrStd:
        case K::RStrSmart:
        case K::RBlock:
            if (r && r->first != r->second)
                AddResultList(out, m.Spaces, m.Kind, l, size_t(r->first), size_t(r->second));
            break;
        case K::RLogical:
            out.push_back(Made(r ? ".T." : ".F.", K::Logical, m.Spaces, origin));
            break;
        default:
            break;
        }
    }

    void Stuff(const Rule &rule, int usMatch, const TPPTokens &pattern, TPPTokens &out, const TPPTokens &l, const TPPToken &origin)
    {
        for (const TPPToken &p : pattern) {
            if (p.Index) {
                ResultAdd(out, rule, p, usMatch, l, origin);
            } else if (p.Kind == K::ROptional) {
                // An optional result clause is written once per capture: as many times as its
                // most-captured marker matched, k picking each capture through ResultGet; 0 leaves
                // it out.
                int maxMatch = 0;
                if (p.Sub) {
                    for (const TPPToken &t : *p.Sub)
                        if (t.Index)
                            maxMatch = std::max(maxMatch, rule.Markers[size_t(t.Index - 1)].Matches);
                    for (int k = 0; k < maxMatch; ++k)
                        Stuff(rule, k, *p.Sub, out, l, origin);
                }
            } else if (p.Kind == K::RDynVal) {
                // __FILE__ gives the file's name as a string, __LINE__ the token's line less the
                // shift, which is the line as the compiler counts.
                UsedDynamic = true;
                if (p.Value == "__FILE__")
                    out.push_back(Made(File ? File->Name.toUtf8() : QByteArray(), K::String, 0, origin));
                else
                    out.push_back(Made(QByteArray::number(origin.Line - (File ? File->PendingShift : 0)), K::Number, 0, origin));
            } else if (p.Kind == K::RNul) {
            } else {
                // A literal of the result is placed where the replaced text began; its clause
                // tokens are dropped.
                TPPToken c = p;
                c.File = origin.File;
                c.Line = origin.Line;
                c.Column = origin.Column;
                c.Sub.reset();
                out.push_back(std::move(c));
            }
        }
    }

    void Replace(Rule &rule, TPPTokens &l, size_t at)
    {
        // A use of a rule not from the standard headers is recorded at its first token when that
        // is a word from a file. The result takes the replaced text's first blanks, then the
        // tokens from at up to NextExpr give way to it.
        TPPTokens result;
        const TPPToken origin = l[at];
        if (!rule.Standard && Keeping() && origin.Kind == K::Keyword && origin.File >= 0)
            Out->RuleUses.push_back({origin.Value, origin.File, origin.Line, origin.Column});
        Stuff(rule, 0, rule.Result, result, l, origin);
        if (!result.empty())
            result.front().Spaces = origin.Spaces;
        const size_t end = std::min(size_t(rule.NextExpr), l.size());
        l.erase(l.begin() + long(at), l.begin() + long(end));
        l.insert(l.begin() + long(at), result.begin(), result.end());
        rule.ClearResults();
    }

    // ---- rules ----------------------------------------------------------

    struct MarkerNames
    {
        // A marker name of the rule being parsed: Index is its number once the result uses it,
        // CanRepeat is cleared by a use outside an optional result clause.
        struct Entry
        {
            QByteArray Name;
            bool CanRepeat = true;
            int Index = 0;
        };
        std::vector<Entry> List;
        Entry *Find(const QByteArray &name)
        {
            for (Entry &e : List)
                if (e.Name == name)
                    return &e;
            return nullptr;
        }
    };

    // Takes the next token from `src` at `i` (after the one at i), with a
    // backslash quoting the one after it.
    // The quoted token takes the backslash's blanks.
    static bool NextUnquoted(TPPTokens &src, size_t &i, size_t end, bool &quoted)
    {
        quoted = false;
        ++i;
        if (i < end && src[i].Kind == K::Backslash) {
            quoted = true;
            if (i + 1 < end)
                src[i + 1].Spaces = src[i].Spaces;
            ++i;
        }
        return i < end;
    }

    bool ParseMatchMarker(TPPTokens &src, size_t &i, size_t end, TPPToken &marker, MarkerNames &names)
    {
        // At '<'.
        bool q = false;
        // The match marker forms: <x> regular, <x,...> list (the ... may be three separate dots),
        // <x: words> restricted, <*x*> wild, <(x)> extended, <!x!> name. A quoted token inside
        // makes the marker invalid. Each name goes into names once.
        K type = K::Nul;
        QByteArray id;
        std::shared_ptr<TPPTokens> words;
        if (NextUnquoted(src, i, end, q) && !q) {
            const K k = src[i].Kind;
            if (k == K::Keyword) {
                id = src[i].Value;
                if (NextUnquoted(src, i, end, q) && !q) {
                    if (src[i].Kind == K::Gt) {
                        type = K::MRegular;
                    } else if (src[i].Kind == K::Comma) {
                        int c = 3;
                        bool ok = false;
                        while (c > 0) {
                            if (!NextUnquoted(src, i, end, q) || q)
                                break;
                            if (c == 3 && src[i].Kind == K::Epsilon) {
                                ok = true;
                                break;
                            }
                            if (src[i].Kind != K::Dot)
                                break;
                            if (--c == 0)
                                ok = true;
                        }
                        if (ok && NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Gt)
                            type = K::MList;
                    } else if (src[i].Kind == K::Send) {
                        words = std::make_shared<TPPTokens>();
                        while (NextUnquoted(src, i, end, q)) {
                            if (src[i].Kind == K::Gt && !q) {
                                type = K::MRestrict;
                                break;
                            }
                            words->push_back(src[i]);
                        }
                    }
                }
            } else if (k == K::Mult || k == K::LeftPB || k == K::Not) {
                const K close = k == K::LeftPB ? K::RightPB : k;
                if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Keyword) {
                    id = src[i].Value;
                    if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == close && NextUnquoted(src, i, end, q) && !q
                        && src[i].Kind == K::Gt)
                        type = k == K::Mult ? K::MWild : k == K::LeftPB ? K::MExtExp : K::MName;
                }
            }
        }
        if (type == K::Nul)
            return false;
        if (!names.Find(id))
            names.List.push_back({id, true, 0});
        marker = TPPToken();
        marker.Kind = type;
        marker.Value = id;
        marker.MatchMarker = type != K::MRestrict;
        // A restricted marker with no words gets no Sub and so never matches.
        marker.Sub = (words && !words->empty()) ? words : nullptr;
        return true;
    }

    static bool HasKeywords(const TPPTokens &list)
    {
        // Whether a clause holds a literal token, not only markers and clauses.
        for (const TPPToken &t : list)
            if (!t.MatchMarker)
                return true;
        return false;
    }

    // The match side from src[i..end) into out; inside [ ], up to its ].
    bool ParseMatch(TPPTokens &src, size_t &i, size_t end, TPPTokens &out, MarkerNames &names, bool optional, int depth)
    {
        // Optional clauses nest at most 64 deep.
        if (depth > 64) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusulas opcionais aninhadas demais"));
            return false;
        }
        bool quoted = false;
        // A leading backslash quotes the first token too.
        if (i < end && src[i].Kind == K::Backslash) {
            quoted = true;
            ++i;
        }
        bool lastWasOptional = false;
        while (i < end) {
            bool thisOptional = false;
            if (!quoted && src[i].Kind == K::Lt) {
                TPPToken marker;
                const int spaces = src[i].Spaces;
                if (!ParseMatchMarker(src, i, end, marker, names)) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Marcador de correspondência inválido"));
                    return false;
                }
                marker.Spaces = spaces;
                out.push_back(std::move(marker));
            } else if (!quoted && src[i].Kind == K::RightSB && optional) {
                return true;
            } else if (!quoted && src[i].Kind == K::LeftSB) {
                TPPToken opt;
                opt.Kind = K::MOptional;
                opt.MatchMarker = true;
                opt.Value = "[";
                opt.Spaces = std::min(src[i].Spaces, 1);
                opt.Sub = std::make_shared<TPPTokens>();
                ++i;
                if (i >= end) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusula opcional sem o fecho"));
                    return false;
                }
                if (!ParseMatch(src, i, end, *opt.Sub, names, true, depth + 1))
                    return false;
                if (opt.Sub->empty()) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusula opcional vazia"));
                    return false;
                }
                // Two clauses in a row, the first with no literal word: the second must have one,
                // and the two swap contents, so [<a>] [TO <b>] is kept as [TO <b>] [<a>] and TO is
                // looked for first.
                if (lastWasOptional && !HasKeywords(*out.back().Sub)) {
                    if (!HasKeywords(*opt.Sub)) {
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Padrão ambíguo: duas cláusulas opcionais sem palavras"));
                        return false;
                    }
                    std::swap(opt.Sub, out.back().Sub);
                }
                out.push_back(std::move(opt));
                thisOptional = true;
            } else {
                out.push_back(src[i]);
                out.back().MatchMarker = false;
            }
            lastWasOptional = thisOptional;
            // Moves on, a backslash quoting the token after it.
            NextUnquoted(src, i, end, quoted);
        }
        if (optional) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusula opcional sem o fecho"));
            return false;
        }
        return true;
    }

    bool ParseResultMarker(TPPTokens &src, size_t &i, size_t end, TPPToken &marker, MarkerNames &names, bool dump,
                           bool optional, int &count, int spaces)
    {
        // Result marker forms: <x> regular (dumb stringify after #), <"x"> standard stringify,
        // <(x)> smart stringify, <{x}> block, <.x.> logical, <-x-> nothing; <@> also gives
        // nothing, with no name looked up.
        bool q = false;
        K type = K::Nul;
        QByteArray id;
        if (NextUnquoted(src, i, end, q) && !q) {
            const K k = src[i].Kind;
            if (k == K::Keyword || k == K::String) {
                id = src[i].Value;
                if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Gt)
                    type = k == K::String ? K::RStrStd : dump ? K::RStrDump : K::RRegular;
            } else if (k == K::LeftPB || k == K::LeftCB || k == K::Dot) {
                const K close = k == K::LeftPB ? K::RightPB : k == K::LeftCB ? K::RightCB : K::Dot;
                if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Keyword) {
                    id = src[i].Value;
                    if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == close && NextUnquoted(src, i, end, q) && !q
                        && src[i].Kind == K::Gt)
                        type = k == K::LeftPB ? K::RStrSmart : k == K::LeftCB ? K::RBlock : K::RLogical;
                }
            } else if (k == K::Minus) {
                if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Keyword) {
                    id = src[i].Value;
                    if (NextUnquoted(src, i, end, q) && !q) {
                        if (src[i].Kind == K::Alias
                            || (src[i].Kind == K::Minus && NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Gt))
                            type = K::RNul;
                    }
                }
            } else if (k == K::Reference) {
                if (NextUnquoted(src, i, end, q) && !q && src[i].Kind == K::Gt) {
                    marker = TPPToken();
                    marker.Kind = K::RNul;
                    return true;
                }
            }
        }
        if (type == K::Nul) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Marcador de resultado inválido"));
            return false;
        }
        MarkerNames::Entry *e = names.Find(id);
        if (!e) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Marcador de resultado desconhecido: %1").arg(QString::fromUtf8(id)));
            return false;
        }
        // Numbers go to names in the order the result first uses them; a marker only on the match
        // side keeps 0 and captures nothing.
        if (!e->Index)
            e->Index = ++count;
        if (!optional)
            e->CanRepeat = false;
        marker = TPPToken();
        marker.Kind = type;
        marker.Value = id;
        marker.Index = e->Index;
        marker.Spaces = spaces;
        return true;
    }

    static void SetMatchIndexes(TPPTokens &list, MarkerNames &names)
    {
        // The result's numbers go to the match markers of the same names, optional clauses
        // included.
        for (TPPToken &t : list) {
            if (t.Kind == K::MOptional) {
                if (t.Sub) {
                    // The clause may be shared with no one: copy on write.
                    auto copy = std::make_shared<TPPTokens>(*t.Sub);
                    SetMatchIndexes(*copy, names);
                    t.Sub = copy;
                }
            } else if (static_cast<int>(t.Kind) >= static_cast<int>(K::MRegular) && static_cast<int>(t.Kind) <= static_cast<int>(K::MName)) {
                if (MarkerNames::Entry *e = names.Find(t.Value))
                    t.Index = e->Index;
            }
        }
    }

    void NewDirective(const TPPTokens &line, size_t kw, CmpMode mode, bool command, bool direct, bool remove)
    {
        // The tokens after the directive's word up to its end.
        size_t end = kw + 1;
        while (!IsEop(line, end, direct))
            ++end;
        // The first = followed by > parts pattern from result.
        size_t arrow = end;
        for (size_t t = kw + 1; t + 1 < end; ++t) {
            if (line[t].Kind == K::Eq && line[t + 1].Kind == K::Gt) {
                arrow = t;
                break;
            }
        }
        if (arrow == end) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Falta o separador => na regra"));
            return;
        }
        if (arrow == kw + 1)
            return; // no pattern at all: nothing to define
        TPPTokens src(line.begin() + long(kw + 1), line.begin() + long(arrow));
        TPPTokens res(line.begin() + long(arrow + 2), line.begin() + long(end));
        // Blanks in the result count at most one.
        for (TPPToken &t : res)
            t.Spaces = std::min(t.Spaces, 1);

        MarkerNames names;
        Rule rule;
        rule.Mode = mode;
        size_t i = 0;
        if (!ParseMatch(src, i, src.size(), rule.Match, names, false, 0))
            return;

        int count = 0;
        if (!res.empty()) {
            bool quoted = false;
            size_t r = 0;
            // A leading backslash quotes the result's first token.
            if (res[0].Kind == K::Backslash) {
                quoted = true;
                ++r;
            }
            TPPTokens *target = &rule.Result;
            TPPToken optional;
            bool inOptional = false;
            // dumpNext: the token before was a # held back for the marker after it.
            bool dumpNext = false;
            int dumpSpaces = 0;
            while (r < res.size()) {
                bool keepDump = false;
                const TPPToken &t = res[r];
                if (!quoted && t.Kind == K::Hash) {
                    keepDump = true;
                    dumpSpaces = t.Spaces;
                    // held back: a marker after it is the dumb stringify
                    if (!(r + 1 < res.size() && res[r + 1].Kind == K::Lt))
                        target->push_back(t);
                } else if (!quoted && t.Kind == K::Lt) {
                    TPPToken marker;
                    // A marker after # takes the #'s blanks and becomes a dumb stringify.
                    const int spaces = dumpNext ? dumpSpaces : t.Spaces;
                    if (!ParseResultMarker(res, r, res.size(), marker, names, dumpNext, inOptional, count, spaces))
                        return;
                    target->push_back(std::move(marker));
                } else if (!quoted && t.Kind == K::LeftSB) {
                    if (inOptional) {
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusulas opcionais aninhadas no resultado"));
                        return;
                    }
                    inOptional = true;
                    optional = TPPToken();
                    optional.Kind = K::ROptional;
                    optional.Spaces = t.Spaces;
                    optional.Sub = std::make_shared<TPPTokens>();
                    target = optional.Sub.get();
                } else if (!quoted && t.Kind == K::RightSB && inOptional) {
                    inOptional = false;
                    // A clause that had a blank before it gives its first token one, unless that
                    // is a comma.
                    if (!optional.Sub->empty() && optional.Sub->front().Spaces == 0 && optional.Spaces > 0
                        && optional.Sub->front().Kind != K::Comma)
                        optional.Sub->front().Spaces = 1;
                    rule.Result.push_back(optional);
                    target = &rule.Result;
                } else {
                    target->push_back(t);
                }
                dumpNext = keepDump;
                NextUnquoted(res, r, res.size(), quoted);
            }
            if (inOptional) {
                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Cláusula opcional sem o fecho no resultado"));
                return;
            }
        }
        // One marker per number the result gave, each with its name's CanRepeat.
        rule.Markers.resize(size_t(count));
        for (const auto &e : names.List)
            if (e.Index)
                rule.Markers[size_t(e.Index - 1)].CanRepeat = e.CanRepeat;
        SetMatchIndexes(rule.Match, names);
        rule.Key = RuleKey(rule.Match);
        rule.Fast = FastRuleKey(rule.Match);

        std::vector<Rule> &rules = command ? Commands : Translations;
        // #untranslate, #uncommand and their X and Y forms drop the latest rule of the same mode
        // with the same pattern and repeat flags, then keys are rebuilt; none found leaves the
        // rules as they are.
        if (remove) {
            for (size_t k = rules.size(); k-- > 0;) {
                if (rules[k].Mode == mode && rules[k].Markers.size() == rule.Markers.size() && SamePattern(rules[k].Match, rule.Match)) {
                    bool same = true;
                    for (size_t m = 0; m < rule.Markers.size(); ++m)
                        same = same && rules[k].Markers[m].CanRepeat == rule.Markers[m].CanRepeat;
                    if (same) {
                        rules.erase(rules.begin() + long(k));
                        break;
                    }
                }
            }
            RebuildKeys();
            return;
        }
        if (kw + 1 < line.size()) {
            // What a #translate takes after its first word ("Ceil( <x> )":
            // x), as its uses are written: the words, strings and numbers.
            QByteArray written;
            for (size_t t = kw + 2; !command && t < arrow; ++t) {
                const TPPToken &w = line[t];
                if (w.Kind != K::Keyword && w.Kind != K::String && w.Kind != K::Number)
                    continue;
                if (!written.isEmpty())
                    written.append(", ");
                written.append(w.Kind == K::String ? '"' + w.Value + '"' : w.Value);
            }
            AddRuleDeclaration(command ? TPPRuleDeclaration::Command : TPPRuleDeclaration::Translate, line[kw + 1], written,
                               end > kw + 1 ? &line[end - 1] : nullptr, kw + 2 < arrow && line[kw + 2].Kind == K::LeftPB);
        }
        // A rule with no Fast key makes its list tried at every token.
        if (!rule.Fast)
            (command ? CommandAny : TranslateAny) = true;
        else
            (command ? CommandKeys : TranslateKeys).insert(rule.Fast);
        rules.push_back(std::move(rule));
    }

    static bool SamePattern(const TPPTokens &a, const TPPTokens &b)
    {
        // Kinds and texts compared without case; clauses and restricted words compared in depth.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].Kind != b[i].Kind || a[i].Value.size() != b[i].Value.size() || qstricmp(a[i].Value.constData(), b[i].Value.constData()) != 0)
                return false;
            if ((a[i].Kind == K::MOptional || a[i].Kind == K::MRestrict) && (bool(a[i].Sub) != bool(b[i].Sub) || (a[i].Sub && !SamePattern(*a[i].Sub, *b[i].Sub))))
                return false;
        }
        return true;
    }

    void RebuildKeys()
    {
        // Recomputed from the rules left, after a removal or a wholesale copy.
        CommandKeys.clear();
        TranslateKeys.clear();
        CommandAny = TranslateAny = false;
        for (const Rule &r : Commands)
            !r.Fast ? void(CommandAny = true) : void(CommandKeys.insert(r.Fast));
        for (const Rule &r : Translations)
            !r.Fast ? void(TranslateAny = true) : void(TranslateKeys.insert(r.Fast));
    }

    void NewDefine(const TPPTokens &line, size_t kw, bool direct)
    {
        // #define NAME text, or NAME( a, b ) text with the ( touching the name (a blank before it
        // makes it part of the text); NAME() takes no parameter. The match side is the name with
        // its parameter list, the result the rest of the directive.
        size_t m = kw + 1;
        if (IsEop(line, m, direct) || line[m].Kind != K::Keyword) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Sintaxe inválida em #define"));
            return;
        }
        Rule rule;
        rule.Mode = CmpCase;
        size_t last = m;
        std::vector<QByteArray> params;
        if (m + 1 < line.size() && line[m + 1].Kind == K::LeftPB && line[m + 1].Spaces == 0) {
            K want = K::Keyword;
            size_t t = m + 1;
            for (;;) {
                ++t;
                if (t < line.size() && (params.empty() || want == K::Comma) && line[t].Kind == K::RightPB)
                    break;
                if (IsEop(line, t, direct) || line[t].Kind != want) {
                    Diag(TPPDiagnostic::Error, want == K::Keyword ? QCoreApplication::translate("vorn::TPreprocessor", "Falta um nome de parâmetro em #define")
                                                                 : QCoreApplication::translate("vorn::TPreprocessor", "Falta ')' em #define"));
                    return;
                }
                if (want == K::Keyword) {
                    params.push_back(line[t].Value);
                    want = K::Comma;
                } else {
                    want = K::Keyword;
                }
            }
            last = t;
        }
        size_t end = last + 1;
        while (!IsEop(line, end, direct))
            ++end;
        rule.Match.assign(line.begin() + long(m), line.begin() + long(last + 1));
        rule.Result.assign(line.begin() + long(last + 1), line.begin() + long(end));
        if (!params.empty()) {
            int count = 0;
            // Parameters as match markers; a name given twice counts once.
            size_t pi = 2;
            for (size_t p = 0; p < params.size(); ++p, pi += 2) {
                int index = 0;
                bool repeated = false;
                for (size_t q = 0; q < p; ++q)
                    repeated = repeated || params[q] == params[p];
                if (!repeated) {
                    for (TPPToken &r : rule.Result) {
                        if (r.Kind == K::Keyword && r.Value == params[p]) {
                            r.Kind = K::RRegular;
                            if (!index)
                                index = ++count;
                            r.Index = index;
                        }
                    }
                }
                rule.Match[pi].Kind = K::MRegular;
                rule.Match[pi].Index = index;
            }
            rule.Markers.resize(size_t(count));
        }
        // The key is the name as written.
        rule.Key = rule.Match.front().Value;
        if (Keeping()) {
            QByteArray written;
            if (!params.empty()) {
                written.clear();
                for (size_t p = 0; p < params.size(); ++p)
                    written.append(p ? ", " : "").append(params[p]);
            }
            // TakesArguments also for NAME() with no parameter.
            AddRuleDeclaration(TPPRuleDeclaration::Define, line[m], written, &line[end - 1], params.empty() && last > m);
        }
        NoteDefine(rule.Key);
        Defines.insert(rule.Key, std::move(rule));
    }

    void AddDefine(const QByteArray &name, const QByteArray *value, bool dynamic = false)
    {
        // Defines from text: the built-in ones and those given on the command line. The name is
        // lexed, and one that does not begin with a word is ignored; the value is lexed as the
        // result, and a dynamic one keeps an RDynVal worked out where it is used.
        TPPTokens nameTokens = LexText(name);
        if (nameTokens.empty() || nameTokens.front().Kind != K::Keyword)
            return;
        Rule rule;
        rule.Mode = CmpCase;
        for (const TPPToken &t : nameTokens)
            if (t.Kind != K::Eol && t.Kind != K::Eoc)
                rule.Match.push_back(t);
        if (dynamic) {
            TPPToken d;
            d.Kind = K::RDynVal;
            d.Value = name;
            rule.Result.push_back(d);
        } else if (value) {
            for (const TPPToken &t : LexText(*value))
                if (t.Kind != K::Eol)
                    rule.Result.push_back(t);
        }
        rule.Key = rule.Match.front().Value;
        NoteDefine(rule.Key);
        Defines.insert(rule.Key, std::move(rule));
    }

    TPPTokens LexText(const QByteArray &text)
    {
        // Lexes text as one logical line of a scratch file, saving and restoring the current file
        // and stream mode; its tokens carry File -1.
        auto file = std::make_unique<SourceFile>();
        file->Id = -1;
        file->Data = text;
        SourceFile *saved = File;
        const StreamMode savedStream = Stream;
        Stream = StreamOff;
        File = file.get();
        TPPTokens tokens = GetLine();
        File = saved;
        Stream = savedStream;
        return tokens;
    }

    // ---- substitution -----------------------------------------------------

    bool ProcessDefines(TPPTokens &l, size_t from)
    {
        // Keywords that may be defines are looked up from `from` to the statement's end; after a
        // replacement the same place is tried again, so a define giving another's name goes on
        // expanding. A define name that did not match (a NAME(x) define without its parameters) is
        // noted, and after any replacement the scan runs again from the first such place. Limits:
        // kMaxRepeats plus the define count in a row at one place, Options.MaxCycles on the line,
        // Options.MaxLineTokens.
        bool subst = false, repeat;
        long prevStart = -1;
        int cycle = 0;
        size_t i = from;
        do {
            prevStart = -1;
            repeat = false;
            while (!IsEos(l, i)) {
                if (l[i].Kind == K::Keyword && MayBeDefine(l[i].Value)) {
                    auto it = Defines.find(l[i].Value);
                    if (it != Defines.end()) {
                        if (PatternCmp(*it, l, i, false)) {
                            Replace(*it, l, i);
                            subst = repeat = true;
                            if (++Cycle > Options.MaxCycles || ++cycle > kMaxRepeats + int(Defines.size())
                                || l.size() > size_t(Options.MaxLineTokens)) {
                                Cycle = Options.MaxCycles + 1;
                                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Definição circular: %1").arg(QString::fromUtf8(it->Key)));
                                return true;
                            }
                            continue;
                        }
                        if (prevStart < 0)
                            prevStart = long(i);
                    }
                }
                // cycle counts replacements in a row at one place, so it starts over when the scan
                // moves on.
                cycle = 0;
                ++i;
            }
            if (prevStart < 0)
                break;
            i = size_t(prevStart);
        } while (repeat);
        return subst;
    }

    bool ProcessTranslates(TPPTokens &l)
    {
        // At each token whose key some translate has (or at any token when one has none), rules
        // are tried from the last back; after a replacement they are tried again from the last at
        // the same place. Passes over the statement repeat while any replacement happened; the
        // limits are those of ProcessDefines.
        bool subst = false, repeat;
        int cycle = 0;
        do {
            repeat = false;
            size_t i = 0;
            while (!IsEos(l, i)) {
                const quint32 key = FastTokenKey(l[i]);
                if (TranslateAny || TranslateKeys.contains(key)) {
                    for (size_t k = Translations.size(); k-- > 0;) {
                        Rule &rule = Translations[k];
                        // The token at i changes with each replacement, so its key is taken again.
                        if (rule.Fast && rule.Fast != FastTokenKey(l[i]))
                            continue;
                        if (PatternCmp(rule, l, i, false)) {
                            Replace(rule, l, i);
                            subst = repeat = true;
                            if (++Cycle > Options.MaxCycles || ++cycle > kMaxRepeats + int(Translations.size())
                                || l.size() > size_t(Options.MaxLineTokens)) {
                                Cycle = Options.MaxCycles + 1;
                                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Tradução circular: %1").arg(RuleName(rule)));
                                return true;
                            }
                            // k set to the size, so the loop's decrement starts again at the last
                            // rule.
                            k = Translations.size();
                            if (IsEos(l, i))
                                break;
                            continue;
                        }
                    }
                }
                cycle = 0;
                ++i;
            }
        } while (repeat);
        return subst;
    }

    static QString RuleName(const Rule &rule)
    {
        // The first token of the match pattern, for circular-rule messages.
        return rule.Match.empty() ? QString() : QString::fromUtf8(rule.Match.front().Value);
    }

    bool ProcessCommands(TPPTokens &l)
    {
        // A command rule can only apply at the command's start and must use it all (PatternCmp
        // with command); rules are tried from the last back, and after a replacement the new first
        // token is tried again.
        bool subst = false, repeat = true;
        int cycle = 0;
        while (repeat && !IsEoc(l, 0) && (CommandAny || CommandKeys.contains(FastTokenKey(l[0])))) {
            repeat = false;
            const quint32 key = FastTokenKey(l[0]);
            for (size_t k = Commands.size(); k-- > 0;) {
                Rule &rule = Commands[k];
                if (rule.Fast && rule.Fast != key)
                    continue;
                if (PatternCmp(rule, l, 0, true)) {
                    Replace(rule, l, 0);
                    subst = repeat = true;
                    if (++Cycle > Options.MaxCycles || ++cycle > kMaxRepeats + int(Commands.size()) || l.size() > size_t(Options.MaxLineTokens)) {
                        Cycle = Options.MaxCycles + 1;
                        Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Comando circular: %1").arg(RuleName(rule)));
                        return true;
                    }
                    break;
                }
            }
        }
        // TEXT <func>, <func>: the stream of lines that follows.
        if (!IsEoc(l, 0) && ValueIs(l[0], "TEXT", CmpDbase) && l.size() > 4 && l[1].Kind == K::Keyword && l[2].Kind == K::Comma
            && l[3].Kind == K::Keyword && IsEoc(l, 4)) {
            FuncOut.clear();
            FuncEnd.clear();
            FuncOut.push_back(Made(l[1].Value, K::Keyword, 0, l[1]));
            FuncOut.push_back(Made("(", K::LeftPB, 0, l[1]));
            FuncOut.push_back(Made("%", K::RStrDump, 1, l[1]));
            FuncOut.push_back(Made(")", K::RightPB, 1, l[1]));
            FuncEnd.push_back(Made(l[3].Value, K::Keyword, 0, l[3]));
            FuncEnd.push_back(Made("(", K::LeftPB, 0, l[3]));
            FuncEnd.push_back(Made(")", K::RightPB, 1, l[3]));
            Stream = StreamClipper;
            TextLine = l[0].Line;
            FreeCommand(l);
            subst = true;
        }
        return subst;
    }

    static bool ConcatenateKeywords(TPPTokens &l)
    {
        // Keyword tokens with no blank between are joined: a result written <x>_old, with x
        // captured as cVar, gives the one word cVar_old.
        bool changed = false;
        size_t i = 0;
        while (i + 1 < l.size()) {
            if (l[i].Kind == K::Keyword && l[i + 1].Spaces == 0 && l[i + 1].Kind == K::Keyword) {
                l[i].Value.append(l[i + 1].Value);
                l.erase(l.begin() + long(i + 1));
                changed = true;
            } else {
                ++i;
            }
        }
        return changed;
    }

    // Drops the first command of the list (up to its ';' or end of line);
    // gives the lines it spanned.
    static int FreeCommand(TPPTokens &l)
    {
        // When nothing is left the count is 0: the next line read sets PendingLine itself.
        int lines = 0;
        size_t i = 0;
        while (i < l.size()) {
            const bool stop = l[i].Kind == K::Eol || l[i].Kind == K::Eoc;
            lines += l[i].Kind == K::Eol;
            ++i;
            if (stop)
                break;
        }
        l.erase(l.begin(), l.begin() + long(i));
        return l.empty() ? 0 : lines;
    }

    // ---- #if ------------------------------------------------------------

    enum Prec { PrecNul, PrecLog, PrecRel, PrecBit, PrecPlus, PrecMult, PrecNot, PrecNeg };

    static size_t CalcPrecedence(const TPPTokens &l, size_t i, K &op, int &prec)
    {
        // Reads the operator at i: << and >> (two touching < or >) go on as Inc and Dec; || and &&
        // are the logical or and and, single | and & bitwise; the Power kind is exclusive or in
        // CalcOperation. Returns the place after the operator.
        size_t next = i + 1;
        op = l[i].Kind;
        auto joined = [&](K k) { return next < l.size() && l[next].Kind == k && l[next].Spaces == 0; };
        switch (op) {
        case K::Not: prec = PrecNot; break;
        case K::Lt:
        case K::Gt:
            if (joined(op)) {
                prec = PrecBit;
                op = op == K::Lt ? K::Inc : K::Dec; // shifts, named by two spare kinds
                ++next;
                break;
            }
            prec = PrecRel;
            break;
        case K::Equal: case K::Hash: case K::Ne: case K::Le: case K::Ge: prec = PrecRel; break;
        case K::And: case K::Or: prec = PrecLog; break;
        case K::Pipe:
            if (joined(K::Pipe)) {
                prec = PrecLog;
                op = K::Or;
                ++next;
            } else {
                prec = PrecBit;
            }
            break;
        case K::Ampersand:
            if (joined(K::Ampersand)) {
                prec = PrecLog;
                op = K::And;
                ++next;
            } else {
                prec = PrecBit;
            }
            break;
        case K::Power: prec = PrecBit; break;
        case K::Plus: case K::Minus: prec = PrecPlus; break;
        case K::Mult: case K::Div: case K::Mod: prec = PrecMult; break;
        default: prec = PrecNul; break;
        }
        return next;
    }

    static qint64 CalcOperation(qint64 a, qint64 b, K op, bool &error)
    {
        // Arithmetic wraps through unsigned; shifts outside 0 to 63 give 0, or -1 for a negative
        // number shifted right; division or remainder by 0, and LLONG_MIN by -1, set error and
        // keep a.
        switch (op) {
        case K::Equal: return a == b;
        case K::Hash: case K::Ne: return a != b;
        case K::Le: return a <= b;
        case K::Ge: return a >= b;
        case K::Lt: return a < b;
        case K::Gt: return a > b;
        case K::And: return a && b;
        case K::Or: return a || b;
        case K::Pipe: return a | b;
        case K::Ampersand: return a & b;
        case K::Power: return a ^ b;
        case K::Inc: return (b < 0 || b > 63) ? 0 : qint64(quint64(a) << b);
        case K::Dec: return (b < 0 || b > 63) ? (a < 0 ? -1 : 0) : a >> b;
        case K::Plus: return qint64(quint64(a) + quint64(b));
        case K::Minus: return qint64(quint64(a) - quint64(b));
        case K::Mult: return qint64(quint64(a) * quint64(b));
        case K::Div:
            if (b == 0 || (a == LLONG_MIN && b == -1)) {
                error = true;
                return a;
            }
            return a / b;
        case K::Mod:
            if (b == 0 || (a == LLONG_MIN && b == -1)) {
                error = true;
                return a;
            }
            return a % b;
        default: return a;
        }
    }

    static size_t CalcValue(const TPPTokens &l, size_t i, int prec, qint64 &value, bool &error, bool &undef, int depth)
    {
        // Precedence climbing; error is true on entry while a value is still wanted. One operand
        // is read: - or ! at their own precedence, + passing, ( ) around a whole expression, a
        // number, a logical, or a name, which counts 0 and sets undef. Then each operator binding
        // tighter than prec takes its right side at its own level: 1 + 2 * 3 reads 1, then the
        // right side of + at PrecPlus takes 2 * 3 whole, giving 7.
        if (depth > 200) {
            error = true;
            return l.size();
        }
        if (IsEoc(l, i)) {
            error = true;
        } else if (l[i].Kind == K::Minus) {
            // Unary minus binds tighter than every binary operator (PrecNeg), so -2 * 3 is (-2) *
            // 3.
            i = CalcValue(l, i + 1, PrecNeg, value, error, undef, depth + 1);
            value = qint64(0 - quint64(value));
        } else if (l[i].Kind == K::Plus) {
            i = CalcValue(l, i + 1, prec, value, error, undef, depth + 1);
        } else if (l[i].Kind == K::Not) {
            i = CalcValue(l, i + 1, PrecNot, value, error, undef, depth + 1);
            value = value ? 0 : 1;
        } else if (l[i].Kind == K::LeftPB) {
            // An empty () leaves error set, as does a missing ).
            error = true;
            i = CalcValue(l, i + 1, PrecNul, value, error, undef, depth + 1);
            if (!error && !IsEoc(l, i) && l[i].Kind == K::RightPB)
                ++i;
            else
                error = true;
        } else if (l[i].Kind == K::RightPB) {
            return i;
        } else if (l[i].Kind == K::Number) {
            bool ok = false;
            const QByteArray &v = l[i].Value;
            // Decimal or 0x hex; a value toLongLong refuses, such as 1.5 or one past 64 bits,
            // makes the expression invalid.
            value = v.startsWith("0x") || v.startsWith("0X") ? v.mid(2).toLongLong(&ok, 16) : v.toLongLong(&ok, 10);
            if (!ok) {
                error = true;
            } else {
                error = false;
                ++i;
            }
        } else if (l[i].Kind == K::Logical) {
            value = IsTrue(l[i].Value.at(1)) ? 1 : 0;
            error = false;
            ++i;
        } else if (l[i].Kind == K::Keyword) {
            value = 0;
            ++i;
            undef = true;
            error = false;
        } else {
            error = true;
        }
        while (!(error || IsEoc(l, i) || l[i].Kind == K::RightPB)) {
            K op;
            int nextPrec;
            const size_t next = CalcPrecedence(l, i, op, nextPrec);
            // Something that is no operator after an operand is an error.
            if (nextPrec < PrecLog) {
                error = true;
            } else if (nextPrec > prec) {
                bool defined = false;
                // A left side that settles the result (0 && x, or nonzero || x, which gives 1)
                // lets an undefined name on the right pass: #if 0 && FOO is 0, while #if FOO alone
                // is an error.
                if (!undef) {
                    if (op == K::And && value == 0)
                        defined = true;
                    else if (op == K::Or && value) {
                        value = 1;
                        defined = true;
                    }
                }
                qint64 right = 0;
                error = true;
                i = CalcValue(l, next, nextPrec, right, error, undef, depth + 1);
                if (!error)
                    value = CalcOperation(value, right, op, error);
                if (defined)
                    undef = false;
            } else {
                break;
            }
        }
        return i;
    }

    qint64 Calculate(const TPPTokens &l, size_t i, bool quiet)
    {
        // Tokens left before the command's end, or an undefined name, make the whole expression
        // invalid: 0, with a diagnostic unless quiet.
        bool error = true, undef = false;
        qint64 value = 0;
        i = CalcValue(l, i, PrecNul, value, error, undef, 0);
        if (!IsEoc(l, i) || undef)
            error = true;
        if (error) {
            if (!quiet)
                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Expressão inválida em #if"));
            value = 0;
        }
        return value;
    }

    void CondDefined(TPPTokens &l, size_t i)
    {
        // defined( NAME ) becomes 1 or 0 by Defines; __pragma( name ) becomes the compiler
        // switch's value from Options.Switches, the table's long names mapped to their switch
        // letters and other names looked up as written. A switch not given leaves the tokens as
        // they are.
        while (!IsEos(l, i)) {
            if (l[i].Kind == K::Keyword && (l[i].Value == "defined" || l[i].Value == "__pragma") && i + 3 < l.size()
                && l[i + 1].Kind == K::LeftPB && l[i + 2].Kind == K::Keyword && l[i + 3].Kind == K::RightPB) {
                QByteArray value;
                if (l[i].Value == "defined") {
                    value = Defines.contains(l[i + 2].Value) ? "1" : "0";
                } else {
                    // __pragma( name ): the compiler switch's value.
                    static const char *const names[][2] = {
                        {"AUTOMEMVAR", "a"}, {"DEBUGINFO", "b"}, {"DYNAMICMEMVAR", "v"}, {"EXITSEVERITY", "es"},
                        {"LINENUMBER", "l"}, {"NOSTARTPROC", "n"}, {"PREPROCESSING", "p"}, {"SHORTCUT", "z"},
                        {"TRACE", "p+"}, {"WARNINGLEVEL", "w"}};
                    QByteArray key = l[i + 2].Value;
                    for (const auto &n : names)
                        if (ValueIs(l[i + 2], n[0], CmpDbase))
                            key = n[1];
                    const auto it = Options.Switches.constFind(QString::fromLatin1(key));
                    if (it != Options.Switches.constEnd())
                        value = QByteArray::number(*it);
                }
                if (!value.isEmpty()) {
                    l[i].Value = value;
                    l[i].Kind = K::Number;
                    l.erase(l.begin() + long(i + 1), l.begin() + long(i + 4));
                }
            }
            ++i;
        }
    }

    void PushCondition(bool cond)
    {
        // The state before the #if is saved; inside an off branch the new one is 2, which #else
        // and #elif don't turn on.
        if (CondStack.size() > 100000) {
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "#if aninhados demais"));
            return;
        }
        CondStack.push_back(CondCompile);
        CondCompile = CondCompile ? 2 : (cond ? 0 : 1);
    }

    // ---- files ------------------------------------------------------------

    bool Read(const QString &path, QByteArray &bytes)
    {
        // With Options.ReadFile set, every read goes through it, Exists too; otherwise the disk,
        // regular files only.
        if (Options.ReadFile)
            return Options.ReadFile(path, bytes);
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return f.error() == QFileDevice::NoError;
    }

    bool Exists(const QString &path)
    {
        if (Options.ReadFile) {
            QByteArray b;
            return Options.ReadFile(path, b);
        }
        return QFileInfo(path).isFile();
    }

    QString FindInclude(const QString &name, bool system)
    {
        // Backslashes become slashes; an absolute name is taken as it stands. Folders are searched
        // in order: the including file's (not for <name>), Options.IncludeFolders, the compiler's,
        // the environment's; then again by listing each folder for the name, which is skipped for
        // files read through ReadFile.
        QString n = name;
        n.replace(u'\\', u'/');
        if (QDir::isAbsolutePath(n))
            return Exists(n) ? n : QString();
        QStringList folders;
        if (!system && File && !File->Path.isEmpty())
            folders.append(QFileInfo(File->Path).absolutePath());
        folders += Options.IncludeFolders;
        if (!Options.CompilerInclude.isEmpty())
            folders.append(Options.CompilerInclude);
        folders += Options.EnvironmentInclude;
        for (const QString &dir : folders) {
            const QString p = QDir(dir).filePath(n);
            if (Exists(p))
                return QDir::cleanPath(p);
        }
        // The names in sources are written in any case; the disk's are not.
        for (const QString &dir : folders) {
            const QFileInfo info(QDir(dir).filePath(n));
            const QDir parent = info.dir();
            if (Options.ReadFile || !parent.exists())
                continue;
            const QStringList entries = parent.entryList({info.fileName()}, QDir::Files);
            if (!entries.isEmpty())
                return QDir::cleanPath(parent.filePath(entries.first()));
        }
        return {};
    }

    int FileId(const QString &path)
    {
        // Files are numbered by their first appearance in Out->Files; a file included twice keeps
        // one number.
        const qsizetype at = Out->Files.indexOf(path);
        if (at >= 0)
            return int(at);
        Out->Files.append(path);
        return int(Out->Files.size() - 1);
    }

    void IncludeFile(const QString &name, bool system, int column)
    {
        // The depth counts the main file. Past Options.MaxIncludeDepth, or when the file can't be
        // found or read, a fatal diagnostic and nothing is included.
        if (int(Stack.size()) >= Options.MaxIncludeDepth) {
            Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Arquivos incluídos aninhados demais: %1").arg(name), -1, column);
            return;
        }
        const QString path = FindInclude(name, system);
        QByteArray bytes;
        if (path.isEmpty() || !Read(path, bytes)) {
            Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Não foi possível abrir o arquivo incluído: %1").arg(name), -1, column);
            return;
        }
        auto f = std::make_unique<SourceFile>();
        f->Path = path;
        f->Name = path;
        f->Id = FileId(path);
        f->Data = bytes;
        // The included file's output opens with a #line.
        f->GenLineInfo = true;
        Stack.push_back(std::move(f));
        File = Stack.back().get();
    }

    void CloseInclude()
    {
        // Back in the including file, its next output opens with a #line again.
        Stack.pop_back();
        File = Stack.empty() ? nullptr : Stack.back().get();
        if (File)
            File->GenLineInfo = true;
    }

    // ---- output -----------------------------------------------------------

    void Emit(const TPPToken &t)
    {
        // TokensOnly with KeepTokens: tokens only. Otherwise the text is written, and the map gets
        // the output line and the column of the token's first non-blank byte with its source
        // place; e.g. at column 5 a token written with two blanks is mapped at column 7, and the
        // next starts at 5 + 2 + its length.
        if (Options.TokensOnly && Options.KeepTokens) {
            // The parser's tokens alone: no text written, no map kept.
            LastOut = t.Kind;
            if (t.Kind == K::Eol)
                ++OutLine;
            Out->Tokens.push_back({t.Kind, t.File, t.Line, t.Column, t.Kind == K::Eol ? QByteArray() : t.Value});
            return;
        }
        QByteArray &text = Out->Text;
        const qsizetype before = text.size();
        PPAppendTokenText(text, t, true, true, LastOut);
        LastOut = t.Kind;
        if (t.Kind == K::Eol) {
            ++OutLine;
            OutColumn = 1;
            if (Options.KeepTokens)
                Out->Tokens.push_back({t.Kind, t.File, t.Line, t.Column, QByteArray()});
            return;
        }
        qsizetype start = before;
        while (start < text.size() && text.at(start) == ' ')
            ++start;
        Out->Map.push_back({OutLine, OutColumn + int(start - before), t.File, t.Line, t.Column});
        OutColumn += int(text.size() - before);
        if (Options.KeepTokens)
            Out->Tokens.push_back({t.Kind, t.File, t.Line, t.Column, t.Value});
    }

    void EmitRaw(const QByteArray &bytes)
    {
        // Raw text (a #line, blank lines) moves OutLine by its line ends and leaves LastOut at
        // Eol, so no operator blank follows it.
        if (!(Options.TokensOnly && Options.KeepTokens))
            Out->Text.append(bytes);
        OutLine += int(bytes.count('\n'));
        OutColumn = 1;
        LastOut = K::Eol;
    }

    // The first command of the pending list goes out, with a #line line or
    // blank lines before it to keep the lines of the source.
    void MoveCommand()
    {
        SourceFile &f = *File;
        if (f.GenLineInfo) {
            EmitRaw("#line " + QByteArray::number(f.PendingLine) + " \"" + f.Name.toUtf8() + "\"\n");
            f.LastLine = f.PendingLine;
            f.GenLineInfo = false;
        } else {
            while (f.LastLine < f.PendingLine) {
                EmitRaw("\n");
                ++f.LastLine;
            }
        }
        int lines = 0;
        size_t i = 0;
        TPPTokens &l = f.Pending;
        while (i < l.size()) {
            const TPPToken &t = l[i];
            // What a rule left to stand for a reference is not written.
            Emit(t);
            lines += t.Kind == K::Eol;
            ++i;
            if (t.Kind == K::Eol || t.Kind == K::Eoc)
                break;
        }
        // The command, up to and with its separator or Eol, leaves Pending; an Eol moves LastLine
        // on, and PendingLine too when commands remain.
        l.erase(l.begin(), l.begin() + long(i));
        if (lines) {
            f.LastLine = f.PendingLine + lines;
            if (!l.empty())
                f.PendingLine += lines;
        }
    }

    // ---- the main loop ----------------------------------------------------

    void Directive_(bool &handled)
    {
        SourceFile &f = *File;
        TPPTokens &l = f.Pending;
        const bool direct = l[0].Kind == K::Directive;
        const int column = l[0].Column;
        bool error = false;
        bool consumesLine = false;
        const int line = f.PendingLine;
        // A # with nothing after it is invalid.
        if (l.size() < 2 || IsEoc(l, 1)) {
            error = true;
        } else if (direct && line == 1 && l[1].Kind == K::Not && l[1].Spaces == 0 && l[0].Spaces == 0) {
            // #! on the first line: a script's interpreter line.
        } else if (l[1].Kind != K::Keyword) {
            error = true;
        } else {
            const TPPToken &kw = l[1];
            if (ValueIs(kw, "IFDEF", CmpDbase) || ValueIs(kw, "IFNDEF", CmpDbase)) {
                const bool isDef = ValueIs(kw, "IFDEF", CmpDbase);
                if (IsEoc(l, 2) || l[2].Kind != K::Keyword || !IsEoc(l, 3)) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Sintaxe inválida em #ifdef"), line, column);
                } else {
                    bool cond = false;
                    // In an off branch the name is not looked up: PushCondition gives 2 anyway.
                    if (CondCompile == 0) {
                        cond = Defines.contains(l[2].Value);
                        if (!isDef)
                            cond = !cond;
                    }
                    PushCondition(cond);
                }
            } else if (ValueIs(kw, "IF", CmpDbase)) {
                // defined() and __pragma() first, then defines, then the value; quiet in an off
                // branch, where the value is not used.
                CondDefined(l, 2);
                ProcessDefines(l, 2);
                PushCondition(Calculate(l, 2, CondCompile != 0) != 0);
            } else if (ValueIs(kw, "ELIF", CmpDbase)) {
                if (CondStack.empty()) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "#elif sem #if"), line, column);
                } else if ((CondCompile & 2) == 0) {
                    if (CondCompile) {
                        CondDefined(l, 2);
                        ProcessDefines(l, 2);
                        if (Calculate(l, 2, false) != 0)
                            CondCompile ^= 1;
                    } else {
                        CondCompile = 2;
                    }
                }
            } else if (ValueIs(kw, "ENDIF", CmpDbase)) {
                if (CondStack.empty()) {
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "#endif sem #if"), line, column);
                } else {
                    // #endif brings back the state from before its #if.
                    CondCompile = CondStack.back();
                    CondStack.pop_back();
                }
            } else if (ValueIs(kw, "ELSE", CmpDbase)) {
                // #else flips the low bit, so 0 and 1 swap while 2 and 3 both stay off.
                if (CondStack.empty())
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "#else sem #if"), line, column);
                else
                    CondCompile ^= 1;
            } else if (ValueIs(kw, "PRAGMA", CmpDbase)) {
                Pragma(l, 2, line, column);
            } else if (CondCompile) {
            } else if (ValueIs(kw, "INCLUDE", CmpDbase)) {
                // The directive leaves Pending before the include is pushed: what follows it on
                // the including line waits there until the included file is done.
                if (!IsEoc(l, 2) && l[2].Kind == K::String) {
                    const QString name = QString::fromUtf8(l[2].Value);
                    f.PendingLine += FreeCommand(l);
                    IncludeFile(name, false, column);
                    handled = true;
                    return;
                } else if (!IsEoc(l, 2) && l[2].Kind == K::Lt) {
                    // <name>: the tokens between < and > joined without blanks.
                    QByteArray name;
                    size_t t = 3;
                    while (!IsEoc(l, t) && l[t].Kind != K::Gt)
                        name.append(l[t++].Value);
                    if (!name.isEmpty() && !IsEoc(l, t)) {
                        f.PendingLine += FreeCommand(l);
                        IncludeFile(QString::fromUtf8(name), true, column);
                        handled = true;
                        return;
                    }
                    Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Nome de arquivo inválido em #include"), line, column);
                } else {
                    Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Nome de arquivo inválido em #include"), line, column);
                }
            } else if (ValueIs(kw, "REQUIRE", CmpStd)) {
            } else if (ValueIs(kw, "STDOUT", CmpDbase)) {
                // #stdout text goes to Out->StdOut; #error and #warning become diagnostics with
                // the directive's text; #require and #line are accepted and change nothing.
                Out->StdOut.append(ListText(l, 2)).append('\n');
            } else if (ValueIs(kw, "ERROR", CmpDbase)) {
                Diag(TPPDiagnostic::Error, QString::fromUtf8(ListText(l, 2)), line, column);
            } else if (ValueIs(kw, "WARNING", CmpDbase)) {
                Diag(TPPDiagnostic::Warning, QString::fromUtf8(ListText(l, 2)), line, column);
            } else if (ValueIs(kw, "DEFINE", CmpDbase)) {
                NewDefine(l, 1, direct);
                consumesLine = true;
            } else if (ValueIs(kw, "UNDEF", CmpDbase)) {
                if (IsEoc(l, 2) || l[2].Kind != K::Keyword || !IsEoc(l, 3))
                    Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Sintaxe inválida em #undef"), line, column);
                else
                    Defines.remove(l[2].Value);
            } else {
                struct DirectiveDef
                {
                    const char *Word;
                    CmpMode Mode;
                    bool Command, Remove;
                };
                // Plain forms compare with CmpDbase (abbreviations), X forms without case, Y forms
                // with case; the UN forms remove a rule.
                static const DirectiveDef defs[] = {
                    {"TRANSLATE", CmpDbase, false, false}, {"XTRANSLATE", CmpStd, false, false},
                    {"YTRANSLATE", CmpCase, false, false}, {"COMMAND", CmpDbase, true, false},
                    {"XCOMMAND", CmpStd, true, false}, {"YCOMMAND", CmpCase, true, false},
                    {"UNTRANSLATE", CmpDbase, false, true}, {"XUNTRANSLATE", CmpStd, false, true},
                    {"YUNTRANSLATE", CmpCase, false, true}, {"UNCOMMAND", CmpDbase, true, true},
                    {"XUNCOMMAND", CmpStd, true, true}, {"YUNCOMMAND", CmpCase, true, true},
                };
                bool found = false;
                for (const DirectiveDef &d : defs) {
                    if (ValueIs(kw, d.Word, CmpDbase)) {
                        NewDirective(l, 1, d.Mode, d.Command, direct, d.Remove);
                        found = consumesLine = true;
                        break;
                    }
                }
                // #line is accepted as it stands; any other word is an invalid directive.
                if (!found && !ValueIs(kw, "LINE", CmpDbase))
                    error = true;
            }
        }
        if (error)
            Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Diretiva inválida"), line, column);
        if (consumesLine) {
            // A rule written directly takes the whole line, its ';' too.
            size_t end = 2;
            while (!IsEop(l, end, direct))
                ++end;
            if (end > 2 && end <= l.size())
                l.erase(l.begin() + 2, l.begin() + long(end));
        }
        // Whether the directive's command ended at the line's end rather than at a ; a rule wrote
        // after it.
        const bool wholeLine = !l.empty() && std::find_if(l.begin(), l.end(), [](const TPPToken &t) {
            return t.Kind == K::Eoc || t.Kind == K::Eol;
        })->Kind == K::Eol;
        f.PendingLine += FreeCommand(l);
        // The calls a stream include made take the directive's place at Pending's front; with more
        // commands after it, their closing Eol becomes a separator.
        if (!Injected.empty()) {
            if (!wholeLine)
                Injected.back() = Made(";", K::Eoc, 0, Injected.back());
            l.insert(l.begin(), Injected.begin(), Injected.end());
            Injected.clear();
        }
        handled = true;
    }

    QByteArray ListText(const TPPTokens &l, size_t i)
    {
        // Tokens as text, blanks between them as written, the first with none.
        QByteArray text;
        bool withSpaces = false;
        for (; !IsEoc(l, i); ++i) {
            PPAppendTokenText(text, l[i], withSpaces, false, K::Nul);
            withSpaces = true;
        }
        return text;
    }

    void StreamFunctions(TPPTokens &l, size_t i)
    {
        auto take = [&](TPPTokens &func) {
            func.clear();
            if (i < l.size() && l[i].Kind == K::Pipe && !IsEoc(l, i + 1)) {
                ++i;
                while (!IsEoc(l, i) && l[i].Kind != K::Pipe) {
                    if (l[i].Kind == K::Mod && i + 1 < l.size() && l[i + 1].Kind == K::Keyword && l[i + 1].Value == "s") {
                        TPPToken t = l[i];
                        t.Kind = K::RStrDump;
                        func.push_back(t);
                        i += 2;
                    } else {
                        func.push_back(l[i++]);
                    }
                }
            }
        };
        take(FuncOut);
        take(FuncEnd);
    }

    // A file's text given whole to the stream's functions: their calls
    // take the place of the #pragma line.
    void StreamInclude(const QString &name, bool cstream, int column)
    {
        // Files past 16 MiB are refused. The calls get the whole text as one string,
        // __cstreaminclude's with escapes removed, a separator between them and an Eol after;
        // Directive_ puts them in the directive's place. LineTokens is saved around, since
        // AddStreamFunc counts in it.
        const QString path = FindInclude(name, false);
        QByteArray bytes;
        if (path.isEmpty() || !Read(path, bytes)) {
            Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Não foi possível abrir o arquivo incluído: %1").arg(name), -1, column);
            return;
        }
        if (bytes.size() > 0x1000000) {
            Diag(TPPDiagnostic::Fatal, QCoreApplication::translate("vorn::TPreprocessor", "Arquivo grande demais: %1").arg(name), -1, column);
            return;
        }
        if (cstream)
            bytes = RemoveEscapes(bytes.constData(), bytes.size());
        TPPTokens calls;
        const int savedTokens = LineTokens;
        AddStreamFunc(calls, FuncOut, &bytes);
        if (!FuncEnd.empty()) {
            if (!FuncOut.empty()) {
                TPPToken sep;
                sep.Kind = K::Eoc;
                sep.Value = ";";
                sep.File = File->Id;
                sep.Line = File->CurrentLine + File->Shift;
                calls.push_back(sep);
            }
            AddStreamFunc(calls, FuncEnd, &bytes);
        }
        LineTokens = savedTokens;
        if (calls.empty())
            return;
        TPPToken eol;
        eol.Kind = K::Eol;
        eol.Value = "\n";
        eol.File = File->Id;
        eol.Line = File->CurrentLine + File->Shift;
        calls.push_back(eol);
        Injected = std::move(calls);
    }

    // Calls StreamInclude made, waiting for Directive_ to place them.
    TPPTokens Injected;

    void Pragma(TPPTokens &l, size_t i, int line, int column)
    {
        bool error = false;
        if (IsEoc(l, i)) {
            error = true;
        } else if (l[i].Value.size() == 1 && (l[i].Value == "-" || l[i].Value == "/")) {
            // compiler switches: nothing the text depends on
        } else if (l[i].Kind == K::Keyword) {
            const TPPToken &p = l[i];
            // DumpLine is the line as the compiler counts, DumpFirstLine the file's line for the
            // region.
            if (ValueIs(p, "begindump", CmpDbase)) {
                Stream = StreamDumpC;
                DumpLine = line;
                DumpFirstLine = line + (File ? File->Shift : 0);
                DumpBuffer.clear();
            } else if (ValueIs(p, "enddump", CmpDbase) || ValueIs(p, "__endtext", CmpDbase)) {
                Stream = StreamOff;
            } else if (ValueIs(p, "__text", CmpDbase)) {
                StreamFunctions(l, i + 1);
                Stream = StreamClipper;
                TextLine = line + (File ? File->Shift : 0);
            } else if (ValueIs(p, "__stream", CmpDbase) || ValueIs(p, "__cstream", CmpDbase)) {
                StreamFunctions(l, i + 1);
                TextLine = line + (File ? File->Shift : 0);
                Stream = ValueIs(p, "__stream", CmpDbase) ? StreamPrg : StreamC;
                StreamBuffer.clear();
            } else if (ValueIs(p, "__streaminclude", CmpDbase) || ValueIs(p, "__cstreaminclude", CmpDbase)) {
                // The stream functions apply to this include alone: it is read only in a branch
                // that is on, and they are cleared after.
                if (!IsEoc(l, i + 1) && l[i + 1].Kind == K::String) {
                    const bool cstream = ValueIs(p, "__cstreaminclude", CmpDbase);
                    const QString name = QString::fromUtf8(l[i + 1].Value);
                    StreamFunctions(l, i + 2);
                    if (!CondCompile)
                        StreamInclude(name, cstream, column);
                    FuncOut.clear();
                    FuncEnd.clear();
                } else {
                    error = true;
                }
            } else if (ValueIs(p, "ESCAPEDSTRINGS", CmpDbase)) {
                // ESCAPEDSTRINGS ON, .T. or 1 turns escapes on, any other value off; no value
                // leaves the setting as it is.
                if (!IsEoc(l, i + 1)) {
                    const QByteArray v = l[i + 1].Value.toUpper();
                    EscStr = v == "ON" || v == ".T." || v == "1";
                }
            }
        } else {
            error = true;
        }
        if (error && !CondCompile)
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "#pragma inválido"), line, column);
    }

    void Run()
    {
        // Runs until the main file is done. Each turn either reads a new logical line (or reuses
        // the memo's, whose tokens go straight out) or handles the front command of Pending: a
        // directive, a command in an off branch that is dropped, or a command that is rewritten
        // and written.
        while (File) {
            SourceFile &f = *File;
            if (f.Pending.empty()) {
                bool reused = false;
                while (!f.Eof()) {
                    // CloseCandidate judges the line before, now that its commands are all
                    // written.
                    CloseCandidate();
                    if ((reused = ReuseLine(f)))
                        break;
                    OpenCandidate(f);
                    f.Pending = GetLine();
                    LineWork = 0;
                    // LineCommands starts at minus the separators the source wrote and gains one
                    // per command handled, so a line a; b reaches 1 after both and only commands
                    // rules added push it higher.
                    LineCommands = -int(std::count_if(f.Pending.begin(), f.Pending.end(), [](const TPPToken &t) { return t.Kind == K::Eoc; }));
                    f.MadeByRule = false;
                    // A command continued on more lines counts from its last.
                    f.PendingLine = f.CurrentLine;
                    if (!f.Pending.empty())
                        break;
                }
                if (reused)
                    continue;
                // The file gave nothing more: the main file ends the run, an included one is
                // closed.
                if (f.Pending.empty()) {
                    CloseCandidate();
                    if (Stack.size() == 1)
                        break;
                    CloseInclude();
                    continue;
                }
            }
            TPPTokens &l = f.Pending;
            if (l[0].Kind == K::Directive || l[0].Kind == K::Hash) {
                // A directive line is never kept; it moves the directive state on.
                Candidate.Open = false;
                if (MemoNew)
                    RuleState = MixState(RuleState, l);
                bool handled = false;
                Directive_(handled);
                continue;
            }
            if (CondCompile) {
                Candidate.Open = false;
                // Off branch: the command is dropped with no rule applied.
                f.PendingLine += FreeCommand(l);
                continue;
            }
            bool directive = false;
            Cycle = 0;
            // A rule that makes more commands of each (#xtranslate A => A ; A)
            // would grow the line for ever, as it does in the compiler: the
            // work on one logical line is bounded, and past the bound the
            // line's rest is dropped with a diagnostic.
            ++LineCommands;
            const auto overworked = [&] {
                // Counts the tokens of the front command each time it is asked, once rules have
                // made commands beyond the source's; past the bounds the line is cleared but for
                // its Eol, so lines stay counted.
                if (LineCommands > 0)
                    for (const TPPToken &t : l) {
                        ++LineWork;
                        if (t.Kind == K::Eoc || t.Kind == K::Eol)
                            break;
                    }
                if (LineWork <= kMaxLineWork && LineCommands <= Options.MaxRuleCommands)
                    return false;
                Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Regras que não terminam: a linha cresce sem fim; o resto dela foi deixado"));
                const TPPToken end = l.back();
                l.clear();
                if (end.Kind == K::Eol)
                    l.push_back(end);
                LineWork = 0;
                LineCommands = 0;
                return true;
            };
            if (overworked() && l.empty())
                continue;
            // Defines first, then translates, then commands, starting again after any change;
            // keywords touching each other are joined first. A directive a rule produced stops the
            // loop and is handled next turn, marked MadeByRule.
            while (!IsEoc(l, 0) && Cycle <= Options.MaxCycles && !overworked()) {
                if (l[0].Kind == K::Directive || l[0].Kind == K::Hash) {
                    directive = true;
                    f.MadeByRule = true;
                    break;
                }
                ConcatenateKeywords(l);
                if (ProcessDefines(l, 0))
                    continue;
                if (ProcessTranslates(l) || ProcessCommands(l)) {
                    f.MadeByRule = true;
                    continue;
                }
                break;
            }
            // A circular rule (its diagnostic given): the command as it
            // stands; the commands its rules made after it are dropped, or
            // each would run the circle again.
            if (Cycle > Options.MaxCycles && !directive) {
                size_t end = 0;
                while (end < l.size() && l[end].Kind != K::Eol && l[end].Kind != K::Eoc)
                    ++end;
                // The command keeps its tokens up to its end; the rest goes, its Eol put back so
                // the line is still counted.
                if (end + 1 < l.size()) {
                    const TPPToken last = l.back();
                    l.erase(l.begin() + long(end) + 1, l.end());
                    if (l.back().Kind != K::Eol && last.Kind == K::Eol)
                        l.push_back(last);
                }
            }
            if (directive)
                Candidate.Open = false;
            else if (!l.empty())
                MoveCommand();
        }
        CloseCandidate();
        if (!CondStack.empty())
            Diag(TPPDiagnostic::Error, QCoreApplication::translate("vorn::TPreprocessor", "Falta #endif"));
    }

    void LoadStandardRules()
    {
        // The first run with a compiler folder reads the standard rules, their output discarded,
        // and keeps their defines, rules and diagnostics; later runs with that folder copy them.
        // With no folder nothing is loaded.
        if (Options.CompilerInclude.isEmpty())
            return;
        if (Standard && Standard->Folder == Options.CompilerInclude) {
            Defines = Standard->Defines;
            RebuildDefineFilter();
            Commands = Standard->Commands;
            Translations = Standard->Translations;
            RebuildKeys();
            Out->Diagnostics.insert(Out->Diagnostics.end(), Standard->Diagnostics.begin(), Standard->Diagnostics.end());
            return;
        }
        LoadingStandard = true;
        LoadStandardRulesFromDisk();
        LoadingStandard = false;
        Standard = std::make_unique<StandardRules>();
        Standard->Folder = Options.CompilerInclude;
        Standard->Defines = Defines;
        Standard->Commands = Commands;
        Standard->Translations = Translations;
        Standard->Diagnostics = Out->Diagnostics;
    }

    void LoadStandardRulesFromDisk()
    {
        QDir dir(Options.CompilerInclude);
        // The compiler builds its table of rules from hbstdgen.ch (std.ch
        // with the build's settings) when it is there.
        QString entry = dir.filePath(QStringLiteral("hbstdgen.ch"));
        if (!Exists(entry))
            entry = dir.filePath(QStringLiteral("std.ch"));
        QByteArray bytes;
        if (!Read(entry, bytes)) {
            TPPDiagnostic d;
            d.Level = TPPDiagnostic::Error;
            d.File = entry;
            d.Message = QCoreApplication::translate("vorn::TPreprocessor", "Não foi possível ler as regras padrão do compilador: %1").arg(entry);
            Out->Diagnostics.push_back(d);
            return;
        }
        RunText(entry, bytes, true);
        // What the table of rules leaves out (the compiler's own names).
        static const char *const dropped[] = {"HB_VER_H_", "HB_SETUP_CH_", "HB_STD_CH_", "HB_VER_MAJOR", "HB_VER_MINOR",
                                              "HB_VER_RELEASE", "HB_VER_STATUS", "__DATE__", "__TIME__", "__HB_MAIN__",
                                              "__ARCH16BIT__", "__ARCH32BIT__", "__ARCH64BIT__", "__LITTLE_ENDIAN__",
                                              "__BIG_ENDIAN__", "__PDP_ENDIAN__", "__HARBOUR__", "__FILE__", "__LINE__"};
        // The dropped names include those DynamicDefines sets again for every run; __PLATFORM__
        // names go as well, and every rule left is marked Standard.
        for (const char *name : dropped)
            Defines.remove(QByteArray(name));
        for (auto it = Defines.begin(); it != Defines.end();) {
            if (it.key().startsWith("__PLATFORM__"))
                it = Defines.erase(it);
            else
                ++it;
        }
        for (Rule &r : Commands)
            r.Standard = true;
        for (Rule &r : Translations)
            r.Standard = true;
    }

    void DynamicDefines()
    {
        // Built-ins for each run: the platform names, pointer size, version, date and time
        // (Options.FixedDate and FixedTime when set, else now), __FILE__ and __LINE__ worked out
        // where used, and __HB_MAIN__. Command-line defines come after and replace any of the same
        // name.
        AddDefine("__PLATFORM__Linux", nullptr);
        AddDefine("__PLATFORM__LINUX", nullptr);
        AddDefine("__PLATFORM__UNIX", nullptr);
        // The 64- or 32-bit name gets the pointer's size in bytes, e.g. 8.
        const QByteArray ptr = QByteArray::number(int(sizeof(void *)));
        AddDefine(sizeof(void *) == 8 ? "__ARCH64BIT__" : "__ARCH32BIT__", &ptr);
        AddDefine("__LITTLE_ENDIAN__", &ptr);
        const QByteArray version = HarbourVersion();
        AddDefine("__HARBOUR__", &version);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray date = '"' + (Options.FixedDate.isEmpty() ? now.toString(QStringLiteral("yyyyMMdd")).toLatin1() : Options.FixedDate) + '"';
        const QByteArray time = '"' + (Options.FixedTime.isEmpty() ? now.toString(QStringLiteral("HH:mm:ss")).toLatin1() : Options.FixedTime) + '"';
        AddDefine("__DATE__", &date);
        AddDefine("__TIME__", &time);
        const QByteArray stamp = "t\"" + (Options.FixedDate.isEmpty() ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() : Options.FixedDate) + '"';
        AddDefine("__TIMESTAMP__", &stamp);
        AddDefine("__FILE__", nullptr, true);
        AddDefine("__LINE__", nullptr, true);
        const QByteArray main = "MAIN";
        AddDefine("__HB_MAIN__", &main);
    }

    // The version the compiler's headers give (hbver.h), as __HARBOUR__ writes it.
    QByteArray HarbourVersion()
    {
        // Defaults when hbver.h can't be read. Each part is written as two hex digits after 0x: 3,
        // 2, 1 gives 0x030201, and a part of 12 gives 0C.
        int major = 3, minor = 2, release = 1;
        QByteArray bytes;
        if (!Options.CompilerInclude.isEmpty() && Read(QDir(Options.CompilerInclude).filePath(QStringLiteral("hbver.h")), bytes)) {
            static const QRegularExpression re(QStringLiteral(R"(#define\s+HB_VER_(MAJOR|MINOR|RELEASE)\s+(\d+))"));
            auto it = re.globalMatch(QString::fromLatin1(bytes));
            while (it.hasNext()) {
                const auto m = it.next();
                const int v = m.captured(2).toInt();
                if (m.captured(1) == QLatin1String("MAJOR"))
                    major = v;
                else if (m.captured(1) == QLatin1String("MINOR"))
                    minor = v;
                else
                    release = v;
            }
        }
        return QStringLiteral("0x%1%2%3")
            .arg(major & 0xFF, 2, 16, QLatin1Char('0'))
            .arg(minor & 0xFF, 2, 16, QLatin1Char('0'))
            .arg(release & 0xFF, 2, 16, QLatin1Char('0'))
            .toUpper()
            .replace(QLatin1String("0X"), QLatin1String("0x"))
            .toLatin1();
    }

    void CommandLineDefines()
    {
        // NAME alone defines it empty; NAME=value gives it the text after the first =.
        for (const QString &d : Options.Defines) {
            const qsizetype eq = d.indexOf(u'=');
            if (eq < 0) {
                AddDefine(d.toUtf8(), nullptr);
            } else {
                const QByteArray value = d.mid(eq + 1).toUtf8();
                AddDefine(d.left(eq).toUtf8(), &value);
            }
        }
    }

    void RunText(const QString &path, const QByteArray &text, bool quietOutput)
    {
        // Runs one text as the main file on a fresh stack. quietOutput (the standard rules) names
        // the file by its path and puts Out->Text and the map back afterwards, so only rules and
        // diagnostics remain; otherwise #line lines give the file's name. #if and stream state are
        // reset after.
        auto f = std::make_unique<SourceFile>();
        f->Path = path;
        f->Name = quietOutput ? path : QFileInfo(path).fileName();
        f->Id = FileId(path);
        f->Data = text;
        Stack.clear();
        Stack.push_back(std::move(f));
        File = Stack.back().get();
        LineWork = 0;
        LineCommands = 0;
        const QByteArray savedText = Out->Text;
        const auto savedMap = Out->Map;
        Run();
        if (quietOutput) {
            Out->Text = savedText;
            Out->Map = savedMap;
            OutLine = int(Out->Text.count('\n')) + 1;
            OutColumn = 1;
        }
        Stack.clear();
        File = nullptr;
        CondStack.clear();
        CondCompile = 0;
        Stream = StreamOff;
    }
};

TPreprocessor::TPreprocessor(const TPPOptions &options)
    : d(std::make_unique<TPreprocessorPrivate>())
{
    // The options hold for every run of this preprocessor.
    d->Options = options;
}

TPreprocessor::~TPreprocessor() = default;

TPPResult TPreprocessor::ProcessFile(const QString &fileName)
{
    QByteArray bytes;
    // A file that can't be read gives a result holding only a fatal diagnostic.
    if (!d->Read(fileName, bytes)) {
        TPPResult result;
        TPPDiagnostic diag;
        diag.Level = TPPDiagnostic::Fatal;
        diag.File = fileName;
        diag.Message = QCoreApplication::translate("vorn::TPreprocessor", "Não foi possível ler o arquivo: %1").arg(fileName);
        result.Diagnostics.push_back(diag);
        return result;
    }
    return ProcessText(fileName, bytes);
}

TPPResult TPreprocessor::ProcessText(const QString &fileName, const QByteArray &text)
{
    // Rules are cleared and the standard ones loaded before the run's lists are cleared, so their
    // file and output don't show while their diagnostics stay. The memo is used only for runs
    // keeping tokens alone, and a new one is built only for a path seen before; it goes back to
    // LineMemo at the end, and Out no longer points at the result after the run.
    TPPResult result;
    TPreprocessorPrivate &p = *d;
    p.Out = &result;
    p.Defines.clear();
    p.RebuildDefineFilter();
    p.Commands.clear();
    p.Translations.clear();
    p.RebuildKeys();
    p.OutLine = 1;
    p.OutColumn = 1;
    p.LastOut = K::Nul;
    p.EscStr = false;
    p.LoadStandardRules();
    // The standard rules' file is no file of this run.
    result.Files.clear();
    result.Map.clear();
    result.Text.clear();
    result.Tokens.clear();
    result.RuleUses.clear();
    p.DynamicDefines();
    p.CommandLineDefines();
    if (p.Options.KeepTokens)
        result.Tokens.reserve(size_t(text.size() / 5)); // about one token in five bytes of code
    bool keep = false;
    if (p.Options.LineMemo && p.Options.KeepTokens && p.Options.TokensOnly)
        p.MemoOld = p.Options.LineMemo->Take(fileName, keep);
    if (keep)
        p.MemoNew = std::make_shared<MemoLines>();
    p.RuleState = 0;
    p.KeyFile = nullptr;
    p.KeyPos = -1;
    p.Candidate.Open = false;
    p.RunText(fileName, text, false);
    if (p.MemoNew)
        p.Options.LineMemo->Give(fileName, std::move(p.MemoNew));
    p.MemoOld.reset();
    p.MemoNew.reset();
    p.Out = nullptr;
    return result;
}

} // namespace vorn
