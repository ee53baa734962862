/*
 * Sits between the per-file lexers and the parser, keeping three pieces of state: a stack of open
 * sources (the main file, then nested includes), a stack of #ifdef conditions, and a table of
 * #define macros. Next takes tokens from the pending queue of expanded tokens first and otherwise
 * from the top lexer through Raw. Directives are handled inside and never returned, tokens in
 * excluded branches are dropped, and identifiers naming a define are expanded back into the
 * pending queue to be read again. Limits on token counts, expansions, nesting and file size raise
 * errors, and Stop makes every later Next return an end token.
 */
#include "scriptc/scriptpreprocessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn::scriptc {

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TScriptCompiler", text); }

// ASCII letters, digits and underscore only, so any byte above 127 ends a word.
bool IsIdentChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Returns the first index at or after i that is not a space or tab, or s.size() if there is none.
qsizetype SkipBlanks(const QByteArray &s, qsizetype i)
{
    while (i < s.size() && (s.at(i) == ' ' || s.at(i) == '\t'))
        ++i;
    return i;
}

// Advances i past identifier characters and returns them, or returns empty with i unchanged; for s
// = "  ifdef X" and i = 2 it returns "ifdef" and leaves i at 7.
QByteArray Word(const QByteArray &s, qsizetype &i)
{
    const qsizetype start = i;
    while (i < s.size() && IsIdentChar(s.at(i)))
        ++i;
    return s.mid(start, i - start);
}

// Drops a UTF-8 byte order mark so that it is not glued to the file's first token.
QByteArray StripBom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

} // namespace

TScriptPreprocessor::TScriptPreprocessor(QStringList includePaths, Report report)
    : m_includePaths(std::move(includePaths)), m_report(std::move(report))
{
}

TScriptPreprocessor::~TScriptPreprocessor() = default;

void TScriptPreprocessor::Open(const QString &file, const QByteArray &bytes) { Push(file, StripBom(bytes)); }

// The file index is the path's position in m_files and tags every token and report from it.
// ConditionBase records how many conditions were already open, so this file cannot close its
// includer's conditions, and any it leaves open are reported when it ends.
void TScriptPreprocessor::Push(const QString &path, const QByteArray &bytes)
{
    const int file = int(m_files.size());
    m_files << path;
    TSource source;
    source.File = file;
    // FindInclude searches this directory first for includes made from this file.
    source.Dir = QFileInfo(path).absolutePath();
    source.ConditionBase = m_conditions.size();
    source.Lexer = std::make_unique<TScriptLexer>(
        bytes, file, [this, file](int code, int line, const QString &text) { m_report(code, file, line, text); });
    m_sources.push_back(std::move(source));
}

// Taking already folds in ParentActive, so only the innermost condition needs checking.
bool TScriptPreprocessor::Active() const { return m_conditions.empty() || m_conditions.back().Taking; }

// Only the first stop is reported; pending expanded tokens are dropped with it.
void TScriptPreprocessor::Stop(int code, const TToken &at, const QString &text)
{
    if (m_stopped)
        return;
    m_report(code, at.File, at.Line, text);
    m_stopped = true;
    m_pending.clear();
}

TToken TScriptPreprocessor::Raw()
{
    while (!m_sources.empty()) {
        TSource &source = m_sources.back();
        TToken t = source.Lexer->Next();
        if (t.Kind != TTokKind::End)
            return t;
        // Conditions above ConditionBase were opened in this file and never closed.
        while (m_conditions.size() > source.ConditionBase) {
            const TCondition &c = m_conditions.back();
            m_report(E_Conditional, c.File, c.Line, Tr("#ifdef sem #endif"));
            m_conditions.pop_back();
        }
        // The main file stays on the stack, so later calls keep reading End from its lexer.
        if (m_sources.size() == 1)
            return t;
        m_sources.pop_back();
        // An include file ends the statement it was in.
        t.Kind = TTokKind::Eol;
        return t;
    }
    return TToken{};
}

