#include "textutils/symbolrefs.h"

#include "textutils/sourceparser.h"
#include "textutils/synanysyn.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace vorn {

namespace {

// One word or punctuation character of code (strings and comments left out).
struct Tok
{
    int line = 0;
    int column = 0;
    int length = 0;
    bool name = false; // an identifier
    QString text;      // as written
    QString key;       // upper case, for names
    bool lineStart = false; // first token of its line
    bool lineEnd = false;   // last token of its line
};

struct Function
{
    QString name;
    int header = -1;    // token index of the name in the header (-1: code before any function)
    int begin = 0;      // token range [begin, end)
    int end = 0;
    bool isStatic = false;
    bool isMethod = false;
    QString className; // a method's class (its CLASS clause, else the class declared last)
    std::map<QString, int> locals; // key -> token index of the declaration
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
    QStringList lines;
    std::vector<Tok> toks;
    std::vector<Statement> statements;
    std::vector<Function> functions; // functions[0] is the code before the first header
    std::map<QString, int> fileStatics;       // key -> declaration token
    std::map<QString, int> functionDecls;     // key -> header name token (function or procedure)
    std::set<QString> staticFunctions;        // keys of STATIC FUNCTION / PROCEDURE
    std::vector<int> memberDecls;             // name tokens of CLASS members and METHOD implementations
    std::vector<int> doTargets;               // name tokens after a statement's DO
    std::vector<int> functionOf;              // token -> index into functions
    std::vector<ClassDecl> classes;
};

QStringList splitLines(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isWord(const Tok &t, const char *keyword) { return t.name && MatchesAbbrev(t.text, QString::fromLatin1(keyword)); }
bool isExactWord(const Tok &t, const char *word) { return t.name && t.key == QLatin1String(word); }

// Tokens of one file: the program's tokenizer tells code from strings and
// comments (a block comment goes on over lines); the code is split here into
// names and single characters (the highlighter's words take "-" and blanks
// before "(", which a name of the language does not).
void tokenize(FileModel &m)
{
    TSynAnySyn tokenizer;
    tokenizer.ConfigureForProgram();
    TSynRange range = TSynRange::Normal;
    for (int ln = 0; ln < m.lines.size(); ++ln) {
        const QString &line = m.lines[ln];
        const QByteArray bytes = line.toUtf8();
        // Byte offset -> UTF-16 column (only needed when the line is not ASCII).
        std::vector<int> columnOf;
        if (bytes.size() != line.size()) {
            columnOf.assign(size_t(bytes.size()) + 1, int(line.size()));
            qsizetype b = 0;
            for (int c = 0; c < line.size();) {
                const char16_t u = line[c].unicode();
                const bool pair = line[c].isHighSurrogate() && c + 1 < line.size() && line[c + 1].isLowSurrogate();
                // A lone surrogate becomes U+FFFD: three bytes.
                const int n = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
                for (int k = 0; k < n && b + k < bytes.size(); ++k)
                    columnOf[size_t(b + k)] = c;
                b += n;
                c += pair ? 2 : 1;
            }
        }
        auto column = [&](qsizetype byte) { return columnOf.empty() ? int(byte) : columnOf[size_t(byte)]; };
        const std::vector<TSynAnySyn::Token> &found = tokenizer.Tokenize(bytes, range);
        range = tokenizer.GetRange();
        const size_t first = m.toks.size();
        for (const TSynAnySyn::Token &f : found) {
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
                if (isNameStart(ch)) {
                    int e = c + 1;
                    while (e < to && isNameChar(line[e]))
                        ++e;
                    t.name = true;
                    t.length = e - c;
                } else if (ch.isDigit()) {
                    int e = c + 1;
                    while (e < to && (isNameChar(line[e]) || line[e] == u'.'))
                        ++e;
                    t.length = e - c;
                } else {
                    t.length = 1;
                }
                t.text = line.mid(c, t.length);
                if (t.name)
                    t.key = t.text.toUpper();
                m.toks.push_back(std::move(t));
                c += m.toks.back().length;
            }
        }
        if (m.toks.size() > first) {
            m.toks[first].lineStart = true;
            m.toks.back().lineEnd = true;
        }
    }
}

bool isContinuation(const Tok &t) { return t.lineEnd && t.text == QLatin1String(";"); }

void splitStatements(FileModel &m)
{
    int begin = 0;
    const int n = int(m.toks.size());
    for (int i = 0; i < n; ++i) {
        const Tok &t = m.toks[size_t(i)];
        const bool continued = i > 0 && isContinuation(m.toks[size_t(i - 1)]);
        if (i > begin && t.lineStart && !continued) {
            m.statements.push_back({begin, i});
            begin = i;
        }
        if (t.text == QLatin1String(";") && !t.lineEnd) {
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
        if (isContinuation(t))
            continue;
        const QString &s = t.text;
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
        } else if (t.name && expect) {
            out.push_back(i);
            expect = false;
        } else {
            expect = false;
        }
    }
    return out;
}

void analyse(FileModel &m)
{
    tokenize(m);
    splitStatements(m);
    m.functions.push_back(Function{});
    bool inClass = false;
    for (const Statement &st : m.statements) {
        int i = st.begin;
        auto tok = [&](int k) -> const Tok * { return k < st.end ? &m.toks[size_t(k)] : nullptr; };
        const Tok *t0 = tok(i);
        if (!t0 || !t0->name)
            continue;
        // CLASS ... ENDCLASS: members are declared, no code runs.
        if (!inClass && ((isExactWord(*t0, "CLASS") && tok(i + 1) && tok(i + 1)->name && !isExactWord(*tok(i + 1), "VAR") &&
                          !isExactWord(*tok(i + 1), "DATA") && !isExactWord(*tok(i + 1), "METHOD")) ||
                         (isExactWord(*t0, "CREATE") && tok(i + 1) && isExactWord(*tok(i + 1), "CLASS")))) {
            inClass = true;
            ClassDecl c;
            c.begin = st.begin;
            c.end = int(m.toks.size());
            const int n = isExactWord(*t0, "CREATE") ? i + 2 : i + 1;
            if (const Tok *name = tok(n); name && name->name) {
                c.name = n;
                // CLASS name FROM|INHERIT parent[, parent] [FUNCTION ...]
                for (int k = n + 1; k < st.end; ++k) {
                    if (!isExactWord(m.toks[size_t(k)], "FROM") && !isExactWord(m.toks[size_t(k)], "INHERIT"))
                        continue;
                    for (int p = k + 1; p < st.end; p += 2) {
                        if (!m.toks[size_t(p)].name)
                            break;
                        c.parents << m.toks[size_t(p)].text;
                        if (p + 1 >= st.end || m.toks[size_t(p + 1)].text != QLatin1String(","))
                            break;
                    }
                    break;
                }
            }
            m.classes.push_back(std::move(c));
            continue;
        }
        if (inClass) {
            if (isExactWord(*t0, "ENDCLASS") || (isExactWord(*t0, "END") && tok(i + 1) && isExactWord(*tok(i + 1), "CLASS"))) {
                inClass = false;
                m.classes.back().end = st.end;
                continue;
            }
            int k = i;
            if (isExactWord(*t0, "CLASS"))
                ++k;
            const Tok *w = tok(k);
            if (!w)
                continue;
            ClassDecl &owner = m.classes.back();
            if (isExactWord(*w, "DATA") || isExactWord(*w, "VAR") || isExactWord(*w, "CLASSDATA") || isExactWord(*w, "CLASSVAR")) {
                for (const int d : declaredNames(m, k + 1, st.end)) {
                    m.memberDecls.push_back(d);
                    owner.members.push_back({d, false, QString()});
                }
            } else if (isExactWord(*w, "METHOD") || isExactWord(*w, "ACCESS") || isExactWord(*w, "ASSIGN") ||
                       isExactWord(*w, "MESSAGE")) {
                if (const Tok *n = tok(k + 1); n && n->name) {
                    m.memberDecls.push_back(k + 1);
                    // The parameters as written between the name's parentheses.
                    QString params;
                    if (const Tok *open = tok(k + 2); open && open->text == QLatin1String("(") && open->line == n->line) {
                        const QString &lineText = m.lines[open->line];
                        const qsizetype close = lineText.indexOf(u')', open->column);
                        if (close > open->column)
                            params = lineText.mid(open->column + 1, close - open->column - 1).simplified();
                    }
                    owner.members.push_back({k + 1, true, params});
                }
            }
            continue;
        }
        // Function headers: [STATIC|INIT|EXIT] FUNCTION|PROCEDURE name, METHOD name.
        int k = i;
        bool isStatic = false;
        if (isExactWord(*t0, "STATIC") || isExactWord(*t0, "STAT") || isExactWord(*t0, "INIT") || isExactWord(*t0, "EXIT")) {
            isStatic = t0->key.startsWith(QLatin1String("STAT"));
            ++k;
        }
        const Tok *w = tok(k);
        const bool function = w && (isWord(*w, "FUNCTION") || isWord(*w, "PROCEDURE"));
        const bool method = w && k == i && isExactWord(*w, "METHOD");
        if ((function || method) && tok(k + 1) && tok(k + 1)->name) {
            m.functions.back().end = st.begin;
            Function f;
            f.name = tok(k + 1)->text;
            f.header = k + 1;
            f.begin = st.begin;
            f.isStatic = isStatic;
            f.isMethod = method;
            if (method) {
                // METHOD name [( ... )] CLASS owner; without the clause, the class declared last.
                for (int c = k + 2; c + 1 < st.end; ++c)
                    if (isExactWord(m.toks[size_t(c)], "CLASS") && m.toks[size_t(c + 1)].name) {
                        f.className = m.toks[size_t(c + 1)].text;
                        break;
                    }
                if (f.className.isEmpty() && !m.classes.empty() && m.classes.back().name >= 0)
                    f.className = m.toks[size_t(m.classes.back().name)].text;
            }
            // The parameters: names inside the header's first parentheses.
            if (const Tok *open = tok(k + 2); open && open->text == QLatin1String("("))
                for (const int p : declaredNames(m, k + 2, st.end, 1))
                    f.locals.emplace(m.toks[size_t(p)].key, p);
            if (method) {
                m.memberDecls.push_back(k + 1);
            } else {
                m.functionDecls.emplace(tok(k + 1)->key, k + 1);
                if (isStatic)
                    m.staticFunctions.insert(tok(k + 1)->key);
            }
            m.functions.push_back(std::move(f));
            continue;
        }
        // Declarations of variables.
        Function &current = m.functions.back();
        const bool local = isExactWord(*t0, "LOCAL") || isWord(*t0, "PARAMETERS") || isWord(*t0, "PRIVATE");
        const bool stat = isWord(*t0, "STATIC") && !(tok(i + 1) && (isWord(*tok(i + 1), "FUNCTION") || isWord(*tok(i + 1), "PROCEDURE")));
        if (local || stat) {
            for (const int d : declaredNames(m, i + 1, st.end)) {
                if (stat && current.header < 0)
                    m.fileStatics.emplace(m.toks[size_t(d)].key, d);
                else
                    current.locals.emplace(m.toks[size_t(d)].key, d);
            }
            continue;
        }
        if (isExactWord(*t0, "DO") && tok(i + 1) && tok(i + 1)->name && !isExactWord(*tok(i + 1), "WHILE") &&
            !isExactWord(*tok(i + 1), "CASE"))
            m.doTargets.push_back(i + 1);
    }
    m.functions.back().end = int(m.toks.size());
    m.functionOf.assign(m.toks.size(), 0);
    for (int f = 0; f < int(m.functions.size()); ++f)
        for (int i = m.functions[size_t(f)].begin; i < m.functions[size_t(f)].end; ++i)
            m.functionOf[size_t(i)] = f;
}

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
    const auto text = [&](int k) { return k >= 0 && k < int(m.toks.size()) ? m.toks[size_t(k)].text : QString(); };
    // What ends the line before (a ":" typed and not yet followed) says
    // nothing of this name.
    const bool joined = i > 0 && m.toks[size_t(i - 1)].line == m.toks[size_t(i)].line;
    c.send = joined && text(i - 1) == QLatin1String(":");
    c.alias = text(i - 1) == QLatin1String(">") && text(i - 2) == QLatin1String("-");
    c.call = text(i + 1) == QLatin1String("(");
    c.at = text(i - 1) == QLatin1String("@");
    return c;
}

