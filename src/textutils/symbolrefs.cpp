#include "textutils/symbolrefs.h"

#include "textutils/sourceparser.h"
#include "textutils/synanysyn.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

namespace vorn {

namespace {

// One word or punctuation character of code (strings and comments left out).
// Small on purpose (a file holds one per word): the text is found through
// the line, a name's upper-case key is a number of its file.
struct Tok
{
    int line = 0;
    int column = 0;
    int length = 0;
    int key = -1; // an identifier's: index into FileModel::keys; -1 for any other token
    bool IsName() const { return key >= 0; }
};

struct Function
{
    int header = -1;    // token index of the name in the header (-1: code before any function)
    int begin = 0;      // token range [begin, end)
    int end = 0;
    bool isStatic = false;
    bool isMethod = false;
    QString className; // a method's class (its CLASS clause, else the class declared last)
    // Key number -> token index of the declaration, the first of each name.
    std::vector<std::pair<int, int>> locals;

    int Local(int key) const
    {
        for (const auto &[k, token] : locals)
            if (k == key)
                return token;
        return -1;
    }
    void AddLocal(int key, int token)
    {
        if (Local(key) < 0)
            locals.emplace_back(key, token);
    }
};

struct ClassDecl
{
    int name = -1;          // token of the class's name
    int begin = 0, end = 0; // token range of CLASS ... ENDCLASS
    QStringList parents;
    struct Member
    {
        int token = -1;
        bool method = false;
        QString params;
    };
    std::vector<Member> members;
};

struct Statement
{
    int begin = 0, end = 0; // token range
};

struct FileModel
{
    QString path;
    QString text;
    std::vector<qsizetype> lineStarts;        // TextLineStarts(text)
    std::deque<Tok> toks; // (grows without moving what it holds)
    QStringList keys;                         // the names' upper-case keys, each once
    QHash<QString, int> keyIndex;             // key -> index into keys
    std::vector<Statement> statements;
    std::vector<Function> functions; // functions[0] is the code before the first header; their
                                     // token ranges follow one another and cover every token
    // By key number (the first of each name; -1 none): the declaration of
    // a file-wide STATIC, the header name of a FUNCTION or PROCEDURE; and
    // whether a STATIC FUNCTION or PROCEDURE has the name.
    std::vector<int> fileStaticOf;
    std::vector<int> functionDeclOf;
    std::vector<char> staticFunction;
    std::vector<int> memberDecls;             // name tokens of CLASS members and METHOD implementations (ascending)
    std::vector<int> doTargets;               // name tokens after a statement's DO (ascending)
    std::vector<int> functionBegins;          // functions[f].begin, for functionOf
    std::vector<ClassDecl> classes;