TToken TScriptPreprocessor::Next()
{
    for (;;) {
        if (m_stopped) {
            TToken end;
            end.Line = 0;
            return end;
        }
        TToken t;
        if (!m_pending.empty()) {
            t = std::move(m_pending.front());
            m_pending.pop_front();
        } else {
            t = Raw();
        }
        // Directives are handled even inside excluded branches, since #else and #endif must be
        // seen to leave them; Directive itself decides what an excluded one does.
        if (t.Kind == TTokKind::Directive) {
            Directive(t);
            continue;
        }
        // End passes through even while a condition excludes tokens.
        if (t.Kind == TTokKind::End)
            return t;
        if (!Active())
            continue;
        // Tokens from expansions come back through here too, so they count toward the limit along
        // with source tokens.
        if (++m_tokens > kMaxTokens) {
            Stop(E_SourceTooLarge, t, Tr("Script grande demais"));
            continue;
        }
        // Hidden holds the names being expanded at this token, so a body naming its own define
        // yields a plain identifier instead of recursing: with #define A A+1, A becomes A + 1 and
        // the inner A carries A in Hidden.
        if (t.Kind == TTokKind::Ident && !t.Hidden.contains(t.Text) && m_defines.contains(t.Text)) {
            if (Expand(t))
                continue;
        }
        return t;
    }
}

// Returns true when the name was consumed, even on an error, and false when it must pass on as a
// plain identifier.
bool TScriptPreprocessor::Expand(const TToken &name)
{
    const TDefine define = m_defines.value(name.Text);
    std::vector<std::vector<TToken>> args;
    // Arguments are read raw, below directive handling and expansion; they are expanded only when
    // the substituted result is read again through Next.
    auto take = [this] {
        if (!m_pending.empty()) {
            TToken t = std::move(m_pending.front());
            m_pending.pop_front();
            return t;
        }
        return Raw();
    };
    if (define.HasParams) {
        TToken open = take();
        if (!open.IsOp("(")) {
            // The name alone is no use of the #define.
            m_pending.push_front(std::move(open));
            return false;
        }
        // depth counts open brackets so that commas and closing parentheses inside them belong to
        // the argument: F(a(b,c), d) gives the two arguments "a ( b , c )" and "d".
        int depth = 0;
        std::vector<TToken> current;
        // any separates F() with no arguments from F(x); a comma also sets it, so F(,) gives two
        // empty arguments.
        bool any = false;
        for (;;) {
            TToken t = take();
            // The stray token is pushed back so the end or directive is still processed; the use
            // is consumed and yields nothing.
            if (t.IsEnd() || t.Kind == TTokKind::Directive) {
                m_report(E_MacroArguments, name.File, name.Line,
                         Tr("Argumentos de %1 sem o ) de fechamento").arg(QString::fromLatin1(name.Text)));
                m_pending.push_front(std::move(t));
                return true;
            }
            if (t.IsOp("(") || t.IsOp("[") || t.IsOp("{"))
                ++depth;
            else if ((t.IsOp(")") || t.IsOp("]") || t.IsOp("}")) && depth > 0)
                --depth;
            else if (t.IsOp(")"))
                break;
            else if (t.IsOp(",") && depth == 0) {
                args.push_back(std::move(current));
                current.clear();
                any = true;
                continue;
            }
            any = true;
            current.push_back(std::move(t));
            if (++m_expanded > kMaxExpansionTokens) {
                Stop(E_DefineTooLarge, name, Tr("Expansão de %1 grande demais").arg(QString::fromLatin1(name.Text)));
                return true;
            }
        }
        if (any)
            args.push_back(std::move(current));
        // On a count mismatch the whole use is dropped after the report.
        if (args.size() != size_t(define.Params.size())) {
            m_report(E_MacroArguments, name.File, name.Line,
                     Tr("%1 espera %2 argumento(s)").arg(QString::fromLatin1(name.Text)).arg(define.Params.size()));
            return true;
        }
    }
    std::vector<TToken> out;
    // Each output token takes the position of the use and extends its Hidden with this name, which
    // nested expansions keep adding to.
    auto add = [&](const TToken &source) {
        TToken t = source;
        t.Line = name.Line;
        t.File = name.File;
        t.Hidden = name.Hidden;
        t.Hidden << name.Text;
        out.push_back(std::move(t));
        ++m_expanded;
    };
    for (const TToken &b : define.Body) {
        // Parameters match by exact text and are replaced by every token of their argument.
        const qsizetype p = b.Kind == TTokKind::Ident ? define.Params.indexOf(b.Text) : -1;
        if (p >= 0) {
            for (const TToken &a : args[size_t(p)])
                add(a);
        } else {
            add(b);
        }
        if (m_expanded > kMaxExpansionTokens) {
            Stop(E_DefineTooLarge, name, Tr("Expansão de %1 grande demais").arg(QString::fromLatin1(name.Text)));
            return true;
        }
    }
    // Pushing to the front in reverse keeps the expansion in order and ahead of anything already
    // pending, so Next reads it again for further expansion.
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        m_pending.push_front(std::move(*it));
    return true;
}