bool contains(const std::vector<int> &v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); }

class Project
{
public:
    Project(const QStringList &files, const TFileTextSource &textOf, const QString &extra)
    {
        QStringList all;
        for (const QString &f : files)
            if (!all.contains(f))
                all << f;
        if (!extra.isEmpty() && !all.contains(extra))
            all << extra;
        for (const QString &f : all) {
            const TSourceKind kind = TSourceKind::Of(f);
            if (!(kind.xbase || (kind.header && !kind.c)))
                continue;
            const QString text = textOf ? textOf(f) : QString();
            if (text.isNull())
                continue;
            FileModel m;
            m.path = f;
            m.lines = splitLines(text);
            analyse(m);
            models.push_back(std::move(m));
        }
    }
    FileModel *Find(const QString &path)
    {
        for (FileModel &m : models)
            if (m.path == path)
                return &m;
        return nullptr;
    }
    std::vector<FileModel> models;
};

TSymbolUse useOf(const FileModel &m, int i, TSymbolUse::Kind kind)
{
    const Tok &t = m.toks[size_t(i)];
    return {m.path, t.line, t.column, t.length, kind, m.lines.value(t.line)};
}

// Which function-scope uses a file has of `key`: headers, calls and DO targets.
void functionUses(const FileModel &m, const QString &key, QList<TSymbolUse> &out)
{
    for (int i = 0; i < int(m.toks.size()); ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.name || t.key != key)
            continue;
        const auto decl = m.functionDecls.find(key);
        if (decl != m.functionDecls.end() && decl->second == i) {
            out << useOf(m, i, TSymbolUse::Declaration);
            continue;
        }
        // A method's declaration in its class or its METHOD header is the
        // method's, not the function's of the same name.
        if (contains(m.memberDecls, i))
            continue;
        // A header of another function of the same name (a second STATIC one) counts too.
        const Function &f = m.functions[size_t(m.functionOf[size_t(i)])];
        if (f.header == i && !f.isMethod) {
            out << useOf(m, i, TSymbolUse::Declaration);
            continue;
        }
        const Context c = contextOf(m, i);
        if (c.send || c.alias)
            continue;
        if (c.call)
            out << useOf(m, i, c.at ? TSymbolUse::Reference : TSymbolUse::Call);
        else if (contains(m.doTargets, i))
            out << useOf(m, i, TSymbolUse::Call);
    }
}

