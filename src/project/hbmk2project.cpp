// Reading hbmk2 project files (.hbp, .hbm) and the package files they name
// (.hbc) into what a project of this program keeps. Options are read as on
// hbmk2's command line; nested files are read once each, and never deeper
// than kMaxDepth, so no set of files can make the reader loop.
#include "project/foreignimport.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>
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

// A filter expression for this platform, as hbmk2 reads it: linux, unix,
// gcc and allgcc hold; the names of other platforms, compilers and
// processors fail; any other word is a variable of the environment, which
// holds when it is set to anything but "0" or "no", and NAME='value' (also
// with > or <) compares its value without regard to case. `!`, `&` (or
// `&&`), `|` (or `||`) and parentheses combine them. An expression that does
// not parse fails.
class FilterExpression
{
public:
    FilterExpression(const QString &text, const std::function<QString(const QString &)> &environment, bool windows)
        : m_text(text), m_environment(environment), m_windows(windows)
    {
    }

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
        const QString word = m_text.mid(start, m_pos - start);
        const QString name = word.toLower();
        if (m_pos < m_text.size() && QStringView(u"=<>").contains(m_text.at(m_pos))) {
            const QChar op = m_text.at(m_pos++);
            if (!take(u'\'')) {
                m_bad = true;
                return false;
            }
            const qsizetype close = m_text.indexOf(u'\'', m_pos);
            if (close < 0) {
                m_bad = true;
                return false;
            }
            const QString value = m_text.mid(m_pos, close - m_pos).toLower();
            m_pos = close + 1;
            // hb_ispath='...' asks for a file: not looked for here.
            if (name == QLatin1String("hb_ispath") || isPlatformWord(name))
                return false;
            const QString current = variable(word).toLower();
            return op == u'=' ? current == value : op == u'>' ? current > value : current < value;
        }
        static const QStringList holding = {QStringLiteral("linux"), QStringLiteral("unix"), QStringLiteral("gcc"),
                                            QStringLiteral("allgcc"), hostProcessor()};
        // win/mingw64, a 64-bit Windows built with the gcc of MinGW-w64.
        static const QStringList holdingOnWindows = {QStringLiteral("win"), QStringLiteral("allwin"), QStringLiteral("mingw64"),
                                                     QStringLiteral("allmingw"), QStringLiteral("allgcc"), QStringLiteral("x86_64")};
        if ((m_windows ? holdingOnWindows : holding).contains(name))
            return true;
        if (isPlatformWord(name))
            return false;
        const QString value = variable(word).trimmed().toLower();
        return !value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("no");
    }
    // hbmk2's name of the processor this program runs on (it builds for it).
    static QString hostProcessor()
    {
        const QString cpu = QSysInfo::buildCpuArchitecture();
        return cpu == QLatin1String("i386") ? QStringLiteral("x86") : cpu;
    }
    QString variable(const QString &name) const { return m_environment ? m_environment(name) : QString(); }
    // The words hbmk2 knows as platforms, compilers, processors, target
    // types and modes: never variables.
    static bool isPlatformWord(const QString &name)
    {
        static const QStringList words =
            QStringLiteral("win wce dos os2 bsd hpux sunos beos qnx android vxworks symbian darwin cygwin minix aix "
                           "msvc msvc64 msvcia64 msvcarm msvcarm64 pocc pocc64 poccarm xcc tcc zig mingw mingw64 "
                           "mingwarm bcc bcc64 watcom gccomf djgpp hblib hbdyn hbdynvm hbimplib hbexe icc iccia64 "
                           "clang open64 sunpro diab pcc x86 x86_64 ia64 arm arm64 mips sh mt st gui std debug "
                           "nodebug shared static lngcpp lngc winuni winansi abstr allwin allmingw allmsvc allbcc "
                           "allpocc allicc xhb hb10 hb20 hb30")
                .split(u' ');
        return words.contains(name);
    }

    const QString m_text;
    const std::function<QString(const QString &)> &m_environment;
    const bool m_windows;
    qsizetype m_pos = 0;
    bool m_bad = false;
};