    int LineCount() const { return int(lineStarts.size()); }
    // The line `line` without its line end (LF, CR LF or CR).
    QStringView Line(int line) const
    {
        if (line < 0 || line >= LineCount())
            return {};
        const qsizetype start = lineStarts[size_t(line)];
        if (line + 1 == LineCount())
            return QStringView(text).sliced(start);
        qsizetype end = lineStarts[size_t(line) + 1] - 1;
        if (text.at(end) == u'\n' && end > start && text.at(end - 1) == u'\r')
            --end;
        return QStringView(text).sliced(start, end - start);
    }
    QStringView Text(const Tok &t) const { return QStringView(text).sliced(lineStarts[size_t(t.line)] + t.column, t.length); }
    QStringView Text(int i) const { return Text(toks[size_t(i)]); }
    const QString &Key(const Tok &t) const { return keys[t.key]; }
    // The key's number in this file; -2 when no name of the file has it.
    int KeyId(const QString &key) const { return keyIndex.value(key, -2); }
    int FileStatic(const QString &key) const
    {
        const int id = KeyId(key);
        return id >= 0 ? fileStaticOf[size_t(id)] : -1;
    }
    int FunctionDecl(const QString &key) const
    {
        const int id = KeyId(key);
        return id >= 0 ? functionDeclOf[size_t(id)] : -1;
    }
    bool IsStaticFunction(const QString &key) const
    {
        const int id = KeyId(key);
        return id >= 0 && staticFunction[size_t(id)];
    }
};

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isWord(const FileModel &m, const Tok &t, const char *keyword)
{
    return t.IsName() && MatchesAbbrev(m.Text(t).toString(), QString::fromLatin1(keyword));
}
bool isExactWord(const FileModel &m, const Tok &t, const char *word) { return t.IsName() && m.Key(t) == QLatin1String(word); }

// The UTF-16 column of byte offsets of a line's UTF-8 form, asked for in
// ascending order (a byte inside a character gives the character's column).
class ColumnCursor
{
public:
    explicit ColumnCursor(QStringView line) : m_line(line) {}
    int operator()(qsizetype byte)
    {
        while (m_byte < byte && m_column < m_line.size()) {
            const char16_t u = m_line[m_column].unicode();
            const bool pair = m_line[m_column].isHighSurrogate() && m_column + 1 < m_line.size() &&
                              m_line[m_column + 1].isLowSurrogate();
            // A lone surrogate becomes U+FFFD: three bytes.
            const int n = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            if (m_byte + n > byte)
                break;
            m_byte += n;
            m_column += pair ? 2 : 1;
        }
        return int(m_column);
    }

private:
    QStringView m_line;
    qsizetype m_byte = 0;
    qsizetype m_column = 0;
};

// Tokens of one file: the program's tokenizer tells code from strings and
// comments (a block comment goes on over lines); the code is split here into
// names and single characters (the highlighter's words take "-" and blanks
// before "(", which a name of the language does not).
void tokenize(FileModel &m)
{
    TSynAnySyn tokenizer;
    tokenizer.ConfigureForProgram();
    TSynRange range = TSynRange::Normal;
    for (int ln = 0; ln < m.LineCount(); ++ln) {
        const QStringView line = m.Line(ln);
        const QByteArray bytes = line.toUtf8();
        const bool ascii = bytes.size() == line.size();
        ColumnCursor cursor(line);
        auto column = [&](qsizetype byte) { return ascii ? int(byte) : cursor(byte); };
        tokenizer.Begin(bytes.constData(), bytes.size(), range);
        TSynAnySyn::Token f;
        while (tokenizer.ReadToken(f)) {
            if (f.kind == tkSpace || f.kind == tkComment || f.kind == tkString || f.kind == tkDot || f.kind == tkNull)
                continue;
            const int from = column(f.start), to = column(f.start + f.length);
            for (int c = from; c < to;) {
                const QChar ch = line[c];
                if (ch.isSpace()) {
                    ++c;
                    continue;
                }
                Tok t;
                t.line = ln;
                t.column = c;
                const bool name = isNameStart(ch);
                if (name) {
                    int e = c + 1;
                    while (e < to && isNameChar(line[e]))
                        ++e;
                    t.length = e - c;
                } else if (ch.isDigit()) {
                    int e = c + 1;
                    while (e < to && (isNameChar(line[e]) || line[e] == u'.'))
                        ++e;
                    t.length = e - c;
                } else {
                    t.length = 1;
                }
                if (name) {
                    const QString key = line.sliced(c, t.length).toString().toUpper();
                    const auto known = m.keyIndex.constFind(key);
                    if (known != m.keyIndex.constEnd()) {
                        t.key = *known;
                    } else {
                        t.key = int(m.keys.size());
                        m.keyIndex.insert(key, t.key);
                        m.keys << key;
                    }
                }
                m.toks.push_back(t);
                c += t.length;
            }
        }
        range = tokenizer.GetRange();
    }
}

// The first and the last token of its line.
bool lineStart(const FileModel &m, int i) { return i == 0 || m.toks[size_t(i - 1)].line != m.toks[size_t(i)].line; }
bool lineEnd(const FileModel &m, int i)
{
    return i + 1 == int(m.toks.size()) || m.toks[size_t(i + 1)].line != m.toks[size_t(i)].line;
}

bool isContinuation(const FileModel &m, int i) { return lineEnd(m, i) && m.Text(i) == QLatin1String(";"); }

void splitStatements(FileModel &m)
{
    int begin = 0;
    const int n = int(m.toks.size());
    for (int i = 0; i < n; ++i) {
        const bool continued = i > 0 && isContinuation(m, i - 1);
        if (i > begin && lineStart(m, i) && !continued) {
            m.statements.push_back({begin, i});
            begin = i;
        }
        if (!lineEnd(m, i) && m.Text(i) == QLatin1String(";")) {
            m.statements.push_back({begin, i + 1});
            begin = i + 1;
        }
    }
    if (begin < n)
        m.statements.push_back({begin, n});
}

// The names a declaration statement declares: those first at their level
// or after a comma (not what ":=" or "AS" gives them).
std::vector<int> declaredNames(const FileModel &m, int from, int end, int depthOfNames = 0)
{
    std::vector<int> out;
    int depth = 0;
    bool expect = true;
    for (int i = from; i < end; ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (isContinuation(m, i))
            continue;
        const QStringView s = m.Text(t);
        if (s == QLatin1String("(") || s == QLatin1String("[") || s == QLatin1String("{")) {
            ++depth;
            expect = depth == depthOfNames;
            continue;
        }
        if (s == QLatin1String(")") || s == QLatin1String("]") || s == QLatin1String("}")) {
            if (--depth < depthOfNames)
                break;
            expect = false;
            continue;
        }
        if (depth != depthOfNames)
            continue;
        if (s == QLatin1String(",")) {
            expect = true;
        } else if (t.IsName() && expect) {
            out.push_back(i);
            expect = false;
        } else {
            expect = false;
        }
    }
    return out;
}

// The name of a function (empty for the code before the first one).
QString functionName(const FileModel &m, const Function &f) { return f.header >= 0 ? m.Text(f.header).toString() : QString(); }

void analyse(FileModel &m)
{
    tokenize(m);
    splitStatements(m);
    m.fileStaticOf.assign(size_t(m.keys.size()), -1);
    m.functionDeclOf.assign(size_t(m.keys.size()), -1);
    m.staticFunction.assign(size_t(m.keys.size()), 0);
    m.functions.push_back(Function{});
    bool inClass = false;
    const auto word = [&m](const Tok *t, const char *w) { return isExactWord(m, *t, w); };
    for (const Statement &st : m.statements) {
        int i = st.begin;
        auto tok = [&](int k) -> const Tok * { return k < st.end ? &m.toks[size_t(k)] : nullptr; };
        const Tok *t0 = tok(i);
        if (!t0 || !t0->IsName())
            continue;
        // CLASS ... ENDCLASS: members are declared, no code runs.
        if (!inClass && ((word(t0, "CLASS") && tok(i + 1) && tok(i + 1)->IsName() && !word(tok(i + 1), "VAR") &&
                          !word(tok(i + 1), "DATA") && !word(tok(i + 1), "METHOD")) ||
                         (word(t0, "CREATE") && tok(i + 1) && word(tok(i + 1), "CLASS")))) {
            inClass = true;
            ClassDecl c;
            c.begin = st.begin;
            c.end = int(m.toks.size());
            const int n = word(t0, "CREATE") ? i + 2 : i + 1;
            if (const Tok *name = tok(n); name && name->IsName()) {
                c.name = n;
                // CLASS name FROM|INHERIT parent[, parent] [FUNCTION ...]
                for (int k = n + 1; k < st.end; ++k) {
                    if (!word(&m.toks[size_t(k)], "FROM") && !word(&m.toks[size_t(k)], "INHERIT"))
                        continue;
                    for (int p = k + 1; p < st.end; p += 2) {
                        if (!m.toks[size_t(p)].IsName())
                            break;
                        c.parents << m.Text(p).toString();
                        if (p + 1 >= st.end || m.Text(p + 1) != QLatin1String(","))
                            break;
                    }
                    break;
                }
            }
            m.classes.push_back(std::move(c));
            continue;
        }
        if (inClass) {
            if (word(t0, "ENDCLASS") || (word(t0, "END") && tok(i + 1) && word(tok(i + 1), "CLASS"))) {
                inClass = false;
                m.classes.back().end = st.end;
                continue;
            }
            int k = i;
            if (word(t0, "CLASS"))
                ++k;
            const Tok *w = tok(k);
            if (!w)
                continue;
            ClassDecl &owner = m.classes.back();
            if (word(w, "DATA") || word(w, "VAR") || word(w, "CLASSDATA") || word(w, "CLASSVAR")) {
                for (const int d : declaredNames(m, k + 1, st.end)) {
                    m.memberDecls.push_back(d);
                    owner.members.push_back({d, false, QString()});
                }
            } else if (word(w, "METHOD") || word(w, "ACCESS") || word(w, "ASSIGN") || word(w, "MESSAGE")) {
                if (const Tok *n = tok(k + 1); n && n->IsName()) {
                    m.memberDecls.push_back(k + 1);
                    // The parameters as written between the name's parentheses.
                    QString params;
                    if (const Tok *open = tok(k + 2); open && m.Text(*open) == QLatin1String("(") && open->line == n->line) {
                        const QStringView lineText = m.Line(open->line);
                        const qsizetype close = lineText.indexOf(u')', open->column);
                        if (close > open->column)
                            params = lineText.sliced(open->column + 1, close - open->column - 1).toString().simplified();
                    }
                    owner.members.push_back({k + 1, true, params});
                }
            }
            continue;
        }
        // Function headers: [STATIC|INIT|EXIT] FUNCTION|PROCEDURE name, METHOD name.
        int k = i;
        bool isStatic = false;
        if (word(t0, "STATIC") || word(t0, "STAT") || word(t0, "INIT") || word(t0, "EXIT")) {
            isStatic = m.Key(*t0).startsWith(QLatin1String("STAT"));
            ++k;
        }
        const Tok *w = tok(k);
        const bool function = w && (isWord(m, *w, "FUNCTION") || isWord(m, *w, "PROCEDURE"));
        const bool method = w && k == i && word(w, "METHOD");
        if ((function || method) && tok(k + 1) && tok(k + 1)->IsName()) {
            m.functions.back().end = st.begin;
            Function f;
            f.header = k + 1;
            f.begin = st.begin;
            f.isStatic = isStatic;
            f.isMethod = method;
            if (method) {
                // METHOD name [( ... )] CLASS owner; without the clause, the class declared last.
                for (int c = k + 2; c + 1 < st.end; ++c)
                    if (word(&m.toks[size_t(c)], "CLASS") && m.toks[size_t(c + 1)].IsName()) {
                        f.className = m.Text(c + 1).toString();
                        break;
                    }
                if (f.className.isEmpty() && !m.classes.empty() && m.classes.back().name >= 0)
                    f.className = m.Text(m.classes.back().name).toString();
            }
            // The parameters: names inside the header's first parentheses.
            if (const Tok *open = tok(k + 2); open && m.Text(*open) == QLatin1String("("))
                for (const int p : declaredNames(m, k + 2, st.end, 1))
                    f.AddLocal(m.toks[size_t(p)].key, p);
            if (method) {
                m.memberDecls.push_back(k + 1);
            } else {
                if (int &decl = m.functionDeclOf[size_t(tok(k + 1)->key)]; decl < 0)
                    decl = k + 1;
                if (isStatic)
                    m.staticFunction[size_t(tok(k + 1)->key)] = 1;
            }
            m.functions.push_back(std::move(f));
            continue;
        }
        // Declarations of variables.
        Function &current = m.functions.back();
        const bool local = word(t0, "LOCAL") || isWord(m, *t0, "PARAMETERS") || isWord(m, *t0, "PRIVATE");
        const bool stat = isWord(m, *t0, "STATIC") &&
                          !(tok(i + 1) && (isWord(m, *tok(i + 1), "FUNCTION") || isWord(m, *tok(i + 1), "PROCEDURE")));
        if (local || stat) {
            for (const int d : declaredNames(m, i + 1, st.end)) {
                if (stat && current.header < 0) {
                    if (int &decl = m.fileStaticOf[size_t(m.toks[size_t(d)].key)]; decl < 0)
                        decl = d;
                } else {
                    current.AddLocal(m.toks[size_t(d)].key, d);
                }
            }
            continue;
        }
        if (word(t0, "DO") && tok(i + 1) && tok(i + 1)->IsName() && !word(tok(i + 1), "WHILE") && !word(tok(i + 1), "CASE"))
            m.doTargets.push_back(i + 1);
    }
    m.functions.back().end = int(m.toks.size());
    m.functionBegins.reserve(m.functions.size());
    for (const Function &f : m.functions)
        m.functionBegins.push_back(f.begin);
}

// The function a token belongs to: the last whose range begins at or
// before it (an empty range before it gives way to the next).
int functionOf(const FileModel &m, int i)
{
    return int(std::upper_bound(m.functionBegins.begin(), m.functionBegins.end(), i) - m.functionBegins.begin()) - 1;
}

const Function &functionAt(const FileModel &m, int i) { return m.functions[size_t(functionOf(m, i))]; }

// What stands around a name token.
struct Context
{
    bool send = false;  // after ":" (a message to an object)
    bool alias = false; // after "->" (a field of a work area)
    bool call = false;  // before "("
    bool at = false;    // after "@"
};

Context contextOf(const FileModel &m, int i)
{
    Context c;
    const auto text = [&](int k) { return k >= 0 && k < int(m.toks.size()) ? m.Text(k) : QStringView(); };
    // What ends the line before (a ":" typed and not yet followed) says
    // nothing of this name.
    const bool joined = i > 0 && m.toks[size_t(i - 1)].line == m.toks[size_t(i)].line;
    c.send = joined && text(i - 1) == QLatin1String(":");
    c.alias = text(i - 1) == QLatin1String(">") && text(i - 2) == QLatin1String("-");
    c.call = text(i + 1) == QLatin1String("(");
    c.at = text(i - 1) == QLatin1String("@");
    return c;
}

// Whether the ascending list `v` holds `i`.
bool contains(const std::vector<int> &v, int i) { return std::binary_search(v.begin(), v.end(), i); }

FileModel analysedFile(const QString &file, const QString &text)
{
    FileModel m;
    m.path = file;
    m.text = text;
    m.lineStarts = TextLineStarts(text);
    analyse(m);
    return m;
}

// The files searched, each once, in the order given (`extra` last when it
// is not among them); only xBase sources and headers. Each file's model is
// made when it is needed: with `keepAll` every one is kept (a rename looks
// at them again), otherwise only the file asked for (Find), the others
// passed to ForEach one at a time and dropped.
class Project
{
public:
    Project(const QStringList &files, const TFileTextSource &textOf, const QString &extra, bool keepAll)
        : m_textOf(textOf), m_keepAll(keepAll)
    {
        QSet<QString> seen;
        auto add = [&](const QString &f) {
            if (seen.contains(f))
                return;
            seen.insert(f);
            const TSourceKind kind = TSourceKind::Of(f);
            if (kind.xbase || (kind.header && !kind.c))
                m_paths << f;
        };
        for (const QString &f : files)
            add(f);
        if (!extra.isEmpty())
            add(extra);
        if (m_keepAll) {
            for (const QString &f : std::as_const(m_paths))
                if (std::optional<FileModel> m = analysed(f))
                    m_models.push_back(std::move(*m));
        }
    }
    FileModel *Find(const QString &path)
    {
        if (m_keepAll) {
            for (FileModel &m : m_models)
                if (m.path == path)
                    return &m;
            return nullptr;
        }
        if (m_home && m_home->path == path)
            return &*m_home;
        if (!m_paths.contains(path))
            return nullptr;
        m_home = analysed(path);
        return m_home ? &*m_home : nullptr;
    }
    // keepAll: every model.
    const std::vector<FileModel> &Models() const { return m_models; }
    // Every file's model in the files' order (those that cannot be read passed over).
    void ForEach(const std::function<void(const FileModel &)> &each)
    {
        if (m_keepAll) {
            for (const FileModel &m : m_models)
                each(m);
            return;
        }
        for (const QString &f : std::as_const(m_paths)) {
            if (m_home && m_home->path == f) {
                each(*m_home);
            } else if (const std::optional<FileModel> m = analysed(f)) {
                each(*m);
            }
        }
    }

private:
    std::optional<FileModel> analysed(const QString &f) const
    {
        const QString text = m_textOf ? m_textOf(f) : QString();
        if (text.isNull())
            return std::nullopt;
        return analysedFile(f, text);
    }

