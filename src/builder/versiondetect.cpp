/*
 * Works out which toolchain version an executable belongs to, from bytes inside it, from a header
 * beside it, or from what it prints when run. For Clipper, the banner is read out of the
 * executable's first bytes. For Harbour, HarbourVersion builds the version from hbver.h's defines
 * and scans the executable for the xHarbour marker. THarbourVersions instead runs the compiler
 * with -build and parses its banner. Its answers are kept per absolute path, together with the
 * file's time of change and size, in memory and in an optional tab-separated list file. That list
 * is read lazily once and rewritten after every run. LinkerVersion looks for marker strings inside
 * the executable, or asks gcc directly.
 */
#include "builder/versiondetect.h"

#include "core/paths.h"
#include "core/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace vorn {

namespace {

// Reads at most `limit` bytes from the start of the file. `*ok` is false only when the file cannot
// be opened, and an empty result then says nothing about the file's contents.
QByteArray readHead(const QString &file, qint64 limit, bool *ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? f.read(limit) : QByteArray();
}

// The executable's whole bytes contain `marker` (read in pieces).
bool fileContains(const QString &file, const QByteArray &marker, bool *ok)
{
    QFile f(file);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return false;
    // Carries the last marker.size() bytes of the previous chunk into the next one. A marker split
    // across two 1 MiB reads is still found: a 10-byte marker that starts 4 bytes before a chunk's
    // end is whole once those 10 bytes lead the next chunk.
    QByteArray tail;
    while (!f.atEnd()) {
        const QByteArray chunk = tail + f.read(1 << 20);
        if (chunk.contains(marker))
            return true;
        tail = chunk.right(marker.size());
    }
    return false;
}

} // namespace

