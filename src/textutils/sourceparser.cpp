#include "textutils/sourceparser.h"

#include "core/paths.h"
#include "core/text.h"
#include "textutils/taglist.h"

#include <cstring>

namespace vorn {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool equalsIgnoringCase(const char *a, qsizetype length, const char *b)
{
    const qsizetype n = qsizetype(std::strlen(b));
    if (n != length)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A token's text without the blanks an identifier takes before "(".
std::pair<const char *, int> trimmed(const TSourceParser::Token &t)
{
    const char *p = t.text;
    int n = t.length;
    while (n > 0 && isBlank(*p)) {
        ++p;
        --n;
    }
    while (n > 0 && isBlank(p[n - 1]))
        --n;
    return {p, n};
}

using Tokens = std::vector<TSourceParser::Token>;

bool is(const TSourceParser::Token &t, const char *text)
{
    const auto [p, n] = trimmed(t);
    return equalsIgnoringCase(p, n, text);
}

bool isExactly(const TSourceParser::Token &t, const char *text)
{
    return t.length == int(std::strlen(text)) && std::memcmp(t.text, text, size_t(t.length)) == 0;
}

int indexOf(const Tokens &t, const char *text, size_t from = 0)
{
    for (size_t i = from; i < t.size(); ++i)
        if (isExactly(t[i], text))
            return int(i);
    return -1;
}

int indexOfIgnoringCase(const Tokens &t, const char *text)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (is(t[i], text))
            return int(i);
    return -1;
}

bool abbrev(const TSourceParser::Token &t, const char *keyword)
{
    const auto [p, n] = trimmed(t);
    return MatchesAbbrev(p, n, keyword);
}

class TextOf
{
public:
    explicit TextOf(bool utf8) : m_utf8(utf8) {}
    QString operator()(const char *p, qsizetype n) const
    {
        return m_utf8 ? QString::fromUtf8(p, n) : DecodeBytes(QByteArray::fromRawData(p, n), TextEncoding::Windows1252);
    }
    QString operator()(const TSourceParser::Token &t) const
    {
        const auto [p, n] = trimmed(t);
        return (*this)(p, n);
    }

private:
    bool m_utf8;
};

// The index of the last of three "." tokens starting at `k` (blanks between
// them passed over): "..." stands for any further parameters; -1 when
// there are not three.
int ellipsisEnd(const Tokens &t, size_t k)
{
    int dots = 0;
    for (; k < t.size(); ++k) {
        const auto [s, n] = trimmed(t[k]);
        if (n == 0)
            continue;
        if (n != 1 || s[0] != '.')
            return -1;
        if (++dots == 3)
            return int(k);
    }
    return -1;
}

// The parameter text of the tokens after index `p` (-1: none).
QString parameterText(const Tokens &t, int p, const TextOf &text)
{
    if (p < 0)
        return QStringLiteral("()");
    QString out;
    bool skip = false;
    QString previous;
    for (size_t k = size_t(p) + 1; k < t.size(); ++k) {
        const auto [s, n] = trimmed(t[k]);
        if (n == 0)
            continue;
        if (skip) {
            if (s[0] != ',' && s[0] != ')')
                continue;
            skip = false;
        }
        const QString token = text(s, n);
        if (s[0] == ':') {
            // name := value: the parameter may be left out.
            skip = true;
            const QString plain = u'<' + previous + u'>';
            out.replace(plain, u'[' + plain + u']', Qt::CaseInsensitive);
        } else if (token == QLatin1String("(") || token == QLatin1String(")") || token == QLatin1String(",")) {
            out += token + u' ';
        } else if (token == QLatin1String("<") || token == QLatin1String(">")) {
            // dropped
        } else if (const int last = ellipsisEnd(t, k); last >= 0) {
            out += QLatin1String("...");
            previous = QStringLiteral("...");
            k = size_t(last);
            continue;
        } else {
            out += u'<' + token + u'>';
        }
        previous = token;
        while (out.contains(QLatin1String("  ")))
            out.replace(QLatin1String("  "), QLatin1String(" "));
    }
    return out;
}

// What a C function's tokens may not begin with (the last, "{", excepted).
bool oddInC(const TSourceParser::Token &t)
{
    if (t.length == 0)
        return false;
    const unsigned char c = static_cast<unsigned char>(t.text[0]);
    return c < 32 || c >= 127 || std::strchr("#+-<=>?@\\^`{|}~", char(c)) != nullptr;
}

bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The index of the "(" that the ")" at `close` closes; -1 when none does.
int matchingOpen(const Tokens &t, int close)
{
    int depth = 0;
    for (int k = close; k >= 0; --k) {
        if (isExactly(t[size_t(k)], ")"))
            ++depth;
        else if (isExactly(t[size_t(k)], "(") && --depth == 0)
            return k;
    }
    return -1;
}

// Words of C that stand before "(" in statements, never as a function's name.
bool isCKeyword(const TSourceParser::Token &t)
{
    const auto [p, n] = trimmed(t);
    for (const char *word : {"if", "else", "switch", "while", "for", "do", "return", "sizeof", "case", "goto"})
        if (n == int(std::strlen(word)) && std::memcmp(p, word, size_t(n)) == 0)
            return true;
    return false;
}

// A C function's parameter text: per parameter its name, the token before
// "[" or its last token ("int a[ 10 ]" is a, "char * s" is s); a function
// pointer's name is the last word inside its first parentheses
// ("int ( * cb )( int )" is cb). "void" and a closing "]" name nothing.
QString cParameterText(const Tokens &t, int open, int close, const TextOf &text)
{
    QString params = QStringLiteral("(");
    bool firstParam = true;
    int k = open + 1;
    while (k < close) {
        int end = k;
        int depth = 0;
        for (; end < close; ++end) {
            if (isExactly(t[size_t(end)], "("))
                ++depth;
            else if (isExactly(t[size_t(end)], ")"))
                --depth;
            else if (depth == 0 && isExactly(t[size_t(end)], ","))
                break;
        }
        if (ellipsisEnd(t, size_t(k)) == end - 1) {
            // "..." names no parameter: any number of them follow.
            if (!firstParam)
                params += QStringLiteral(", ");
            params += QLatin1String("...");
            firstParam = false;
            k = end + 1;
            continue;
        }
        int name = -1;
        const int nested = [&] {
            for (int j = k; j < end; ++j)
                if (isExactly(t[size_t(j)], "("))
                    return j;
            return -1;
        }();
        if (nested >= 0) {
            for (int j = nested + 1; j < end && !isExactly(t[size_t(j)], ")") && !isExactly(t[size_t(j)], "("); ++j)
                if (isIdentifierStart(t[size_t(j)].text[0]))
                    name = j;
        } else {
            name = end - 1;
            for (int j = k; j < end; ++j)
                if (isExactly(t[size_t(j)], "[")) {
                    name = j - 1;
                    break;
                }
        }
        if (name >= k && !isExactly(t[size_t(name)], "]") && !is(t[size_t(name)], "void")) {
            if (!firstParam)
                params += QStringLiteral(", ");
            params += u'<' + text(t[size_t(name)]) + u'>';
            firstParam = false;
        }
        k = end + 1;
    }
    return params + u')';
}

// The words that follow CLASS inside a class's body: CLASS VAR, CLASS
// METHOD and their like declare members, not a class.
bool isClassMemberWord(const TSourceParser::Token &t)
{
    for (const char *word : {"VAR", "METHOD", "DATA", "ACCESS", "ASSIGN", "MESSAGE"})
        if (is(t, word))
            return true;
    return false;
}

} // namespace

