// Reading hbmk2 project files (.hbp, .hbm) and the package files they name
// (.hbc) into what a project of this program keeps. Options are read as on
// hbmk2's command line; nested files are read once each, and never deeper
// than kMaxDepth, so no set of files can make the reader loop.
#include "project/foreignimport.h"

#include "core/paths.h"

#include <QRegularExpression>
#include <QSet>

namespace vorn {

namespace {

constexpr int kMaxDepth = 16;
constexpr int kMaxFiles = 256;
constexpr qint64 kMaxTotalText = 64 * 1024 * 1024;
// No name is longer: macros that repeat the folder at every level of
// nesting must not make names without end.
constexpr qsizetype kMaxNameLength = 4096;
// Filters nest parentheses and negations no deeper than this.
constexpr int kMaxFilterDepth = 64;

// The tokens of one line: blanks separate them, and double or single quotes
// keep blanks inside one (the quotes themselves are dropped). Inside a
// filter's braces quotes are text: {NAME='value'}.
QStringList splitTokens(const QString &line)
{
    QStringList tokens;
    QString current;
    bool inToken = false;
    bool inBraces = false;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if ((c == u'"' || c == u'\'') && !inBraces) {
            quote = c;
            inToken = true;
        } else if (c.isSpace()) {
            if (inToken)
                tokens << current;
            current.clear();
            inToken = false;
            inBraces = false;
        } else {
            if (c == u'{' || c == u'}')
                inBraces = c == u'{';
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        tokens << current;
    return tokens;
}

// A filter expression for this platform: linux, unix, gcc and allgcc hold;
// any other word, and any comparison, fails. `!`, `&` (or `&&`), `|` (or
// `||`) and parentheses combine them. An expression that does not parse fails.
class FilterExpression
{
public:
    explicit FilterExpression(const QString &text) : m_text(text) {}

    bool Holds()
    {
        const bool value = orTerm(0);
        skipBlanks();
        return !m_bad && m_pos == m_text.size() && value;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool orTerm(int depth)
    {
        bool value = andTerm(depth);
        while (!m_bad && take(u'|')) {
            take(u'|');
            value = andTerm(depth) || value;
        }
        return value;
    }
    bool andTerm(int depth)
    {
        bool value = factor(depth);
        while (!m_bad && take(u'&')) {
            take(u'&');
            value = factor(depth) && value;
        }
        return value;
    }
    bool factor(int depth)
    {
        if (depth > kMaxFilterDepth) {
            m_bad = true;
            return false;
        }
        if (take(u'!'))
            return !factor(depth + 1);
        if (take(u'(')) {
            const bool value = orTerm(depth + 1);
            if (!take(u')'))
                m_bad = true;
            return value;
        }
        return word();
    }
    bool word()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
            ++m_pos;
        if (m_pos == start) {
            m_bad = true;
            return false;
        }
        const QString name = m_text.mid(start, m_pos - start).toLower();
        // NAME='value' and the like compare macros: not known here.
        if (m_pos < m_text.size() && QStringView(u"=<>").contains(m_text.at(m_pos))) {
            ++m_pos;
            if (!take(u'\'')) {
                m_bad = true;
                return false;
            }
            const qsizetype close = m_text.indexOf(u'\'', m_pos);
            if (close < 0) {
                m_bad = true;
                return false;
            }
            m_pos = close + 1;
            return false;
        }
        static const QStringList holding = {QStringLiteral("linux"), QStringLiteral("unix"), QStringLiteral("gcc"),
                                            QStringLiteral("allgcc")};
        return holding.contains(name);
    }

    const QString m_text;
    qsizetype m_pos = 0;
    bool m_bad = false;
};

// The item without its filter `{...}` (the first brace not opening a macro
// `${...}`); none when the filter fails.
std::optional<QString> withoutFilter(const QString &item)
{
    qsizetype open = -1;
    qsizetype close = -1;
    for (qsizetype from = 0;;) {
        open = item.indexOf(u'{', from);
        if (open < 0)
            return item;
        close = item.indexOf(u'}', open + 1);
        if (close < 0)
            return item;
        if (open == 0 || (item.at(open - 1) != u'$' && item.at(open - 1) != u'%'))
            break;
        from = close + 1;
    }
    const QString filter = item.mid(open + 1, close - open - 1);
    const QString rest = item.left(open) + item.mid(close + 1);
    if (filter.trimmed().isEmpty() || FilterExpression(filter).Holds())
        return rest;
    return std::nullopt;
}

// Options of hbmk2 that begin like -i<folder>, -l<library>, -o<name> or
// -d<define> but are none of them: whole names, and names ending in "=" that
// take a value.
bool isOtherOption(const QString &lower)
{
    static const QStringList names =
        QStringLiteral("-ignore -ignore- -implib -implib- -inc -inc- -info -instforce -instforce- -longhelp "
                       "-longhelpmd -optim -optim- -debug -debug- -debugdepd -debugi18n -debuginc -debugpars "
                       "-debugrte -debugstub -debugtime -depimplib -depimplib-")
            .split(u' ');
    static const QStringList prefixes =
        QStringLiteral("-icon= -iflag= -implib= -instfile= -instpath= -inctrypath= -lang= -ln= -lng= "
                       "-depcontrol= -depfinish= -depimplibd= -depimplibs= -depincpath= -depincpathlocal= "
                       "-depincroot= -depkeyhead= -depoptional= -deppkgname= -dflag= -dflag+=")
            .split(u' ');
    if (names.contains(lower))
        return true;
    for (const QString &p : prefixes)
        if (lower.startsWith(p))
            return true;
    return false;
}

bool isSourceExtension(const QString &ext)
{
    static const QStringList sources = {QStringLiteral(".prg"), QStringLiteral(".c"), QStringLiteral(".cpp"),
                                        QStringLiteral(".ch"),  QStringLiteral(".h"), QStringLiteral(".rc")};
    return sources.contains(ext.toLower());
}

class Hbmk2Reader
{
public:
    Hbmk2Reader(const Hbmk2Access &access, Hbmk2Project &out) : m_access(access), m_out(out) {}

    // Options of a .hbp or .hbm file. False when it cannot be read.
    bool ReadOptionsFile(const QString &path, int depth)
    {
        const std::optional<QString> text = readOnce(path, depth);
        if (!text)
            return false;
        for (const QString &line : SplitForeignLines(*text)) {
            if (line.trimmed().startsWith(u'#'))
                continue;
            for (const QString &token : splitTokens(line))
                option(token, path, depth);
        }
        return true;
    }

private:
    // The text of a nested file not read before; none (and said so) when it
    // was read, lies too deep, is one too many, or cannot be read.
    std::optional<QString> readOnce(const QString &path, int depth)
    {
        const QString key = NormalizePath(path);
        if (m_read.contains(key))
            return std::nullopt;
        if (depth > kMaxDepth) {
            m_out.ignored << path.left(kMaxNameLength) + QStringLiteral(" (aninhamento profundo demais)");
            return std::nullopt;
        }
        if (m_read.size() >= kMaxFiles || path.size() > kMaxNameLength || m_textRead > kMaxTotalText) {
            m_out.ignored << path.left(kMaxNameLength) + QStringLiteral(" (projeto grande demais)");
            return std::nullopt;
        }
        m_read.insert(key);
        std::optional<QString> text = m_access.readFile ? m_access.readFile(path) : std::nullopt;
        if (!text && depth > 0)
            m_out.ignored << path + QStringLiteral(" (não foi possível ler)");
        if (text)
            m_textRead += text->size();
        return text;
    }

    // `${name}` macros: the folder (with its separator), name and full name of
    // the file being read, else the environment. One pass: what a macro gives
    // is not read again.
    QString expand(const QString &text, const QString &file) const
    {
        QString out;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype open = text.indexOf(QLatin1String("${"), pos);
            const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 2);
            if (close < 0) {
                out += QStringView(text).mid(pos);
                return out;
            }
            out += QStringView(text).mid(pos, open - pos);
            out += macro(text.mid(open + 2, close - open - 2), file);
            pos = close + 1;
            if (out.size() > kMaxNameLength)
                return out; // too long to be a name: the caller ignores it
        }
    }