    TFileTextSource m_textOf;
    bool m_keepAll;
    QStringList m_paths;
    std::vector<FileModel> m_models; // keepAll
    std::optional<FileModel> m_home;  // otherwise
};

// Where the uses found go: a list (with each use's line) or, one at a
// time, a caller's function (without it).
struct UseSink
{
    QList<TSymbolUse> *list = nullptr;
    const std::function<void(const TSymbolUse &)> *each = nullptr;
    void Add(const FileModel &m, int i, TSymbolUse::Kind kind) const;
};

TSymbolUse useOf(const FileModel &m, int i, TSymbolUse::Kind kind)
{
    const Tok &t = m.toks[size_t(i)];
    return {m.path, t.line, t.column, t.length, kind, m.Line(t.line).toString()};
}

void UseSink::Add(const FileModel &m, int i, TSymbolUse::Kind kind) const
{
    if (list) {
        list->append(useOf(m, i, kind));
        return;
    }
    const Tok &t = m.toks[size_t(i)];
    (*each)(TSymbolUse{m.path, t.line, t.column, t.length, kind, QString()});
}

// Which function-scope uses a file has of `key`: headers, calls and DO targets.
void functionUses(const FileModel &m, const QString &key, const UseSink &out)
{
    const int id = m.KeyId(key);
    const int decl = m.FunctionDecl(key);
    for (int i = 0; i < int(m.toks.size()); ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.IsName() || t.key != id)
            continue;
        if (decl == i) {
            out.Add(m, i, TSymbolUse::Declaration);
            continue;
        }
        // A method's declaration in its class or its METHOD header is the
        // method's, not the function's of the same name.
        if (contains(m.memberDecls, i))
            continue;
        // A header of another function of the same name (a second STATIC one) counts too.
        const Function &f = functionAt(m, i);
        if (f.header == i && !f.isMethod) {
            out.Add(m, i, TSymbolUse::Declaration);
            continue;
        }
        const Context c = contextOf(m, i);
        if (c.send || c.alias)
            continue;
        if (c.call)
            out.Add(m, i, c.at ? TSymbolUse::Reference : TSymbolUse::Call);
        else if (contains(m.doTargets, i))
            out.Add(m, i, TSymbolUse::Call);
    }
}

// Uses of a variable `key` in tokens [begin, end) of a file, leaving out
// functions that declare their own (`skipShadowing`).
void variableUses(const FileModel &m, const QString &key, int begin, int end, bool skipShadowing, const UseSink &out,
                  const std::set<int> &declarations)
{
    const int id = m.KeyId(key);
    for (int i = begin; i < end; ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.IsName() || t.key != id)
            continue;
        const Function &f = functionAt(m, i);
        if (skipShadowing && f.Local(id) >= 0)
            continue;
        if (f.header == i)
            continue; // a function's own name
        const Context c = contextOf(m, i);
        if (c.send || c.alias || c.call)
            continue;
        out.Add(m, i, declarations.count(i) ? TSymbolUse::Declaration : TSymbolUse::Reference);
    }
}