// The word after '#' is lowercased, so #IFDEF and #ifdef are the same directive.
void TScriptPreprocessor::Directive(const TToken &t)
{
    const QByteArray &text = t.Text;
    qsizetype i = SkipBlanks(text, 0);
    const QByteArray word = Word(text, i).toLower();
    const QByteArray rest = text.mid(i);
    auto report = [&](int code, const QString &message) { m_report(code, t.File, t.Line, message); };

    if (word == "if") {
        // Its condition cannot be weighed: one error here, and neither branch
        // is taken, so its #elif, #else and #endif raise nothing more.
        if (m_conditions.size() >= size_t(kMaxConditionDepth)) {
            Stop(E_NestingTooDeep, t, Tr("Aninhamento profundo demais (mais de %1 níveis)").arg(kMaxConditionDepth));
            return;
        }
        TCondition c;
        c.ParentActive = Active();
        c.Taking = false;
        c.Unsupported = true;
        c.File = t.File;
        c.Line = t.Line;
        if (c.ParentActive)
            report(E_BadDirective, Tr("Diretiva do pré-processador não suportada: #%1").arg(QString::fromLatin1(word)));
        m_conditions.push_back(c);
        return;
    }
    if (word == "ifdef" || word == "ifndef") {
        if (m_conditions.size() >= size_t(kMaxConditionDepth)) {
            Stop(E_NestingTooDeep, t, Tr("Aninhamento profundo demais (mais de %1 níveis)").arg(kMaxConditionDepth));
            return;
        }
        qsizetype j = SkipBlanks(rest, 0);
        const QByteArray name = Word(rest, j);
        TCondition c;
        c.ParentActive = Active();
        c.File = t.File;
        c.Line = t.Line;
        if (name.isEmpty() && c.ParentActive)
            report(E_BadDirective, Tr("#%1 sem nome").arg(QString::fromLatin1(word)));
        // Taking needs an active parent and presence matching the directive; #ifndef X with X
        // undefined gives false == false, so it takes.
        c.Taking = c.ParentActive && (m_defines.contains(name) == (word == "ifdef"));
        m_conditions.push_back(c);
        return;
    }
    if (word == "else" || word == "endif" || word == "elif") {
        // Only conditions opened in the current file may be closed or flipped.
        const size_t base = m_sources.empty() ? 0 : m_sources.back().ConditionBase;
        if (m_conditions.size() <= base) {
            report(E_Conditional, Tr("#%1 sem #ifdef correspondente").arg(QString::fromLatin1(word)));
            return;
        }
        TCondition &c = m_conditions.back();
        if (word == "endif") {
            m_conditions.pop_back();
            return;
        }
        // After #if or #elif the condition takes nothing, so #else changes nothing.
        if (c.Unsupported)
            return;
        if (word == "elif") {
            // Reported once; the rest of its #ifdef takes nothing.
            if (c.ParentActive)
                report(E_BadDirective, Tr("Diretiva do pré-processador não suportada: #%1").arg(QString::fromLatin1(word)));
            c.Taking = false;
            c.Unsupported = true;
            return;
        }
        if (c.SeenElse) {
            report(E_Conditional, Tr("#else repetido"));
            return;
        }
        c.SeenElse = true;
        // Under an excluded parent #else still takes nothing.
        c.Taking = c.ParentActive && !c.Taking;
        return;
    }
    qsizetype restStart = SkipBlanks(rest, 0);
    if (word == "pragma" && Word(rest, restStart).toLower() == "begindump") {
        // C code for the C compiler, up to "#pragma enddump": skipped even
        // where a condition excludes it, so that it is never read as Harbour.
        if (Active())
            report(E_BadDirective, Tr("#pragma begindump não é suportado em scripts de compilação"));
        if (!m_sources.empty())
            m_sources.back().Lexer->SkipDump();
        return;
    }
    // The remaining directives do nothing inside excluded branches.
    if (!Active())
        return;
    // A lone '#' is ignored.
    if (word.isEmpty() && rest.trimmed().isEmpty())
        return;
    if (word == "include") {
        Include(rest, t);
    } else if (word == "define") {
        Define(rest, t);
    } else if (word == "undef") {
        qsizetype j = SkipBlanks(rest, 0);
        const QByteArray name = Word(rest, j);
        if (name.isEmpty())
            report(E_BadDefine, Tr("#undef sem nome"));
        else
            m_defines.remove(name);
    } else if (word == "command" || word == "translate" || word == "xcommand" || word == "xtranslate"
               || word == "ycommand" || word == "ytranslate" || word == "uncommand" || word == "untranslate") {
        report(E_BadDirective, Tr("#%1 não é suportado em scripts de compilação").arg(QString::fromLatin1(word)));
    } else {
        report(E_BadDirective,
               Tr("Diretiva do pré-processador não suportada: #%1").arg(QString::fromLatin1(word.left(40))));
    }
}