bool TSourceParser::mayDeclare(const Token &first, const Token &second)
{
    // Any word the rules of Parse look for first (or second, after STATIC,
    // INIT or EXIT); a directive always.
    const auto keyword = [](const Token &t) {
        const auto [p, n] = trimmed(t);
        if (n > 0 && p[0] == '#')
            return true;
        // Most statements begin with no such word: known by its first letter.
        if (n == 0 || !std::strchr("CEFHIMPS", upper(p[0])))
            return false;
        for (const char *word : {"ENDCLASS", "HB_FUNC", "HB_FUNC_STATIC", "HB_FUNC_TRANSLATE", "CLASS", "CREATE", "END",
                                 "INIT", "EXIT"})
            if (is(t, word))
                return true;
        for (const char *word : {"STATIC", "FUNCTION", "PROCEDURE", "METHOD"})
            if (abbrev(t, word))
                return true;
        return false;
    };
    if (!keyword(first))
        return false;
    if (abbrev(first, "STATIC") || is(first, "INIT") || is(first, "EXIT"))
        return keyword(second);
    return true;
}

bool MatchesAbbrev(const char *word, qsizetype length, const char *keyword)
{
    const qsizetype n = qsizetype(std::strlen(keyword));
    if (length < 4 || length > n)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (upper(word[i]) != upper(keyword[i]))
            return false;
    return true;
}