void memberUses(const FileModel &m, const QString &key, const UseSink &out)
{
    const int id = m.KeyId(key);
    for (int i = 0; i < int(m.toks.size()); ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.IsName() || t.key != id)
            continue;
        if (contains(m.memberDecls, i))
            out.Add(m, i, TSymbolUse::Declaration);
        else if (contextOf(m, i).send)
            out.Add(m, i, TSymbolUse::Send);
    }
}

int tokenAt(const FileModel &m, int line, int column)
{
    // The first token of the line, then along it.
    const auto first = std::lower_bound(m.toks.begin(), m.toks.end(), line,
                                         [](const Tok &t, int l) { return t.line < l; });
    for (auto it = first; it != m.toks.end() && it->line == line; ++it)
        if (it->IsName() && column >= it->column && column <= it->column + it->length)
            return int(it - m.toks.begin());
    return -1;
}

// The uses and what the symbol is; `model`/`token` the place asked for.
TSymbolUses findUses(Project &project, const QString &file, int line, int column, const UseSink &out)
{
    TSymbolUses r;
    FileModel *m = project.Find(file);
    if (!m) {
        r.error = QObject::tr("O arquivo não é um fonte xBase que possa ser examinado.");
        return r;
    }
    const int i = tokenAt(*m, line, column);
    if (i < 0) {
        r.error = QObject::tr("Nenhum símbolo sob o cursor (fora de textos e comentários).");
        return r;
    }
    const Tok &t = m->toks[size_t(i)];
    r.name = m->Text(t).toString();
    const QString key = m->Key(t);
    const Context c = contextOf(*m, i);
    const Function &fn = functionAt(*m, i);
    const int functionDecl = m->FunctionDecl(key);
    const bool isHeader = fn.header == i;

    if (c.send || contains(m->memberDecls, i) || (isHeader && fn.isMethod)) {
        r.scope = TSymbolScope::Member;
        project.ForEach([&](const FileModel &f) { memberUses(f, key, out); });
    } else if (isHeader || c.call || contains(m->doTargets, i) || functionDecl == i) {
        const bool isStatic = m->IsStaticFunction(key);
        r.scope = isStatic ? TSymbolScope::StaticFunction : TSymbolScope::Function;
        if (isStatic)
            r.where = QFileInfo(m->path).fileName();
        project.ForEach([&](const FileModel &f) {
            // A STATIC function is seen in its file only; a file with its own
            // STATIC function of that name does not see the public one.
            if (isStatic ? &f != m : f.IsStaticFunction(key))
                return;
            functionUses(f, key, out);
        });
    } else if (const int local = fn.Local(t.key); local >= 0) {
        r.scope = TSymbolScope::Local;
        r.where = functionName(*m, fn);
        variableUses(*m, key, fn.begin, fn.end, false, out, {local});
    } else if (const int fileStatic = m->FileStatic(key); fileStatic >= 0) {
        r.scope = TSymbolScope::FileStatic;
        r.where = QFileInfo(m->path).fileName();
        variableUses(*m, key, 0, int(m->toks.size()), true, out, {fileStatic});
    } else {
        // Not declared here (a PRIVATE of a caller, a field, a PUBLIC): its uses in this function.
        r.scope = TSymbolScope::Undeclared;
        r.where = functionName(*m, fn);
        variableUses(*m, key, fn.begin, fn.end, false, out, {});
    }
    return r;
}