// Matches the prefix in any case, with exactly one space after #define. A line holding only
// "#define NAME" yields an empty value, the same as no define at all.
QString HeaderDefine(const QString &headerText, const QString &name)
{
    const QString prefix = QStringLiteral("#define ") + name;
    for (const QString &raw : NormalizeLineEnds(headerText, LineEnd::Lf).split(u'\n')) {
        const QString line = raw.trimmed();
        if (!line.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // The name must end there.
        if (line.size() > prefix.size() && !line.at(prefix.size()).isSpace())
            continue;
        QString value = line.mid(prefix.size());
        const qsizetype slash = value.indexOf(u'/');
        if (slash >= 0)
            value = value.left(slash);
        return value.trimmed().remove(u'"');
    }
    return QString();
}

QString HarbourVersion(const QString &executable)
{
    if (!QFileInfo(executable).isFile())
        return QCoreApplication::translate("VersionDetect", "(arquivo não encontrado!)");
    bool ok = false;
    // The test is on the whole lowercased path, not just the file name, so any folder named like
    // clipper also selects this branch.
    if (executable.toLower().contains(QLatin1String("clipper"))) {
        const QByteArray head = readHead(executable, 250000, &ok);
        if (!ok)
            return QString();
        const qsizetype at = head.indexOf("Clipper (R) 5");
        if (at < 0)
            return QStringLiteral("Wrong version!");
        // The banner is taken as up to 200 bytes from its start, cut at the first NUL byte, so
        // only the C string that holds the marker is kept.
        QByteArray banner = head.mid(at, 200);
        const qsizetype nul = banner.indexOf('\0');
        if (nul >= 0)
            banner.truncate(nul);
        return QString::fromLatin1(banner);
    }
    // The version header of the installation: include/ beside the
    // executable's folder (include/harbour/ in system installs).
    const QString base = QFileInfo(QFileInfo(executable).absolutePath()).absolutePath();
    QString header;
    // The three header places are tried in order, and the first that exists wins. For
    // /opt/hb/bin/harbour, base is /opt/hb, so /opt/hb/include/hbver.h is tried first.
    for (const char *sub : {"/include/hbver.h", "/include/harbour/hbver.h", "/include/xharbour/hbver.h"}) {
        if (QFileInfo::exists(base + QString::fromLatin1(sub))) {
            header = base + QString::fromLatin1(sub);
            break;
        }
    }
    if (header.isEmpty())
        return QCoreApplication::translate("VersionDetect", "(Arquivos de versão não encontrados)");
    DecodedText text;
    if (!ReadTextFile(header, text))
        return QString();
    QString lex = HeaderDefine(text.text, QStringLiteral("HB_VER_LEX"));
    if (lex.isEmpty())
        lex = QStringLiteral("Simplex");
    // Harbour 3.2 names the third number HB_VER_RELEASE.
    QString revision = HeaderDefine(text.text, QStringLiteral("HB_VER_REVISION"));
    if (revision.isEmpty())
        revision = HeaderDefine(text.text, QStringLiteral("HB_VER_RELEASE"));
    // With MAJOR 3, MINOR 0, REVISION 0, an empty HB_VER_VORN and LEX Simplex, this gives "3.0.0
    // (Simplex)". A missing define leaves its place empty, as in "3..0".
    const QString version = HeaderDefine(text.text, QStringLiteral("HB_VER_MAJOR")) + u'.' +
                            HeaderDefine(text.text, QStringLiteral("HB_VER_MINOR")) + u'.' + revision +
                            HeaderDefine(text.text, QStringLiteral("HB_VER_VORN")) + QStringLiteral(" (") + lex +
                            u')';
    // Scans the whole executable. A read failure makes the whole answer empty rather than guessing
    // HB.
    const bool xharbour = fileContains(executable, "_XHARBOUR_", &ok);
    if (!ok)
        return QString();
    return (xharbour ? QStringLiteral("xHB") : QStringLiteral("HB")) + QStringLiteral(" build ") + version;
}

// Multiline mode lets ^ match at every line start, so the first line of the output that begins
// with a banner is used. A missing third number becomes 0: "xHarbour build 1.2 Intl." gives "xHB
// build 1.2.0", and "Harbour 3.2.1dev" gives "HB build 3.2.1".
QString HarbourBannerVersion(const QString &output)
{
    // "Harbour 3.2.1dev (r...)", "Harbour 3.0.0 (Rev. 16951)", "xHarbour build 1.2.1 Intl.",
    // "xHarbour 1.2.3 Intl. (SimpLex)"; the banner is the first line that has one.
    static const QRegularExpression banner(
        QStringLiteral("^\\s*(x?)Harbour(?:\\s+build)?\\s+(\\d+)\\.(\\d+)(?:\\.(\\d+))?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = banner.match(output);
    if (!m.hasMatch())
        return QString();
    const QString third = m.captured(4).isEmpty() ? QStringLiteral("0") : m.captured(4);
    return (m.captured(1).isEmpty() ? QStringLiteral("HB") : QStringLiteral("xHB")) + QStringLiteral(" build ") +
           m.captured(2) + u'.' + m.captured(3) + u'.' + third;
}

// The kept list: a line a compiler, its name, time of change (ms since the
// epoch), size and version separated by tabs. Anything else is passed over.
void THarbourVersions::readList()
{
    if (m_listRead || m_listFile.isEmpty())
        return;
    // Marked read before the file is opened, so a missing, unreadable or oversized list is not
    // tried again until SetListFile names a list anew.
    m_listRead = true;
    QFile f(m_listFile);
    constexpr qint64 kLargestList = 1024 * 1024;
    // A missing file reports size 0 and then fails to open. A list over 1 MiB is ignored entirely.
    if (f.size() > kLargestList || !f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Four fields are expected: name, milliseconds, size and version. A version holding a tab
        // would split into more fields, which is why writeList never writes one.
        if (fields.size() != 4 || fields[0].isEmpty())
            continue;
        bool okTime = false, okSize = false;
        const qint64 ms = fields[1].toLongLong(&okTime);
        const qint64 size = fields[2].toLongLong(&okSize);
        const QString name = QString::fromUtf8(fields[0]);
        // Answers already gathered in this session win over the list, and for a name listed twice,
        // the first line wins.
        if (okTime && okSize && !m_known.contains(name))
            m_known.insert(name, Known{QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), size, QString::fromUtf8(fields[3])});
    }
}

void THarbourVersions::writeList() const
{
    if (m_listFile.isEmpty())
        return;
    QByteArray text;
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        // A tab or a line break in the path or the version would break the line format. Such an
        // entry stays in memory only.
        const QString line = it.key() + it->version;
        if (line.contains(u'\t') || line.contains(u'\n'))
            continue;
        text += it.key().toUtf8() + '\t' + QByteArray::number(it->modified.toMSecsSinceEpoch()) + '\t' +
                QByteArray::number(it->size) + '\t' + it->version.toUtf8() + '\n';
    }
    // The cache folder may not exist yet on first use.
    QDir().mkpath(QFileInfo(m_listFile).absolutePath());
    WriteFileAtomically(m_listFile, text); // a cache: asking the compiler again is the fallback
}

QString THarbourVersions::Of(const QString &executable)
{
    const QFileInfo info(executable);
    // Anything not an executable file gets an empty answer and leaves no entry in the cache.
    if (executable.isEmpty() || !info.isFile() || !info.isExecutable())
        return QString();
    readList();
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    const auto known = m_known.constFind(key);
    // The cached answer is reused only while both the time of change (to the millisecond) and the
    // size match. Replacing the compiler changes either one and leads to a new run.
    if (known != m_known.constEnd() && known->modified.toMSecsSinceEpoch() == modified.toMSecsSinceEpoch() &&
        known->size == info.size())
        return known->version;
    ++m_runs;
    QProcess harbour;
    // Merged channels let a banner printed on stderr be parsed as well. The program is started by
    // its absolute path, with nothing written to its stdin.
    harbour.setProcessChannelMode(QProcess::MergedChannels);
    harbour.start(key, {QStringLiteral("-build")}, QIODevice::ReadOnly);
    QString version;
    if (harbour.waitForFinished(m_timeoutMs))
        version = HarbourBannerVersion(DecodeOutsideText(harbour.readAll().left(64 * 1024)));
    else
        harbour.kill(); // what has not ended by now is no compiler answering -build
    // After kill, this gives the process up to a second to be reaped. When it had already
    // finished, it returns at once.
    harbour.waitForFinished(1000);
    // Even an empty answer is stored and written out, so an executable that gives no banner or
    // times out is not run again until its file changes.
    m_known.insert(key, Known{modified, info.size(), version});
    writeList();
    return version;
}

QString LinkerVersion(const QString &executable)
{
    if (!QFileInfo(executable).isFile())
        return QString();
    const QString name = FileNameWithoutExt(executable).toLower();
    bool ok = false;
    if (name == QLatin1String("blinker")) {
        // Each candidate from "Blinker 1.00" to "Blinker 11.00" is a full scan of the file, and
        // the lowest major found wins. "Blinker 7.00" gives "Blinker 7.0".
        for (int major = 1; major <= 11; ++major) {
            const QByteArray marker = "Blinker " + QByteArray::number(major) + ".00";
            if (fileContains(executable, marker, &ok))
                return QStringLiteral("Blinker %1.0").arg(major);
            if (!ok)
                return QString();
        }
        return QString();
    }
    // Reads the whole file and takes the six bytes after the marker. They must start with a digit
    // after trimming, and only their first space-separated word is kept, so a marker followed by
    // "3.14b x" yields prefix + "3.14b".
    auto after = [&](const QByteArray &marker, const QString &prefix) -> QString {
        QFile f(executable);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = f.readAll();
        const qsizetype at = bytes.indexOf(marker);
        if (at < 0)
            return QString();
        const QString six = QString::fromLatin1(bytes.mid(at + marker.size(), 6)).trimmed();
        if (six.isEmpty() || !six.at(0).isDigit())
            return QString();
        return prefix + six.section(u' ', 0, 0);
    };
    if (name == QLatin1String("rtlinkst"))
        return after("$.RTLink Startup Code ", QStringLiteral("RtLink "));
    if (name == QLatin1String("cpp32"))
        return after("``````TC", QStringLiteral("BCC "));
    // Accepts "gcc", cross names ending in "-gcc", and versioned names such as "gcc-12".
    if (name == QLatin1String("gcc") || name.endsWith(QLatin1String("-gcc")) || name.startsWith(QLatin1String("gcc-"))) {
        // The compiler says its own version; it is run with an argument list.
        QProcess gcc;
        gcc.start(executable, {QStringLiteral("-dumpfullversion"), QStringLiteral("-dumpversion")});
        // A run that does not finish within ten seconds, or ends with a nonzero exit code, gives
        // no version.
        if (!gcc.waitForFinished(10000) || gcc.exitCode() != 0) {
            gcc.kill();
            return QString();
        }
        const QString version = QString::fromLocal8Bit(gcc.readAllStandardOutput()).trimmed().section(u'\n', 0, 0);
        // Only the first line of standard output is used, and it must start with a digit.
        return version.isEmpty() || !version.at(0).isDigit() ? QString() : QStringLiteral("GCC ") + version;
    }
    return QString();
}

} // namespace vorn
