#pragma once
// The language the program speaks. Its texts are written in Brazilian
// Portuguese; the English translation is translations/vornstudio_en.qm in
// the data folder. The preference ("Idioma": empty for automatic, "pt_BR"
// or "en") wins; automatic follows the system's locale (LC_ALL, then
// LC_MESSAGES, then LANG): Portuguese for a Portuguese locale and when no
// language is set ("C", "POSIX"), English for any other.

#include <QString>

class QCoreApplication;

namespace vorn {

enum class ProgramLanguage { Portuguese, English };

// The language for a preference and the environment's locale variables.
ProgramLanguage ChooseLanguage(const QString &preference, const QString &lcAll, const QString &lcMessages,
                               const QString &lang);
// The same with this process's environment.
ProgramLanguage ChooseLanguage(const QString &preference);

// Installs the translators of `language` into `app`: the program's own and,
// for Portuguese, Qt's and QScintilla's (Debian's translation packages);
// sets the window's default locale. False when the program's translation is missing
// (its texts then stay as written).
bool InstallLanguage(QCoreApplication &app, ProgramLanguage language, bool widgets);

// The language InstallLanguage installed (Portuguese before any).
ProgramLanguage InstalledLanguage();

// The program's translation file of a language ("vornstudio_en.qm").
QString TranslationFile(ProgramLanguage language);

} // namespace vorn