// The item without its filter `{...}` (the first brace not opening a macro
// `${...}`); none when the filter fails.
std::optional<QString> withoutFilter(const QString &item, const std::function<QString(const QString &)> &environment,
                                     bool windows)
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
    if (filter.trimmed().isEmpty() || FilterExpression(filter, environment, windows).Holds())
        return rest;
    return std::nullopt;
}

// hbmk2's own options (its help lists them), which it never hands to the
// Harbour compiler: whole names (those marked so also with a trailing "-"
// that turns them off) and names that take a value.
bool isHbmk2Option(const QString &lower)
{
    static const QStringList names =
        QStringLiteral("-static -shared -inc -hbexe -hblib -hbdyn -hbdynvm -help -mt -st -gui -std -fullstatic -pic "
                       "-fixshared -fullshared -nulrdd -debug -optim -cpp -map -implib -strip -trace -beep -ignore "
                       "-hbcppmm -winuni -nohblib -nodefgt -nolibgrouping -nomiscsyslib -traceonly -safe -run "
                       "-instforce -depimplib -stop -pause -exitstr -info -quiet -bldf -rebuild -rebuildall -clean "
                       "-hbcontainer -hbimplib -hbl -minipo -rebuildpo -hbx -autohbm -hbrun -hbraw -hbcmp -clipper "
                       "-hbcc -hblnk -hb10 -hb20 -hb30 -xhb -hbc -rtlink -blinker -exospace -hbreg -hbunreg -find "
                       "-shl -viewhelp -longhelp -longhelpmd -harbourhelp -version -build -credits -debugtime "
                       "-debuginc -debugstub -debugi18n -debugdepd -debugpars -debugrte")
            .split(u' ');
    static const QStringList prefixes =
        QStringLiteral("-main= -request= -cpp= -c= -implib= -ln= -warn= -compr= -vcshead= -tshead= -icon= "
                       "-manifest= -sign= -signpw= -instfile= -instpath= -stop= -echo= -bldf= -prgflag= -cflag= "
                       "-resflag= -ldflag= -dflag= -aflag= -iflag= -signflag= -runflag= -cflag+= -ldflag+= -dflag+= "
                       "-3rd= -env: -jobs= -head= -workdir= -hbl= -lng= -po= -hbx= -autohbc= -deppkgname= "
                       "-depkeyhead= -depoptional= -depcontrol= -depincroot= -depincpath= -depincpathlocal= "
                       "-depimplibs= -depimplibd= -depfinish= -plugin= -pi= -pflag= -target= -hbreg= -hbunreg= "
                       "-hbmake= -xbp= -xhp= -plat= -cpu= -comp= -build= -lang= -width= -incpath= -inctrypath= "
                       "-hbc= -gt --")
            .split(u' ');
    const QString plain = lower.endsWith(u'-') ? lower.chopped(1) : lower;
    if (names.contains(lower) || names.contains(plain))
        return true;
    for (const QString &p : prefixes)
        if (lower.startsWith(p))
            return true;
    return false;
}