    QString macro(const QString &name, const QString &file) const
    {
        const QString lower = name.toLower();
        if (lower == QLatin1String("hb_dir"))
            return IncludeTrailingSeparator(ExtractFileDir(file));
        if (lower == QLatin1String("hb_dirname"))
            return ExtractFileName(ExtractFileDir(file));
        if (lower == QLatin1String("hb_name"))
            return FileNameWithoutExt(file);
        if (lower == QLatin1String("hb_self"))
            return file;
        if (lower == QLatin1String("hb_plat"))
            return QStringLiteral("linux");
        if (lower == QLatin1String("hb_comp"))
            return QStringLiteral("gcc");
        return m_access.environment && !name.isEmpty() ? m_access.environment(name) : QString();
    }

    // A name below the folder of the file naming it. Below a drive's folder
    // (a file named by a drive's path, "C:" for "C:x.hbm") names are only
    // joined: cleaning "C:/../x" would lose the drive and give a relative name.
    QString pathOf(const QString &name, const QString &file) const
    {
        QString folder = ExtractFileDir(file);
        if (folder.isEmpty() && HasDriveLetter(file))
            folder = file.left(2);
        if (HasDriveLetter(folder) && !IsAbsoluteName(name))
            return IncludeTrailingSeparator(FromStoredName(folder)) + FromStoredName(name);
        return ResolveForeignName(name, folder);
    }