bool MatchesAbbrev(const QString &word, const QString &keyword)
{
    const QByteArray w = word.toUtf8();
    const QByteArray k = keyword.toUtf8();
    return MatchesAbbrev(w.constData(), w.size(), k.constData());
}

TSourceKind TSourceKind::Of(const QString &fileName)
{
    const QString ext = ExtractFileExt(fileName).toLower();
    TSourceKind kind;
    kind.xbase = ext == QLatin1String(".prg") || ext == QLatin1String(".ppo");
    kind.header = ext == QLatin1String(".ch") || ext == QLatin1String(".h") || ext == QLatin1String(".hpp");
    kind.c = ext == QLatin1String(".c") || ext == QLatin1String(".cc") || ext == QLatin1String(".cpp") ||
             ext == QLatin1String(".h") || ext == QLatin1String(".hpp");
    return kind;
}

QList<QByteArray> SplitSourceLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        lines << bytes.mid(start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << bytes.mid(start);
    return lines;
}

TSourceLines TSourceLines::OfBytes(const QByteArray &bytes)
{
    TSourceLines lines;
    lines.m_bytes = &bytes;
    const qsizetype n = bytes.size();
    const char *data = bytes.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.m_starts.push_back(start);
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.m_starts.push_back(start);
    return lines;
}

QByteArray TSourceLines::operator[](qsizetype i) const
{
    if (m_list)
        return QByteArray::fromRawData(m_list->at(i).constData(), m_list->at(i).size());
    // A line runs to the next one's start, less its line end (a line holds
    // no CR or LF of its own).
    const qsizetype start = m_starts[size_t(i)];
    qsizetype end = i + 1 < size() ? m_starts[size_t(i) + 1] : m_bytes->size();
    const char *data = m_bytes->constData();
    if (end > start && data[end - 1] == '\n')
        --end;
    if (end > start && data[end - 1] == '\r')
        --end;
    return QByteArray::fromRawData(data + start, end - start);
}

TSourceParser::TSourceParser(TSourceLines lines) : m_lines(std::move(lines))
{
    m_tokenizer.ConfigureForProgram();
}

bool TSourceParser::ReadLineTokens(int line, std::vector<Token> &tokens, bool &continued)
{
    continued = false;
    if (line < 1 || line > m_lines.size())
        return false;
    const QByteArray &text = m_lines[line - 1];
    // A block comment goes on from the line before; a line read out of turn starts afresh.
    if (line != m_rangeLine)
        m_range = TSynRange::Normal;
    // The tokens are read one at a time: a line of megabytes is never held
    // as a list of its tokens. Every token is read, also after the
    // statement's end, for the state at the line's end.
    m_tokenizer.Begin(text.constData(), text.size(), m_range);

    // C joins a line that ends in "\" with the next one before it reads
    // anything else, so the line's last character decides whether a
    // preprocessor line goes on: a "&&" or a comment before it (which the
    // xBase tokens take for a comment to the line's end) changes nothing.
    const auto endsWithBackslash = [&] {
        qsizetype end = text.size();
        while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        return end > 0 && text[end - 1] == '\\';
    };
    // In C a line is a preprocessor line when its statement began with
    // "#", or, at a statement's start, when its first token that is not a
    // blank is one: "   #define X" (indented inside an #if) is one as well.
    bool preprocessor = false;
    bool decided = !m_cMode || !tokens.empty();
    if (m_cMode && !tokens.empty())
        preprocessor = tokens.front().length > 0 && tokens.front().text[0] == '#';
    if (preprocessor)
        continued = endsWithBackslash();
    bool ended = false;
    TSynAnySyn::Token f;
    while (m_tokenizer.ReadToken(f)) {
        if (ended)
            continue;
        if (!decided) {
            if (f.kind == tkSpace) {
                continued = true; // what a blank does on a line that is no directive
                continue;
            }
            decided = true;
            preprocessor = f.length > 0 && text[f.start] == '#';
            if (preprocessor)
                continued = endsWithBackslash();
        }
        const char *p = text.constData() + f.start;
        const int n = int(f.length);
        if (preprocessor) {
            if (f.kind != tkSpace && f.kind != tkComment && !(n == 1 && p[0] == '\\'))
                keep(tokens, {p, n, line - 1, int(f.start)});
            continue;
        }
        const bool blankOrComment = f.kind == tkSpace || f.kind == tkComment;
        if (m_cMode) {
            if (n == 1 && p[0] == '{') {
                keep(tokens, {p, n, line - 1, int(f.start)});
                continued = false;
                ended = true;
                continue;
            } else if (n > 0 && (p[0] == ';' || p[0] == '}')) {
                continued = false;
                ended = true;
                continue;
            } else {
                continued = true;
            }
        }
        if (blankOrComment)
            continue;
        if (!m_cMode) {
            continued = n == 1 && p[0] == ';';
            if (continued)
                continue;
        }
        keep(tokens, {p, n, line - 1, int(f.start)});
    }
    m_range = m_tokenizer.GetRange();
    m_rangeLine = line + 1;
    return true;
}