// Searches the including file's directory, then the main file's, then the include paths, first for
// an exact name and then for a case-insensitive match in the same folder; returns a cleaned path,
// or empty if nothing is found.
QString TScriptPreprocessor::FindInclude(const QString &name) const
{
    if (QDir::isAbsolutePath(name))
        return QFileInfo(name).isFile() ? name : QString();
    QStringList dirs;
    if (!m_sources.empty())
        dirs << m_sources.back().Dir;
    if (!m_files.isEmpty())
        dirs << QFileInfo(m_files.front()).absolutePath();
    dirs << m_includePaths;
    for (const QString &dir : std::as_const(dirs)) {
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(name);
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
        // Scripts written on Windows name their headers in any case.
        const QFileInfo wanted(path);
        const QDir folder = wanted.absoluteDir();
        if (!folder.exists())
            continue;
        // If several entries differ only in case, the first in the listing wins.
        const QStringList entries = folder.entryList(QDir::Files);
        for (const QString &entry : entries)
            if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
                return QDir::cleanPath(folder.filePath(entry));
    }
    return {};
}

// Quoted and angle-bracket names are searched the same way.
void TScriptPreprocessor::Include(const QByteArray &rest, const TToken &at)
{
    const QByteArray r = rest.trimmed();
    QByteArray name;
    if (r.size() >= 2 && (r.front() == '"' || r.front() == '<')) {
        const char close = r.front() == '"' ? '"' : '>';
        const qsizetype end = r.indexOf(close, 1);
        // end > 1 rejects an empty name such as "".
        if (end > 1)
            name = r.mid(1, end - 1);
    }
    if (name.isEmpty()) {
        m_report(E_BadDirective, at.File, at.Line, Tr("#include sem nome de arquivo entre aspas"));
        return;
    }
    const QString shown = QString::fromUtf8(name);
    // The main file counts toward the depth.
    if (m_sources.size() >= size_t(kMaxIncludeDepth)) {
        m_report(E_IncludeTooDeep, at.File, at.Line, Tr("Inclusões aninhadas demais ao incluir %1").arg(shown));
        return;
    }
    // Backslashes become slashes so Windows-style paths resolve here.
    const QString path = FindInclude(QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_report(E_IncludeNotFound, at.File, at.Line, Tr("Não foi possível abrir o arquivo de inclusão %1").arg(shown));
        return;
    }
    // An oversized include stops all preprocessing, while a missing one is only reported.
    if (file.size() > kMaxFileBytes) {
        Stop(E_SourceTooLarge, at, Tr("Arquivo de inclusão grande demais: %1").arg(shown));
        return;
    }
    const QByteArray bytes = file.readAll();
    Push(path, StripBom(bytes));
}