// Where one switch of the Harbour compiler's command line ends, read as
// the compiler reads it (`at` is its "-"; on this platform "/" begins a
// file name); -1 when it takes no such switch.
qsizetype harbourSwitchEnd(const QString &s, qsizetype at)
{
    const qsizetype n = s.size();
    const auto ch = [&](qsizetype i) { return i < n ? s.at(i).toUpper() : QChar(); };
    const auto isSeparator = [&](qsizetype i) { return i < n && s.at(i) == u'-'; };
    // The text of a switch up to a blank or the next "-", upper case.
    const auto word = [&](qsizetype i) {
        qsizetype e = i;
        while (e < n && s.at(e) != u' ' && s.at(e) != u'-')
            ++e;
        return s.mid(i, e - i).toUpper();
    };
    qsizetype p = at + 1;
    const auto optional = [&](QChar c) {
        if (p < n && s.at(p) == c)
            ++p;
    };
    switch (ch(p).unicode()) {
    case 'A': ++p; optional(u'-'); break;
    case 'B':
        if (word(p) == QLatin1String("BUILD"))
            p += 5;
        else
            p += ch(p + 1) == u'-' ? 2 : 1;
        break;
    case 'C': {
        const QString w = word(p);
        if (w.size() >= 4 && QStringLiteral("CREDITS").startsWith(w))
            p += w.size();
        break;
    }
    case 'D':
        // A define: up to a blank or the next switch; "=" takes the rest.
        ++p;
        while (p < n && s.at(p) != u' ' && !isSeparator(p)) {
            if (s.at(p) == u'=') {
                p = n;
                break;
            }
            ++p;
        }
        break;
    case 'E':
        if (ch(p + 1) == u'S') {
            p += 2;
            if (ch(p) == u'0' || ch(p) == u'1' || ch(p) == u'2')
                ++p;
        }
        break;
    case 'F':
        switch (ch(p + 1).unicode()) {
        case 'N':
        case 'D':
            if (ch(p + 2) == u':') {
                if (ch(p + 3) == u'U' || ch(p + 3) == u'L')
                    p += 4;
            } else {
                p += 2;
                optional(u'-');
            }
            break;
        case 'P':
            p += 2;
            if (ch(p) == u':') {
                if (p + 1 < n && s.at(p + 1) != u' ')
                    p += 2;
            } else {
                optional(u'-');
            }
            break;
        case 'S':
            p += 2;
            optional(u'-');
            break;
        default: break;
        }
        break;
    case 'G':
        switch (ch(p + 1).unicode()) {
        case 'C':
            p += 2;
            if (ch(p) >= u'0' && ch(p) <= u'3')
                ++p;
            break;
        case 'H': p += 2; break;
        case 'D':
            p += 2;
            if (ch(p) == u'-')
                ++p;
            else if (ch(p) == u'.')
                p = n;
            break;
        case 'E':
            p += 2;
            if (ch(p) == u'0' || ch(p) == u'1')
                ++p;
            break;
        default: return -1;
        }
        break;
    case 'I':
        ++p;
        if (ch(p) == u'-' || ch(p) == u'+')
            ++p;
        else
            p = n; // a folder: the rest
        break;
    case 'J':
    case 'O':
    case 'T': p = n; break; // a file name or folder: the rest
    case 'K':
        ++p;
        while (p < n) {
            const QChar c = ch(p);
            if (c == u'?' || c == u'C') {
                ++p;
            } else if (QStringView(u"HXIDRSOU").contains(c)) {
                ++p;
                optional(u'-');
            } else if (c == u'J' || c == u'M') {
                ++p;
                optional(u'+');
            } else {
                break;
            }
        }
        break;
    case 'L':
    case 'M':
    case 'V':
    case 'Z': ++p; optional(u'-'); break;
    case 'N':
        ++p;
        if (QStringView(u"-012").contains(ch(p)))
            ++p;
        break;
    case 'P':
        ++p;
        if (ch(p) == u'+' || ch(p) == u'-')
            ++p;
        else
            p = n;
        break;
    case 'Q':
        ++p;
        if (ch(p) == u'L' || ch(p) == u'0' || ch(p) == u'2')
            ++p;
        break;
    case 'R':
        ++p;
        if (ch(p) == u':' && ch(p + 1).isDigit()) {
            ++p;
            while (ch(p).isDigit())
                ++p;
        } else {
            p = n;
        }
        break;
    case 'S':
        ++p;
        if (ch(p) == u'-' || ch(p) == u'M')
            ++p;
        break;
    case 'U':
        if (s.mid(p, 6).toUpper() == QLatin1String("UNDEF:")) {
            p += 6;
            while (p < n && s.at(p) != u' ' && !isSeparator(p))
                ++p;
        } else if (ch(p + 1) == u'+') {
            if (p + 2 >= n)
                return -1;
            p = n;
        } else {
            p = n;
        }
        break;
    case 'W':
        ++p;
        if (ch(p) >= u'0' && ch(p) <= u'3')
            ++p;
        break;
    default: return -1;
    }
    // The switch must have taken something and end where the text or the
    // next switch begins.
    if (p - at <= 1 || (p < n && s.at(p) != u' ' && !isSeparator(p)))
        return -1;
    return p;
}