void TSourceParser::keep(std::vector<Token> &tokens, const Token &token)
{
    if (&tokens == &m_statement && m_restDropped)
        return;
    tokens.push_back(token);
    // An xBase statement declares only when its first words say so (a
    // keyword, or STATIC, INIT or EXIT before one); the tokens of any other
    // statement after its first two are never looked at. Not kept, a
    // generated line of megabytes costs nothing.
    if (&tokens == &m_statement && !m_cMode && tokens.size() == 2 && !mayDeclare(tokens[0], tokens[1]))
        m_restDropped = true;
}

QByteArray TSourceParser::DirectiveAt(int line) const
{
    // A directive only where no block comment runs over the line's start.
    if (line < 1 || line > m_lines.size() || m_range != TSynRange::Normal || m_rangeLine != line)
        return QByteArray();
    const QByteArray text = m_lines[line - 1].trimmed();
    if (!text.startsWith('#'))
        return QByteArray();
    qsizetype i = 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z')))
        ++end;
    return '#' + text.mid(i, end - i).toLower();
}

void TSourceParser::SkipDirective(int &line)
{
    std::vector<Token> ignored;
    bool continued = true;
    while (continued && ReadLineTokens(line, ignored, continued) && continued && line < m_lines.size())
        ++line;
}

const std::vector<TSourceParser::Token> &TSourceParser::ReadStatement(int &line)
{
    m_statement.clear();
    m_restDropped = false;
    bool continued = false;
    if (!ReadLineTokens(line, m_statement, continued))
        return m_statement;
    // HB_FUNC_TRANSLATE( NAME, OTHER ) is a whole definition without ";".
    if (m_cMode && continued && m_statement.size() > 1 && isExactly(m_statement.front(), "HB_FUNC_TRANSLATE") &&
        isExactly(m_statement.back(), ")") && matchingOpen(m_statement, int(m_statement.size()) - 1) == 1)
        return m_statement;
    while (continued && line < m_lines.size()) {
        // In C a directive is a line of its own. Within a statement that has
        // not ended (a function's header before its "{") conditions are
        // followed into their first branch, as a C tagger does: #if lines
        // are passed over, #else and #elif pass over the rest up to #endif.
        // Any other directive ends the statement (a prototype without ";").
        if (m_cMode && !m_statement.empty() && m_statement.front().text[0] != '#') {
            const QByteArray directive = DirectiveAt(line + 1);
            if (directive == "#if" || directive == "#ifdef" || directive == "#ifndef" || directive == "#endif") {
                ++line;
                SkipDirective(line);
                continue;
            }
            if (directive == "#else" || directive == "#elif") {
                int depth = 0;
                while (line < m_lines.size()) {
                    ++line;
                    const QByteArray inner = DirectiveAt(line);
                    if (inner.isEmpty()) {
                        std::vector<Token> ignored;
                        bool more = false;
                        ReadLineTokens(line, ignored, more);
                        continue;
                    }
                    SkipDirective(line);
                    if (inner == "#if" || inner == "#ifdef" || inner == "#ifndef")
                        ++depth;
                    else if (inner == "#endif" && depth-- == 0)
                        break;
                }
                continue;
            }
            if (!directive.isEmpty())
                break;
        }
        ++line;
        ReadLineTokens(line, m_statement, continued);
    }
    return m_statement;
}

