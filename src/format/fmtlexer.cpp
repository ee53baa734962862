#include "format/fmtlexer.h"

#include "codemodel/pptoken.h"

#include <QtGlobal>

#include <cstring>

namespace vorn {

namespace {

inline bool IsFirstId(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsNextId(char c)
{
    return IsFirstId(c) || (c >= '0' && c <= '9');
}
// Bytes of 128 and above, such as parts of UTF-8 sequences, count as word characters, so non-ASCII
// identifiers stay one token.
inline bool IsHigh(char c)
{
    return static_cast<unsigned char>(c) >= 128;
}
inline bool IsWordChar(char c)
{
    return IsNextId(c) || IsHigh(c);
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Control characters other than tab, and DEL, mark the line as in error.
inline bool IsIllegal(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 32 && c != '\t') || u == 127;
}
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The compiler's operators, longest first where one begins another, and
// the two the compiler joins after its preprocessor (=> and ::), which a
// blank would part.
const char *const kOperators[] = {
    ".NOT.", ".AND.", ".OR.", "...", "**=", "**", "++", "--", "==", ":=", "+=", "-=", "*=", "/=", "%=", "^=",
    "<=", ">=", "!=", "<>", "->", "=>", "::", "@", "\\", "|", ".", "&", ":", "!", "=", "<", ">", "#", "$",
    "+", "-", "*", "/", "%", "^",
};

// Returns the length of the first kOperators entry that p starts with, compared case-insensitively
// so .and. matches .AND.; the list order makes "**=" win over "**" and "*". Returns 0 when nothing
// matches.
int OperatorLength(const char *p, qsizetype len)
{
    for (const char *op : kOperators) {
        const qsizetype l = qstrlen(op);
        if (l <= len && qstrnicmp(op, p, l) == 0)
            return int(l);
    }
    return 0;
}

// Does the text start the words (blanks between), then end or go on with
// ';' or a comment? As the preprocessor tells the end of a stream.
bool HasCommand(const char *p, qsizetype len, std::initializer_list<const char *> words)
{
    qsizetype n = 0;
    for (const char *w : words) {
        const qsizetype wl = qstrlen(w);
        while (n < len && IsBlank(p[n]))
            ++n;
        if (n + wl > len || qstrnicmp(w, p + n, wl) != 0)
            return false;
        n += wl;
        if (n < len && IsWordChar(w[wl - 1]) && IsWordChar(p[n]))
            return false;
    }
    while (n < len && IsBlank(p[n]))
        ++n;
    return n == len || p[n] == ';' || (n + 1 < len && (p[n] == '/' || p[n] == '&') && (p[n + 1] == p[n] || (p[n] == '/' && p[n + 1] == '*')));
}

// Starts the line with the words, whatever follows?
bool StartsWords(const char *p, qsizetype len, std::initializer_list<const char *> words)
{
    qsizetype n = 0;
    for (const char *w : words) {
        const qsizetype wl = qstrlen(w);
        while (n < len && IsBlank(p[n]))
            ++n;
        if (n + wl > len || qstrnicmp(w, p + n, wl) != 0)
            return false;
        n += wl;
        if (n < len && IsWordChar(w[wl - 1]) && IsWordChar(p[n]))
            return false;
    }
    return true;
}


// Where the macro parts that start at p[n] end: &name, &name.suffix and
// runs of them, and a closing &.
qsizetype MacroEnd(const char *p, qsizetype len, qsizetype n)
{
    // Example: for "&a.b&c&" starting at the first '&', the loop takes "&a.b", then "&c", and the
    // trailing '&' is taken after it, giving all seven bytes. A '&' not followed by a letter or
    // '_' ends the loop.
    while (len - n > 1 && p[n] == '&' && IsFirstId(p[n + 1])) {
        ++n;
        while (n < len && IsNextId(p[n]))
            ++n;
        if (n < len && p[n] == '.') {
            ++n;
            while (n < len && IsNextId(p[n]))
                ++n;
        }
    }
    if (n < len && p[n] == '&')
        ++n;
    return n;
}

// Words, macros, strings, numbers, logicals and closing brackets end an operand, so a '[' after
// them is not a quote; after anything else, operators, commas and open brackets included, a '['
// may open a string.
bool CanQuoteAfter(TFmtKind k, const char *last, int lastLength)
{
    switch (k) {
    case TFmtKind::Word:
    case TFmtKind::Macro:
    case TFmtKind::String:
    case TFmtKind::Number:
    case TFmtKind::Logical:
        return false;
    case TFmtKind::Close:
        return false;
    case TFmtKind::Comment: // a /* */ between: the token before it counts
        return true;
    default:
        Q_UNUSED(last);
        Q_UNUSED(lastLength);
        return true;
    }
}

enum class State { Normal, Comment, Dump, Text, DirectiveLines };

struct Lexer
{
    TFmtSource &Src;
    State St = State::Normal;
    bool StatementContinues = false; // the line before ended with ';'
    // Per logical line, as the preprocessor keeps them.
    int LineTokens = 0;
    TFmtKind LastKind = TFmtKind::Semicolon; // nothing yet: a [ can quote
    const char *LastText = nullptr;
    int LastLength = 0;

    explicit Lexer(TFmtSource &src) : Src(src) {}

    // Comments are stored but never become LastKind or count toward LineTokens, so a trailing
    // comment neither ends nor continues a statement.
    void Add(TFmtLine &line, TFmtKind kind, qsizetype start, qsizetype length, int gap)
    {
        TFmtToken t;
        t.Kind = kind;
        t.Start = int(start);
        t.Length = int(length);
        t.Gap = gap;
        line.Tokens.push_back(t);
        if (kind != TFmtKind::Comment) {
            LastKind = kind;
            ++LineTokens;
        }
    }

    // Cuts a line (code or directive) into tokens from `from` on. Returns
    // false when a /* comment stays open at its end.
    void Cut(TFmtLine &line, const char *p, qsizetype len, qsizetype from, bool directive)
    {
        // gap counts the blanks before each token and is reset after each one; newStatement starts
        // true when the logical line has no tokens yet or the last one was ';'.
        qsizetype n = from;
        int gap = 0;
        bool newStatement = LineTokens == 0 || LastKind == TFmtKind::Semicolon;
        // About a token in four bytes: one allocation for most lines.
        line.Tokens.reserve(size_t(std::max<qsizetype>(4, (len - from) / 4)));
        while (n < len) {
            const char ch = p[n];
            const qsizetype start = n;
            const qsizetype rest = len - n;
            if (IsBlank(ch)) {
                ++gap;
                ++n;
                continue;
            }
            if (ch == ';') {
                Add(line, TFmtKind::Semicolon, n, 1, gap);
                ++n;
                newStatement = true;
            } else if ((ch == 'e' || ch == 'E') && rest > 1 && p[n + 1] == '"') {
                n += 2;
                while (n < len && p[n] != '"') {
                    if (p[n] == '\\')
                        ++n;
                    ++n;
                }
                if (n >= len) {
                    line.Error = true;
                    n = len;
                } else {
                    ++n;
                }
                Add(line, TFmtKind::String, start, n - start, gap);
            } else if ((ch == 't' || ch == 'T' || ch == 'd' || ch == 'D') && rest > 1 && p[n + 1] == '"') {
                n += 2;
                while (n < len && p[n] != '"')
                    ++n;
                if (n >= len)
                    line.Error = true;
                else
                    ++n;
                Add(line, TFmtKind::String, start, std::min(n, len) - start, gap);
            } else if (ch == '"' || ch == '\'' || ch == '`') {
                const char close = ch == '`' ? '\'' : ch;
                ++n;
                while (n < len && p[n] != close)
                    ++n;
                if (n >= len)
                    line.Error = true;
                else
                    ++n;
                Add(line, TFmtKind::String, start, std::min(n, len) - start, gap);
            } else if (ch == '[' && !directive
                       && [&] {
                              qsizetype at = 0;
                              const bool quote = PPCanQuote(LastKind == TFmtKind::Semicolon || CanQuoteAfter(LastKind, LastText, LastLength),
                                                          p, len, n + 1, at, true);
                              if (quote)
                                  n = at + 1;
                              return quote;
                          }()) {
                Add(line, TFmtKind::String, start, n - start, gap);
            } else if ((ch == '/' || ch == '&') && rest > 1 && p[n + 1] == ch) {
                n = len;
                Add(line, TFmtKind::Comment, start, n - start, gap);
            } else if (ch == '*' && LineTokens == 0 && !directive) {
                n = len;
                Add(line, TFmtKind::Comment, start, n - start, gap);
            } else if (ch == '/' && rest > 1 && p[n + 1] == '*') {
                n += 2;
                while (n + 1 < len && !(p[n] == '*' && p[n + 1] == '/'))
                    ++n;
                if (n + 1 < len) {
                    n += 2;
                    Add(line, TFmtKind::Comment, start, n - start, gap);
                } else {
                    n = len;
                    Add(line, TFmtKind::Comment, start, n - start, gap);
                    St = State::Comment;
                    return;
                }
            } else if (IsFirstId(ch) || IsHigh(ch)) {
                while (n < len && IsWordChar(p[n]))
                    ++n;
                // NOTE as the first word of a statement comments out the rest of the line; the
                // check comes after the whole word is read, so NOTES stays an ordinary word.
                if (newStatement && !directive && n - start == 4 && qstrnicmp("NOTE", p + start, 4) == 0) {
                    n = len;
                    Add(line, TFmtKind::Comment, start, n - start, gap);
                } else if (n < len && p[n] == '&') {
                    n = MacroEnd(p, len, n);
                    Add(line, TFmtKind::Macro, start, n - start, gap);
                } else {
                    Add(line, TFmtKind::Word, start, n - start, gap);
                }
            } else if (IsIllegal(ch)) {
                line.Error = true;
                ++n;
                Add(line, TFmtKind::Other, start, 1, gap);
            } else if (IsDigit(ch)) {
                // 0x and 0d prefixes need a hex or decimal digit right after; otherwise the 0 is
                // read as a plain number. A decimal point joins only when a digit follows it:
                // "12.5" is one number, but in "12." the '.' is left for the next token.
                if (rest >= 3 && ch == '0' && (p[n + 1] == 'x' || p[n + 1] == 'X') && IsHex(p[n + 2])) {
                    n += 2;
                    while (n < len && IsHex(p[n]))
                        ++n;
                } else if (rest >= 3 && ch == '0' && (p[n + 1] == 'd' || p[n + 1] == 'D') && IsDigit(p[n + 2])) {
                    n += 2;
                    while (n < len && IsDigit(p[n]))
                        ++n;
                } else {
                    while (n < len && IsDigit(p[n]))
                        ++n;
                    if (len - n > 1 && p[n] == '.' && IsDigit(p[n + 1])) {
                        ++n;
                        while (n < len && IsDigit(p[n]))
                            ++n;
                    }
                }
                Add(line, TFmtKind::Number, start, n - start, gap);
            } else if (ch == '.' && rest > 1 && IsDigit(p[n + 1])) {
                ++n;
                while (n < len && IsDigit(p[n]))
                    ++n;
                Add(line, TFmtKind::Number, start, n - start, gap);
            } else if (ch == '.' && rest >= 3 && p[n + 2] == '.'
                       && p[n + 1] != 0 && strchr("TtYyFfNn", p[n + 1])) {
                n += 3;
                Add(line, TFmtKind::Logical, start, 3, gap);
            } else if (ch == '&' && rest > 1 && IsFirstId(p[n + 1])) {
                n = MacroEnd(p, len, n);
                Add(line, TFmtKind::Macro, start, n - start, gap);
            } else if (ch == '(' || ch == '[' || ch == '{') {
                ++n;
                Add(line, TFmtKind::Open, start, 1, gap);
            } else if (ch == ')' || ch == ']' || ch == '}') {
                ++n;
                Add(line, TFmtKind::Close, start, 1, gap);
            } else if (ch == ',') {
                ++n;
                Add(line, TFmtKind::Comma, start, 1, gap);
            } else if (const int l = OperatorLength(p + n, rest)) {
                n += l;
                Add(line, TFmtKind::Operator, start, l, gap);
            } else {
                ++n;
                Add(line, TFmtKind::Other, start, 1, gap);
            }
            // A ';' leaves newStatement set for the token after it; any other token clears it.
            if (ch != ';')
                newStatement = false;
            LastText = p + start;
            LastLength = int(n - start);
            gap = 0;
        }
    }

    // The last token that is not a comment ends with ';': the line goes on.
    static bool EndsContinued(const TFmtLine &line)
    {
        for (auto it = line.Tokens.rbegin(); it != line.Tokens.rend(); ++it) {
            if (it->Kind == TFmtKind::Comment)
                continue;
            return it->Kind == TFmtKind::Semicolon;
        }
        return false;
    }

    void Line(TFmtLine &line, bool first)
    {
        const char *p = Src.Bytes.constData() + line.Begin;
        qsizetype len = line.End - line.Begin;
        qsizetype from = 0;
        // A UTF-8 byte order mark at the start of the first line is recorded in Src.Bom and
        // skipped by the lexer, while Begin still points at it.
        if (first && len >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') {
            Src.Bom = true;
            from = 3;
        }
        switch (St) {
        case State::Comment: {
            line.LineMode = TFmtLine::Raw;
            line.RawBody = true;
            qsizetype n = from;
            while (n + 1 < len && !(p[n] == '*' && p[n + 1] == '/'))
                ++n;
            if (n + 1 >= len)
                return;
            St = State::Normal;
            // What follows the comment is read for its state only.
            TFmtLine rest;
            Cut(rest, p, len, n + 2, false);
            line.Continues = StatementContinues = EndsContinued(rest);
            if (!StatementContinues)
                LineTokens = 0;
            return;
        }
        case State::Dump:
            line.LineMode = TFmtLine::Raw;
            line.RawBody = true;
            if (HasCommand(p + from, len - from, {"#", "pragma", "enddump"}))
                St = State::Normal;
            return;
        case State::Text:
            if (HasCommand(p + from, len - from, {"ENDTEXT"}) || HasCommand(p + from, len - from, {"#", "pragma", "__endtext"})) {
                St = State::Normal;
                break;
            }
            line.LineMode = TFmtLine::Raw;
            line.RawBody = true;
            return;
        // Each line after a directive ending in ';' is cut only to see whether it too ends in ';';
        // the chain stays raw until a line that does not.
        case State::DirectiveLines: {
            line.LineMode = TFmtLine::Raw;
            line.Continued = true;
            TFmtLine probe;
            Cut(probe, p, len, from, true);
            if (St == State::Comment)
                return;
            line.Continues = EndsContinued(probe);
            St = line.Continues ? State::DirectiveLines : State::Normal;
            return;
        }
        case State::Normal:
            break;
        }
        qsizetype n = from;
        while (n < len && IsBlank(p[n]))
            ++n;
        line.Continued = StatementContinues;
        // An all-blank line keeps the continuation state, so a blank line inside a continued
        // statement does not end it.
        if (n == len) {
            line.LineMode = TFmtLine::Blank;
            line.Continues = StatementContinues;
            return;
        }
        // A line that does not continue a statement starts a new logical line, so a '[' at its
        // start can quote.
        if (!StatementContinues)
            LineTokens = 0, LastKind = TFmtKind::Semicolon;
        // '#' opens a directive only at the start of a fresh statement; on a continued line it is
        // cut as code.
        if (p[n] == '#' && !StatementContinues) {
            line.LineMode = TFmtLine::Directive;
            Cut(line, p, len, from, true);
            LineTokens = 0;
            LastKind = TFmtKind::Semicolon;
            if (St == State::Comment)
                return;
            // A directive ending with ';' continues onto the following lines; otherwise begindump,
            // __text, __stream and __cstream change the state only for the lines after this one.
            if (EndsContinued(line)) {
                line.Continues = true;
                St = State::DirectiveLines;
            } else if (HasCommand(p + n, len - n, {"#", "pragma", "begindump"})) {
                St = State::Dump;
            } else if (StartsWords(p + n, len - n, {"#", "pragma", "__text"}) || StartsWords(p + n, len - n, {"#", "pragma", "__stream"})
                       || StartsWords(p + n, len - n, {"#", "pragma", "__cstream"})) {
                St = State::Text;
            }
            return;
        }
        line.LineMode = TFmtLine::Code;
        // TEXT alone, TEXT INTO or TEXT TO at a statement start opens a Text block, but only when
        // the line does not continue with ';'.
        const bool textStart = !StatementContinues && (HasCommand(p + n, len - n, {"TEXT"}) || StartsWords(p + n, len - n, {"TEXT", "INTO"})
                                                       || StartsWords(p + n, len - n, {"TEXT", "TO"}));
        Cut(line, p, len, from, false);
        if (St == State::Comment) {
            line.LineMode = TFmtLine::Raw;
            line.Continues = StatementContinues = false;
            return;
        }
        line.Continues = StatementContinues = EndsContinued(line);
        if (textStart && !line.Continues)
            St = State::Text;
    }
};

} // namespace

TFmtSource ReadFmtSource(const QByteArray &bytes)
{
    TFmtSource src;
    src.Bytes = bytes;
    Lexer lexer(src);
    qsizetype at = 0;
    const qsizetype size = bytes.size();
    const char *data = bytes.constData();
    // One shared copy of each line end, not one per line.
    static const QByteArray lf("\n"), crlf("\r\n");
    // Reserves one line per '\n' plus one for a last line without one.
    src.Lines.reserve(size_t(bytes.count('\n')) + 1);
    while (at < size || (at == 0 && size == 0)) {
        if (size == 0)
            break;
        TFmtLine line;
        line.Begin = at;
        // Lines end at '\n'; a '\r' just before it is left out of End and recorded as a CRLF Eol,
        // and a last line without '\n' gets no Eol assigned. Example: "a\r\nb" gives lines [0,1)
        // with crlf and [3,4).
        const char *nl = static_cast<const char *>(memchr(data + at, '\n', size_t(size - at)));
        qsizetype end = nl ? nl - data : size;
        qsizetype next = nl ? end + 1 : size;
        if (nl && end > at && data[end - 1] == '\r') {
            --end;
            line.Eol = crlf;
        } else if (nl) {
            line.Eol = lf;
        }
        line.End = end;
        // Only the first line, while Lines is still empty, is checked for a byte order mark.
        lexer.Line(line, src.Lines.empty());
        src.Lines.push_back(std::move(line));
        at = next;
    }
    return src;
}

} // namespace vorn