// The last token that starts on `line` or before it (-1: none).
int lastTokenUpTo(const FileModel &m, int line)
{
    const auto after = std::upper_bound(m.toks.begin(), m.toks.end(), line, [](int l, const Tok &t) { return l < t.line; });
    return int(after - m.toks.begin()) - 1;
}

const char *const kReserved[] = {
    "AND", "ANNOUNCE", "BEGIN", "BREAK", "CASE", "CLASS", "DATA", "DO", "ELSE", "ELSEIF", "END", "ENDCASE", "ENDCLASS",
    "ENDDO", "ENDIF", "ENDSEQUENCE", "ENDWHILE", "EXIT", "EXTERNAL", "FIELD", "FOR", "FUNCTION", "IF", "IIF", "IN",
    "INIT", "LOCAL", "LOOP", "MEMVAR", "METHOD", "NEXT", "NIL", "NOT", "OR", "OTHERWISE", "PARAMETERS", "PRIVATE",
    "PROCEDURE", "PUBLIC", "QSELF", "RECOVER", "REQUEST", "RETURN", "SELF", "SEQUENCE", "STATIC", "STEP", "SUPER",
    "SWITCH", "TO", "USING", "VAR", "WHILE", "WITH", "_FIELD", "ENDFOR", "ENDSWITCH", "FOREACH", "DESCEND", "ENDFUNCTION",
};

} // namespace