// Uses of a variable `key` in tokens [begin, end) of a file, leaving out
// functions that declare their own (`skipShadowing`).
void variableUses(const FileModel &m, const QString &key, int begin, int end, bool skipShadowing, QList<TSymbolUse> &out,
                  const std::set<int> &declarations)
{
    for (int i = begin; i < end; ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.name || t.key != key)
            continue;
        if (skipShadowing) {
            const Function &f = m.functions[size_t(m.functionOf[size_t(i)])];
            if (f.locals.count(key))
                continue;
        }
        const Function &f = m.functions[size_t(m.functionOf[size_t(i)])];
        if (f.header == i)
            continue; // a function's own name
        const Context c = contextOf(m, i);
        if (c.send || c.alias || c.call)
            continue;
        out << useOf(m, i, declarations.count(i) ? TSymbolUse::Declaration : TSymbolUse::Reference);
    }
}

void memberUses(const FileModel &m, const QString &key, QList<TSymbolUse> &out)
{
    for (int i = 0; i < int(m.toks.size()); ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (!t.name || t.key != key)
            continue;
        if (contains(m.memberDecls, i))
            out << useOf(m, i, TSymbolUse::Declaration);
        else if (contextOf(m, i).send)
            out << useOf(m, i, TSymbolUse::Send);
    }
}

