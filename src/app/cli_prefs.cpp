// vorn prefs [--settings FILE]: the preferences as the program reads them,
// one Name=value per property, then each colour item.
// vorn prefs --date FORMAT [--at YYYY-MM-DDTHH:MM:SS]: a date in the
// program's format specifiers.
#include "app/clicommands.h"

#include "core/privateprofile.h"
#include "workspace/desktopsettings.h"
#include "core/preferences.h"
#include "workspace/textcommands.h"

#include <QDateTime>

namespace vorn::cli {

namespace {

// Parses options left to right, so a repeated --settings, --date or --at keeps the last value.
// With --date it prints the formatted date and returns before any settings file is read. Returns 0
// on success, 1 when the settings file cannot be loaded and 2 on bad arguments.
int prefsCommand(Context &c, const QStringList &args)
{
    QString settingsFile = ProgramSettingsFileName(c.folders);
    QString format;
    bool date = false;
    // Defaults to now, so --date without --at formats the current local time.
    QDateTime at = QDateTime::currentDateTime();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option given as the last argument, with no value after it, falls to the usage branch:
        // "prefs --settings" returns 2.
        if (a == QLatin1String("--settings") && i + 1 < args.size()) {
            settingsFile = args[++i];
        } else if (a == QLatin1String("--date") && i + 1 < args.size()) {
            date = true;
            format = args[++i];
        } else if (a == QLatin1String("--at") && i + 1 < args.size()) {
            // Text that QDateTime cannot parse as ISO 8601 gives an invalid value and exit code 2.
            at = QDateTime::fromString(args[++i], Qt::ISODate);
            if (!at.isValid()) {
                c.err << "--at AAAA-MM-DDTHH:MM:SS\n";
                return 2;
            }
        } else {
            c.err << Usage();
            return 2;
        }
    }
    // --at without --date is accepted and has no effect.
    if (date) {
        c.out << FormatDateTime(format, at) << '\n';
        return 0;
    }
    PrivateProfile settings;
    QString error;
    if (!settings.Load(settingsFile, &error)) {
        c.err << error << '\n';
        return 1;
    }
    TVornPreferences p;
    // The pairs printed below come from what p stores after loading, not from the raw file text.
    LoadPreferences(settings, p);
    for (const QString &name : p.StoredNames())
        c.out << name << '=' << p.StoredValue(name) << '\n';
    // Colour items come after the plain properties, one line each, with the key prefixed by
    // "Preferences.".
    for (const TVornColorItem &item : p.Colors.Items)
        c.out << "Preferences." << item.Key << " ForeColor=" << item.ForeColor.ToText()
              << " BackColor=" << item.BackColor.ToText() << " FontStyle=" << item.FontStyleText() << '\n';
    return 0;
}

const CommandRegistration registration{
    "prefs",
    "  prefs [--settings FILE]         the preferences as the program reads them\n"
    "  prefs --date FORMAT [--at YYYY-MM-DDTHH:MM:SS]\n"
    "                                  a date and time in the program's format\n",
    prefsCommand};

} // namespace

} // namespace vorn::cli