bool IsReservedWord(const QString &name)
{
    const QString key = name.toUpper();
    for (const char *w : kReserved)
        if (key == QLatin1String(w))
            return true;
    // The abbreviations of the statements the language reads from four letters on.
    for (const char *w : {"FUNCTION", "PROCEDURE", "PARAMETERS", "PRIVATE", "RETURN", "STATIC", "OTHERWISE", "ENDCASE",
                          "ENDWHILE", "ENDSEQUENCE", "MEMVAR", "EXTERNAL", "ANNOUNCE", "REQUEST"})
        if (MatchesAbbrev(key, QString::fromLatin1(w)))
            return true;
    return false;
}

QString TSymbolUses::Description() const
{
    switch (scope) {
    case TSymbolScope::Function: return QObject::tr("função %1").arg(name);
    case TSymbolScope::StaticFunction: return QObject::tr("função STATIC %1 de %2").arg(name, where);
    case TSymbolScope::Local: return QObject::tr("variável local %1 de %2").arg(name, where);
    case TSymbolScope::FileStatic: return QObject::tr("variável STATIC %1 de %2").arg(name, where);
    case TSymbolScope::Member: return QObject::tr("método ou membro %1").arg(name);
    case TSymbolScope::Undeclared: return QObject::tr("variável %1 de %2").arg(name, where.isEmpty() ? QObject::tr("(início do arquivo)") : where);
    case TSymbolScope::None: break;
    }
    return name;
}