int tokenAt(const FileModel &m, int line, int column)
{
    for (int i = 0; i < int(m.toks.size()); ++i) {
        const Tok &t = m.toks[size_t(i)];
        if (t.line == line && t.name && column >= t.column && column <= t.column + t.length)
            return i;
        if (t.line > line)
            break;
    }
    return -1;
}

// The uses and what the symbol is; `model`/`token` the place asked for.
TSymbolUses findUses(Project &project, const QString &file, int line, int column)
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
    r.name = t.text;
    const QString key = t.key;
    const Context c = contextOf(*m, i);
    const Function &fn = m->functions[size_t(m->functionOf[size_t(i)])];
    const auto functionDecl = m->functionDecls.find(key);
    const bool isHeader = fn.header == i;

    if (c.send || contains(m->memberDecls, i) || (isHeader && fn.isMethod)) {
        r.scope = TSymbolScope::Member;
        for (const FileModel &f : project.models)
            memberUses(f, key, r.uses);
    } else if (isHeader || c.call || contains(m->doTargets, i) || (functionDecl != m->functionDecls.end() && functionDecl->second == i)) {
        const bool isStatic = m->staticFunctions.count(key) > 0;
        r.scope = isStatic ? TSymbolScope::StaticFunction : TSymbolScope::Function;
        if (isStatic)
            r.where = QFileInfo(m->path).fileName();
        for (const FileModel &f : project.models) {
            // A STATIC function is seen in its file only; a file with its own
            // STATIC function of that name does not see the public one.
            if (isStatic ? &f != m : f.staticFunctions.count(key) > 0)
                continue;
            functionUses(f, key, r.uses);
        }
    } else if (fn.locals.count(key)) {
        r.scope = TSymbolScope::Local;
        r.where = fn.name;
        std::set<int> declarations;
        for (const auto &[k, d] : fn.locals)
            if (k == key)
                declarations.insert(d);
        variableUses(*m, key, fn.begin, fn.end, false, r.uses, declarations);
    } else if (m->fileStatics.count(key)) {
        r.scope = TSymbolScope::FileStatic;
        r.where = QFileInfo(m->path).fileName();
        variableUses(*m, key, 0, int(m->toks.size()), true, r.uses, {m->fileStatics.at(key)});
    } else {
        // Not declared here (a PRIVATE of a caller, a field, a PUBLIC): its uses in this function.
        r.scope = TSymbolScope::Undeclared;
        r.where = fn.name;
        variableUses(*m, key, fn.begin, fn.end, false, r.uses, {});
    }
    return r;
}