void TScriptPreprocessor::Define(const QByteArray &rest, const TToken &at)
{
    qsizetype i = SkipBlanks(rest, 0);
    const QByteArray name = Word(rest, i);
    // A name starting with a digit is a number, not a name.
    if (name.isEmpty() || (name.front() >= '0' && name.front() <= '9')) {
        m_report(E_BadDefine, at.File, at.Line, Tr("#define sem nome válido"));
        return;
    }
    TDefine define;
    // Parameters are read only when '(' follows the name directly: "#define F (x)" has no
    // parameters and the body "(x)".
    if (i < rest.size() && rest.at(i) == '(') {
        define.HasParams = true;
        ++i;
        for (;;) {
            i = SkipBlanks(rest, i);
            // An empty list is accepted only as "()"; after a comma a missing name is an error, so
            // "F(a,)" is refused.
            if (i < rest.size() && rest.at(i) == ')' && define.Params.isEmpty()) {
                ++i;
                break;
            }
            const QByteArray param = Word(rest, i);
            i = SkipBlanks(rest, i);
            if (param.isEmpty() || i >= rest.size() || (rest.at(i) != ',' && rest.at(i) != ')')) {
                m_report(E_BadDefine, at.File, at.Line,
                         Tr("Lista de parâmetros inválida em #define %1").arg(QString::fromLatin1(name)));
                return;
            }
            define.Params << param;
            // i moves past the ',' or ')' before the loop goes on or ends.
            if (rest.at(i++) == ')')
                break;
        }
    }
    // The body is lexed by its own lexer from the directive's line, and its reports carry the
    // directive's file.
    TScriptLexer lexer(rest.mid(i), at.File,
                       [this, &at](int code, int line, const QString &text) { m_report(code, at.File, line, text); },
                       at.Line, true);
    for (TToken t = lexer.Next(); !t.IsEnd(); t = lexer.Next())
        define.Body.push_back(std::move(t));
    // A redefinition with the same parameters and the same token kinds and texts is silent; any
    // other raises a warning, and the new definition replaces the old either way.
    auto old = m_defines.constFind(name);
    if (old != m_defines.constEnd()) {
        bool same = old->HasParams == define.HasParams && old->Params == define.Params
                    && old->Body.size() == define.Body.size();
        for (size_t k = 0; same && k < define.Body.size(); ++k)
            same = old->Body[k].Kind == define.Body[k].Kind && old->Body[k].Text == define.Body[k].Text;
        if (!same)
            m_report(W_Redefined, at.File, at.Line, Tr("#define %1 redefinido").arg(QString::fromLatin1(name)));
    }
    m_defines.insert(name, std::move(define));
}

} // namespace vorn::scriptc