bool isSourceExtension(const QString &ext)
{
    static const QStringList sources = {QStringLiteral(".prg"), QStringLiteral(".c"), QStringLiteral(".cpp"),
                                        QStringLiteral(".ch"),  QStringLiteral(".h"), QStringLiteral(".rc")};
    return sources.contains(ext.toLower());
}

// hbmk2's name of a dependency in its macros and defines: upper case, "-"
// and blanks as "_", other characters left out.
QString dependencyDefine(const QString &name)
{
    QString out;
    for (const QChar c : name.toUpper()) {
        if (c == u'-' || c == u' ')
            out += u'_';
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
    }
    return out;
}

// A dependency as the -dep... options describe it: the headers that show it
// is there, where to look for them (the system's folders, then a copy the
// project carries), and the user's control (HB_WITH_<NAME>).
struct Dependency
{
    QStringList keyHeaders;
    QStringList includePaths;  // may hold kControlMarker: where the control's own folder goes
    QStringList localPaths;
    QString includeRoot;
    std::optional<QString> control;
    bool detected = false;
};

const QString kControlMarker = QStringLiteral(".control.");

class Hbmk2Reader
{
public:
    Hbmk2Reader(const Hbmk2Access &access, Hbmk2Project &out) : m_access(access), m_out(out)
    {
        // Filters see what the dependencies found (HBMK_HAS_<NAME>,
        // HBMK_HAS_<NAME>_LOCAL) before the environment.
        m_filterEnvironment = [this](const QString &name) {
            if (m_dependencyMacros.contains(name.toUpper()))
                return QStringLiteral("1");
            return m_access.environment ? m_access.environment(name) : QString();
        };
    }

    bool windows() const { return m_access.platform == QLatin1String("win"); }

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

    // A package file given itself: what it names joins the project. False
    // when it cannot be read.
    bool ReadPackageFile(const QString &path)
    {
        const std::optional<QString> text = readOnce(path, 0);
        if (!text)
            return false;
        packageLines(*text, path, 0);
        return true;
    }