FileModel analysedFile(const QString &file, const QString &text)
{
    FileModel m;
    m.path = file;
    m.lines = splitLines(text);
    analyse(m);
    return m;
}

// The last token that starts on `line` or before it (-1: none).
int lastTokenUpTo(const FileModel &m, int line)
{
    int found = -1;
    for (int i = 0; i < int(m.toks.size()) && m.toks[size_t(i)].line <= line; ++i)
        found = i;
    return found;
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
        info.name = m.toks[size_t(c.name)].text;
        info.parents = c.parents;
        info.file = file;
        info.line = m.toks[size_t(c.name)].line;
        for (const ClassDecl::Member &member : c.members)
            info.members.append({m.toks[size_t(member.token)].text, member.method, m.toks[size_t(member.token)].line, member.params});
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
            return m.toks[size_t(c.name)].text;
    const Function &f = m.functions[size_t(m.functionOf[size_t(i)])];
    return f.isMethod ? f.className : QString();
}

std::optional<TVariableDeclaration> FindVariableDeclaration(const QString &file, const QString &text, int line, int column)
{
    const FileModel m = analysedFile(file, text);
    const int i = tokenAt(m, line, column);
    if (i < 0)
        return std::nullopt;
    const Context c = contextOf(m, i);
    const Function &fn = m.functions[size_t(m.functionOf[size_t(i)])];
    if (c.send || c.alias || c.call || fn.header == i || contains(m.memberDecls, i))
        return std::nullopt;
    const QString &key = m.toks[size_t(i)].key;
    int declaration = -1;
    TVariableDeclaration out;
    if (const auto local = fn.locals.find(key); local != fn.locals.end()) {
        declaration = local->second;
        out.routine = fn.name;
    } else if (const auto s = m.fileStatics.find(key); s != m.fileStatics.end()) {
        declaration = s->second;
    } else {
        return std::nullopt;
    }
    out.name = m.toks[size_t(i)].text;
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
    const Function &fn = m.functions[size_t(m.functionOf[size_t(i)])];
    if (c.send || contains(m.memberDecls, i) || (fn.header == i && fn.isMethod))
        return TNameRole::Member;
    if (fn.header == i || c.call || contains(m.doTargets, i))
        return TNameRole::Function;
    return TNameRole::Variable;
}

TSymbolUses FindSymbolUses(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line, int column)
{
    Project project(files, textOf, file);
    return findUses(project, file, line, column);
}

int TRenamePlan::EditCount() const
{
    int n = 0;
    for (const TFileEdits &f : files)
        n += int(f.edits.size());
    return n;
}