    void option(const QString &raw, const QString &file, int depth)
    {
        const std::optional<QString> filtered = withoutFilter(raw);
        if (!filtered) {
            m_out.ignored << raw;
            return;
        }
        const QString token = expand(*filtered, file);
        if (token.isEmpty())
            return;
        if (token.size() > kMaxNameLength) {
            m_out.ignored << raw;
            return;
        }
        if (token.startsWith(u'@')) {
            QString name = token.mid(1);
            if (ExtractFileExt(name).isEmpty())
                name += QStringLiteral(".hbm");
            nested(pathOf(name, file), depth);
            return;
        }
        if (!token.startsWith(u'-')) {
            fileName(token, file, depth);
            return;
        }
        const QString lower = token.toLower();
        auto value = [&](const char *prefix) { return token.mid(qsizetype(qstrlen(prefix))); };
        static const QRegularExpression level(QStringLiteral("^-(w|es|gc)[0-9]+$"));
        if (lower.startsWith(QLatin1String("-hbc="))) {
            hbcFile(pathOf(withHbcExtension(value("-hbc=")), file), depth);
        } else if (lower.startsWith(QLatin1String("-incpath="))) {
            addPath(m_out.includePaths, value("-incpath="), file);
        } else if (lower.startsWith(QLatin1String("-prgflag="))) {
            m_out.prgFlags << value("-prgflag=");
        } else if (lower.startsWith(QLatin1String("-cflag="))) {
            m_out.cFlags << value("-cflag=");
        } else if (lower.startsWith(QLatin1String("-ldflag="))) {
            m_out.ldFlags << value("-ldflag=");
        } else if (lower.startsWith(QLatin1String("-ldflag+="))) {
            m_out.ldFlags << value("-ldflag+=");
        } else if (lower == QLatin1String("-hbexe") || lower == QLatin1String("-hblib") ||
                   lower == QLatin1String("-hbdyn")) {
            // The first target type given counts, as with hbmk2.
            if (m_out.targetType.isEmpty())
                m_out.targetType = lower.mid(1);
        } else if (level.match(lower).hasMatch()) {
            m_out.harbourLevels << lower;
        } else if (token.size() > 2 && isOtherOption(lower)) {
            m_out.ignored << token;
        } else if (token.startsWith(QLatin1String("-L")) && token.size() > 2) {
            addPath(m_out.libraryPaths, token.mid(2), file);
        } else if (token.startsWith(QLatin1String("-l")) && token.size() > 2) {
            m_out.libraries << token.mid(2);
        } else if (lower.startsWith(QLatin1String("-i")) && token.size() > 2) {
            addPath(m_out.includePaths, token.mid(2), file);
        } else if (lower.startsWith(QLatin1String("-o")) && token.size() > 2) {
            output(token.mid(2), file);
        } else if (lower.startsWith(QLatin1String("-d")) && token.size() > 2) {
            m_out.defines << token.mid(2);
        } else {
            m_out.ignored << token;
        }
    }