    // Once every file is read: the dependencies no -depfinish= asked for
    // are looked for now, as hbmk2 does before it builds.
    void Finish()
    {
        QStringList names = m_dependencies.keys();
        names.sort();
        for (const QString &name : std::as_const(names))
            detect(name);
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
            m_out.ignored << path.left(kMaxNameLength) + QCoreApplication::translate("Hbmk2Project", " (projeto grande demais)");
            return std::nullopt;
        }
        m_read.insert(key);
        std::optional<QString> text = m_access.readFile ? m_access.readFile(path) : std::nullopt;
        if (!text && depth > 0)
            m_out.ignored << path + QCoreApplication::translate("Hbmk2Project", " (não foi possível ler)");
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
            return windows() ? QStringLiteral("win") : QStringLiteral("linux");
        if (lower == QLatin1String("hb_comp"))
            return windows() ? QStringLiteral("mingw64") : QStringLiteral("gcc");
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
        const std::optional<QString> filtered = withoutFilter(raw, m_filterEnvironment, windows());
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
        static const QRegularExpression level(QStringLiteral("^-(w[0-3]?|es[0-2]?|gc[0-3]?)$"));
        if (lower.startsWith(QLatin1String("-hbc="))) {
            hbcFile(pathOf(withHbcExtension(value("-hbc=")), file), depth);
        } else if (lower.startsWith(QLatin1String("-incpath="))) {
            addPath(m_out.includePaths, value("-incpath="), file);
        } else if (lower.startsWith(QLatin1String("-prgflag="))) {
            m_out.prgFlags << value("-prgflag=");
        } else if (lower.startsWith(QLatin1String("-cflag="))) {
            m_out.cFlags << value("-cflag=");
        } else if (lower.startsWith(QLatin1String("-cflag+="))) {
            m_out.cFlags << value("-cflag+=");
        } else if (lower.startsWith(QLatin1String("-ldflag="))) {
            m_out.ldFlags << value("-ldflag=");
        } else if (lower.startsWith(QLatin1String("-ldflag+="))) {
            m_out.ldFlags << value("-ldflag+=");
        } else if (lower.startsWith(QLatin1String("-main="))) {
            // "@NAME" is hbmk2's own form of the same.
            QString name = value("-main=").trimmed();
            if (name.startsWith(u'@'))
                name.remove(0, 1);
            m_out.mainFunction = name;
        } else if (lower == QLatin1String("-mt") || lower == QLatin1String("-st")) {
            m_out.virtualMachine = lower == QLatin1String("-mt") ? QStringLiteral("hbvmmt") : QStringLiteral("hbvm");
        } else if (lower == QLatin1String("-nulrdd") || lower == QLatin1String("-nulrdd-")) {
            m_out.nulRdd = lower == QLatin1String("-nulrdd");
        } else if (lower == QLatin1String("-hbexe") || lower == QLatin1String("-hblib") ||
                   lower == QLatin1String("-hbdyn")) {
            // The first target type given counts, as with hbmk2.
            if (m_out.targetType.isEmpty())
                m_out.targetType = lower.mid(1);
        } else if (level.match(lower).hasMatch()) {
            // Without a number each means what the compiler takes it for.
            const QString levelText = lower == QLatin1String("-w")    ? QStringLiteral("-w1")
                                      : lower == QLatin1String("-es") ? QStringLiteral("-es0")
                                      : lower == QLatin1String("-gc") ? QStringLiteral("-gc0")
                                                                      : lower;
            m_out.harbourLevels << levelText;
        } else if (lower.startsWith(QLatin1String("-dep")) && dependencyOption(lower.mid(1), token.mid(1), file)) {
            // taken
        } else if (windows() && (lower == QLatin1String("-gui") || lower == QLatin1String("-std"))) {
            m_out.gui = lower == QLatin1String("-gui");
        } else if (windows() && lower.startsWith(QLatin1String("-gt")) && lower.size() > 3 && !lower.contains(u'=')) {
            if (!m_out.terminals.contains(lower.mid(1)))
                m_out.terminals << lower.mid(1);
        } else if (isHbmk2Option(lower)) {
            m_out.ignored << token;
        } else if (token.startsWith(QLatin1String("-L")) && token.size() > 2) {
            addPath(m_out.libraryPaths, token.mid(2), file);
        } else if (token.startsWith(QLatin1String("-l-")) && token.size() > 3) {
            m_out.excludedLibraries << token.mid(3);
        } else if (token.startsWith(QLatin1String("-l")) && token.size() > 2 && token != QLatin1String("-l-")) {
            m_out.libraries << token.mid(2);
        } else if (lower.startsWith(QLatin1String("-i")) && token.size() > 2 && lower != QLatin1String("-i-") &&
                   lower != QLatin1String("-i+")) {
            addPath(m_out.includePaths, token.mid(2), file);
        } else if (lower.startsWith(QLatin1String("-o")) && token.size() > 2) {
            output(token.mid(2), file);
        } else if (lower.startsWith(QLatin1String("-d")) && token.size() > 2) {
            m_out.defines << token.mid(2);
        } else if (IsHarbourCompilerSwitch(token)) {
            m_out.harbourFlags << token;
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

    // A package file named by a project: read once, its lines taken.
    void hbcFile(const QString &path, int depth)
    {
        const std::optional<QString> text = readOnce(path, depth + 1);
        if (text)
            packageLines(*text, path, depth + 1);
    }

    // The lines of a package file: libraries, their folders and header
    // folders, compiler and linker flags, the packages it embeds (hbcs=).
    // Filters stand before a line's directive.
    void packageLines(const QString &text, const QString &path, int depth)
    {
        for (const QString &rawLine : SplitForeignLines(text)) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const std::optional<QString> filtered = withoutFilter(line, m_filterEnvironment, windows());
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
            const QString yesNo = expanded.trimmed().toLower();
            if (key == QLatin1String("libs") || key == QLatin1String("syslibs")) {
                m_out.libraries << values;
            } else if (key == QLatin1String("libpaths")) {
                for (const QString &v : values)
                    addPath(m_out.libraryPaths, v, path);
            } else if (key == QLatin1String("incpaths")) {
                for (const QString &v : values)
                    addPath(m_out.includePaths, v, path);
            } else if (key == QLatin1String("cflags") || key == QLatin1String("cflags+")) {
                m_out.cFlags << values;
            } else if (key == QLatin1String("ldflags") || key == QLatin1String("ldflags+")) {
                m_out.ldFlags << values;
            } else if (key == QLatin1String("prgflags")) {
                m_out.prgFlags << values;
            } else if (key == QLatin1String("mt") && (yesNo == QLatin1String("yes") || yesNo == QLatin1String("no"))) {
                m_out.virtualMachine = yesNo == QLatin1String("yes") ? QStringLiteral("hbvmmt") : QStringLiteral("hbvm");
            } else if (key == QLatin1String("nulrdd") &&
                       (yesNo == QLatin1String("yes") || yesNo == QLatin1String("no"))) {
                m_out.nulRdd = yesNo == QLatin1String("yes");
            } else if (key.startsWith(QLatin1String("dep")) &&
                       dependencyOption(key + u'=' + expanded.trimmed().toLower(), key + u'=' + expanded.trimmed(), path)) {
                // taken
            } else if (key == QLatin1String("hbcs")) {
                for (const QString &v : values)
                    hbcFile(pathOf(withHbcExtension(v), path), depth);
            } else {
                m_out.ignored << line;
            }
        }
    }

