/*
 * Decides whether a built program needs Wine, and turns a run into an env command line that sets
 * the Wine prefix and quiets Wine. PreferPlainOutput recognises that command by its leading env
 * and WINEPREFIX= arguments, and adds HB_GT=cgi among the settings.
 */
#include "builder/winerun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorn {

// On Windows, nothing needs Wine. Elsewhere, only the .exe suffix counts, in any case, so
// "APP.EXE" qualifies.
bool IsWindowsProgram(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    return QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
#endif
}

QString WinePrefixFolder(const QString &cacheFolder)
{
    return QDir(cacheFolder).filePath(QStringLiteral("wine"));
}

TWineCommand WineCommandFor(const QString &program, const QStringList &arguments, const QString &prefix)
{
    TWineCommand c;
    QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty())
        wine = QStandardPaths::findExecutable(QStringLiteral("wine64"));
    if (wine.isEmpty()) {
        // With an error set, Program stays empty, which callers use to know there is nothing to
        // start.
        c.Error = QCoreApplication::translate("WineRun", "\"%1\" é um programa do Windows; para executá-lo aqui é preciso o Wine "
                                                         "(no Debian: sudo apt install wine).")
                      .arg(QFileInfo(program).fileName());
        return c;
    }
    QDir().mkpath(prefix);
    // env(1) sets the variables for Wine alone: an argument vector, no shell.
    c.Program = QStringLiteral("env");
    // This gives, for example: env WINEPREFIX=<cache>/wine WINEDEBUG=-all
    // WINEDLLOVERRIDES=mscoree,mshtml= /usr/bin/wine app.exe arg1.
    c.Arguments << QStringLiteral("WINEPREFIX=") + prefix << QStringLiteral("WINEDEBUG=-all")
                << QStringLiteral("WINEDLLOVERRIDES=mscoree,mshtml=") << wine << program << arguments;
    return c;
}

void PreferPlainOutput(QString &program, QStringList &arguments)
{
    if (program != QLatin1String("env") || arguments.isEmpty() || !arguments.first().startsWith(QLatin1String("WINEPREFIX="))
        || qEnvironmentVariableIsSet("HB_GT"))
        return;
    // Only the leading NAME=value settings are searched for an HB_GT. The first argument without
    // "=" (the wine path) ends them.
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String("HB_GT=")))
            return;
        if (!a.contains(u'='))
            break; // past the settings
    }
    // Inserted right after WINEPREFIX=, so it stays among env's settings and ahead of the wine
    // path.
    arguments.insert(1, QStringLiteral("HB_GT=cgi"));
}

} // namespace vorn
