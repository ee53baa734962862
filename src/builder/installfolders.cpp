/*
 * Finds the header and library folders of an xBase compiler installation, starting from the
 * compiler's own path. prefixOf follows links and steps up from bin, and fixed subfolders are then
 * probed for the API header or for library files, where the first match wins. The library lookup
 * falls back to lib/<platform>/<compiler> only when headers were also found. The cross lookups,
 * for "win" only, try <prefix>-win64 before the prefix itself. Every function returns an empty
 * string when nothing matches.
 */
#include "builder/installfolders.h"

#include <QDir>
#include <QFileInfo>

namespace vorn {

namespace {

// For example, /usr/bin/harbour linking to /opt/harbour/bin/harbour gives /opt/harbour. A path
// that cannot be resolved is used as given, and a bin with no parent gives an empty prefix.
QString prefixOf(const QString &executable)
{
    if (executable.isEmpty())
        return QString();
    // A link in /usr/bin may point into the real installation.
    const QFileInfo info(QFileInfo(executable).canonicalFilePath().isEmpty() ? executable
                                                                             : QFileInfo(executable).canonicalFilePath());
    QDir bin = info.absoluteDir();
    if (!bin.cdUp())
        return QString();
    return bin.absolutePath();
}

// A single known header marks the include folder.
bool holdsHeaders(const QString &folder) { return QFileInfo::exists(folder + QStringLiteral("/hbapi.h")); }

bool holdsLibraries(const QString &folder)
{
    // Harbour's libraries start with "hb" (libhbvm.a, libharbour.so);
    // xHarbour's virtual machine is libvm.a.
    const QStringList found = QDir(folder).entryList({QStringLiteral("libhbvm.*"), QStringLiteral("libharbour.*"),
                                                      QStringLiteral("libvm.a"), QStringLiteral("libxharbour.*")},
                                                     QDir::Files);
    return !found.isEmpty();
}

} // namespace

QString IncludeBesideCompiler(const QString &executable)
{
    const QString prefix = prefixOf(executable);
    if (prefix.isEmpty())
        return QString();
    for (const char *sub : {"/include", "/include/harbour", "/include/xharbour"})
        if (const QString folder = prefix + QString::fromLatin1(sub); holdsHeaders(folder))
            return folder;
    return QString();
}

QString LibBesideCompiler(const QString &executable)
{
    const QString prefix = prefixOf(executable);
    if (prefix.isEmpty())
        return QString();
    for (const char *sub : {"/lib", "/lib/harbour", "/lib/xharbour", "/lib64/harbour"})
        if (const QString folder = prefix + QString::fromLatin1(sub); holdsLibraries(folder))
            return folder;
    // A build left in its tree: lib/<platform>/<compiler>. Only an xBase
    // installation is searched so (never /usr/lib of a C compiler).
    if (IncludeBesideCompiler(executable).isEmpty())
        return QString();
    // Folders are taken in name order, so the first platform and compiler folders that hold
    // libraries win.
    const QDir lib(prefix + QStringLiteral("/lib"));
    for (const QString &platform : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString &compiler : QDir(lib.filePath(platform)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (const QString folder = lib.filePath(platform + u'/' + compiler); holdsLibraries(folder))
                return folder;
    return QString();
}

namespace {

// The prefixes a build for `platform` may sit in: <prefix>-win64, then the
// installation's own prefix.
QStringList crossPrefixes(const QString &executable, const QString &platform)
{
    const QString prefix = prefixOf(executable);
    // Any platform other than "win" gives no prefixes. The include lookup then falls back to the
    // native folders, and the library lookup returns empty.
    if (prefix.isEmpty() || platform != QLatin1String("win"))
        return {};
    return {prefix + QStringLiteral("-win64"), prefix};
}

} // namespace

QString CrossIncludeBesideCompiler(const QString &executable, const QString &platform)
{
    // The headers of a prefix count only when the cross libraries were found under that same
    // prefix, so headers and libraries come from one build.
    for (const QString &prefix : crossPrefixes(executable, platform))
        if (holdsHeaders(prefix + QStringLiteral("/include")) && !CrossLibBesideCompiler(executable, platform).isEmpty()
            && CrossLibBesideCompiler(executable, platform).startsWith(prefix + u'/'))
            return prefix + QStringLiteral("/include");
    return IncludeBesideCompiler(executable);
}

QString CrossLibBesideCompiler(const QString &executable, const QString &platform)
{
    for (const QString &prefix : crossPrefixes(executable, platform)) {
        // Under each prefix, lib/<platform>/mingw64 is tried before lib/<platform>/mingw.
        const QDir lib(prefix + QStringLiteral("/lib/") + platform);
        for (const QString &compiler : {QStringLiteral("mingw64"), QStringLiteral("mingw")})
            if (const QString folder = lib.filePath(compiler); holdsLibraries(folder))
                return folder;
    }
    return QString();
}

} // namespace vorn