TRenamePlan PlanRename(const QStringList &files, const TFileTextSource &textOf, const QString &file, int line, int column,
                       const QString &newNameIn, const TLibraryFunctionLookup &library)
{
    TRenamePlan plan;
    const QString newName = newNameIn.trimmed();
    plan.newName = newName;
    Project project(files, textOf, file);
    plan.uses = findUses(project, file, line, column);
    plan.oldName = plan.uses.name;
    if (!plan.uses.error.isEmpty()) {
        plan.refusal = plan.uses.error;
        return plan;
    }
    const bool isFunction = plan.uses.scope == TSymbolScope::Function || plan.uses.scope == TSymbolScope::StaticFunction;
    if (isFunction && library) {
        const bool declared = std::any_of(plan.uses.uses.begin(), plan.uses.uses.end(),
                                          [](const TSymbolUse &u) { return u.kind == TSymbolUse::Declaration; });
        if (const QString list = declared ? QString() : library(plan.oldName); !list.isEmpty()) {
            plan.refusal = QObject::tr("%1 é uma função de biblioteca (%2) que nenhum arquivo declara: renomear as "
                                       "chamadas faria a ligação falhar.")
                               .arg(plan.oldName, list);
            return plan;
        }
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(newName).hasMatch()) {
        plan.refusal = QObject::tr("\"%1\" não é um identificador válido: use letras, dígitos e \"_\", começando por letra ou \"_\".").arg(newName);
        return plan;
    }
    if (IsReservedWord(newName)) {
        plan.refusal = QObject::tr("\"%1\" é uma palavra reservada da linguagem.").arg(newName);
        return plan;
    }
    if (plan.uses.scope == TSymbolScope::Undeclared) {
        // A field, or a PRIVATE or PUBLIC of another routine: its other uses cannot be told.
        plan.refusal = QObject::tr("\"%1\" não está declarada nesta rotina (campo ou variável PRIVATE/PUBLIC de outra "
                                   "rotina): renomeie-a onde é declarada.")
                           .arg(plan.oldName);
        return plan;
    }
    if (newName == plan.oldName) {
        plan.refusal = QObject::tr("O novo nome é igual ao atual.");
        return plan;
    }
    const QString newKey = newName.toUpper();
    const bool caseOnly = newKey == plan.oldName.toUpper();
    auto clash = [&](const FileModel &m, int token, const QString &what) {
        const Tok &t = m.toks[size_t(token)];
        plan.refusal = QObject::tr("Já existe %1 \"%2\" em %3, linha %4.")
                           .arg(what, t.text, QFileInfo(m.path).fileName())
                           .arg(t.line + 1);
    };
    if (isFunction && library && !caseOnly) {
        if (const QString list = library(newName); !list.isEmpty()) {
            plan.refusal = QObject::tr("%1 é uma função de biblioteca (%2): as chamadas a %1, também dentro de %3, "
                                       "passariam a chamar a função renomeada.")
                               .arg(newName, list, plan.oldName);
            return plan;
        }
    }
    FileModel *home = project.Find(file);
    const TSymbolScope scope = plan.uses.scope;
    if (!caseOnly) {
        if (scope == TSymbolScope::Function || scope == TSymbolScope::StaticFunction) {
            // Any function of that name, STATIC ones of other files too: the
            // calls of one file would go to the other.
            for (const FileModel &m : project.models) {
                if (const auto d = m.functionDecls.find(newKey); d != m.functionDecls.end()) {
                    clash(m, d->second, QObject::tr("uma função"));
                    return plan;
                }
            }
        } else if (scope == TSymbolScope::Member) {
            for (const FileModel &m : project.models)
                for (const int d : m.memberDecls)
                    if (m.toks[size_t(d)].key == newKey) {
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
                    functions.insert(home->functionOf[size_t(t->second)]);
            if (scope == TSymbolScope::FileStatic) {
                if (const auto s = home->fileStatics.find(newKey); s != home->fileStatics.end()) {
                    clash(*home, s->second, QObject::tr("uma variável STATIC"));
                    return plan;
                }
            }
            for (int i = 0; i < int(home->toks.size()); ++i) {
                const Tok &t = home->toks[size_t(i)];
                if (!t.name || t.key != newKey || !functions.count(home->functionOf[size_t(i)]))
                    continue;
                const Context c = contextOf(*home, i);
                if (c.send || c.call || home->functions[size_t(home->functionOf[size_t(i)])].header == i)
                    continue;
                clash(*home, i, QObject::tr("uma variável"));
                return plan;
            }
        }
    }
    for (const TSymbolUse &u : plan.uses.uses) {
        if (plan.files.isEmpty() || plan.files.back().file != u.file)
            plan.files.append({u.file, {}});
        plan.files.back().edits.append({u.line, u.column, u.length, newName});
    }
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
