#include "core/language.h"

#include "core/datafolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace vorn {

ProgramLanguage ChooseLanguage(const QString &preference, const QString &lcAll, const QString &lcMessages,
                               const QString &lang)
{
    const QString chosen = preference.trimmed().toLower();
    if (chosen.startsWith(QLatin1String("pt")))
        return ProgramLanguage::Portuguese;
    if (chosen.startsWith(QLatin1String("en")))
        return ProgramLanguage::English;
    // The first variable set names the locale of messages.
    QString locale;
    for (const QString &value : {lcAll, lcMessages, lang})
        if (!value.trimmed().isEmpty()) {
            locale = value.trimmed();
            break;
        }
    const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") ||
        name.startsWith(QLatin1String("pt")))
        return ProgramLanguage::Portuguese;
    return ProgramLanguage::English;
}

namespace {
ProgramLanguage g_installed = ProgramLanguage::Portuguese;
} // namespace

ProgramLanguage InstalledLanguage()
{
    return g_installed;
}

ProgramLanguage ChooseLanguage(const QString &preference)
{
    return ChooseLanguage(preference, qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                          qEnvironmentVariable("LANG"));
}

QString TranslationFile(ProgramLanguage language)
{
    return language == ProgramLanguage::English ? QStringLiteral("vornstudio_en.qm") : QString();
}

bool InstallLanguage(QCoreApplication &app, ProgramLanguage language, bool widgets)
{
    auto install = [&app](const QString &name, const QString &folder) {
        auto *translator = new QTranslator(&app);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
        return false;
    };
    g_installed = language;
    if (language == ProgramLanguage::Portuguese) {
        // The window's dialogs, buttons and editor speak it too (the
        // command line keeps the environment's locale, as it always did).
        if (widgets) {
            QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
            const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
            install(QStringLiteral("qtbase_pt_BR"), translations);
            install(QStringLiteral("qscintilla_pt_br"), translations);
        }
        return true;
    }
    // English: Qt's and QScintilla's texts are English as they are. The
    // translation is the data folder's, else the one beside the program
    // (a build run with the source's data folder).
    if (widgets)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const QString &folder : QStringList{DataFolder(), ExecutableFolder() + QStringLiteral("/../share/vornstudio")})
        if (install(TranslationFile(language), folder + QStringLiteral("/translations")))
            return true;
    return false;
}

} // namespace vorn
