/*
 * Turns one file's bytes into tokens on demand. Next() skips blanks and comments and returns line
 * ends, directives, identifiers, numbers, texts, logical literals and operators; bad input is
 * reported through the error handler and scanning goes on. Each place that consumes a line end
 * also counts it: plain line ends, block comments, ";" continuations, directive bodies and dump
 * sections. So every token carries the line it started on. At the end of each call, Next records
 * the kind and text of the token and how many tokens the statement has had so far. This is how a
 * later "[" is read as either a text delimiter or an index.
 */
#include "scriptc/scriptlexer.h"

#include <QCoreApplication>
#include <cctype>
#include <cstring>

namespace vorn::scriptc {

namespace {

// Uses the same translation context as the parser, so lexer and parser messages share one table.
QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

bool IsIdentStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(int c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// Byte 26 counts as a blank, so one at the end of a file is skipped like a space rather than
// reported as an invalid character.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 26; } // 26: old DOS end mark

} // namespace

// A fragment starts with m_lineStart false, so its first byte can never open a directive or a "*"
// / NOTE comment; firstLine keeps the fragment's tokens on the line they really came from.
TScriptLexer::TScriptLexer(const QByteArray &source, int file, ErrorHandler onError, int firstLine, bool fragment)
    : m_src(source), m_line(firstLine), m_file(file), m_onError(std::move(onError)), m_lineStart(!fragment)
{
}

// Returns the byte as 0..255, or -1 past the end; -1 matches none of the character tests, so every
// scanning loop stops at the end of the source.
int TScriptLexer::Peek(int ahead) const
{
    const qsizetype at = m_pos + ahead;
    return at < m_src.size() ? uint8_t(m_src.at(at)) : -1;
}

// The whole upper-cased word must equal an entry, so "Retu" and "return" match but "RET" does not.
bool TScriptLexer::TakesExpression(const QByteArray &word)
{
    static const char *const words[] = {"RETURN", "RETU", "RETUR", "IF", "ELSEIF", "CASE", "WHILE", "WHIL", "?", "??"};
    const QByteArray w = word.toUpper();
    for (const char *k : words)
        if (w == k)
            return true;
    return false;
}

TToken TScriptLexer::Make(TTokKind kind, QByteArray text, int line) const
{
    TToken t;
    t.Kind = kind;
    t.Text = std::move(text);
    t.Line = line;
    t.File = m_file;
    return t;
}

// Stops on the line end without consuming it, so the caller still sees it: Next then returns an
// Eol and counts the line.
void TScriptLexer::SkipToLineEnd()
{
    while (m_pos < m_src.size() && m_src.at(m_pos) != '\n' && m_src.at(m_pos) != '\r')
        ++m_pos;
}

void TScriptLexer::SkipBlockComment()
{
    const int line = m_line;
    m_pos += 2;
    while (m_pos < m_src.size()) {
        const char c = m_src.at(m_pos);
        if (c == '*' && Peek(1) == '/') {
            m_pos += 2;
            return;
        }
        if (c == '\n' || (c == '\r' && Peek(1) != '\n'))
            ++m_line;
        ++m_pos;
    }
    m_onError(E_UnterminatedComment, line, Tr("Comentário /* sem */ de fechamento"));
}

// Called with m_pos just past the "#". It returns the text up to the line end but does not consume
// that line end, so the next Next call yields the Eol that ends the directive.
QByteArray TScriptLexer::ReadDirective()
{
    // The directive goes on past its line where the language lets it: in a
    // /* comment that closes on a later line, and after a ";" that ends the
    // line. Either becomes a blank, so the #define's body reads as one line.
    QByteArray text;
    while (m_pos < m_src.size()) {
        const char c = m_src.at(m_pos);
        if (c == '\n' || c == '\r')
            break;
        if (c == '"' || c == '\'') {
            // A quoted text is copied as it is: "/*" inside it opens nothing.
            const qsizetype close = m_pos + 1;
            qsizetype end = close;
            while (end < m_src.size() && m_src.at(end) != c && m_src.at(end) != '\n' && m_src.at(end) != '\r')
                ++end;
            // An unclosed quote copies everything to the line end; the directive text then holds
            // the open quote as written.
            if (end < m_src.size() && m_src.at(end) == c)
                ++end;
            text += m_src.mid(m_pos, end - m_pos);
            m_pos = end;
            continue;
        }
        if (c == '/' && Peek(1) == '/') {
            const qsizetype start = m_pos;
            // The // comment stays in the returned text, as written, and ends the directive.
            SkipToLineEnd();
            text += m_src.mid(start, m_pos - start);
            break;
        }
        if (c == '/' && Peek(1) == '*') {
            SkipBlockComment();
            // The comment becomes one blank even when it spans lines. SkipBlockComment has already
            // counted those lines, so the tokens after the directive keep their real line numbers.
            text += ' ';
            continue;
        }
        // Same continuation rule as in Next: the ";", any trailing // or && comment and the line
        // end are dropped, and the line is counted.
        if (c == ';' && RestOfLineIsBlank(m_pos + 1)) {
            ++m_pos;
            SkipToLineEnd();
            if (m_pos < m_src.size()) {
                m_pos += (m_src.at(m_pos) == '\r' && Peek(1) == '\n') ? 2 : 1;
                ++m_line;
            }
            text += ' ';
            continue;
        }
        text += c;
        ++m_pos;
    }
    return text;
}

void TScriptLexer::SkipDump()
{
    // Up to and with the line "#pragma enddump" (blanks and letter case
    // free); the lines between are C, not Harbour.
    while (m_pos < m_src.size()) {
        SkipToLineEnd();
        if (m_pos >= m_src.size())
            break;
        m_pos += (m_src.at(m_pos) == '\r' && Peek(1) == '\n') ? 2 : 1;
        ++m_line;
        qsizetype end = m_pos;
        while (end < m_src.size() && m_src.at(end) != '\n' && m_src.at(end) != '\r')
            ++end;
        QByteArray line = m_src.mid(m_pos, end - m_pos).simplified().toLower();
        if (line.startsWith('#')) {
            line = line.mid(1).trimmed();
            if (line.startsWith("pragma") && line.mid(6).trimmed() == "enddump") {
                m_pos = end;
                return;
            }
        }
    }
}

// True when only blanks follow up to the line end or the end of the source, or when a // or &&
// comment follows them. So "a := 1 + ; // more" continues on the next line.
bool TScriptLexer::RestOfLineIsBlank(qsizetype from) const
{
    qsizetype i = from;
    while (i < m_src.size() && IsBlank(uint8_t(m_src.at(i))))
        ++i;
    if (i >= m_src.size() || m_src.at(i) == '\n' || m_src.at(i) == '\r')
        return true;
    const char c = m_src.at(i);
    const char d = i + 1 < m_src.size() ? m_src.at(i + 1) : 0;
    return (c == '/' && d == '/') || (c == '&' && d == '&');
}

// Decides whether "[" opens a text. After a number, text, logical, ")", "]" or "}", "[" is an
// index. After an identifier it is an index unless that identifier is first in its statement and
// takes an expression: "IF [a]" reads a text, but "x[1]" indexes. After other operators or at a
// statement's start, "[" opens a text.
bool TScriptLexer::OperandExpected() const
{
    switch (m_prevKind) {
    case TTokKind::Number:
    case TTokKind::String:
    case TTokKind::Logical:
        return false;
    case TTokKind::Ident:
        return m_tokensInStatement == 1 && TakesExpression(m_prevText);
    case TTokKind::Op:
        return !(m_prevText == ")" || m_prevText == "]" || m_prevText == "}");
    default:
        return true;
    }
}

// The token's text holds the bytes between the delimiters, with no escapes, and the text cannot
// cross a line end. Unclosed, as in "'abc", it still returns String "abc", reports E0002 and
// leaves m_pos at the line end.
TToken TScriptLexer::ReadString(char close, int line)
{
    const qsizetype start = ++m_pos;
    while (m_pos < m_src.size() && m_src.at(m_pos) != close && m_src.at(m_pos) != '\n' && m_src.at(m_pos) != '\r')
        ++m_pos;
    TToken t = Make(TTokKind::String, m_src.mid(start, m_pos - start), line);
    if (m_pos < m_src.size() && m_src.at(m_pos) == close)
        ++m_pos;
    else
        m_onError(E_UnterminatedString, line, Tr("Texto sem o caractere %1 de fechamento").arg(QLatin1Char(close)));
    return t;
}

TToken TScriptLexer::ReadNumber(int line)
{
    const qsizetype start = m_pos;
    // "0x" with no hex digits after it still yields the token "0x"; the parser then refuses it as
    // a number.
    if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        m_pos += 2;
        while (m_pos < m_src.size() && std::isxdigit(uint8_t(m_src.at(m_pos))))
            ++m_pos;
    } else {
        while (IsDigit(Peek()))
            ++m_pos;
        // A fraction is read only when a digit follows the dot: "1.5" is one number, but in "1."
        // the dot is left for the next token. ".5" comes here from Next with no leading digits.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            ++m_pos;
            while (IsDigit(Peek()))
                ++m_pos;
        }
    }
    if (IsIdentChar(Peek())) {
        // "12abc", "0d2024...": not a number this language has.
        while (IsIdentChar(Peek()))
            ++m_pos;
        const QByteArray text = m_src.mid(start, m_pos - start);
        m_onError(E_InvalidNumber, line, Tr("Número inválido: %1").arg(QString::fromLatin1(text)));
        // Returns "0" after the error so the statement still parses with a valid value and gives
        // no second error.
        return Make(TTokKind::Number, "0", line);
    }
    return Make(TTokKind::Number, m_src.mid(start, m_pos - start), line);
}

