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

} // namespace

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

TSourceParser::TSourceParser(const QList<QByteArray> &lines) : m_lines(lines)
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
    const std::vector<TSynAnySyn::Token> &found =
        m_tokenizer.Tokenize(QByteArray::fromRawData(text.constData(), text.size()), m_range);
    m_range = m_tokenizer.GetRange();
    m_rangeLine = line + 1;

    bool preprocessor = false;
    if (m_cMode) {
        if (!tokens.empty())
            preprocessor = tokens.front().length > 0 && tokens.front().text[0] == '#';
        else
            preprocessor = !found.empty() && found.front().length > 0 && text[found.front().start] == '#';
    }
    for (const TSynAnySyn::Token &f : found) {
        const char *p = text.constData() + f.start;
        const int n = int(f.length);
        const bool blankOrComment = f.kind == tkSpace || f.kind == tkComment;
        if (m_cMode) {
            if (preprocessor) {
                continued = n == 1 && p[0] == '\\';
                if (continued)
                    return true;
            } else if (n == 1 && p[0] == '{') {
                tokens.push_back({p, n, line - 1, int(f.start)});
                continued = false;
                return true;
            } else if (n > 0 && (p[0] == ';' || p[0] == '}')) {
                continued = false;
                return true;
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
        tokens.push_back({p, n, line - 1, int(f.start)});
    }
    return true;
}

const std::vector<TSourceParser::Token> &TSourceParser::ReadStatement(int &line)
{
    m_statement.clear();
    bool continued = false;
    if (!ReadLineTokens(line, m_statement, continued))
        return m_statement;
    while (continued && line < m_lines.size()) {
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
    const int lineCount = int(m_lines.size());
    for (int i = 1; i <= lineCount; ++i) {
        Tokens t = ReadStatement(i);
        const int last = i; // 1-based last line of the statement
        if (t.empty())
            continue;
        // ENDCLASS alone is one token: known before the two-token rule.
        if (is(t[0], "ENDCLASS")) {
            currentClass.clear();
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
        }
        const auto kwIs = [&](const char *x) { return is(kwToken, x) || is(t[0], x); };
        const auto kwEquals = [&](const char *x) { return is(kwToken, x); };

        TTagKind kind = ptNone;
        QString name;
        QString params;
        QString returnType;
        QString className;
        bool cFunction = false;

        if (kwIs("#pragma")) {
            if (is(t[1], "BEGINDUMP"))
                m_cMode = true;
            else if (is(t[1], "ENDDUMP"))
                m_cMode = false;
            continue;
        }
        if (m_cMode) {
            if (t.size() < 3)
                continue;
            bool control = false;
            for (const char *word : {"return", "if", "switch", "while", "else", "do", "case", "default", "for"})
                control = control || kwIs(word);
            if (control)
                continue;
            const int open = indexOf(t, "(");
            const int close = indexOf(t, ")");
            const int n = int(t.size());
            bool definition = !(kwToken.length > 0 && kwToken.text[0] == '#') && isExactly(t[size_t(n - 2)], ")") &&
                              isExactly(t[size_t(n - 1)], "{") && open >= 2 && indexOf(t, "(", size_t(open) + 1) < 0 &&
                              close == n - 2;
            for (int k = 0; definition && k < n - 1; ++k)
                definition = !oddInC(t[size_t(k)]);
            if (definition) {
                cFunction = true;
                kind = ptCFunction;
                name = text(t[size_t(open - 1)]);
                QStringList words;
                for (int k = 0; k <= open - 2; ++k)
                    words << text(t[size_t(k)]);
                returnType = words.join(u' ');
                params = QStringLiteral("(");
                for (int k = open + 1; k < close; ++k) {
                    const Token &next = t[size_t(k + 1)];
                    if ((isExactly(next, ",") || isExactly(next, ")") || isExactly(next, "[")) &&
                        !isExactly(t[size_t(k)], "]") && !is(t[size_t(k)], "void")) {
                        params += u'<' + text(t[size_t(k)]) + u'>';
                        if (isExactly(next, ","))
                            params += QStringLiteral(", ");
                    }
                }
                params += u')';
                isStatic = is(t[0], "Static");
            }
        }
        if (!cFunction) {
            int paramsAfter = -1;
            const bool function = abbrev(kwToken, "FUNCTION");
            const bool procedure = !function && abbrev(kwToken, "PROCEDURE");
            if (function || procedure) {
                kind = function ? ptFunction : ptProcedure;
                name = text(t[size_t(nameIndex)]);
                paramsAfter = first;
            } else if (kwIs("HB_FUNC") || kwIs("HB_FUNC_STATIC")) {
                if (t.size() < 3 || !isExactly(t.back(), "{"))
                    continue;
                kind = ptFunction;
                name = text(t[2]);
                isStatic = kwIs("HB_FUNC_STATIC");
                params = QStringLiteral("()");
            } else if (kwEquals("CLASS") || (is(t[0], "CREATE") && is(t[1], "CLASS"))) {
                // CLASS name, CREATE CLASS name; CLASS VAR declares a class variable.
                const bool create = is(t[0], "CREATE") && !kwEquals("CLASS");
                const size_t at = create ? 2 : size_t(nameIndex);
                if (at < t.size() && !is(t[at], "VAR"))
                    currentClass = text(t[at]);
                continue;
            } else if (is(t[0], "END") && is(t[1], "CLASS")) {
                currentClass.clear();
                continue;
            } else if (kwEquals("#include")) {
                continue;
            } else if (kwEquals("#define")) {
                if (t.size() < 3)
                    continue;
                name = text(t[1]);
                // A pseudo-function: the name itself directly followed by "(".
                const Token &nameToken = t[1];
                const bool direct = isExactly(t[2], "(") && trimmed(nameToken).second == nameToken.length &&
                                    t[2].line == nameToken.line && t[2].start == nameToken.start + nameToken.length;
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
                if (inlineAt < 0) {
                    if (t.size() < 3 || !is(t[t.size() - 2], "CLASS"))
                        continue;
                    kind = ptMethod;
                    name = text(t[1]);
                    className = text(t.back());
                    if (const int close = indexOf(t, ")"); close >= 0)
                        t.resize(size_t(close));
                } else if (indexOfIgnoringCase(t, "CLASS") < 0) {
                    t.resize(size_t(inlineAt));
                    if (const int close = indexOf(t, ")"); close >= 0)
                        t.erase(t.begin() + close);
                    if (t.size() < 2)
                        continue;
                    kind = ptMethodInline;
                    name = text(t[1]);
                    className = currentClass;
                } else {
                    continue;
                }
                isStatic = false;
                paramsAfter = indexOf(t, "(");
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
        item.Line = last - 1;
        item.IsCallable = IsCallableKind(kind);
    }
    return list.Count();
}

int ParseSource(const QList<QByteArray> &lines, TTagList &list, const QString &fileName, int32_t unitID, bool utf8)
{
    if (!TSourceKind::Of(fileName).Supported())
        return 0;
    TSourceParser parser(lines);
    return parser.Parse(list, fileName, unitID, utf8);
}

} // namespace vorn