    // depkeyhead=, depcontrol=, depincroot=, depincpath=, depincpathlocal=,
    // depoptional=, depfinish= (without their "-"): what hbmk2 does with a
    // dependency, as far as headers show it (nothing is run, so no
    // pkg-config). False for an option it does not take.
    bool dependencyOption(const QString &lower, const QString &option, const QString &file)
    {
        const qsizetype eq = option.indexOf(u'=');
        if (eq < 0)
            return false;
        const QString kind = lower.left(eq);
        const QString argument = option.mid(eq + 1);
        if (kind == QLatin1String("depfinish")) {
            const QString name = argument.trimmed();
            if (!m_dependencies.contains(name)) {
                m_out.ignored << u'-' + option;
                return true;
            }
            detect(name);
            return true;
        }
        static const QStringList kinds = {QStringLiteral("depkeyhead"), QStringLiteral("depcontrol"),
                                          QStringLiteral("depincroot"), QStringLiteral("depincpath"),
                                          QStringLiteral("depincpathlocal"), QStringLiteral("depoptional")};
        if (!kinds.contains(kind))
            return false;
        // NAME:VALUE, both given.
        const qsizetype colon = argument.indexOf(u':');
        if (colon < 1 || colon == argument.size() - 1)
            return true;
        const QString name = argument.left(colon);
        const QString value = argument.mid(colon + 1);
        Dependency &d = m_dependencies[name];
        if (kind == QLatin1String("depkeyhead")) {
            if (!d.keyHeaders.contains(value.trimmed()))
                d.keyHeaders << QString(value.trimmed()).replace(u'\\', u'/');
        } else if (kind == QLatin1String("depcontrol")) {
            d.control = value.trimmed();
            if (!d.includePaths.contains(kControlMarker))
                d.includePaths << kControlMarker;
        } else if (kind == QLatin1String("depincroot")) {
            d.includeRoot = pathOf(value, file);
        } else if (kind == QLatin1String("depincpath")) {
            for (const QString &folder : value.split(u';', Qt::SkipEmptyParts))
                if (const QString path = QDir::cleanPath(pathOf(folder, file)); !d.includePaths.contains(path))
                    d.includePaths << path;
        } else if (kind == QLatin1String("depincpathlocal")) {
            if (const QString path = QDir::cleanPath(pathOf(value, file)); !d.localPaths.contains(path))
                d.localPaths << path;
        }
        // depoptional: whether a missing one stops hbmk2; the build here
        // says so itself when a header is missing.
        return true;
    }