TToken TScriptLexer::Next()
{
    for (;;) {
        // The lambda loops over skipped input (blanks, comments, continuations, invalid bytes)
        // until it has a token to return.
        TToken t = [this]() -> TToken {
            for (;;) {
                if (m_pos >= m_src.size())
                    return Make(TTokKind::End, {}, m_line);
                const int c = Peek();
                const int line = m_line;
                if (c == '\n' || c == '\r') {
                    // "\r\n" is one line end, and a lone "\r" or "\n" is one too. The Eol carries
                    // the line it ends, taken before the count goes up.
                    m_pos += (c == '\r' && Peek(1) == '\n') ? 2 : 1;
                    ++m_line;
                    m_lineStart = true;
                    return Make(TTokKind::Eol, {}, line);
                }
                if (IsBlank(c)) {
                    ++m_pos;
                    continue;
                }
                // Only the first non-blank of a physical line is checked here. The flag is cleared
                // in every case, so a "#" or "*" later on the line is an operator.
                if (m_lineStart) {
                    m_lineStart = false;
                    if (c == '#') {
                        ++m_pos;
                        return Make(TTokKind::Directive, ReadDirective(), line);
                    }
                    if (c == '*') {
                        SkipToLineEnd();
                        continue;
                    }
                    // NOTE must be a whole word, so "NOTEBOOK := 1" is a statement, not a comment.
                    if ((c == 'N' || c == 'n') && m_src.mid(m_pos, 4).toUpper() == "NOTE" && !IsIdentChar(Peek(4))) {
                        SkipToLineEnd();
                        continue;
                    }
                }
                if (c == '/' && Peek(1) == '/') {
                    SkipToLineEnd();
                    continue;
                }
                if (c == '&' && Peek(1) == '&') {
                    SkipToLineEnd();
                    continue;
                }
                if (c == '/' && Peek(1) == '*') {
                    SkipBlockComment();
                    continue;
                }
                // A ";" followed by more code ends the statement in the middle of a line: "a := 1;
                // b := 2" gives two statements. A continuation does not set m_lineStart, so the
                // joined line cannot begin a directive or a "*" comment.
                if (c == ';') {
                    if (RestOfLineIsBlank(m_pos + 1)) {
                        // Continuation: the statement goes on on the next line.
                        ++m_pos;
                        SkipToLineEnd();
                        if (m_pos < m_src.size()) {
                            m_pos += (m_src.at(m_pos) == '\r' && Peek(1) == '\n') ? 2 : 1;
                            ++m_line;
                        }
                        continue;
                    }
                    ++m_pos;
                    return Make(TTokKind::Eol, {}, line);
                }
                if (IsIdentStart(c)) {
                    const qsizetype start = m_pos;
                    while (IsIdentChar(Peek()))
                        ++m_pos;
                    return Make(TTokKind::Ident, m_src.mid(start, m_pos - start), line);
                }
                if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))))
                    return ReadNumber(line);
                if (c == '"' || c == '\'')
                    return ReadString(char(c), line);
                if (c == '[' && OperandExpected())
                    return ReadString(']', line);
                // Only letters may stand between the dots, at least one of them. Any other dotted
                // form, such as ".x.", yields a lone "." operator and the rest is scanned again.
                // Digits never reach here: ".5" was taken as a number above.
                if (c == '.') {
                    // .T. .F. .Y. .N. .AND. .OR. .NOT.
                    qsizetype i = m_pos + 1;
                    while (i < m_src.size() && IsIdentStart(uint8_t(m_src.at(i))))
                        ++i;
                    if (i < m_src.size() && m_src.at(i) == '.' && i > m_pos + 1) {
                        const QByteArray word = m_src.mid(m_pos + 1, i - m_pos - 1).toUpper();
                        if (word == "T" || word == "Y" || word == "F" || word == "N") {
                            m_pos = i + 1;
                            return Make(TTokKind::Logical, (word == "T" || word == "Y") ? "T" : "F", line);
                        }
                        if (word == "AND" || word == "OR" || word == "NOT") {
                            m_pos = i + 1;
                            return Make(TTokKind::Op, "." + word + ".", line);
                        }
                    }
                    ++m_pos;
                    return Make(TTokKind::Op, ".", line);
                }
                // The first match wins, so each longer operator stands before its prefixes: "**="
                // before "**" before "*", and ":=" and "::" before ":".
                static const char *const ops[] = {"**=", ":=", "+=", "-=", "*=", "/=", "%=", "^=", "++", "--", "**", "==",
                                                  "!=", "<>", "<=", ">=", "->", "=>", "::", "??", "+", "-", "*", "/",
                                                  "%", "^", "=", "<", ">", "#", "$", "(", ")", "[", "]", "{", "}",
                                                  ",", "@", "!", ":", "&", "?", "|"};
                for (const char *op : ops) {
                    const qsizetype len = qsizetype(std::strlen(op));
                    if (m_src.mid(m_pos, len) == op) {
                        m_pos += len;
                        return Make(TTokKind::Op, QByteArray(op), line);
                    }
                }
                // The bad byte is skipped after the report and scanning goes on, so each invalid
                // byte gives one error and no token. Printable bytes are shown quoted; others are
                // shown by their code.
                ++m_pos;
                const QString shown = (c >= 32 && c < 127) ? QStringLiteral("'%1'").arg(QLatin1Char(char(c)))
                                                           : QStringLiteral("(código %1)").arg(c);
                m_onError(E_InvalidChar, line, Tr("Caractere inválido %1").arg(shown));
            }
        }();
        // Eol, End and Directive start a new statement, so the next token is counted as its first
        // one, which OperandExpected relies on.
        if (t.Kind == TTokKind::Eol || t.Kind == TTokKind::End || t.Kind == TTokKind::Directive) {
            m_prevKind = TTokKind::Eol;
            m_prevText.clear();
            m_tokensInStatement = 0;
        } else {
            m_prevKind = t.Kind;
            m_prevText = t.Text;
            ++m_tokensInStatement;
        }
        return t;
    }
}

} // namespace vorn::scriptc