QList<TClassInfo> ReadClasses(const QString &file, const QString &text)
{
    const FileModel m = analysedFile(file, text);
    QList<TClassInfo> out;
    for (const ClassDecl &c : m.classes) {
        if (c.name < 0)
            continue;
        TClassInfo info;
        info.name = m.Text(c.name).toString();
        info.parents = c.parents;
        info.file = file;
        info.line = m.toks[size_t(c.name)].line;
        for (const ClassDecl::Member &member : c.members)
            info.members.append({m.Text(member.token).toString(), member.method, m.toks[size_t(member.token)].line, member.params});
        out.append(info);
    }
    return out;
}

QString ClassAtLine(const QString &text, int line)
{
    const FileModel m = analysedFile(QString(), text);
    const int i = lastTokenUpTo(m, line);
    if (i < 0)
        return QString();
    // Inside CLASS ... ENDCLASS (an INLINE method's code) it is that class.
    for (const ClassDecl &c : m.classes)
        if (c.name >= 0 && i >= c.begin && i < c.end)
            return m.Text(c.name).toString();
    const Function &f = functionAt(m, i);
    return f.isMethod ? f.className : QString();
}

std::optional<TVariableDeclaration> FindVariableDeclaration(const QString &file, const QString &text, int line, int column)
{
    const FileModel m = analysedFile(file, text);
    const int i = tokenAt(m, line, column);
    if (i < 0)
        return std::nullopt;
    const Context c = contextOf(m, i);
    const Function &fn = functionAt(m, i);
    if (c.send || c.alias || c.call || fn.header == i || contains(m.memberDecls, i))
        return std::nullopt;
    const QString &key = m.Key(m.toks[size_t(i)]);
    int declaration = -1;
    TVariableDeclaration out;
    if (const int local = fn.Local(m.toks[size_t(i)].key); local >= 0) {
        declaration = local;
        out.routine = functionName(m, fn);
    } else if (const int s = m.FileStatic(key); s >= 0) {
        declaration = s;
    } else {
        return std::nullopt;
    }
    out.name = m.Text(i).toString();
    out.declaration = useOf(m, declaration, TSymbolUse::Declaration);
    return out;
}

TNameRole NameRoleAt(const QString &file, const QString &text, int line, int column)
{
    const FileModel m = analysedFile(file, text);
    const int i = tokenAt(m, line, column);
    if (i < 0)
        return TNameRole::None;
    const Context c = contextOf(m, i);
    const Function &fn = functionAt(m, i);
    if (c.send || contains(m.memberDecls, i) || (fn.header == i && fn.isMethod))
        return TNameRole::Member;
    if (fn.header == i || c.call || contains(m.doTargets, i))
        return TNameRole::Function;
    return TNameRole::Variable;
}

TSymbolUses FindSymbolUses(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line, int column)
{
    Project project(files, textOf, file, false);
    TSymbolUses r;
    QList<TSymbolUse> uses;
    r = findUses(project, file, line, column, UseSink{&uses, nullptr});
    r.uses = std::move(uses);
    return r;
}

TSymbolUses ForEachSymbolUse(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line,
                             int column, const std::function<void(const TSymbolUse &use)> &each)
{
    Project project(files, textOf, file, false);
    return findUses(project, file, line, column, UseSink{nullptr, &each});
}

int TRenamePlan::EditCount() const
{
    int n = 0;
    for (const TFileEdits &f : files)
        n += int(f.edits.size());
    return n;
}

bool RenameRefusedByName(TRenamePlan &plan, const TLibraryFunctionLookup &library)
{
    const QString &newName = plan.newName;
    const bool isFunction = plan.uses.scope == TSymbolScope::Function || plan.uses.scope == TSymbolScope::StaticFunction;
    if (isFunction && library) {
        const bool declared = std::any_of(plan.uses.uses.begin(), plan.uses.uses.end(),
                                          [](const TSymbolUse &u) { return u.kind == TSymbolUse::Declaration; });
        if (const QString list = declared ? QString() : library(plan.oldName); !list.isEmpty()) {
            plan.refusal = QObject::tr("%1 é uma função de biblioteca (%2) que nenhum arquivo declara: renomear as "
                                       "chamadas faria a ligação falhar.")
                               .arg(plan.oldName, list);
            return true;
        }
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(newName).hasMatch()) {
        plan.refusal = QObject::tr("\"%1\" não é um identificador válido: use letras, dígitos e \"_\", começando por letra ou \"_\".").arg(newName);
        return true;
    }
    if (IsReservedWord(newName)) {
        plan.refusal = QObject::tr("\"%1\" é uma palavra reservada da linguagem.").arg(newName);
        return true;
    }
    if (plan.uses.scope == TSymbolScope::Undeclared) {
        // A field, or a PRIVATE or PUBLIC of another routine: its other uses cannot be told.
        plan.refusal = QObject::tr("\"%1\" não está declarada nesta rotina (campo ou variável PRIVATE/PUBLIC de outra "
                                   "rotina): renomeie-a onde é declarada.")
                           .arg(plan.oldName);
        return true;
    }
    if (newName == plan.oldName) {
        plan.refusal = QObject::tr("O novo nome é igual ao atual.");
        return true;
    }
    if (isFunction && library && newName.toUpper() != plan.oldName.toUpper()) {
        if (const QString list = library(newName); !list.isEmpty()) {
            plan.refusal = QObject::tr("%1 é uma função de biblioteca (%2): as chamadas a %1, também dentro de %3, "
                                       "passariam a chamar a função renomeada.")
                               .arg(newName, list, plan.oldName);
            return true;
        }
    }
    return false;
}