    // Header detection: the first folder holding one of the key headers is
    // where the compiler looks for them; HBMK_HAS_<NAME> is defined for the C
    // compiler and, with HBMK_HAS_<NAME>_LOCAL for a copy the project
    // carries, known to the filters that follow.
    void detect(const QString &name)
    {
        Dependency &d = m_dependencies[name];
        if (d.detected)
            return;
        d.detected = true;
        const QString define = dependencyDefine(name);
        QString control = d.control.value_or(m_access.environment ? m_access.environment(QStringLiteral("HB_WITH_") + define)
                                                                  : QString());
        const QString controlLower = control.toLower();
        QStringList system = d.includePaths;
        QStringList local = d.localPaths;
        QString root = d.includeRoot;
        if (controlLower == QLatin1String("no"))
            return;
        if (controlLower == QLatin1String("force")) {
            found(define, QString(), false);
            return;
        }
        if (controlLower == QLatin1String("local")) {
            system.clear();
            root.clear();
        } else if (controlLower == QLatin1String("nolocal")) {
            local.clear();
        } else if (controlLower.startsWith(QLatin1String("strict:"))) {
            system = QStringList{control.mid(7)};
            local.clear();
        } else if (!control.isEmpty() && controlLower != QLatin1String("yes")) {
            // A folder of the user's own, where the control was given.
            const qsizetype at = system.indexOf(kControlMarker);
            if (at >= 0)
                system[at] = control;
        }
        system.removeAll(kControlMarker);
        const auto has = [this](const QString &folder, const QString &header) {
            const QString path = IncludeTrailingSeparator(folder) + header;
            return m_access.listFolder && m_access.listFolder(ExtractFileDir(path)).contains(ExtractFileName(path));
        };
        for (int pass = 0; pass < 2; ++pass)
            for (const QString &folder : pass == 0 ? system : local)
                for (const QString &header : std::as_const(d.keyHeaders))
                    if (const QString dir = (pass == 0 ? root : QString()) + folder; has(dir, header)) {
                        found(define, dir, pass == 1);
                        return;
                    }
    }

    void found(const QString &define, const QString &folder, bool local)
    {
        if (!folder.isEmpty() && !m_out.includePaths.contains(folder))
            m_out.includePaths << folder;
        m_out.cFlags << QStringLiteral("-DHBMK_HAS_") + define;
        m_dependencyMacros.insert(QStringLiteral("HBMK_HAS_") + define);
        if (local)
            m_dependencyMacros.insert(QStringLiteral("HBMK_HAS_") + define + QStringLiteral("_LOCAL"));
    }

    const Hbmk2Access &m_access;
    Hbmk2Project &m_out;
    QSet<QString> m_read;
    qint64 m_textRead = 0;
    std::function<QString(const QString &)> m_filterEnvironment;
    QHash<QString, Dependency> m_dependencies;
    QSet<QString> m_dependencyMacros;
};

} // namespace

bool IsHarbourCompilerSwitch(const QString &option)
{
    if (option.size() < 2 || option.at(0) != u'-' || option.startsWith(QLatin1String("--")))
        return false;
    for (qsizetype at = 0; at < option.size();) {
        const qsizetype end = harbourSwitchEnd(option, at);
        if (end < 0 || end == at)
            return false;
        at = end;
    }
    return true;
}

Hbmk2Project ReadHbmk2Project(const QString &fileName, const Hbmk2Access &access)
{
    Hbmk2Project project;
    Hbmk2Reader reader(access, project);
    const bool package = ExtractFileExt(fileName).compare(QLatin1String(".hbc"), Qt::CaseInsensitive) == 0;
    if (!(package ? reader.ReadPackageFile(fileName) : reader.ReadOptionsFile(fileName, 0)))
        project.error = QCoreApplication::translate("Hbmk2Project", "Não foi possível ler o arquivo \"%1\"").arg(fileName);
    else
        reader.Finish();
    return project;
}

} // namespace vorn