    void fileName(const QString &name, const QString &file, int depth)
    {
        const QString ext = ExtractFileExt(name).toLower();
        if (ext == QLatin1String(".hbm")) {
            nested(pathOf(name, file), depth);
        } else if (ext == QLatin1String(".hbc")) {
            hbcFile(pathOf(name, file), depth);
        } else if (ext.isEmpty()) {
            // A source named without its extension is a Harbour source.
            source(name + QStringLiteral(".prg"), file);
        } else if (isSourceExtension(ext)) {
            source(name, file);
        } else {
            m_out.ignored << name;
        }
    }

    void nested(const QString &path, int depth)
    {
        ReadOptionsFile(path, depth + 1);
    }

    // A source, or the sources a wildcard in its file name part matches.
    void source(const QString &name, const QString &file)
    {
        const QString path = pathOf(name, file);
        const QString pattern = ExtractFileName(path);
        if (!pattern.contains(u'*') && !pattern.contains(u'?')) {
            m_out.sources << path;
            return;
        }
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
            pattern, QRegularExpression::UnanchoredWildcardConversion));
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(match.pattern()));
        QStringList found;
        if (m_access.listFolder)
            for (const QString &entry : m_access.listFolder(ExtractFileDir(path)))
                if (anchored.match(entry).hasMatch())
                    found << IncludeTrailingSeparator(ExtractFileDir(path)) + entry;
        if (found.isEmpty()) {
            m_out.ignored << name;
            return;
        }
        found.sort();
        m_out.sources << found;
    }

    void addPath(QStringList &list, const QString &name, const QString &file)
    {
        if (!name.trimmed().isEmpty())
            list << pathOf(name, file);
    }

    // -o: a name, a folder (ending in a separator), or a folder and a name.
    void output(const QString &value, const QString &file)
    {
        const QString path = pathOf(value, file);
        if (value.endsWith(u'/') || value.endsWith(u'\\')) {
            m_out.outputFolder = ExcludeTrailingSeparator(path);
            return;
        }
        m_out.outputName = ExtractFileName(path);
        if (value.contains(u'/') || value.contains(u'\\'))
            m_out.outputFolder = ExtractFileDir(path);
    }

    static QString withHbcExtension(const QString &name)
    {
        return ExtractFileExt(name).isEmpty() ? name + QStringLiteral(".hbc") : name;
    }

    // A package file: libraries, their folders and header folders; the
    // packages it embeds (hbcs=). Filters stand before a line's directive.
    void hbcFile(const QString &path, int depth)
    {
        const std::optional<QString> text = readOnce(path, depth + 1);
        if (!text)
            return;
        for (const QString &rawLine : SplitForeignLines(*text)) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const std::optional<QString> filtered = withoutFilter(line);
            if (!filtered) {
                m_out.ignored << line;
                continue;
            }
            const qsizetype eq = filtered->indexOf(u'=');
            const QString key = eq < 0 ? QString() : filtered->left(eq).trimmed().toLower();
            const QString expanded = expand(filtered->mid(eq + 1), path);
            if (expanded.size() > kMaxNameLength) {
                m_out.ignored << line;
                continue;
            }
            const QStringList values = splitTokens(expanded);
            if (key == QLatin1String("libs")) {
                m_out.libraries << values;
            } else if (key == QLatin1String("libpaths")) {
                for (const QString &v : values)
                    addPath(m_out.libraryPaths, v, path);
            } else if (key == QLatin1String("incpaths")) {
                for (const QString &v : values)
                    addPath(m_out.includePaths, v, path);
            } else if (key == QLatin1String("hbcs")) {
                for (const QString &v : values)
                    hbcFile(pathOf(withHbcExtension(v), path), depth + 1);
            } else {
                m_out.ignored << line;
            }
        }
    }

    const Hbmk2Access &m_access;
    Hbmk2Project &m_out;
    QSet<QString> m_read;
    qint64 m_textRead = 0;
};

} // namespace

Hbmk2Project ReadHbmk2Project(const QString &fileName, const Hbmk2Access &access)
{
    Hbmk2Project project;
    Hbmk2Reader reader(access, project);
    if (!reader.ReadOptionsFile(fileName, 0))
        project.error = QStringLiteral("Não foi possível ler o arquivo \"%1\"").arg(fileName);
    return project;
}

} // namespace vorn