void AddRenameEdits(TRenamePlan &plan)
{
    for (const TSymbolUse &u : plan.uses.uses) {
        if (plan.files.isEmpty() || plan.files.back().file != u.file)
            plan.files.append({u.file, {}});
        plan.files.back().edits.append({u.line, u.column, u.length, plan.newName});
    }
}

TRenamePlan PlanRename(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line, int column,
                       const QString &newNameIn, const TLibraryFunctionLookup &library)
{
    TRenamePlan plan;
    const QString newName = newNameIn.trimmed();
    plan.newName = newName;
    Project project(files, textOf, file, true);
    QList<TSymbolUse> uses;
    plan.uses = findUses(project, file, line, column, UseSink{&uses, nullptr});
    plan.uses.uses = std::move(uses);
    plan.oldName = plan.uses.name;
    if (!plan.uses.error.isEmpty()) {
        plan.refusal = plan.uses.error;
        return plan;
    }
    if (RenameRefusedByName(plan, library))
        return plan;
    const QString newKey = newName.toUpper();
    const bool caseOnly = newKey == plan.oldName.toUpper();
    auto clash = [&](const FileModel &m, int token, const QString &what) {
        const Tok &t = m.toks[size_t(token)];
        plan.refusal = QObject::tr("Já existe %1 \"%2\" em %3, linha %4.")
                           .arg(what, m.Text(t).toString(), QFileInfo(m.path).fileName())
                           .arg(t.line + 1);
    };
    FileModel *home = project.Find(file);
    const TSymbolScope scope = plan.uses.scope;
    if (!caseOnly) {
        if (scope == TSymbolScope::Function || scope == TSymbolScope::StaticFunction) {
            // Any function of that name, STATIC ones of other files too: the
            // calls of one file would go to the other.
            for (const FileModel &m : project.Models()) {
                if (const int d = m.FunctionDecl(newKey); d >= 0) {
                    clash(m, d, QObject::tr("uma função"));
                    return plan;
                }
            }
        } else if (scope == TSymbolScope::Member) {
            for (const FileModel &m : project.Models())
                for (const int d : m.memberDecls)
                    if (m.Key(m.toks[size_t(d)]) == newKey) {
                        clash(m, d, QObject::tr("um método ou membro"));
                        return plan;
                    }
        } else {
            // A variable: any other variable of that name where it is seen.
            std::map<std::pair<int, int>, int> tokenAtPlace;
            for (int i = 0; i < int(home->toks.size()); ++i)
                tokenAtPlace.emplace(std::make_pair(home->toks[size_t(i)].line, home->toks[size_t(i)].column), i);
            std::set<int> functions;
            for (const TSymbolUse &u : plan.uses.uses)
                if (const auto t = tokenAtPlace.find({u.line, u.column}); t != tokenAtPlace.end())
                    functions.insert(functionOf(*home, t->second));
            if (scope == TSymbolScope::FileStatic) {
                if (const int s = home->FileStatic(newKey); s >= 0) {
                    clash(*home, s, QObject::tr("uma variável STATIC"));
                    return plan;
                }
            }
            for (int i = 0; i < int(home->toks.size()); ++i) {
                const Tok &t = home->toks[size_t(i)];
                if (!t.IsName() || home->Key(t) != newKey || !functions.count(functionOf(*home, i)))
                    continue;
                const Context c = contextOf(*home, i);
                if (c.send || c.call || functionAt(*home, i).header == i)
                    continue;
                clash(*home, i, QObject::tr("uma variável"));
                return plan;
            }
        }
    }
    AddRenameEdits(plan);
    return plan;
}

std::vector<qsizetype> TextLineStarts(const QString &text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\n' || text[i] == u'\r')
            starts.push_back(i + 1);
    }
    return starts;
}

QString ApplyTextEdits(const QString &text, const QList<TTextEdit> &edits)
{
    const std::vector<qsizetype> starts = TextLineStarts(text);
    QList<TTextEdit> sorted = edits;
    std::sort(sorted.begin(), sorted.end(), [](const TTextEdit &a, const TTextEdit &b) {
        return a.line != b.line ? a.line > b.line : a.column > b.column;
    });
    QString out = text;
    for (const TTextEdit &e : sorted) {
        if (e.line < 0 || e.line >= int(starts.size()))
            continue;
        const qsizetype at = starts[size_t(e.line)] + e.column;
        if (e.column < 0 || e.length < 0 || at + e.length > text.size())
            continue;
        out.replace(at, e.length, e.newText);
    }
    return out;
}

} // namespace vorn