int TSourceParser::Parse(TTagList &list, const QString &fileName, int32_t unitID, bool utf8)
{
    const TSourceKind fileKind = TSourceKind::Of(fileName);
    if (!fileKind.Supported())
        return 0;
    const TextOf text(utf8);
    m_cMode = fileKind.c;
    m_range = TSynRange::Normal;
    m_rangeLine = 1;
    QString currentClass;
    // A class's body runs from CLASS to ENDCLASS; after it a METHOD
    // without CLASS implements a method of the class declared last.
    bool inClassBody = false;
    QString lastClass;
    const int lineCount = int(m_lines.size());
    std::string directive;
    Tokens t;
    for (int i = 1; i <= lineCount; ++i) {
        // The statement is taken over, not copied (both keep their room).
        ReadStatement(i);
        t.swap(m_statement);
        const int last = i; // 1-based last line of the statement
        if (t.empty())
            continue;
        // "#  define" (blanks after the "#", as nested conditions are
        // written in C) is the directive "#define".
        if (t.size() >= 2 && isExactly(t[0], "#") && t[1].line == t[0].line && t[1].length > 0 &&
            isIdentifierStart(t[1].text[0])) {
            directive = '#' + std::string(t[1].text, size_t(t[1].length));
            t[1].text = directive.data();
            t[1].length = int(directive.size());
            t.erase(t.begin());
        }
        // ENDCLASS alone is one token: known before the two-token rule.
        if (is(t[0], "ENDCLASS")) {
            currentClass.clear();
            inClassBody = false;
            continue;
        }
        if (t.size() < 2)
            continue;

        Token kwToken = t[0];
        int nameIndex = 1;
        bool isStatic = false;
        int first = 1;
        if (abbrev(t[0], "STATIC")) {
            isStatic = true;
            if (t.size() < 3)
                continue;
            kwToken = t[1];
            nameIndex = 2;
            first = 2;
        } else if (!m_cMode && (is(t[0], "INIT") || is(t[0], "EXIT")) && t.size() >= 3 &&
                   (abbrev(t[1], "FUNCTION") || abbrev(t[1], "PROCEDURE"))) {
            // INIT and EXIT procedures run at start and end; the compiler
            // gives them a name of their own ("NAME$"), so no other file
            // calls them by theirs.
            isStatic = true;
            kwToken = t[1];
            nameIndex = 2;
            first = 2;
        }
        const auto kwIs = [&](const char *x) { return is(kwToken, x) || is(t[0], x); };
        const auto kwEquals = [&](const char *x) { return is(kwToken, x); };

        TTagKind kind = ptNone;
        QString name;
        QString params;
        QString returnType;
        QString className;
        bool cFunction = false;
        int nameLine = -1; // where the symbol is found, when not the statement's last line
        QString classFunction; // CLASS name ... FUNCTION other: the function that makes the class

        if (kwIs("#pragma")) {
            if (is(t[1], "BEGINDUMP"))
                m_cMode = true;
            else if (is(t[1], "ENDDUMP"))
                m_cMode = false;
            continue;
        }
        if (m_cMode && !(kwToken.length > 0 && kwToken.text[0] == '#')) {
            // (Preprocessor lines go on to the rules below: "#define X" is two tokens.)
            if (t.size() < 3)
                continue;
            bool control = false;
            for (const char *word : {"return", "if", "switch", "while", "else", "do", "case", "default", "for"})
                control = control || kwIs(word);
            if (control)
                continue;
            // A definition: words, the name, the parameters in parentheses
            // (a function pointer's own parentheses among them), "{". The
            // words may hold a macro's parentheses: LOCAL(void) name( ... ).
            const int n = int(t.size());
            const int close = n - 2;
            const int open = isExactly(t[size_t(close)], ")") ? matchingOpen(t, close) : -1;
            bool definition = isExactly(t[size_t(n - 1)], "{") && open >= 2 && t[size_t(open - 1)].length > 0 &&
                              isIdentifierStart(t[size_t(open - 1)].text[0]) && !isCKeyword(t[size_t(open - 1)]);
            for (int k = 0; definition && k < n - 1; ++k)
                definition = !oddInC(t[size_t(k)]);
            if (definition) {
                cFunction = true;
                kind = ptCFunction;
                name = text(t[size_t(open - 1)]);
                nameLine = t[size_t(open - 1)].line;
                QStringList words;
                for (int k = 0; k <= open - 2; ++k)
                    words << text(t[size_t(k)]);
                returnType = words.join(u' ');
                params = cParameterText(t, open, close, text);
                isStatic = is(t[0], "Static");
            }
        }
        if (!cFunction) {
            int paramsAfter = -1;
            const bool function = abbrev(kwToken, "FUNCTION");
            const bool procedure = !function && abbrev(kwToken, "PROCEDURE");
            if (function || procedure) {
                // "Func( a )" calls a function named Func: a name follows the keyword.
                const Token &nameToken = t[size_t(nameIndex)];
                if (const auto [p, n] = trimmed(nameToken); n == 0 || !isIdentifierStart(p[0]))
                    continue;
                kind = function ? ptFunction : ptProcedure;
                name = text(nameToken);
                paramsAfter = first;
            } else if (kwIs("HB_FUNC") || kwIs("HB_FUNC_STATIC")) {
                // HB_FUNC( NAME ) { ... }: found, as a C function, at its name.
                if (t.size() < 3 || !isExactly(t.back(), "{"))
                    continue;
                kind = ptFunction;
                name = text(t[2]);
                nameLine = t[2].line;
                isStatic = kwIs("HB_FUNC_STATIC");
                params = QStringLiteral("()");
            } else if (m_cMode && kwEquals("HB_FUNC_TRANSLATE") && t.size() >= 4 && isExactly(t[1], "(")) {
                // HB_FUNC_TRANSLATE( NAME, OTHER ): NAME calls OTHER.
                kind = ptFunction;
                name = text(t[2]);
                nameLine = t[2].line;
                params = QStringLiteral("()");
            } else if (kwEquals("CLASS") || (is(t[0], "CREATE") && is(t[1], "CLASS"))) {
                // CLASS name [FROM|INHERIT parents] [STATIC], CREATE CLASS
                // name ...: a class, and the class of the inline methods
                // that follow. CLASS VAR, CLASS METHOD declare members.
                const bool create = is(t[0], "CREATE") && !kwEquals("CLASS");
                const size_t at = create ? 2 : size_t(nameIndex);
                if (at >= t.size() || isClassMemberWord(t[at]) || t[at].length == 0 ||
                    !isIdentifierStart(t[at].text[0]))
                    continue;
                currentClass = text(t[at]);
                if (m_cMode)
                    continue;
                inClassBody = true;
                lastClass = currentClass;
                kind = ptClass;
                name = currentClass;
                params = QStringLiteral("()");
                for (size_t k = at + 1; k < t.size(); ++k) {
                    isStatic = isStatic || is(t[k], "STATIC");
                    // FUNCTION other names the function a program calls for
                    // the class (Harbour's CheckBox is made by HBCheckBox()).
                    if (is(t[k], "FUNCTION") && k + 1 < t.size() && t[k + 1].length > 0 &&
                        isIdentifierStart(t[k + 1].text[0]))
                        classFunction = text(t[k + 1]).trimmed();
                }
            } else if (is(t[0], "END") && is(t[1], "CLASS")) {
                currentClass.clear();
                inClassBody = false;
                continue;
            } else if (kwEquals("#include")) {
                continue;
            } else if (kwEquals("#define")) {
                name = text(t[1]);
                // A pseudo-function: the name itself directly followed by "(".
                // "#define NAME" alone is a constant too (#ifdef tests it).
                const Token &nameToken = t[1];
                const bool direct = t.size() >= 3 && isExactly(t[2], "(") &&
                                    trimmed(nameToken).second == nameToken.length && t[2].line == nameToken.line &&
                                    t[2].start == nameToken.start + nameToken.length;
                if (direct) {
                    const int close = indexOf(t, ")");
                    if (close < 0)
                        continue;
                    t.resize(size_t(close) + 1);
                    kind = ptPseudoFUNC;
                    paramsAfter = 1;
                } else {
                    kind = ptConstant;
                    params = QStringLiteral("()");
                }
                isStatic = !fileKind.header;
            } else if (abbrev(kwToken, "#XTRANSLATE") || abbrev(kwToken, "#TRANSLATE")) {
                if (t.size() < 3)
                    continue;
                if (isExactly(t[2], "=") && t.size() > 3 && isExactly(t[3], ">")) {
                    t.resize(2);
                    kind = ptConstant;
                    name = text(t[1]);
                    isStatic = !fileKind.header;
                    params = QStringLiteral("()");
                } else {
                    int arrow = -1;
                    for (size_t k = 0; k + 1 < t.size() && arrow < 0; ++k)
                        if (isExactly(t[k], "=") && isExactly(t[k + 1], ">"))
                            arrow = int(k);
                    if (arrow < 0)
                        continue;
                    t.resize(size_t(indexOf(t, "=")));
                    if (t.size() < 2)
                        continue;
                    kind = ptPseudoFUNC;
                    name = text(t[1]);
                    paramsAfter = 1;
                    isStatic = false;
                }
            } else if (abbrev(kwToken, "METHOD")) {
                const int inlineAt = indexOfIgnoringCase(t, "INLINE");
                // METHOD PROCEDURE name, METHOD FUNCTION name: the name is the third word.
                const size_t at = t.size() > 2 && (abbrev(t[1], "PROCEDURE") || abbrev(t[1], "FUNCTION")) &&
                                          t[2].length > 0 && isIdentifierStart(t[2].text[0])
                                      ? 2
                                      : 1;
                if (inlineAt < 0) {
                    // METHOD name ... CLASS cls implements a method; inside a
                    // class's body METHOD declares one of that class; after
                    // the body, without CLASS, it implements one of the class
                    // declared last (as hbclass.ch reads it).
                    if (t.size() >= 3 && is(t[t.size() - 2], "CLASS"))
                        className = text(t.back());
                    else if (inClassBody)
                        className = currentClass;
                    else if (!lastClass.isEmpty())
                        className = lastClass;
                    else
                        continue;
                    kind = ptMethod;
                    name = text(t[at]);
                    isStatic = false;
                    // Parameters only in the parentheses right after the name.
                    if (at + 1 < t.size() && isExactly(t[at + 1], "(")) {
                        if (const int close = indexOf(t, ")"); close >= 0)
                            t.resize(size_t(close));
                        paramsAfter = int(at) + 1;
                    }
                } else if (indexOfIgnoringCase(t, "CLASS") < 0) {
                    t.resize(size_t(inlineAt));
                    if (const int close = indexOf(t, ")"); close >= 0)
                        t.erase(t.begin() + close);
                    if (t.size() < 2)
                        continue;
                    kind = ptMethodInline;
                    name = text(t[1]);
                    className = currentClass;
                    isStatic = false;
                    paramsAfter = indexOf(t, "(");
                } else {
                    continue;
                }
            } else {
                continue;
            }
            if (params.isEmpty())
                params = parameterText(t, paramsAfter, text);
        }

        // Finishing.
        name = name.trimmed();
        if (name.isEmpty() || kind == ptNone)
            continue;
        if (params.trimmed().isEmpty())
            params = QStringLiteral("()");
        params = params.trimmed();
        if (params.startsWith(u'('))
            params.remove(0, 1);
        if (params.endsWith(u')'))
            params.chop(1);
        params = params.trimmed();
        if (kind == ptConstant && !fileKind.header)
            isStatic = true;

        TTagItem &item = list.NewItem(unitID);
        item.Kind = kind;
        item.ClassName = (kind == ptMethod || kind == ptMethodInline) ? className.trimmed() : QString();
        item.SymbolName = name;
        item.Params = params;
        item.ReturnType = cFunction ? returnType : QString();
        item.IsStatic = isStatic;
        item.Scope = isStatic ? QStringLiteral("STATIC") : QStringLiteral("PUBLIC");
        item.FileName = fileName;
        item.Line = nameLine >= 0 ? nameLine : last - 1;
        item.IsCallable = IsCallableKind(kind);
        if (!classFunction.isEmpty()) {
            TTagItem &function = list.NewItem(unitID);
            function.Kind = ptFunction;
            function.SymbolName = classFunction;
            function.Params = QString();
            function.IsStatic = isStatic;
            function.Scope = item.Scope;
            function.FileName = fileName;
            function.Line = item.Line;
            function.IsCallable = IsCallableKind(ptFunction);
        }
    }
    return list.Count();
}

int ParseSource(TSourceLines lines, TTagList &list, const QString &fileName, int32_t unitID, bool utf8)
{
    if (!TSourceKind::Of(fileName).Supported())
        return 0;
    TSourceParser parser(std::move(lines));
    return parser.Parse(list, fileName, unitID, utf8);
}

} // namespace vorn
